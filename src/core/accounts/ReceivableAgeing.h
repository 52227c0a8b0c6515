#pragma once

#include "core/data/RowSet.h"

#include <QDate>

namespace kesvar {

class Database;

// "应收账龄": what each partner with a positive balance owes, by the age of the entries still
// unpaid. Everything that lowered the balance (money received, returns, purchases from the partner,
// a negative opening balance) settles the oldest entries that raised it first; a positive opening
// balance counts as older than any bill.
class ReceivableAgeing
{
public:
    explicit ReceivableAgeing(const Database &db) : m_db(db) {}

    // AgeingColumns: CustName, balance, d0_30, d31_60, d61_90, d90_ (ages in days up to `asOf`),
    // the buckets adding up to the balance; by code, then name. An invalid `asOf` means today.
    RowSet report(const QDate &asOf) const;

private:
    const Database &m_db;
};

} // namespace kesvar
