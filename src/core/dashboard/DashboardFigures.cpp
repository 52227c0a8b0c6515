#include "core/dashboard/DashboardFigures.h"

#include "core/dashboard/DashboardColumns.h"

#include "core/accounts/AccountTotals.h"
#include "core/app/LogCategories.h"
#include "core/app/TimedStep.h"
#include "core/bills/BillTypes.h"
#include "core/data/Database.h"
#include "core/data/ParallelWork.h"
#include "core/masterdata/Warehouses.h"
#include "core/stats/BusinessStats.h"
#include "core/stock/MonthlySums.h"
#include "core/stock/StockMovements.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>

#include <algorithm>

namespace kesvar {

namespace {

const QString kMonthFormat = QStringLiteral("yyyy-MM");

// The figures of one day's sales or purchases, signed as stock moves (sales negative).
struct Sums
{
    double number = 0;
    double weight = 0;
    double amount = 0;
    double cost = 0;

    Sums &operator+=(const Sums &other)
    {
        number += other.number;
        weight += other.weight;
        amount += other.amount;
        cost += other.cost;
        return *this;
    }
};

// Per month, sales and purchases of the rows of readDays().
struct MonthSums
{
    Sums sales;
    Sums purchases;
};

// One row of readDays(): a day's figures of one bill type.
Sums daySums(const RowSet &days, int r)
{
    return {days.value(r, QStringLiteral("n")).toDouble(), days.value(r, QStringLiteral("w")).toDouble(),
            days.value(r, QStringLiteral("a")).toDouble(), days.value(r, QStringLiteral("c")).toDouble()};
}

QMap<QString, MonthSums> perMonth(const RowSet &days)
{
    QMap<QString, MonthSums> months;
    for (int r = 0; r < days.rowCount(); ++r) {
        const Sums sums = daySums(days, r);
        MonthSums &month = months[days.value(r, QStringLiteral("adddate")).toDate().toString(kMonthFormat)];
        const QString type = days.value(r, QStringLiteral("billtype")).toString();
        const bool sale = type == BillTypes::SalesDelivery || type == BillTypes::SalesReturn;
        (sale ? month.sales : month.purchases) += sums;
    }
    return months;
}

// The sales of the days from `from` to `to`.
Sums salesOf(const RowSet &days, const QDate &from, const QDate &to)
{
    Sums total;
    for (int r = 0; r < days.rowCount(); ++r) {
        const QDate day = days.value(r, QStringLiteral("adddate")).toDate();
        const QString type = days.value(r, QStringLiteral("billtype")).toString();
        if (day < from || day > to || (type != BillTypes::SalesDelivery && type != BillTypes::SalesReturn))
            continue;
        total += daySums(days, r);
    }
    return total;
}

// Sales are summed with the issue sign; sold is their negation, written without a negative zero.
double sold(double signedSum)
{
    return signedSum == 0 ? 0.0 : -signedSum;
}

RowValues card(const QString &key, const QString &caption, const QVariant &value, const QVariant &previous = {})
{
    const auto &c = declared<DashboardCardColumns>();
    RowValues row(c);
    row.set(c.key, key).set(c.caption, caption).set(c.value, value).set(c.previous, previous);
    return row;
}

// The twelve month names ending with the date's month, oldest first.
QStringList twelveMonths(const DashboardFilter &filter)
{
    QStringList months;
    for (int back = 11; back >= 0; --back)
        months << filter.monthStart().addMonths(-back).toString(kMonthFormat);
    return months;
}


// Products at or beyond a limit that was set.
struct LimitCounts
{
    int below = 0;
    int above = 0;
};

// Stock per warehouse as of the date: depotname, n, w, v per product and warehouse (the products
// keep the monthly sums' own order, so the engine sums them without sorting).
RowSet readStockPerWarehouse(const Database &db, const DashboardFilter &filter)
{
    MovementScope scope;
    scope.to = filter.date;
    scope.warehouse = filter.warehouse;
    // Both sides of a transfer are read, each in its own warehouse; over all warehouses they
    // cancel out, so the warehouses add up to the stock query's total.
    const BoundSql sums =
        MonthlySums::sums(db.dialect(), scope, {QStringLiteral("goodscode"), QStringLiteral("depotname")}, 3);
    return db.select(sums.sql, sums.params,
                     {QStringLiteral("goodscode"), QStringLiteral("depotname"), QStringLiteral("n"), QStringLiteral("w"),
                      QStringLiteral("v")});
}

StockFigures totalOf(const RowSet &perWarehouse)
{
    StockFigures total;
    for (int r = 0; r < perWarehouse.rowCount(); ++r) {
        total.weight += perWarehouse.value(r, QStringLiteral("w")).toDouble();
        total.value += perWarehouse.value(r, QStringLiteral("v")).toDouble();
    }
    return total;
}

StockFigures fifoTotal(const Database &db, const DashboardFilter &filter)
{
    MovementScope scope;
    scope.to = filter.date;
    scope.warehouse = filter.warehouse;
    StockFigures total;
    for (const StockFigures &f : StockValuation::fifo(db, scope)) {
        total.weight += f.weight;
        total.value += f.value;
    }
    return total;
}

// Sales, their cost and purchases per day and bill type of the twelve months up to the date (which
// hold the same days of last month), from the bill lines of those days alone.
RowSet readDays(const Database &db, const DashboardFilter &filter)
{
    const QStringList types{BillTypes::SalesDelivery, BillTypes::SalesReturn, BillTypes::PurchaseReceipt,
                            BillTypes::PurchaseReturn};
    QVariantList values;
    for (const QString &type : types)
        values << type;
    values << filter.monthStart().addMonths(-11) << filter.date;
    QString warehouse;
    if (!filter.warehouse.isEmpty()) {
        warehouse = QStringLiteral(" AND depotname = ?");
        values << filter.warehouse;
    }
    // The sums of the statistics windows: every figure with its stock sign, a missing one as 0.
    const QString q = StockMovements::pricedQuantity();
    return db.select(QStringLiteral("SELECT adddate, billtype, SUM(COALESCE(number, 0) * sign),"
                                    " SUM(COALESCE(weight, 0) * sign), SUM(COALESCE(price * %1, 0) * sign),"
                                    " SUM(COALESCE(cbprice * %1, 0) * sign) FROM S_BillDetail"
                                    " WHERE billtype IN (?, ?, ?, ?) AND adddate >= ? AND adddate <= ?%2"
                                    " GROUP BY adddate, billtype")
                         .arg(q, warehouse),
                     values,
                     {QStringLiteral("adddate"), QStringLiteral("billtype"), QStringLiteral("n"), QStringLiteral("w"),
                      QStringLiteral("a"), QStringLiteral("c")});
}

// The stock alarm's products (every product with a movement, its stock by the moving average's
// sums) that are at or below a lower limit, at or above an upper one.
LimitCounts readLimits(const Database &db, const DashboardFilter &filter)
{
    MovementScope scope;
    scope.warehouse = filter.warehouse;
    const QHash<QString, StockFigures> stock = StockValuation::average(db, scope);
    QSqlQuery limits = db.read(QStringLiteral("SELECT GoodsCode, COALESCE(downnum, 0), COALESCE(Upnum, 0) FROM T_Goods"
                                              " WHERE downnum > 0 OR Upnum > 0"));
    LimitCounts counts;
    while (limits.next()) {
        const auto it = stock.constFind(limits.value(0).toString());
        if (it == stock.cend())
            continue;
        // The alarm colours a product without limits too; a card counts only limits that were set.
        const double lower = limits.value(1).toDouble(), upper = limits.value(2).toDouble();
        if (lower > 0 && it->number <= lower)
            ++counts.below;
        if (upper > 0 && it->number >= upper)
            ++counts.above;
    }
    Database::requireAllRowsRead(limits);
    return counts;
}

RowSet readTopProducts(const Database &db, const DashboardFilter &filter, int count)
{
    RankingFilter ranking;
    ranking.from = filter.monthStart();
    ranking.to = filter.date;
    ranking.warehouse = filter.warehouse;
    const RowSet ranked = BusinessStats(db).ranking(ranking);
    const int weight = ranked.columnIndex(QStringLiteral("S_Weight"));
    QList<int> order;
    for (int r = 0; r < ranked.rowCount(); ++r)
        if (ranked.value(r, weight).toDouble() > 0)
            order << r;
    // Heaviest first; equal weights keep the ranking's order (by amount).
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return ranked.value(a, weight).toDouble() > ranked.value(b, weight).toDouble();
    });
    const auto &c = declared<DashboardTopColumns>();
    RowSet rows(c);
    for (int i = 0; i < std::min(count, int(order.size())); ++i) {
        const int r = order.at(i);
        RowValues row(c);
        row.set(c.GoodsCode, ranked.value(r, QStringLiteral("Goodscode")))
            .set(c.GoodsName, ranked.value(r, QStringLiteral("GoodsName")))
            .set(c.S_Weight, ranked.value(r, weight))
            .set(c.S_Price, ranked.value(r, QStringLiteral("S_Price")));
        rows.appendRow(std::move(row));
    }
    return rows;
}

RowSet stockCardsOf(const StockFigures &total)
{
    RowSet rows(declared<DashboardCardColumns>());
    rows.appendRow(card(QStringLiteral("stock_value"), QStringLiteral("库存金额"), total.value));
    rows.appendRow(card(QStringLiteral("stock_weight"), QStringLiteral("库存重量"), total.weight));
    return rows;
}

RowSet salesCardsOf(const RowSet &days, const DashboardFilter &filter)
{
    const Sums now = salesOf(days, filter.monthStart(), filter.date);
    const Sums before = salesOf(days, filter.previousFrom(), filter.previousTo());
    RowSet rows(declared<DashboardCardColumns>());
    rows.appendRow(card(QStringLiteral("sales_amount"), QStringLiteral("本月销售额"), sold(now.amount), sold(before.amount)));
    rows.appendRow(card(QStringLiteral("sales_weight"), QStringLiteral("本月销售重量"), sold(now.weight), sold(before.weight)));
    rows.appendRow(card(QStringLiteral("gross_margin"), QStringLiteral("本月毛利"), now.cost - now.amount,
                        before.cost - before.amount));
    return rows;
}

RowSet accountCardsOf(const AccountTotals::Totals &totals)
{
    RowSet rows(declared<DashboardCardColumns>());
    rows.appendRow(card(QStringLiteral("receivable"), QStringLiteral("应收账款"), totals.receivable));
    rows.appendRow(card(QStringLiteral("payable"), QStringLiteral("应付账款"), totals.payable));
    return rows;
}

RowSet limitCardsOf(const LimitCounts &counts)
{
    RowSet rows(declared<DashboardCardColumns>());
    rows.appendRow(card(QStringLiteral("below_lower"), QStringLiteral("低于下限"), counts.below));
    rows.appendRow(card(QStringLiteral("above_upper"), QStringLiteral("高于上限"), counts.above));
    return rows;
}

// The card groups in the order the dashboard shows them.
RowSet cardsOf(std::initializer_list<RowSet> groups)
{
    RowSet rows(declared<DashboardCardColumns>());
    for (const RowSet &group : groups)
        for (int r = 0; r < group.rowCount(); ++r)
            rows.appendRow(group.row(r));
    return rows;
}

RowSet monthlyBusinessOf(const RowSet &days, const DashboardFilter &filter)
{
    const QMap<QString, MonthSums> months = perMonth(days);
    const auto &c = declared<DashboardBusinessColumns>();
    RowSet rows(c);
    for (const QString &month : twelveMonths(filter)) {
        const MonthSums m = months.value(month);
        RowValues row(c);
        row.set(c.month, month).set(c.sales_amount, sold(m.sales.amount)).set(c.sales_weight, sold(m.sales.weight));
        row.set(c.purchase_amount, m.purchases.amount).set(c.purchase_weight, m.purchases.weight);
        rows.appendRow(std::move(row));
    }
    return rows;
}

RowSet monthlyMarginOf(const RowSet &days, const DashboardFilter &filter)
{
    const QMap<QString, MonthSums> months = perMonth(days);
    const auto &c = declared<DashboardMarginColumns>();
    RowSet rows(c);
    for (const QString &month : twelveMonths(filter)) {
        const Sums s = months.value(month).sales;
        RowValues row(c);
        row.set(c.month, month).set(c.sales_amount, sold(s.amount)).set(c.cost, sold(s.cost)).set(c.margin, s.cost - s.amount);
        rows.appendRow(std::move(row));
    }
    return rows;
}

// The warehouses' sums in the warehouse list's order, then the names only the movements know.
RowSet warehouseStockOf(const RowSet &perWarehouse, const QStringList &listed)
{
    QHash<QString, StockFigures> byName; // warehouse names compare without regard to case
    QStringList order;
    for (int r = 0; r < perWarehouse.rowCount(); ++r) {
        const QString name = perWarehouse.value(r, QStringLiteral("depotname")).toString();
        const QString key = name.toCaseFolded();
        if (!byName.contains(key))
            order << name;
        StockFigures &f = byName[key];
        f.weight += perWarehouse.value(r, QStringLiteral("w")).toDouble();
        f.value += perWarehouse.value(r, QStringLiteral("v")).toDouble();
    }
    QStringList names;
    for (const QString &name : listed)
        if (byName.contains(name.toCaseFolded()) && !names.contains(name, Qt::CaseInsensitive))
            names << name;
    for (const QString &name : std::as_const(order))
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;

    const auto &c = declared<DashboardWarehouseColumns>();
    RowSet rows(c);
    for (const QString &name : std::as_const(names)) {
        const StockFigures f = byName.value(name.toCaseFolded());
        RowValues row(c);
        row.set(c.warehouse, name).set(c.value, f.value).set(c.weight, f.weight);
        rows.appendRow(std::move(row));
    }
    return rows;
}

} // namespace

QStringList DashboardFigures::cardColumns()
{
    return declared<DashboardCardColumns>().keys();
}

DecimalClass DashboardFigures::cardDecimals(const QString &key)
{
    if (key == QLatin1String("stock_weight") || key == QLatin1String("sales_weight"))
        return DecimalClass::Quantity;
    if (key == QLatin1String("below_lower") || key == QLatin1String("above_upper"))
        return DecimalClass::None;
    return DecimalClass::Amount;
}

RowSet DashboardFigures::stockCards(const DashboardFilter &filter) const
{
    return stockCardsOf(m_method == CostMethod::MovingAverage ? totalOf(readStockPerWarehouse(m_db, filter))
                                                              : fifoTotal(m_db, filter));
}

RowSet DashboardFigures::salesCards(const DashboardFilter &filter) const
{
    return salesCardsOf(readDays(m_db, filter), filter);
}

RowSet DashboardFigures::accountCards(const DashboardFilter &filter) const
{
    return accountCardsOf(AccountTotals::asOf(m_db, filter.date));
}

RowSet DashboardFigures::limitCards(const DashboardFilter &filter) const
{
    return limitCardsOf(readLimits(m_db, filter));
}

RowSet DashboardFigures::cards(const DashboardFilter &filter) const
{
    return cardsOf({stockCards(filter), salesCards(filter), accountCards(filter), limitCards(filter)});
}

RowSet DashboardFigures::monthlyBusiness(const DashboardFilter &filter) const
{
    return monthlyBusinessOf(readDays(m_db, filter), filter);
}

RowSet DashboardFigures::monthlyMargin(const DashboardFilter &filter) const
{
    return monthlyMarginOf(readDays(m_db, filter), filter);
}

RowSet DashboardFigures::warehouseStock(const DashboardFilter &filter) const
{
    return warehouseStockOf(readStockPerWarehouse(m_db, filter), Warehouses(m_db).names());
}

RowSet DashboardFigures::topProducts(const DashboardFilter &filter, int count) const
{
    return readTopProducts(m_db, filter, count);
}

DashboardSnapshot DashboardFigures::load(const DashboardFilter &filter) const
{
    TimedStep step(lcStats, QStringLiteral("dashboard load"), TimedStep::SlowOnly);
    RowSet perWarehouse, days, top;
    StockFigures fifo;
    AccountTotals::Totals accounts;
    LimitCounts limits;
    // The balances sum every bill of every partner; they run beside the rest rather than after it.
    ParallelWork::run(m_db, 4, [&](const Database &db, int part) {
        switch (part) {
        case 0:
            accounts = AccountTotals::asOf(db, filter.date);
            break;
        case 1:
            perWarehouse = readStockPerWarehouse(db, filter);
            if (m_method == CostMethod::Fifo)
                fifo = fifoTotal(db, filter);
            break;
        case 2:
            limits = readLimits(db, filter);
            break;
        default:
            days = readDays(db, filter);
            top = readTopProducts(db, filter, 10);
            break;
        }
    });
    const StockFigures stock = m_method == CostMethod::MovingAverage ? totalOf(perWarehouse) : fifo;
    return {filter,
            cardsOf({stockCardsOf(stock), salesCardsOf(days, filter), accountCardsOf(accounts), limitCardsOf(limits)}),
            monthlyBusinessOf(days, filter),
            monthlyMarginOf(days, filter),
            warehouseStockOf(perWarehouse, Warehouses(m_db).names()),
            std::move(top)};
}

} // namespace kesvar
