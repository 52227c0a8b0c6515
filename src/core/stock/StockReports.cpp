/*
 * Builds the five stock reports as row sets: stock query, alarm, ledger, summary and stock by
 * warehouse. Each report turns the StockFilter into a MovementScope, gets per-product figures from
 * StockValuation (or reads movements or monthly sums itself), then adds product attributes looked
 * up through ProductAttributes and fills a RowSet declared by that report's column set. The ledger
 * reads the period's movements in parallel runs of days and merges them product by product,
 * keeping a running balance. Stock by warehouse sums each product per warehouse in slices and maps
 * warehouse names to column groups without regard to case.
 */
#include "core/stock/StockReports.h"

#include "core/app/LogCategories.h"
#include "core/app/TimedStep.h"
#include "core/data/Database.h"
#include "core/data/Decimal.h"
#include "core/data/ParallelWork.h"
#include "core/masterdata/Warehouses.h"
#include "core/stock/MonthlySums.h"
#include "core/stock/ProductSlices.h"
#include "core/stock/StockReportColumns.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

namespace kesvar {

namespace {

// The billtype texts of the ledger's opening row (rank 0) and closing row (rank 2).
const QString kOpening = QStringLiteral("期初结存");
const QString kClosing = QStringLiteral("期末结存");

// The attributes of every product, by code (a product's row may have been deleted: then empty).
class ProductAttributes
{
public:
    // Reads every T_Goods row once per report, then indexes the rows by code; if a code repeats,
    // QMap::insert keeps the later row.
    explicit ProductAttributes(const Database &db)
        : m_rows(db.select(QStringLiteral("SELECT GoodsCode, GoodsName, GoodsUnit, Units, goodstype, goodscd, goodscz,"
                                          " Goodwz, Upnum, downnum FROM T_Goods ORDER BY GoodsCode")))
    {
        for (int r = 0; r < m_rows.rowCount(); ++r)
            m_index.insert(m_rows.value(r, QStringLiteral("GoodsCode")).toString(), r);
    }

    QVariant value(const QString &code, const char *column) const
    {
        // A code with no T_Goods row gets -1, so the reports show empty attributes for it rather
        // than failing.
        const int row = m_index.value(code, -1);
        return row < 0 ? QVariant() : m_rows.value(row, QString::fromLatin1(column));
    }
    // QMap keys come out sorted ascending, which gives the summary its row order; only codes that
    // have a T_Goods row are listed.
    QStringList codes() const { return m_index.keys(); }

private:
    RowSet m_rows;
    // Product code -> row of m_rows.
    QMap<QString, int> m_index;
};

// The columns the ledger's statement reads of each movement.
struct MovedColumns : ColumnSet
{
    // Titles and widths stay empty because these columns are never shown; their keys form the
    // ledger's select list, so each key must name a column the movements statement yields.
    const Column goodscode = add(ColumnSpec::text("goodscode", "", 0));
    const Column depotname = add(ColumnSpec::text("depotname", "", 0));
    const Column billtype = add(ColumnSpec::text("billtype", "", 0));
    const Column adddate = add(ColumnSpec::date("adddate", "", 0));
    const Column billcode = add(ColumnSpec::text("billcode", "", 0));
    const Column Custname = add(ColumnSpec::text("Custname", "", 0));
    const Column username = add(ColumnSpec::text("username", "", 0));
    const Column cjtype = add(ColumnSpec::text("cjtype", "", 0));
    const Column number = add(ColumnSpec::figure("number", DecimalClass::Quantity, "", 0));
    const Column weight = add(ColumnSpec::figure("weight", DecimalClass::Quantity, "", 0));
    const Column sign = add(ColumnSpec::figure("sign", DecimalClass::None, "", 0));
    const Column Smoney = add(ColumnSpec::figure("Smoney", DecimalClass::Amount, "", 0));
    const Column price = add(ColumnSpec::figure("price", DecimalClass::Price, "", 0));
    // q and cbPrice give a movement's cost in the ledger, as cbPrice × q × sign; number and weight
    // are multiplied by sign there too.
    const Column q = add(ColumnSpec::figure("q", DecimalClass::Quantity, "", 0));
    const Column cbPrice = add(ColumnSpec::figure("cbPrice", DecimalClass::Price, "", 0));
};

// The base scope: only the warehouse and the lines-only switch, with no dates. The alarm uses it
// as it stands, so every movement of every date counts.
MovementScope scopeOf(const StockFilter &f, bool linesOnly)
{
    MovementScope scope;
    scope.warehouse = f.warehouse;
    scope.linesOnly = linesOnly;
    return scope;
}

// Ledger, summary and stock by warehouse: grade and code match their leading text.
MovementScope periodScope(const StockFilter &f, bool linesOnly)
{
    MovementScope scope = scopeOf(f, linesOnly);
    scope.gradePrefix = f.grade;
    // Prefix matching: a code filter such as "01" keeps every code that starts with "01".
    scope.codePrefix = f.code;
    return scope;
}

// The movements before the period: the opening balance.
MovementScope openingScope(const StockFilter &f, bool linesOnly)
{
    MovementScope scope = periodScope(f, linesOnly);
    // The opening ends the day before `from`, so a period starting on the 1st takes every movement
    // up to the last day of the month before. An invalid `from` gives an invalid date, so `to` is
    // left open.
    scope.to = f.from.addDays(-1);
    return scope.netted();
}

// The days from `from` to `to` cut into at most `count` runs of about as many days, in date order;
// the period itself when either end is open.
QList<std::pair<QDate, QDate>> dayRuns(const QDate &from, const QDate &to, int count)
{
    // An open or reversed period becomes a single run, and StockMovements receives it unchanged.
    if (!from.isValid() || !to.isValid() || to < from)
        return {{from, to}};
    // For 10 days and count 4: runs = 4, giving days 0–1, 2–4, 5–6 and 7–9. The bounds follow
    // days·i/runs, so the runs touch without a gap or an overlap. A count above the number of days
    // gives one day per run.
    const qint64 days = from.daysTo(to) + 1;
    const qint64 runs = std::min<qint64>(count, days);
    QList<std::pair<QDate, QDate>> cut;
    for (qint64 i = 0; i < runs; ++i)
        cut.append({from.addDays(days * i / runs), from.addDays(days * (i + 1) / runs - 1)});
    return cut;
}

QStringList sortedKeys(const QHash<QString, StockFigures> &figures)
{
    // QHash order is arbitrary; sorting lists the rows in code order.
    QStringList codes = figures.keys();
    std::sort(codes.begin(), codes.end());
    return codes;
}

} // namespace

QDate StockReports::boundingDate(const QDate &asOf) const
{
    // On or after the last bill's date the date excludes nothing; left out, no line's date is compared.
    if (!asOf.isValid())
        return asOf;
    // MAX over T_Bill is null when there are no bills, and then the as-of date is kept. For
    // example, with the last bill on the 20th, an as-of date of the 15th bounds the scope, while
    // the 20th or later returns an invalid date.
    const QVariant last = m_db.scalar(QStringLiteral("SELECT MAX(AddDate) FROM T_Bill"));
    return last.isNull() || asOf < last.toDate() ? asOf : QDate();
}

RowSet StockReports::stockQuery(const StockFilter &filter) const
{
    TimedStep step(lcStock, QStringLiteral("report StockReports::stockQuery"), TimedStep::SlowOnly);
    MovementScope scope = scopeOf(filter, m_linesOnly);
    scope.to = boundingDate(filter.date);
    // Unlike the period reports, here the grade must match exactly, while the name and quick code
    // need only contain the filter text.
    scope.nameContains = filter.name;
    scope.quickCodeContains = filter.quickCode;
    scope.materialEquals = filter.material;
    scope.originEquals = filter.origin;
    scope.gradeEquals = filter.grade;
    scope.locationEquals = filter.location;
    // Valued by the costing method given to the constructor; the rows are only the products this
    // call returns.
    const QHash<QString, StockFigures> figures = StockValuation::value(m_db, scope, m_method);
    const ProductAttributes goods(m_db);

    const auto &c = declared<StockQueryColumns>();
    RowSet rows(c);
    for (const QString &code : sortedKeys(figures)) {
        const StockFigures &f = figures[code];
        RowValues row(c);
        row[c.Goodscode] = code;
        row[c.GoodsName] = goods.value(code, "GoodsName");
        row[c.GoodsUnit] = goods.value(code, "GoodsUnit");
        row[c.Units] = goods.value(code, "Units");
        row[c.goodstype] = goods.value(code, "goodstype");
        row[c.depotmoney] = f.value;
        row[c.depotnum] = f.number;
        row[c.avgprice] = f.averagePrice();
        row[c.avgnumprice] = f.averageNumPrice();
        row[c.goodscd] = goods.value(code, "goodscd");
        row[c.goodscz] = goods.value(code, "goodscz");
        row[c.goodwz] = goods.value(code, "Goodwz");
        row[c.depotweight] = f.weight;
        rows.appendRow(std::move(row));
    }
    return rows;
}

RowSet StockReports::alarm(const StockFilter &filter) const
{
    TimedStep step(lcStock, QStringLiteral("report StockReports::alarm"), TimedStep::SlowOnly);
    // Moving-average figures whatever the costing method, read with only the warehouse filter and
    // no date bound, so this is current stock.
    const QHash<QString, StockFigures> figures = StockValuation::average(m_db, scopeOf(filter, m_linesOnly));
    const ProductAttributes goods(m_db);
    const auto &c = declared<AlarmColumns>();
    RowSet rows(c);
    for (const QString &code : sortedKeys(figures)) {
        const StockFigures &f = figures[code];
        RowValues row(c);
        row[c.goodscode] = code;
        row[c.goodsname] = goods.value(code, "GoodsName");
        row[c.goodsunit] = goods.value(code, "GoodsUnit");
        row[c.goodscz] = goods.value(code, "goodscz");
        row[c.goodscd] = goods.value(code, "goodscd");
        row[c.units] = goods.value(code, "Units");
        row[c.depotnum] = f.number;
        row[c.depotweight] = f.weight;
        row[c.Upnum] = goods.value(code, "Upnum");
        row[c.downnum] = goods.value(code, "downnum");
        rows.appendRow(std::move(row));
    }
    return rows;
}

AlarmLevel StockReports::alarmLevel(double stock, const QVariant &lower, const QVariant &upper)
{
    if (upper.toDouble() <= stock)
        return AlarmLevel::High;
    if (lower.toDouble() >= stock)
        return AlarmLevel::Low;
    return AlarmLevel::None;
}

RowSet StockReports::ledger(const StockFilter &filter) const
{
    TimedStep step(lcStock, QStringLiteral("report StockReports::ledger"), TimedStep::SlowOnly);
    // At cost throughout, so that opening + movements = closing in count, weight and value; a
    // movement's own price and amount stand beside its cost.
    const MovementScope before = openingScope(filter, m_linesOnly);
    // The opening balance per product at cost, which also starts each product's running balance
    // below.
    const QHash<QString, StockFigures> balance = StockValuation::costSums(m_db, before);
    // The period's movements in runs of days read at the same time, each in the statement's order:
    // a product's rows are then those of the first run, then of the next.
    const QList<std::pair<QDate, QDate>> runs =
        dayRuns(filter.from, filter.to, m_db.dialect().parallelisesStatements() ? 1 : ParallelWork::usefulParts());
    const auto &mc = declared<MovedColumns>();
    std::vector<RowSet> moved(size_t(runs.size()));
    // Each call gets its own connection and writes only moved[run], so the runs share no mutable
    // state.
    ParallelWork::run(m_db, int(runs.size()), [&](const Database &connection, int run) {
        MovementScope period = periodScope(filter, m_linesOnly);
        std::tie(period.from, period.to) = runs.at(run);
        const BoundSql movements = StockMovements::select(connection.dialect(), period, true);
        // Ordering by goodscode first is what the merge below relies on; within a product, rows
        // follow date, line and warehouse.
        moved[size_t(run)] = connection.select(QStringLiteral("SELECT %1 FROM %2 m ORDER BY goodscode, adddate, lineid, depotname")
                                                   .arg(mc.keys().join(QStringLiteral(", ")), movements.sql),
                                               movements.params, mc);
    });

    // Every product with an opening balance or a movement in any run, sorted. The merge advances
    // each run only while its next row has the current code, so this order must match the
    // statement's goodscode order.
    QSet<QString> codeSet(balance.keyBegin(), balance.keyEnd());
    for (const RowSet &part : moved)
        for (int r = 0; r < part.rowCount(); ++r)
            codeSet.insert(part.value(r, mc.goodscode).toString());
    QStringList codes(codeSet.begin(), codeSet.end());
    std::sort(codes.begin(), codes.end());

    const ProductAttributes goods(m_db);
    const auto &c = declared<LedgerColumns>();
    RowSet rows(c);
    // A product's own columns, looked up once for all its rows.
    auto productRow = [&](const QString &code) {
        RowValues row(c);
        row[c.showid] = code;
        row[c.goodscode] = code;
        row[c.goodsname] = goods.value(code, "GoodsName");
        row[c.goodsunit] = goods.value(code, "GoodsUnit");
        row[c.units] = goods.value(code, "Units");
        row[c.goodstype] = goods.value(code, "goodstype");
        return row;
    };
    // rank 0 is the opening row and rank 2 the closing row. The text columns are cleared, and the
    // averages are rounded to 4 decimals.
    auto balanceRow = [&](const RowValues &product, int rank, const StockFigures &f) {
        RowValues row = product;
        row[c.rank] = rank;
        row[c.depotname] = QString();
        row[c.billtype] = rank == 0 ? kOpening : kClosing;
        for (const Column &text : {c.billcode, c.Custname, c.username, c.Cjtype})
            row[text] = QString();
        row[c.S_num] = f.number;
        row[c.s_weight] = f.weight;
        row[c.S_Money] = f.value;
        row[c.s_price] = Decimal::round(f.averagePrice(), 4);
        row[c.avgnumprice] = Decimal::round(f.averageNumPrice(), 4);
        rows.appendRow(std::move(row));
    };
    std::vector<int> next(moved.size(), 0); // each run's first row not yet listed
    for (const QString &code : codes) {
        StockFigures running = balance.value(code);
        const RowValues product = productRow(code);
        balanceRow(product, 0, running);
        for (size_t run = 0; run < moved.size(); ++run) {
            const RowSet &part = moved[run];
            // m is a reference into next[run], so each run's position carries over from one
            // product to the next; the loop stops at the first row with another code.
            for (int &m = next[run]; m < part.rowCount() && part.value(m, mc.goodscode).toString() == code; ++m) {
                auto v = [&](const Column &column) { return part.value(m, column); };
                // sign turns each figure into its effect on stock. With sign -1, number 3, cbPrice
                // 2000 and q 1.5, the row shows -3 and a cost of -3000, and the running value
                // falls by 3000.
                const double sign = v(mc.sign).toDouble();
                const double number = v(mc.number).toDouble() * sign, weight = v(mc.weight).toDouble() * sign;
                const double cost = v(mc.cbPrice).toDouble() * v(mc.q).toDouble() * sign;
                running.number += number;
                running.weight += weight;
                running.value += cost;
                RowValues row = product;
                row[c.rank] = 1;
                row[c.depotname] = v(mc.depotname);
                row[c.billtype] = v(mc.billtype);
                row[c.adddate] = v(mc.adddate);
                row[c.billcode] = v(mc.billcode);
                row[c.Custname] = v(mc.Custname);
                row[c.username] = v(mc.username);
                row[c.Cjtype] = v(mc.cjtype);
                row[c.S_num] = number;
                row[c.s_weight] = weight;
                row[c.S_Money] = cost;
                // The unsigned cost price, while S_Money carries the signed cost.
                row[c.s_price] = v(mc.cbPrice).toDouble();
                row[c.price] = v(mc.price);
                row[c.money] = v(mc.Smoney);
                rows.appendRow(std::move(row));
            }
        }
        // running now equals the opening plus every period row, so the closing row agrees with the
        // rows above it.
        balanceRow(product, 2, running);
        // the blank separator: empty texts, zero figures
        RowValues separator(c);
        separator[c.showid] = code;
        separator[c.rank] = 3;
        for (const Column &text : {c.goodscode, c.goodsname, c.goodsunit, c.units, c.goodstype, c.depotname, c.billtype,
                                   c.billcode, c.Custname, c.username, c.Cjtype})
            separator[text] = QString();
        for (const Column &figure : {c.S_num, c.s_weight, c.S_Money, c.s_price})
            separator[figure] = 0.0;
        rows.appendRow(std::move(separator));
    }
    return rows;
}

RowSet StockReports::summary(const StockFilter &filter) const
{
    TimedStep step(lcStock, QStringLiteral("report StockReports::summary"), TimedStep::SlowOnly);
    const MovementScope before = openingScope(filter, m_linesOnly);
    // Receipts (direction 1) and issues (direction -1) cover `from` to `to`; the opening covers
    // everything before `from`.
    MovementScope in = periodScope(filter, m_linesOnly);
    in.from = filter.from;
    in.to = filter.to;
    in.direction = 1;
    MovementScope out = in;
    out.direction = -1;
    const QHash<QString, StockFigures> opening = StockValuation::costSums(m_db, before), receipts = StockValuation::costSums(m_db, in),
                                       issues = StockValuation::costSums(m_db, out);
    QHash<QString, StockFigures> fifoFigures;
    // Only under first in, first out, the layers left at `to` are read; they supply the averages
    // below.
    if (m_method == CostMethod::Fifo) {
        MovementScope upToEnd = periodScope(filter, m_linesOnly);
        upToEnd.to = filter.to;
        fifoFigures = StockValuation::fifo(m_db, upToEnd);
    }

    const ProductAttributes goods(m_db);
    const auto &c = declared<StockSummaryColumns>();
    RowSet rows(c);
    // One row per T_Goods product, in code order. A product that moved but has no T_Goods row does
    // not appear.
    for (const QString &code : goods.codes()) {
        RowValues row(c);
        row[c.goodscode] = code;
        row[c.goodsname] = goods.value(code, "GoodsName");
        row[c.GoodsUnit] = goods.value(code, "GoodsUnit");
        row[c.Units] = goods.value(code, "Units");
        row[c.Goodscz] = goods.value(code, "goodscz");
        row[c.goodstype] = goods.value(code, "goodstype");
        if (!opening.contains(code) && !receipts.contains(code) && !issues.contains(code)) {
            rows.appendRow(std::move(row)); // a product that never moved: empty figures
            continue;
        }
        const StockFigures o = opening.value(code), i = receipts.value(code), x = issues.value(code);
        // issues are summed with their sign, so they are turned positive here
        const StockFigures e{o.number + i.number + x.number, o.weight + i.weight + x.weight, o.value + i.value + x.value};
        row.set(c.StartNum, o.number).set(c.StartWeight, o.weight).set(c.stratprice, o.value);
        row.set(c.inNum, i.number).set(c.inweight, i.weight).set(c.inprice, i.value);
        row.set(c.outnum, -x.number).set(c.outweight, -x.weight).set(c.outprice, -x.value);
        row.set(c.endNum, e.number).set(c.endweight, e.weight).set(c.endprice, e.value);
        // Under moving average the averages come from the closing figures; otherwise they come
        // from the FIFO layers, and a product with no layers at `to` gets none.
        if (m_method == CostMethod::MovingAverage) {
            row.set(c.S_Aveprice, e.averagePrice()).set(c.avgnumprice, e.averageNumPrice());
        } else if (fifoFigures.contains(code)) {
            const StockFigures &left = fifoFigures[code];
            row.set(c.S_Aveprice, left.averagePrice()).set(c.avgnumprice, left.averageNumPrice());
        }
        rows.appendRow(std::move(row));
    }
    return rows;
}

WarehouseStock StockReports::byWarehouse(const StockFilter &filter) const
{
    MovementScope scope = periodScope(filter, m_linesOnly);
    scope.nameContains = filter.name;
    scope.to = boundingDate(filter.date);
    // Per-slice sums per product and warehouse; the rows' n, w and v columns are read below as
    // count, weight and value.
    const auto slices = ProductSlices::map<RowSet>(m_db, scope, [](const Database &connection, const MovementScope &slice) {
        const BoundSql statement = MonthlySums::sums(connection.dialect(), slice,
                                                     {QStringLiteral("goodscode"), QStringLiteral("depotname")});
        return connection.select(statement.sql, statement.params);
    });

    WarehouseStock result;
    QHash<QString, int> groupOf; // warehouse name without regard to case -> column group
    // The first spelling of each case-folded name keeps the group, so "A1" and "a1" share one
    // column group.
    for (const QString &name : Warehouses(m_db).names()) {
        if (groupOf.contains(name.toCaseFolded()))
            continue;
        groupOf.insert(name.toCaseFolded(), int(result.warehouses.size()));
        result.warehouses << name;
    }
    const int groups = int(result.warehouses.size());

    struct Line
    {
        StockFigures total;
        QList<std::optional<StockFigures>> perWarehouse;
    };
    QMap<QString, Line> lines;
    for (const RowSet &sums : slices) {
        for (int r = 0; r < sums.rowCount(); ++r) {
            Line &line = lines[sums.value(r, QStringLiteral("goodscode")).toString()];
            // Resizing to the same size keeps the values already summed, so this only sizes a line
            // the first time its product appears.
            line.perWarehouse.resize(groups);
            const StockFigures f{sums.value(r, QStringLiteral("n")).toDouble(), sums.value(r, QStringLiteral("w")).toDouble(),
                                 sums.value(r, QStringLiteral("v")).toDouble()};
            line.total.number += f.number;
            line.total.weight += f.weight;
            line.total.value += f.value;
            // A warehouse outside the list adds only to the total, so the total can exceed the sum
            // of the groups.
            const int group = groupOf.value(sums.value(r, QStringLiteral("depotname")).toString().toCaseFolded(), -1);
            if (group >= 0) {
                std::optional<StockFigures> &slot = line.perWarehouse[group];
                // The slot is created on the first row of that warehouse, so a net of zero shows
                // as 0 while a warehouse with no rows stays empty.
                if (!slot)
                    slot = StockFigures();
                StockFigures &w = *slot;
                w.number += f.number;
                w.weight += f.weight;
                w.value += f.value;
            }
        }
    }

    // The rows carry this layout, and fixed() finds each declared column by its key.
    const auto layout = std::make_shared<const WarehouseStockLayout>(result.warehouses);
    const auto &c = declared<WarehouseStockColumns>();
    const Column code = layout->fixed(c.GoodsCode), name = layout->fixed(c.GoodsName), unit = layout->fixed(c.GoodsUnit),
                 type = layout->fixed(c.GoodsType), units = layout->fixed(c.Units), number = layout->fixed(c.T_Number),
                 weight = layout->fixed(c.T_Weight), value = layout->fixed(c.T_Price), average = layout->fixed(c.avgprice),
                 averagePerPiece = layout->fixed(c.avgnumprice);
    const ProductAttributes goods(m_db);
    result.rows = RowSet(layout);
    // QMap iterates in ascending code order, which gives the row order.
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        RowValues row(*layout);
        row[code] = it.key();
        row[name] = goods.value(it.key(), "GoodsName");
        row[unit] = goods.value(it.key(), "GoodsUnit");
        row[type] = goods.value(it.key(), "goodstype");
        row[units] = goods.value(it.key(), "Units");
        row[number] = it->total.number;
        row[weight] = it->total.weight;
        row[value] = it->total.value;
        for (int k = 0; k < groups; ++k) {
            // empty where the product never moved in the warehouse
            if (const std::optional<StockFigures> &w = it->perWarehouse.value(k)) {
                const WarehouseStockLayout::Group &group = layout->groups().at(k);
                row.set(group.number, w->number).set(group.weight, w->weight).set(group.value, w->value);
            }
        }
        // The averages come from the totals, which include movements in warehouses that have no
        // group.
        row[average] = it->total.averagePrice();
        row[averagePerPiece] = it->total.averageNumPrice();
        result.rows.appendRow(std::move(row));
    }
    return result;
}

} // namespace kesvar
