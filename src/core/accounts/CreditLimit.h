#pragma once

#include "core/data/DbError.h"

#include <QString>

namespace kesvar {

class Database;
struct BillHeader;

// A sales delivery refused because it takes its customer above the credit limit. `overridable`
// when the operator holds "超信用额度销售": the save may then be repeated with the override.
class CreditLimitError : public RuleError
{
public:
    CreditLimitError(const QString &message, bool overridable) : RuleError(message), m_overridable(overridable) {}
    bool overridable() const { return m_overridable; }

private:
    bool m_overridable;
};

// The credit limit at a sales delivery's save: the customer's balance after the save must stay
// within a non-zero `CreditLimit`, unless the save lowers it or the operator overrides.
class CreditLimit
{
public:
    explicit CreditLimit(Database &db) : m_db(db) {}

    static QString question(const QString &refusal); // the window's question before overriding

    // Runs inside the save's transaction, after its lines are written; `amountBefore` is the bill's
    // stored amount before this save (0 for a new bill). Throws CreditLimitError when the balance
    // ends above the limit and the save raised it, unless `override` is given by an operator who
    // holds the authority, in which case the operation log records it.
    void check(const BillHeader &header, double amountBefore, bool override);

private:
    Database &m_db;
};

} // namespace kesvar
