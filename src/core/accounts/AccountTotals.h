#pragma once

#include <QDate>

namespace kesvar {

class Database;

// What partners owe us and what we owe partners on a day, by the same balances as "往来余额".
namespace AccountTotals {

struct Totals
{
    double receivable = 0; // sum of the positive balances
    double payable = 0;    // sum of the negative balances, as a positive figure
};

Totals asOf(const Database &db, const QDate &date);

} // namespace AccountTotals
} // namespace kesvar
