/*
 * Checks the dashboard's figures against the reports they summarize. DashboardTest fills a demo
 * company as of a fixed day, so each figure can be recomputed from stock, ranking, summary, alarm
 * and balance reports, or straight from bill lines. Card rows are looked up by their key in column
 * 0; column 2 holds the figure and column 3 the previous period's. Further tests cover the
 * snapshot that load() assembles, the card order, an empty database, the previous-period dates,
 * and limit counting when a product has only been transferred.
 */
#include "../bills/BillFixture.h"
#include "TestDatabase.h"

#include "core/accounts/PartnerBalances.h"
#include "core/dashboard/DashboardFigures.h"
#include "core/data/Database.h"
#include "core/maintenance/DemoCompany.h"
#include "core/stats/BusinessStats.h"
#include "core/stock/StockReportColumns.h"
#include "core/stock/StockReports.h"

#include <QHash>

using namespace kesvar;
using kesvar::test::DatabaseTest;

namespace {

// A fixed day makes the demo data, the month windows and the previous-month windows the same on
// every run.
const QDate kToday(2026, 12, 11);

double sumOf(const RowSet &rows, const QString &column)
{
    double sum = 0;
    for (int r = 0; r < rows.rowCount(); ++r)
        sum += rows.value(r, column).toDouble();
    return sum;
}

// Maps each card's key to its whole row. A key appearing twice keeps only the last row.
QHash<QString, QVariantList> byKey(const RowSet &cards)
{
    QHash<QString, QVariantList> cardsByKey;
    for (int r = 0; r < cards.rowCount(); ++r)
        cardsByKey.insert(cards.value(r, 0).toString(), cards.row(r));
    return cardsByKey;
}

class DashboardTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The base SetUp may skip the test when no database is available; filling the demo company
        // then would fail.
        if (!IsSkipped())
            DemoCompany(db()).fill(kToday);
    }

    // The sales of a period straight from the bill lines: amount, weight and cost, deliveries
    // positive and returns negative.
    struct Sold
    {
        double amount, weight, cost;
    };
    // Recomputes sales independently of the code under test. A line priced by count uses Number,
    // otherwise weight. Example: a 销售出库 line with Number 5, weight 2, Price 4000 and cbprice 3800,
    // not priced by count, adds 8000 to amount, 2 to weight and 7600 to cost; as a 销售退货 line it
    // subtracts the same amounts.
    Sold soldFromLines(const QDate &from, const QDate &to, const QString &warehouse = {})
    {
        const RowSet lines = db().select(
            "SELECT b.BillType, b.DepotName, d.Number, d.weight, d.Price, d.cbprice, d.Cjtype FROM T_BillDetail d"
            " JOIN T_Bill b ON b.BillCode = d.BillCode WHERE b.AddDate >= ? AND b.AddDate <= ?",
            {from, to});
        Sold sold{0, 0, 0};
        for (int r = 0; r < lines.rowCount(); ++r) {
            const QString type = lines.value(r, 0).toString();
            if (type != QStringLiteral("销售出库") && type != QStringLiteral("销售退货"))
                continue;
            // An empty warehouse means every warehouse.
            if (!warehouse.isEmpty() && lines.value(r, 1).toString() != warehouse)
                continue;
            const double sign = type == QStringLiteral("销售出库") ? 1 : -1;
            const double q = lines.value(r, 6).toString() == QStringLiteral("数量") ? lines.value(r, 2).toDouble()
                                                                                    : lines.value(r, 3).toDouble();
            sold.amount += sign * q * lines.value(r, 4).toDouble();
            sold.weight += sign * lines.value(r, 3).toDouble();
            sold.cost += sign * q * lines.value(r, 5).toDouble();
        }
        return sold;
    }
};

} // namespace

TEST_F(DashboardTest, StockCardsAreTheStockQuerysTotalsUnderEitherCostingMethod)
{
    // MIN picks the alphabetically first warehouse that any bill names, so the single-warehouse
    // runs have data.
    const QString firstWarehouse = db().scalar("SELECT MIN(DepotName) FROM T_Bill").toString();
    for (CostMethod method : {CostMethod::MovingAverage, CostMethod::Fifo}) {
        for (const QString &warehouse : {QString(), firstWarehouse}) {
            SCOPED_TRACE(warehouse.toStdString() + (method == CostMethod::Fifo ? " fifo" : " average"));
            StockFilter query;
            query.date = kToday.addDays(-20);
            query.warehouse = warehouse;
            const RowSet stock = StockReports(db(), method).stockQuery(query);
            // The cards get the same date and warehouse as the stock query they are compared with.
            const auto cards = byKey(DashboardFigures(db(), method).stockCards({query.date, warehouse}));
            EXPECT_NEAR(cards["stock_value"].at(2).toDouble(), sumOf(stock, "depotmoney"), 1e-6);
            EXPECT_NEAR(cards["stock_weight"].at(2).toDouble(), sumOf(stock, "depotweight"), 1e-6);
            EXPECT_GT(cards["stock_value"].at(2).toDouble(), 0);
        }
    }
}

TEST_F(DashboardTest, SalesCardsAreTheMonthsSalesAndMarginWithLastMonthsSameDays)
{
    const DashboardFilter filter{kToday, {}};
    const auto cards = byKey(DashboardFigures(db(), CostMethod::MovingAverage).salesCards(filter));
    // The previous period is the same days of last month: 1 to 11 November for 11 December.
    const Sold now = soldFromLines(QDate(2026, 12, 1), kToday), before = soldFromLines(QDate(2026, 11, 1), QDate(2026, 11, 11));
    ASSERT_GT(now.amount, 0);
    ASSERT_GT(before.amount, 0);
    EXPECT_NEAR(cards["sales_amount"].at(2).toDouble(), now.amount, 1e-6);
    EXPECT_NEAR(cards["sales_amount"].at(3).toDouble(), before.amount, 1e-6);
    EXPECT_NEAR(cards["sales_weight"].at(2).toDouble(), now.weight, 1e-6);
    EXPECT_NEAR(cards["sales_weight"].at(3).toDouble(), before.weight, 1e-6);
    EXPECT_NEAR(cards["gross_margin"].at(2).toDouble(), now.amount - now.cost, 1e-6);
    EXPECT_NEAR(cards["gross_margin"].at(3).toDouble(), before.amount - before.cost, 1e-6);

    // The sales summary's total is the same figure with the stock sign.
    SummaryFilter summary;
    summary.from = QDate(2026, 12, 1);
    summary.to = kToday;
    const RowSet sales = BusinessStats(db()).summary(SummarySubject::Product, StatsMode::Sales, summary);
    // The summary adds sales with the opposite sign to the card, so its total is negated before
    // the comparison.
    EXPECT_NEAR(cards["sales_amount"].at(2).toDouble(), -sumOf(sales, "s_price"), 1e-6);
}

TEST_F(DashboardTest, ChartsEqualTheRowsOfTheirReports)
{
    const QString warehouse = db().scalar("SELECT MIN(DepotName) FROM T_Bill").toString();
    for (const QString &depot : {QString(), warehouse}) {
        SCOPED_TRACE(depot.toStdString());
        const DashboardFilter filter{kToday, depot};
        DashboardFigures figures(db(), CostMethod::MovingAverage);

        // Months: the ranking's and the purchase summary's totals of each month.
        const RowSet months = figures.monthlyBusiness(filter);
        const RowSet margins = figures.monthlyMargin(filter);
        // There is one row per month of kToday's year, January to December, even for months
        // without bills.
        ASSERT_EQ(months.rowCount(), 12);
        ASSERT_EQ(margins.rowCount(), 12);
        EXPECT_EQ(months.value(0, "month").toString(), "2026-01");
        EXPECT_EQ(months.value(11, "month").toString(), "2026-12");
        for (int m = 0; m < 12; ++m) {
            const QDate from(2026, m + 1, 1);
            // December ends at kToday, not at the month's last day, because nothing after today is
            // counted.
            const QDate to = m == 11 ? kToday : from.addMonths(1).addDays(-1);
            RankingFilter ranking{from, to, depot, {}};
            const RowSet sold = BusinessStats(db()).ranking(ranking);
            SummaryFilter summary{from, to, depot, {}};
            const RowSet bought = BusinessStats(db()).summary(SummarySubject::Product, StatsMode::Purchase, summary);
            const Sold lines = soldFromLines(from, to, depot);
            EXPECT_NEAR(months.value(m, "sales_amount").toDouble(), sumOf(sold, "S_Price"), 1e-6) << m;
            EXPECT_NEAR(months.value(m, "sales_weight").toDouble(), sumOf(sold, "S_Weight"), 1e-6) << m;
            EXPECT_NEAR(months.value(m, "purchase_amount").toDouble(), sumOf(bought, "s_price"), 1e-6) << m;
            EXPECT_NEAR(months.value(m, "purchase_weight").toDouble(), sumOf(bought, "s_weight"), 1e-6) << m;
            EXPECT_NEAR(margins.value(m, "margin").toDouble(), lines.amount - lines.cost, 1e-6) << m;
        }
        EXPECT_GT(months.value(11, "sales_amount").toDouble(), 0);

        // Warehouses: the stock by warehouse's column sums.
        StockFilter asOf;
        asOf.date = kToday;
        const WarehouseStock stock = StockReports(db(), CostMethod::MovingAverage).byWarehouse(asOf);
        const RowSet perWarehouse = figures.warehouseStock(filter);
        ASSERT_GT(perWarehouse.rowCount(), 0);
        for (int r = 0; r < perWarehouse.rowCount(); ++r) {
            const QString name = perWarehouse.value(r, "warehouse").toString();
            ASSERT_TRUE(stock.warehouses.contains(name)) << name.toStdString();
            const auto &group = declared<WarehouseGroupColumns>();
            EXPECT_NEAR(perWarehouse.value(r, "value").toDouble(), sumOf(stock.rows, WarehouseGroupColumns::keyOf(name, group.S_Price)), 1e-6);
            EXPECT_NEAR(perWarehouse.value(r, "weight").toDouble(), sumOf(stock.rows, WarehouseGroupColumns::keyOf(name, group.S_Weight)), 1e-6);
        }
        // Counts must agree only across all warehouses; with one warehouse chosen, the chart may
        // list fewer.
        if (depot.isEmpty()) {
            EXPECT_EQ(perWarehouse.rowCount(), stock.warehouses.size());
        }

        // Top products: the ranking's rows, heaviest first.
        const RowSet top = figures.topProducts(filter, 3);
        const RowSet ranking = BusinessStats(db()).ranking({QDate(2026, 12, 1), kToday, depot, {}});
        QList<double> weights;
        // Only products with a positive net weight can be top products; returns that outweigh
        // sales are left out.
        for (int r = 0; r < ranking.rowCount(); ++r)
            if (ranking.value(r, "S_Weight").toDouble() > 0)
                weights << ranking.value(r, "S_Weight").toDouble();
        std::sort(weights.begin(), weights.end(), std::greater<>());
        // The chart shows at most 3 rows, and fewer when fewer products have a positive weight.
        ASSERT_EQ(top.rowCount(), std::min<qsizetype>(3, weights.size()));
        for (int r = 0; r < top.rowCount(); ++r)
            EXPECT_DOUBLE_EQ(top.value(r, "S_Weight").toDouble(), weights.at(r));
    }
}

TEST_F(DashboardTest, LimitCardsCountOnlyLimitsThatWereSet)
{
    // Clearing both limits everywhere leaves only the three set below. A limit of 0 counts as
    // unset, so a stock of 0 or more never counts against it.
    db().exec("UPDATE T_Goods SET Upnum = 0, downnum = 0");
    const RowSet alarm = StockReports(db(), CostMethod::MovingAverage).alarm({});
    ASSERT_GE(alarm.rowCount(), 3);
    // The first product just at its lower limit, the second just at its upper one.
    db().exec("UPDATE T_Goods SET downnum = ? WHERE GoodsCode = ?", {alarm.value(0, "depotnum"), alarm.value(0, "goodscode")});
    db().exec("UPDATE T_Goods SET Upnum = ? WHERE GoodsCode = ?", {alarm.value(1, "depotnum"), alarm.value(1, "goodscode")});
    // The third well within both.
    db().exec("UPDATE T_Goods SET downnum = ?, Upnum = ? WHERE GoodsCode = ?",
              {alarm.value(2, "depotnum").toDouble() - 1, alarm.value(2, "depotnum").toDouble() + 1, alarm.value(2, "goodscode")});
    const auto cards = byKey(DashboardFigures(db(), CostMethod::MovingAverage).limitCards({kToday, {}}));
    EXPECT_EQ(cards["below_lower"].at(2).toInt(), 1);
    EXPECT_EQ(cards["above_upper"].at(2).toInt(), 1);
}

// The limit cards count the alarm's rows (stock up to the last line) whatever the day asked: on the
// last day they come from the day's stock, on an earlier one from the alarm's own sums.
TEST_F(DashboardTest, LimitCardsAreTheAlarmsOnAnyDayAndInAnyWarehouse)
{
    db().exec("UPDATE T_Goods SET Upnum = 0, downnum = 0");
    const RowSet all = StockReports(db(), CostMethod::MovingAverage).alarm({});
    ASSERT_GE(all.rowCount(), 6);
    // Around the stock over all warehouses: at the lower limit, at the upper one, within both.
    for (int r = 0; r < all.rowCount(); ++r) {
        const double stock = all.value(r, "depotnum").toDouble();
        const QVariant code = all.value(r, "goodscode");
        if (r % 3 == 0)
            db().exec("UPDATE T_Goods SET downnum = ? WHERE GoodsCode = ?", {stock, code});
        else if (r % 3 == 1)
            db().exec("UPDATE T_Goods SET Upnum = ? WHERE GoodsCode = ?", {stock, code});
        else
            db().exec("UPDATE T_Goods SET downnum = ?, Upnum = ? WHERE GoodsCode = ?", {stock - 1, stock + 1, code});
    }
    const QDate lastLine = db().scalar("SELECT MAX(AddDate) FROM T_BillDetail").toDate();
    const QString warehouse = db().scalar("SELECT MIN(DepotName) FROM T_Bill").toString();
    // Two days are tried, the last line's day and 20 days before it, because the cards must match
    // the undated alarm on either.
    for (const QDate &day : {lastLine, lastLine.addDays(-20)})
        for (const QString &depot : {QString(), warehouse}) {
            SCOPED_TRACE(day.toString(Qt::ISODate).toStdString() + " " + depot.toStdString());
            StockFilter filter;
            filter.warehouse = depot;
            const RowSet alarm = StockReports(db(), CostMethod::MovingAverage).alarm(filter);
            int below = 0, above = 0;
            for (int r = 0; r < alarm.rowCount(); ++r) {
                const double stock = alarm.value(r, "depotnum").toDouble();
                const double lower = alarm.value(r, "downnum").toDouble(), upper = alarm.value(r, "Upnum").toDouble();
                // The same rule the cards are expected to follow: a limit counts only when above
                // 0, and stock at or beyond it counts.
                below += lower > 0 && stock <= lower ? 1 : 0;
                above += upper > 0 && stock >= upper ? 1 : 0;
            }
            // Ensures the comparison is not between two zeros.
            ASSERT_GT(below + above, 0);
            const auto cards = byKey(DashboardFigures(db(), CostMethod::MovingAverage).limitCards({day, depot}));
            EXPECT_EQ(cards["below_lower"].at(2).toInt(), below);
            EXPECT_EQ(cards["above_upper"].at(2).toInt(), above);
        }
}

TEST_F(DashboardTest, AccountCardsAreThePositiveAndTheNegativeBalancesSummed)
{
    const QDate asOf = kToday.addDays(-10);
    BalanceFilter filter;
    filter.asOf = asOf;
    const RowSet balances = PartnerBalances(db()).report(filter);
    double owedToUs = 0, owedByUs = 0;
    for (int r = 0; r < balances.rowCount(); ++r) {
        const double balance = balances.value(r, "balance").toDouble();
        // Positive balances are owed to us; negative ones are owed by us and are summed as
        // positive amounts.
        if (balance > 0)
            owedToUs += balance;
        else
            owedByUs -= balance;
    }
    ASSERT_GT(owedToUs, 0);
    const auto cards = byKey(DashboardFigures(db(), CostMethod::MovingAverage).accountCards({asOf, {}}));
    // The tolerance is half a cent.
    EXPECT_NEAR(cards["receivable"].at(2).toDouble(), owedToUs, 0.005);
    EXPECT_NEAR(cards["payable"].at(2).toDouble(), owedByUs, 0.005);
}

// The load reads its parts on connections of its own at the same time; what it puts together is
// what each call gives alone, under either costing method and for one warehouse.
TEST_F(DashboardTest, LoadEqualsTheSingleCalls)
{
    const QString warehouse = db().scalar("SELECT MIN(DepotName) FROM T_Bill").toString();
    // Two row sets are the same when their columns, row counts and each row are equal, in order.
    const auto expectSame = [](const RowSet &loaded, const RowSet &alone, const char *what) {
        ASSERT_EQ(loaded.columns(), alone.columns()) << what;
        ASSERT_EQ(loaded.rowCount(), alone.rowCount()) << what;
        for (int r = 0; r < alone.rowCount(); ++r)
            EXPECT_EQ(loaded.row(r), alone.row(r)) << what << " row " << r;
    };
    for (CostMethod method : {CostMethod::MovingAverage, CostMethod::Fifo})
        for (const QString &inWarehouse : {QString(), warehouse}) {
            SCOPED_TRACE(inWarehouse.toStdString() + (method == CostMethod::Fifo ? " fifo" : " average"));
            const DashboardFilter filter{kToday.addDays(-5), inWarehouse};
            const DashboardFigures figures(db(), method);
            const DashboardSnapshot loaded = figures.load(filter);
            // The snapshot carries back the filter it was loaded with.
            EXPECT_EQ(loaded.filter, filter);
            expectSame(loaded.cards, figures.cards(filter), "cards");
            expectSame(loaded.monthlyBusiness, figures.monthlyBusiness(filter), "monthly business");
            expectSame(loaded.monthlyMargin, figures.monthlyMargin(filter), "monthly margin");
            expectSame(loaded.warehouseStock, figures.warehouseStock(filter), "warehouse stock");
            expectSame(loaded.topProducts, figures.topProducts(filter), "top products");
            // Requires some top products, so the comparison is not between two empty sets.
            EXPECT_GT(loaded.topProducts.rowCount(), 0);
        }
}

TEST_F(DashboardTest, CardsListEveryCardInOrder)
{
    const RowSet cards = DashboardFigures(db(), CostMethod::MovingAverage).cards({kToday, {}});
    // Column 0 holds each card's key, so the keys read below come out in card order.
    EXPECT_EQ(cards.columns(), DashboardFigures::cardColumns());
    QStringList keys;
    for (int r = 0; r < cards.rowCount(); ++r)
        keys << cards.value(r, 0).toString();
    EXPECT_EQ(keys, QStringList({"stock_value", "stock_weight", "sales_amount", "sales_weight", "gross_margin",
                                 "receivable", "payable", "below_lower", "above_upper"}));
}

// DatabaseTest fills no demo company, so every card is 0, the month charts still have 12 rows, and
// the warehouse and top-product charts have none.
TEST_F(DatabaseTest, DashboardOfAnEmptyDatabaseIsAllZero)
{
    const DashboardFilter filter{kToday, {}};
    for (CostMethod method : {CostMethod::MovingAverage, CostMethod::Fifo}) {
        DashboardFigures figures(db(), method);
        const RowSet cards = figures.cards(filter);
        ASSERT_EQ(cards.rowCount(), 9);
        for (int r = 0; r < cards.rowCount(); ++r)
            EXPECT_EQ(cards.value(r, 2).toDouble(), 0) << cards.value(r, 0).toString().toStdString();
        EXPECT_EQ(figures.monthlyBusiness(filter).rowCount(), 12);
        EXPECT_EQ(figures.monthlyMargin(filter).rowCount(), 12);
        EXPECT_EQ(figures.warehouseStock(filter).rowCount(), 0);
        EXPECT_EQ(figures.topProducts(filter).rowCount(), 0);
    }
}

TEST(DashboardFilter, LastMonthsSameDaysStopAtItsLastDay)
{
    const struct
    {
        QDate date, from, to;
    } cases[] = {
        {QDate(2026, 12, 11), QDate(2026, 11, 1), QDate(2026, 11, 11)},
        {QDate(2026, 3, 31), QDate(2026, 2, 1), QDate(2026, 2, 28)},
        {QDate(2026, 1, 5), QDate(2025, 12, 1), QDate(2025, 12, 5)},
    };
    for (const auto &c : cases) {
        const DashboardFilter f{c.date, {}};
        // The previous period runs from the first of last month to the same day, cut short at that
        // month's end: 31 March gives 28 February. January reaches back into December of the year
        // before.
        EXPECT_EQ(f.previousFrom(), c.from) << c.date.toString().toStdString();
        EXPECT_EQ(f.previousTo(), c.to) << c.date.toString().toStdString();
    }
}

namespace {

// Uses the bill fixture instead of the demo company, so the only stock is from the two bills saved
// in the test.
class DashboardLimits : public kesvar::test::BillTest
{
};

} // namespace

// Over all warehouses the alarm leaves transfers out: a product that only ever moved between
// warehouses is none of its rows and counts at no limit; in either warehouse it is a row.
TEST_F(DashboardLimits, AProductOnlyEverTransferredCountsInItsWarehousesOnly)
{
    Bill received{header(BillTypes::PurchaseReceipt, QStringLiteral("华东钢贸"), kToday), {line("LW-18", BillLine::ByCount, 10, 5, 40)}};
    saveNew(received);
    Bill moved{header(BillTypes::Transfer, QStringLiteral("二号库"), kToday), {line("YG-20", BillLine::ByCount, 4, 2, 38)}};
    saveNew(moved);
    // A lower limit of 1 for every product, and no upper limit.
    db().exec("UPDATE T_Goods SET downnum = 1, Upnum = 0");

    const struct
    {
        const char *warehouse;
        int below; // the alarm's rows at or below their lower limit
    } cases[] = {{"", 0}, {"一号库", 1}, {"二号库", 0}};
    for (const auto &c : cases) {
        const QString warehouse = QString::fromUtf8(c.warehouse);
        SCOPED_TRACE(c.warehouse);
        StockFilter filter;
        filter.warehouse = warehouse;
        const RowSet alarm = StockReports(db(), CostMethod::MovingAverage).alarm(filter);
        int below = 0;
        for (int r = 0; r < alarm.rowCount(); ++r)
            below += alarm.value(r, "depotnum").toDouble() <= 1 ? 1 : 0;
        ASSERT_EQ(below, c.below);
        const auto cards = byKey(DashboardFigures(db(), CostMethod::MovingAverage).limitCards({kToday, warehouse}));
        EXPECT_EQ(cards["below_lower"].at(2).toInt(), c.below);
        // Row 7 of the loaded cards is below_lower, the eighth key in card order.
        EXPECT_EQ(DashboardFigures(db(), CostMethod::MovingAverage).load({kToday, warehouse}).cards.value(7, 2).toInt(), c.below);
    }
}
