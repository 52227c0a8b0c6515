/*
 * Sums every partner's balance on a day into what partners owe us and what we owe them, using the
 * unfiltered PartnerBalances report.
 */
#include "core/accounts/AccountTotals.h"

#include "core/accounts/AccountColumns.h"
#include "core/accounts/AccountEntries.h"
#include "core/accounts/PartnerBalances.h"
#include "core/data/Decimal.h"

#include <cmath>

namespace kesvar::AccountTotals {

Totals asOf(const Database &db, const QDate &date)
{
    BalanceFilter filter;
    filter.asOf = date;
    const RowSet balances = PartnerBalances(db).report(filter);
    Totals totals;
    for (int r = 0; r < balances.rowCount(); ++r) {
        // Positive balances add to receivable and negative ones add to payable as absolute values;
        // zero adds to neither. Balances 100, -30 and 0 give 100 and 30. The sums are rounded
        // again because adding doubles can leave stray digits.
        const double balance = balances.value(r, declared<BalanceColumns>().balance).toDouble();
        (balance > 0 ? totals.receivable : totals.payable) += std::abs(balance);
    }
    const int places = AccountEntries::moneyPlaces(db);
    totals.receivable = Decimal::round(totals.receivable, places);
    totals.payable = Decimal::round(totals.payable, places);
    return totals;
}

} // namespace kesvar::AccountTotals
