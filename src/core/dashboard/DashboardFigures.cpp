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
#include "core/stock/ProductSlices.h"
#include "core/stock/StockMovements.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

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

// One product's stock in one warehouse as of the date.
struct StockLine
{
    QString goodsCode;
    QString warehouse;
    StockFigures figures;
};
using StockLines = std::vector<StockLine>;

// Stock per product and warehouse as of the date, of the products of `slice` (the products keep
// the monthly sums' own order, so the engine sums them without sorting).
StockLines readStock(const Database &db, const MovementScope &slice)
{
    // Both sides of a transfer are read, each in its own warehouse; over all warehouses they
    // cancel out, so the warehouses add up to the stock query's total.
    const BoundSql sums =
        MonthlySums::sums(db.dialect(), slice, {QStringLiteral("goodscode"), QStringLiteral("depotname")}, 3);
    QSqlQuery query = db.read(sums.sql, sums.params);
    StockLines lines;
    while (query.next())
        lines.push_back({query.value(0).toString(), query.value(1).toString(),
                         {query.value(2).toDouble(), query.value(3).toDouble(), query.value(4).toDouble()}});
    Database::requireAllRowsRead(query);
    return lines;
}

MovementScope stockScope(const DashboardFilter &filter)
{
    MovementScope scope;
    scope.to = filter.date;
    scope.warehouse = filter.warehouse;
    return scope;
}

StockFigures totalOf(const StockLines &lines)
{
    StockFigures total;
    for (const StockLine &line : lines) {
        total.weight += line.figures.weight;
        total.value += line.figures.value;
    }
    return total;
}

StockFigures fifoTotal(const Database &db, const DashboardFilter &filter)
{
    StockFigures total;
    for (const StockFigures &f : StockValuation::fifo(db, stockScope(filter))) {
        total.weight += f.weight;
        total.value += f.value;
    }
    return total;
}

// Sales, their cost and purchases per day and bill type from `from` to the date, from the lines of
// those days' bills. Purchases need no cost, so their lines are read from the bills' index alone.
RowSet readDays(const Database &db, const DashboardFilter &filter, const QDate &from)
{
    const QString warehouse = filter.warehouse.isEmpty() ? QString() : QStringLiteral(" AND b.DepotName = ?");
    const auto part = [&](const QString &cost, QVariantList &values, const QString &first, const QString &second) {
        values << first << second << from << filter.date;
        if (!warehouse.isEmpty())
            values << filter.warehouse;
        // The sums of the statistics windows: every figure with its stock sign, a missing one as 0.
        return QStringLiteral("SELECT b.AddDate AS adddate, b.BillType AS billtype, SUM(COALESCE(d.Number, 0) * b.sign) AS n,"
                              " SUM(COALESCE(d.weight, 0) * b.sign) AS w, SUM(COALESCE(d.Price * %1, 0) * b.sign) AS a,"
                              " %2 AS c FROM T_Bill b JOIN T_BillDetail d ON d.BillCode = b.BillCode"
                              " WHERE b.BillType IN (?, ?) AND b.AddDate >= ? AND b.AddDate <= ?%3"
                              " GROUP BY b.AddDate, b.BillType")
            .arg(StockMovements::pricedQuantity(QStringLiteral("d")), cost, warehouse);
    };
    QVariantList values;
    const QString sales =
        part(QStringLiteral("SUM(COALESCE(d.cbprice * %1, 0) * b.sign)").arg(StockMovements::pricedQuantity(QStringLiteral("d"))),
             values, BillTypes::SalesDelivery, BillTypes::SalesReturn);
    const QString purchases = part(QStringLiteral("0"), values, BillTypes::PurchaseReceipt, BillTypes::PurchaseReturn);
    return db.select(sales + QStringLiteral(" UNION ALL ") + purchases, values,
                     {QStringLiteral("adddate"), QStringLiteral("billtype"), QStringLiteral("n"), QStringLiteral("w"),
                      QStringLiteral("a"), QStringLiteral("c")});
}

// Whether the stock of the date is all there is: no line is dated after it, or undated (which
// the stock alarm counts and no date reaches).
bool nothingMovesAfter(const Database &db, const QDate &date)
{
    return db.scalar(QStringLiteral("SELECT CASE WHEN EXISTS (SELECT 1 FROM T_BillDetail WHERE AddDate > ?)"
                                    " OR EXISTS (SELECT 1 FROM T_BillDetail WHERE AddDate IS NULL) THEN 0 ELSE 1 END"),
                     {date})
               .toInt()
        == 1;
}

// The stock alarm's counts per product (every product with a movement, by the moving average's sums).
QHash<QString, double> alarmCounts(const Database &db, const MovementScope &scope)
{
    QHash<QString, double> counts;
    const QHash<QString, StockFigures> stock = StockValuation::average(db, scope);
    for (auto it = stock.cbegin(); it != stock.cend(); ++it)
        counts.insert(it.key(), it->number);
    return counts;
}

// The products at or beyond a limit among `counts`, each product's count in stock; `listed` says
// whether a product with no count left is a row of the stock alarm (none: every one is).
LimitCounts countLimits(const Database &db, const QHash<QString, double> &counts,
                        const std::function<bool(const QString &)> &listed = {})
{
    // A count summed over warehouses differs from the alarm's sum over the lines by rounding only.
    constexpr double kSameCount = 1e-6;
    // Read whole before `listed` asks the same connection anything.
    const RowSet limits = db.select(QStringLiteral("SELECT GoodsCode, COALESCE(downnum, 0), COALESCE(Upnum, 0) FROM T_Goods"
                                                   " WHERE downnum > 0 OR Upnum > 0"));
    LimitCounts result;
    for (int r = 0; r < limits.rowCount(); ++r) {
        const QString code = limits.value(r, 0).toString();
        const auto it = counts.constFind(code);
        if (it == counts.cend())
            continue;
        // The alarm colours a product without limits too; a card counts only limits that were set.
        const double lower = limits.value(r, 1).toDouble(), upper = limits.value(r, 2).toDouble();
        const bool below = lower > 0 && *it <= lower + kSameCount;
        const bool above = upper > 0 && *it >= upper - kSameCount;
        if ((below || above) && listed && std::abs(*it) < kSameCount && !listed(code))
            continue;
        result.below += below ? 1 : 0;
        result.above += above ? 1 : 0;
    }
    return result;
}

// The limit cards of the stock alarm's products (stock up to the last line, whatever the date), from
// the stock of the date when nothing moved after it, else from the alarm's own sums.
LimitCounts limitsOf(const Database &db, const DashboardFilter &filter, const StockLines &stock)
{
    MovementScope alarm;
    alarm.warehouse = filter.warehouse;
    if (!nothingMovesAfter(db, filter.date))
        return countLimits(db, alarmCounts(db, alarm));
    QHash<QString, double> counts;
    for (const StockLine &line : stock)
        counts[line.goodsCode] += line.figures.number;
    if (!filter.warehouse.isEmpty())
        return countLimits(db, counts);
    // Over all warehouses the alarm leaves transfers out, so a product that only ever moved between
    // warehouses is none of its rows; here it nets to nothing. The few products with nothing left
    // that would count are asked of the alarm's own sums.
    return countLimits(db, counts, [&](const QString &code) {
        MovementScope product = alarm;
        product.goodsCode = code;
        return !StockValuation::average(db, product).isEmpty();
    });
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
RowSet warehouseStockOf(const StockLines &stock, const QStringList &listed)
{
    QHash<QString, StockFigures> byName; // warehouse names compare without regard to case
    QStringList order;
    for (const StockLine &line : stock) {
        const QString key = line.warehouse.toCaseFolded();
        if (!byName.contains(key))
            order << line.warehouse;
        StockFigures &f = byName[key];
        f.weight += line.figures.weight;
        f.value += line.figures.value;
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

// The first day of the twelve months the charts show.
QDate yearStart(const DashboardFilter &filter)
{
    return filter.monthStart().addMonths(-11);
}

// What the cards, and with them the charts, are made of: each read once.
struct Reads
{
    StockLines stock;
    StockFigures total; // the stock valued by the costing method
    RowSet days;
    RowSet top;
    AccountTotals::Totals accounts;
    LimitCounts limits;
};

// The parts are read at the same time, each on a connection of its own: the stock in slices of
// the products, beside the partners' balances (which sum every bill of every partner) and the
// business lines; the limits then follow from the stock.
Reads readAll(const Database &db, CostMethod method, const DashboardFilter &filter, bool charts)
{
    Reads reads;
    std::vector<std::function<void(const Database &)>> parts;
    parts.emplace_back([&](const Database &connection) {
        reads.days = readDays(connection, filter, charts ? yearStart(filter) : filter.previousFrom());
        if (charts)
            reads.top = readTopProducts(connection, filter, 10);
    });
    parts.emplace_back([&](const Database &connection) { reads.accounts = AccountTotals::asOf(connection, filter.date); });
    if (method == CostMethod::Fifo)
        parts.emplace_back([&](const Database &connection) { reads.total = fifoTotal(connection, filter); });
    const QList<MovementScope> slices = ProductSlices::cut(db, stockScope(filter), ParallelWork::usefulParts());
    std::vector<StockLines> sliced(size_t(slices.size()));
    for (int i = 0; i < int(slices.size()); ++i)
        parts.emplace_back([&, i](const Database &connection) { sliced[size_t(i)] = readStock(connection, slices.at(i)); });
    ParallelWork::run(db, int(parts.size()), [&](const Database &connection, int part) { parts[size_t(part)](connection); });

    for (StockLines &slice : sliced)
        reads.stock.insert(reads.stock.end(), std::make_move_iterator(slice.begin()), std::make_move_iterator(slice.end()));
    reads.limits = limitsOf(db, filter, reads.stock);
    if (method == CostMethod::MovingAverage)
        reads.total = totalOf(reads.stock);
    return reads;
}

RowSet cardsOf(const Reads &reads, const DashboardFilter &filter)
{
    return cardsOf({stockCardsOf(reads.total), salesCardsOf(reads.days, filter), accountCardsOf(reads.accounts),
                    limitCardsOf(reads.limits)});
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
    return stockCardsOf(m_method == CostMethod::MovingAverage ? totalOf(readStock(m_db, stockScope(filter)))
                                                              : fifoTotal(m_db, filter));
}

RowSet DashboardFigures::salesCards(const DashboardFilter &filter) const
{
    return salesCardsOf(readDays(m_db, filter, filter.previousFrom()), filter);
}

RowSet DashboardFigures::accountCards(const DashboardFilter &filter) const
{
    return accountCardsOf(AccountTotals::asOf(m_db, filter.date));
}

RowSet DashboardFigures::limitCards(const DashboardFilter &filter) const
{
    return limitCardsOf(limitsOf(m_db, filter, readStock(m_db, stockScope(filter))));
}

RowSet DashboardFigures::cards(const DashboardFilter &filter) const
{
    TimedStep step(lcStats, QStringLiteral("dashboard cards"), TimedStep::SlowOnly);
    return cardsOf(readAll(m_db, m_method, filter, false), filter);
}

RowSet DashboardFigures::monthlyBusiness(const DashboardFilter &filter) const
{
    return monthlyBusinessOf(readDays(m_db, filter, yearStart(filter)), filter);
}

RowSet DashboardFigures::monthlyMargin(const DashboardFilter &filter) const
{
    return monthlyMarginOf(readDays(m_db, filter, yearStart(filter)), filter);
}

RowSet DashboardFigures::warehouseStock(const DashboardFilter &filter) const
{
    return warehouseStockOf(readStock(m_db, stockScope(filter)), Warehouses(m_db).names());
}

RowSet DashboardFigures::topProducts(const DashboardFilter &filter, int count) const
{
    return readTopProducts(m_db, filter, count);
}

DashboardSnapshot DashboardFigures::load(const DashboardFilter &filter) const
{
    TimedStep step(lcStats, QStringLiteral("dashboard load"), TimedStep::SlowOnly);
    Reads reads = readAll(m_db, m_method, filter, true);
    return {filter,
            cardsOf(reads, filter),
            monthlyBusinessOf(reads.days, filter),
            monthlyMarginOf(reads.days, filter),
            warehouseStockOf(reads.stock, Warehouses(m_db).names()),
            std::move(reads.top)};
}

} // namespace kesvar
