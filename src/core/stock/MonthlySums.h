#pragma once

#include "core/data/CachedSums.h"
#include "core/data/RowSet.h"
#include "core/stock/StockMovements.h"

#include <QStringList>

namespace kesvar {

class Database;
class SqlDialect;

// The bill lines' movements summed per product, warehouse and month (T_StockMonth) and per year
// (T_StockYear), so that stock figures over years of business read whole years and months from a
// few rows and only the part of a month inside a period from the lines. The sums are a cache: the lines define the stock, and triggers on
// the lines keep the sums in step inside every transaction that writes a line, whoever writes it
// (bill save, edit and delete, product and warehouse renames, data initialisation, imports, restore).
// Opening stock is no part of them: it is one row per product and warehouse, read as it stands.
//
// A line counts on its stored side in its own warehouse and month; a transfer also on its receiving
// side, as a receipt into the receiving warehouse. A line without a date, product or warehouse is
// kept under the month 9999-12 and the empty product or warehouse, as no date bound reaches it.
namespace MonthlySums {

// The month under which the lines without a date are kept.
QDate undatedMonth();

// The triggers that keep the sums, created anew (schema creation and upgrade, after a bulk load).
void installUpkeep(Database &db);

// Bulk work on the lines (generated data) without the triggers (see CachedSums::Suspension).
class Suspension : public CachedSums::Suspension
{
public:
    explicit Suspension(Database &db);
};

// Every month summed again from the lines, and every year from the months.
void rebuild(Database &db);

// The stored months and years that differ from the lines, one row per period and figure (GoodsCode,
// DepotName, Month, figure, stored, lines): first the months ("yyyy-MM"), then the years ("yyyy").
// A period missing on one side shows empty figures there. The lines are summed once, into a
// temporary table, which on ten million lines takes about a minute.
RowSet check(Database &db);

// StockMovements::sums() of the first `count` net figures (n, w, v) per `keys` (goodscode, and
// depotname when asked): the same figures and the same groups as summing the lines. Figures up to a
// date (no start) read their whole months from the sums and the days of the last month from the
// lines; a period with a start, and scopes the sums cannot serve, are summed from the lines.
BoundSql sums(const SqlDialect &dialect, const MovementScope &scope, const QStringList &keys, int count = 3);

// One product's (scope.goodsCode) first in, first out layers per month, newest first: month, n, w, v
// (receipts with their quantities below 0 as none, valued at their cost prices). Into scope.warehouse,
// the receiving sides of transfers included; without one, the receipts over all warehouses that are no
// side of a transfer. The months before `before`; without it every month, the undated one included.
BoundSql layersByMonth(const SqlDialect &dialect, const MovementScope &scope, const QDate &before);

} // namespace MonthlySums
} // namespace kesvar
