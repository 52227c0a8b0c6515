#pragma once

#include "core/data/RowSet.h"
#include "core/masterdata/Partners.h"

#include <QDate>
#include <QString>

namespace kesvar {

class Database;

struct BalanceFilter
{
    QDate asOf;       // bills and payments dated up to this day; invalid: all of them
    QString partner;  // contained in the partner's name, letter case ignored; empty: every partner
    PartnerKind kind = PartnerKind::Any;
    bool nonZeroOnly = false;
};

// "往来余额": every partner's signed balance (positive: the partner owes us, negative: we owe the
// partner) from the opening balance, the partner's bills and the payments. Bills and payments name
// their partner by the name they were saved with; a name no longer in the partner master still
// gets its row (without a code), so no money drops out of the totals. Whole months are read from
// the monthly partner sums, only the days of the last month from the bills and payments.
class PartnerBalances
{
public:
    explicit PartnerBalances(const Database &db) : m_db(db) {}

    // BalanceColumns: CustCode, CustName, OpenBalance, debit (what raised the balance), credit (what
    // lowered it), balance = OpenBalance + debit - credit; by code, then name; rounded to the money
    // places.
    RowSet report(const BalanceFilter &filter) const;

    // One partner's balance as of a day (invalid: everything saved), by partner name.
    double balanceOf(const QString &custName, const QDate &asOf = {}) const;

private:
    const Database &m_db;
};

} // namespace kesvar
