#pragma once

#include "core/data/CachedSums.h"
#include "core/data/RowSet.h"

#include <QDate>

namespace kesvar {

class Database;

// What raised (Debit) and lowered (Credit) each partner's balance, summed per month
// (T_PartnerMonth), so that balances over years of business read a few rows per partner instead of
// every bill line. Like the stock's monthly sums they are a cache kept by triggers inside every
// transaction that writes a bill header, a bill line or a payment, whoever writes it (saves, edits,
// deletes, partner renames, data initialisation, imports).
//
// A bill counts its lines' Money, by AccountEntries::effectOfBillType, under its header's partner
// and in the month of its header's date; a line without a header counts nothing, so header and
// lines may be written in either order. A payment counts its Money by its kind. Entries counts the
// lines and payments a month holds: a month left without any goes. A bill or payment without a date
// is kept under the month 9999-12, beyond every date bound, and one without a partner under ''.
namespace PartnerMonthlySums {

// The triggers that keep the sums, created anew (schema creation and upgrade, after a bulk load).
void installUpkeep(Database &db);

// Bulk work on bills or payments without the triggers (see CachedSums::Suspension).
class Suspension : public CachedSums::Suspension
{
public:
    explicit Suspension(Database &db);
};

// Every month summed again from the bills and payments.
void rebuild(Database &db);

// The stored months that differ from the bills and payments, one row per month and figure
// (CustName, Month, figure, stored, computed); a month missing on one side shows empty figures there.
RowSet check(Database &db);

// A balance as of a day cut into the whole months read from the sums and the days read from the
// bills and payments themselves.
struct AsOf
{
    QDate monthsBefore; // the sums' months before this one (invalid: every month, undated ones too)
    QDate daysFrom;     // the bills and payments from this day up to the day (invalid: none)
};
AsOf splitAt(const QDate &asOf);

} // namespace PartnerMonthlySums
} // namespace kesvar
