#pragma once

#include "core/accounts/Payment.h"
#include "core/data/RowSet.h"

#include <optional>

namespace kesvar {

class Database;

struct PaymentFilter
{
    QDate from; // inclusive; invalid: open
    QDate to;
    QString partner; // contained in the partner's name; empty: every partner
    QString kind;    // empty: both kinds
};

// Reads saved payments.
class PaymentStore
{
public:
    explicit PaymentStore(const Database &db) : m_db(db) {}

    std::optional<Payment> load(const QString &payCode) const;
    // PaymentColumns, by date, then number.
    RowSet list(const PaymentFilter &filter) const;

private:
    const Database &m_db;
};

} // namespace kesvar
