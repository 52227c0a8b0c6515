#pragma once

#include "core/data/RowSet.h"
#include "core/stock/StockFilter.h"
#include "core/stock/StockReportColumns.h"
#include "core/stock/StockValuation.h"

#include <QList>
#include <QStringList>

namespace kesvar {

class Database;

// The stock by warehouse: its rows, declared by the columns of the warehouses of the moment
// (WarehouseStockLayout, which the rows carry).
struct WarehouseStock
{
    RowSet rows;
    QStringList warehouses; // column group k is warehouse k, in the order they were added
};

// How a row of the stock alarm is coloured: stock at or below the lower limit is low (red), at or
// above the upper limit high (sky blue), high winning when both hold; an empty limit reads as 0.
enum class AlarmLevel { None, Low, High };

// The five stock reports as row sets, with the result columns their windows show. All read the
// movements through the one valuation path; nothing is written.
class StockReports
{
public:
    // Figures over whole months come from the monthly sums; `linesOnly` sums the lines instead (the
    // reference the sums are measured and tested against).
    StockReports(Database &db, CostMethod method, bool linesOnly = false)
        : m_db(db), m_method(method), m_linesOnly(linesOnly)
    {
    }

    // The connection the reports read (a window's query thread has its own).
    Database &database() const { return m_db; }

    // Stock query: per product with movements up to `date` (StockQueryColumns), valued by the costing method; under first in, first out only products with
    // stock left. `avgprice` is the average per weight (per piece without weight), `avgnumprice`
    // the average per piece (StockFigures).
    RowSet stockQuery(const StockFilter &filter) const;

    // Stock alarm: current stock (every movement, whatever its date) of every product that moved,
    // beside its limits (AlarmColumns).
    RowSet alarm(const StockFilter &filter) const;
    static AlarmLevel alarmLevel(double stock, const QVariant &lower, const QVariant &upper);

    // Stock ledger for the period: per product with movements up to `to`, an opening row
    // "期初结存" (movements before `from`), one row per movement of the period, a closing row
    // "期末结存" and a blank separator (LedgerColumns). Everything is at cost and carries the
    // sign, so opening plus the period's rows gives the closing row in count, weight and value: a
    // movement row's S_Money is its cost value and s_price its cost price, with the line's own price
    // and amount in `price` and `money`; a balance row's s_price and avgnumprice are its averages
    // (StockFigures, 4 decimals).
    RowSet ledger(const StockFilter &filter) const;

    // Stock summary at cost for the period, one row per product (StockSummaryColumns); opening is
    // before `from`, receipts and issues from `from` to `to`, and opening + in − out = closing. The
    // averages are the closing stock's, under first in, first out its remaining layers'.
    RowSet summary(const StockFilter &filter) const;

    // Stock by warehouse up to `date`, at cost: totals and one column group per warehouse
    // (WarehouseStockLayout), empty where the product never moved there, then the averages of the
    // totals.
    WarehouseStock byWarehouse(const StockFilter &filter) const;

private:
    // The as-of date as a bound of the movements: none when no bill lies after it.
    QDate boundingDate(const QDate &asOf) const;

    Database &m_db;
    CostMethod m_method;
    bool m_linesOnly;
};

} // namespace kesvar
