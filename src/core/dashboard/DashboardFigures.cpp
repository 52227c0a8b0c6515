#include "core/dashboard/DashboardFigures.h"

#include "core/bills/BillTypes.h"
#include "core/data/Database.h"
#include "core/masterdata/Warehouses.h"
#include "core/stats/BusinessStats.h"
#include "core/stock/StockMovements.h"
#include "core/stock/StockReports.h"

#include <QHash>
#include <QMap>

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

// Per month (and in total), sales and purchases of the rows of dailyBusiness().
struct MonthSums
{
    Sums sales;
    Sums purchases;
};

QMap<QString, MonthSums> perMonth(const RowSet &days)
{
    QMap<QString, MonthSums> months;
    for (int r = 0; r < days.rowCount(); ++r) {
        const Sums sums{days.value(r, 2).toDouble(), days.value(r, 3).toDouble(), days.value(r, 4).toDouble(),
                        days.value(r, 5).toDouble()};
        MonthSums &month = months[days.value(r, 0).toDate().toString(kMonthFormat)];
        const QString type = days.value(r, 1).toString();
        const bool sale = type == BillTypes::SalesDelivery || type == BillTypes::SalesReturn;
        (sale ? month.sales : month.purchases) += sums;
    }
    return months;
}

Sums totalSales(const RowSet &days)
{
    Sums total;
    for (const MonthSums &month : perMonth(days))
        total += month.sales;
    return total;
}

// Sales are summed with the issue sign; sold is their negation, written without a negative zero.
double sold(double signedSum)
{
    return signedSum == 0 ? 0.0 : -signedSum;
}

QVariantList card(const QString &key, const QString &caption, const QVariant &value, const QVariant &previous = {})
{
    return {key, caption, value, previous};
}

// The twelve month names ending with the date's month, oldest first.
QStringList twelveMonths(const DashboardFilter &filter)
{
    QStringList months;
    for (int back = 11; back >= 0; --back)
        months << filter.monthStart().addMonths(-back).toString(kMonthFormat);
    return months;
}

} // namespace

QStringList DashboardFigures::cardColumns()
{
    return {QStringLiteral("key"), QStringLiteral("caption"), QStringLiteral("value"), QStringLiteral("previous")};
}

const RowSet &DashboardFigures::stockPerWarehouse(const DashboardFilter &filter) const
{
    if (!m_stockPerWarehouse || m_stockPerWarehouse->first != filter) {
        MovementScope scope;
        scope.to = filter.date;
        scope.warehouse = filter.warehouse;
        // Both sides of a transfer are read, each in its own warehouse; over all warehouses they
        // cancel out, so the warehouses add up to the stock query's total.
        const BoundSql sums = StockMovements::sums(m_db.dialect(), scope, {QStringLiteral("depotname")},
                                                   StockMovements::netSums(3));
        m_stockPerWarehouse.emplace(filter, m_db.select(sums.sql, sums.params));
    }
    return m_stockPerWarehouse->second;
}

RowSet DashboardFigures::stockCards(const DashboardFilter &filter) const
{
    StockFigures total;
    if (m_method == CostMethod::MovingAverage) {
        const RowSet &sums = stockPerWarehouse(filter);
        for (int r = 0; r < sums.rowCount(); ++r) {
            total.weight += sums.value(r, 2).toDouble();
            total.value += sums.value(r, 3).toDouble();
        }
    } else {
        MovementScope scope;
        scope.to = filter.date;
        scope.warehouse = filter.warehouse;
        const QHash<QString, StockFigures> figures = StockValuation::fifo(m_db, scope);
        for (const StockFigures &f : figures) {
            total.weight += f.weight;
            total.value += f.value;
        }
    }
    RowSet rows = RowSet::withColumns(cardColumns());
    rows.appendRow(card(QStringLiteral("stock_value"), QStringLiteral("库存金额"), total.value));
    rows.appendRow(card(QStringLiteral("stock_weight"), QStringLiteral("库存重量"), total.weight));
    return rows;
}

RowSet DashboardFigures::dailyBusiness(const DashboardFilter &filter, const QDate &from, const QDate &to) const
{
    const QStringList types{BillTypes::SalesDelivery, BillTypes::SalesReturn, BillTypes::PurchaseReceipt,
                            BillTypes::PurchaseReturn};
    QVariantList values;
    for (const QString &type : types)
        values << type;
    values << from << to;
    QString warehouse;
    if (!filter.warehouse.isEmpty()) {
        warehouse = QStringLiteral(" AND depotname = ?");
        values << filter.warehouse;
    }
    // The sums of the statistics windows: every figure with its stock sign, a missing one as 0.
    const QString q = StockMovements::pricedQuantity();
    return m_db.select(QStringLiteral("SELECT adddate, billtype, SUM(COALESCE(number, 0) * sign),"
                                      " SUM(COALESCE(weight, 0) * sign), SUM(COALESCE(price * %1, 0) * sign),"
                                      " SUM(COALESCE(cbprice * %1, 0) * sign) FROM S_BillDetail"
                                      " WHERE billtype IN (?, ?, ?, ?) AND adddate >= ? AND adddate <= ?%2"
                                      " GROUP BY adddate, billtype")
                           .arg(q, warehouse),
                       values,
                       {QStringLiteral("adddate"), QStringLiteral("billtype"), QStringLiteral("n"),
                        QStringLiteral("w"), QStringLiteral("a"), QStringLiteral("c")});
}

RowSet DashboardFigures::salesCards(const DashboardFilter &filter) const
{
    const Sums now = totalSales(dailyBusiness(filter, filter.monthStart(), filter.date));
    const Sums before = totalSales(dailyBusiness(filter, filter.previousFrom(), filter.previousTo()));
    RowSet rows = RowSet::withColumns(cardColumns());
    rows.appendRow(card(QStringLiteral("sales_amount"), QStringLiteral("本月销售额"), sold(now.amount), sold(before.amount)));
    rows.appendRow(card(QStringLiteral("sales_weight"), QStringLiteral("本月销售重量"), sold(now.weight), sold(before.weight)));
    rows.appendRow(card(QStringLiteral("gross_margin"), QStringLiteral("本月毛利"), now.cost - now.amount,
                        before.cost - before.amount));
    return rows;
}

RowSet DashboardFigures::limitCards(const DashboardFilter &filter) const
{
    StockFilter alarmFilter;
    alarmFilter.warehouse = filter.warehouse;
    const RowSet alarm = StockReports(m_db, m_method).alarm(alarmFilter);
    const int stock = alarm.columnIndex(QStringLiteral("depotnum"));
    const int upper = alarm.columnIndex(QStringLiteral("Upnum"));
    const int lower = alarm.columnIndex(QStringLiteral("downnum"));
    int below = 0, above = 0;
    for (int r = 0; r < alarm.rowCount(); ++r) {
        // The alarm colours a product without limits too; a card counts only limits that were set.
        const double d = alarm.value(r, stock).toDouble(), l = alarm.value(r, lower).toDouble(),
                     u = alarm.value(r, upper).toDouble();
        if (l > 0 && d <= l)
            ++below;
        if (u > 0 && d >= u)
            ++above;
    }
    RowSet rows = RowSet::withColumns(cardColumns());
    rows.appendRow(card(QStringLiteral("below_lower"), QStringLiteral("低于下限"), below));
    rows.appendRow(card(QStringLiteral("above_upper"), QStringLiteral("高于上限"), above));
    return rows;
}

RowSet DashboardFigures::cards(const DashboardFilter &filter) const
{
    RowSet rows = RowSet::withColumns(cardColumns());
    for (const RowSet &group : {stockCards(filter), salesCards(filter), limitCards(filter)})
        for (int r = 0; r < group.rowCount(); ++r)
            rows.appendRow(group.row(r));
    return rows;
}

DashboardSnapshot DashboardFigures::load(const DashboardFilter &filter) const
{
    return {filter, cards(filter), monthlyBusiness(filter), monthlyMargin(filter), warehouseStock(filter),
            topProducts(filter)};
}

RowSet DashboardFigures::monthlyBusiness(const DashboardFilter &filter) const
{
    const QMap<QString, MonthSums> months =
        perMonth(dailyBusiness(filter, filter.monthStart().addMonths(-11), filter.date));
    RowSet rows = RowSet::withColumns({QStringLiteral("month"), QStringLiteral("sales_amount"),
                                       QStringLiteral("sales_weight"), QStringLiteral("purchase_amount"),
                                       QStringLiteral("purchase_weight")});
    for (const QString &month : twelveMonths(filter)) {
        const MonthSums m = months.value(month);
        rows.appendRow({month, sold(m.sales.amount), sold(m.sales.weight), m.purchases.amount, m.purchases.weight});
    }
    return rows;
}

RowSet DashboardFigures::monthlyMargin(const DashboardFilter &filter) const
{
    const QMap<QString, MonthSums> months =
        perMonth(dailyBusiness(filter, filter.monthStart().addMonths(-11), filter.date));
    RowSet rows = RowSet::withColumns({QStringLiteral("month"), QStringLiteral("sales_amount"), QStringLiteral("cost"),
                                       QStringLiteral("margin")});
    for (const QString &month : twelveMonths(filter)) {
        const Sums s = months.value(month).sales;
        rows.appendRow({month, sold(s.amount), sold(s.cost), s.cost - s.amount});
    }
    return rows;
}

RowSet DashboardFigures::warehouseStock(const DashboardFilter &filter) const
{
    QHash<QString, StockFigures> byName; // warehouse names compare without regard to case
    QStringList order;
    const RowSet &sums = stockPerWarehouse(filter);
    for (int r = 0; r < sums.rowCount(); ++r) {
        const QString name = sums.value(r, 0).toString();
        const QString key = name.toCaseFolded();
        if (!byName.contains(key))
            order << name;
        StockFigures &f = byName[key];
        f.weight += sums.value(r, 2).toDouble();
        f.value += sums.value(r, 3).toDouble();
    }
    // The warehouse list's order first, then names only the movements know.
    QStringList names;
    for (const QString &name : Warehouses(m_db).names())
        if (byName.contains(name.toCaseFolded()) && !names.contains(name, Qt::CaseInsensitive))
            names << name;
    for (const QString &name : std::as_const(order))
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;

    RowSet rows = RowSet::withColumns({QStringLiteral("warehouse"), QStringLiteral("value"), QStringLiteral("weight")});
    for (const QString &name : std::as_const(names)) {
        const StockFigures f = byName.value(name.toCaseFolded());
        rows.appendRow({name, f.value, f.weight});
    }
    return rows;
}

RowSet DashboardFigures::topProducts(const DashboardFilter &filter, int count) const
{
    RankingFilter ranking;
    ranking.from = filter.monthStart();
    ranking.to = filter.date;
    ranking.warehouse = filter.warehouse;
    const RowSet sold = BusinessStats(m_db).ranking(ranking);
    const int weight = sold.columnIndex(QStringLiteral("S_Weight"));
    QList<int> order;
    for (int r = 0; r < sold.rowCount(); ++r)
        if (sold.value(r, weight).toDouble() > 0)
            order << r;
    // Heaviest first; equal weights keep the ranking's order (by amount).
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return sold.value(a, weight).toDouble() > sold.value(b, weight).toDouble();
    });
    RowSet rows = RowSet::withColumns({QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"),
                                       QStringLiteral("S_Weight"), QStringLiteral("S_Price")});
    for (int i = 0; i < std::min(count, int(order.size())); ++i) {
        const int r = order.at(i);
        rows.appendRow({sold.value(r, QStringLiteral("Goodscode")), sold.value(r, QStringLiteral("GoodsName")),
                        sold.value(r, weight), sold.value(r, QStringLiteral("S_Price"))});
    }
    return rows;
}

} // namespace kesvar
