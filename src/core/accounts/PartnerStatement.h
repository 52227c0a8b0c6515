#pragma once

#include "core/data/RowSet.h"

#include <QDate>
#include <QString>

namespace kesvar {

class Database;

// "往来对账单": one partner's bills and payments over a period with the running balance.
class PartnerStatement
{
public:
    explicit PartnerStatement(const Database &db) : m_db(db) {}

    static const QString OpeningRow;  // "期初余额", in `kind` of the first row
    static const QString ClosingRow;  // "期末余额", in `kind` of the last row

    // StatementColumns: adddate, billcode, kind, debit, credit, balance. The first row carries the balance before `from` (an invalid `from`: the opening balance alone),
    // then one row per bill that moves the balance and per payment dated in the period (an invalid
    // end is open), by date, on one day bills before payments and each in entry order, `balance`
    // running; the last row carries the closing balance (debit and credit: the period's sums).
    RowSet report(const QString &custName, const QDate &from, const QDate &to) const;

    // The closing balance of a statement (its last row).
    static double closingBalance(const RowSet &statement);

private:
    const Database &m_db;
};

} // namespace kesvar
