#pragma once

#include "core/accounts/Payment.h"

namespace kesvar {

class Database;

// Save, delete, approve and unapprove payments, each one transaction that writes the operation
// log, each refused (RuleError) for an operator without the authority for it. Approved payments
// are neither edited nor deleted.
class PaymentActions
{
public:
    explicit PaymentActions(Database &db) : m_db(db) {}

    static const QString ReceiptPrefix; // "SK"
    static const QString PaidPrefix;    // "FK"
    static QString prefixOf(const QString &kind);
    static QString notFoundMessage(const QString &payCode);

    // The checks of a payment before it is written: a known kind, a date, a stored partner, an
    // amount above 0 and below the bill amount limit, texts within their columns.
    void validate(const Payment &payment) const;

    // Writes a new payment (an empty number is issued from its kind's prefix and its date; a number
    // taken meanwhile by another workstation gives way to the next free one) or an edit of the one
    // with that number, refused inside the transaction when it is approved or gone. Returns the
    // payment as stored.
    Payment save(const Payment &payment, bool isNew);
    void remove(const QString &payCode);
    void setApproved(const QString &payCode, bool approved);

private:
    QString insertUnderFreeNumber(const Payment &payment);
    // Throws the reason a stored payment cannot be changed (approved or gone).
    void requireEditable(const QString &payCode) const;

    Database &m_db;
};

} // namespace kesvar
