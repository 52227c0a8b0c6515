/*
 * Tests the stock reports against hand-worked figures: stock on hand under moving average and
 * under FIFO, alarm levels, the ledger, the period summary and stock per warehouse. The StockTest
 * fixture saves bills through the BillTest helpers, writes opening stock straight into
 * T_DepotStart and builds a StockReports for a chosen costing method. Each test then finds report
 * rows by product code and reads them by declared column. The last two tests generate companies at
 * random with fixed seeds and compare the stock query with plainMovements, plainAverage and
 * plainFifo, which recompute stock from the raw bill lines.
 */
#include "../bills/BillFixture.h"

#include "core/bills/BillLineFactory.h"
#include "core/bills/StockCost.h"
#include "core/grid/GridDefaults.h"
#include "core/masterdata/Warehouses.h"
#include "core/stock/ProductSlices.h"
#include "core/stock/StockReports.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <tuple>

using namespace kesvar;
using kesvar::test::BillTest;

namespace {

// Default bill date; tests step away from it with addDays to place movements before, on or after
// an as-of date.
const QDate kDay(2026, 3, 5);

// Column declarations of each report, so that cells are read by field rather than by position.
const auto &kQuery = declared<StockQueryColumns>();
const auto &kAlarm = declared<AlarmColumns>();
const auto &kLedger = declared<LedgerColumns>();
const auto &kSummary = declared<StockSummaryColumns>();
const auto &kByWarehouse = declared<WarehouseStockColumns>();
const auto &kGroup = declared<WarehouseGroupColumns>();

// Rows of a report by their product code, the first column of every stock report.
int rowOf(const RowSet &rows, const QString &code, int from = 0)
{
    // Linear scan from `from`, so a caller can continue past an earlier match; returns -1 when no
    // row carries the code.
    for (int r = from; r < rows.rowCount(); ++r)
        if (rows.row(r).first().toString() == code)
            return r;
    return -1;
}

// Every test saves its bills through this fixture's helpers; the products LW-18 (named 螺纹钢) and
// YG-20 come from BillTest, since later tests use them without adding them.
class StockTest : public BillTest
{
protected:
    // Saves one bill of `type` on `date` with the given lines; sales lines carry `cost` as cost price.
    void bill(const QString &type, const QDate &date, QList<BillLine> lines, const QString &depot = QStringLiteral("一号库"),
              const QString &partner = QStringLiteral("华东钢贸"))
    {
        // The header's depot is set after header() builds it, so the warehouse here overrides
        // whatever header() chose; for a transfer, `partner` is the receiving warehouse.
        Bill b{header(type, partner, date), std::move(lines)};
        b.header.depotName = depot;
        saveNew(b);
    }
    BillLine counted(const QString &code, double number, double price, double cost = -1)
    {
        // Counted lines weigh 0.5 per piece: counted("LW-18", 10, 5) is 10 pieces of 5 t at 5
        // each. A negative `cost` means the cost price is the selling price, which makes receipts
        // enter at their price.
        BillLine l = line(code, BillLine::ByCount, number, number * 0.5, price);
        l.cbprice = cost < 0 ? price : cost;
        return l;
    }
    BillLine weighed(const QString &code, double number, double weight, double price, double cost = -1)
    {
        // Same cost rule as counted(), with the weight given explicitly, so a line may have a zero
        // count and still carry weight.
        BillLine l = line(code, BillLine::ByWeight, number, weight, price);
        l.cbprice = cost < 0 ? price : cost;
        return l;
    }
    void openingStock(const QString &code, const QString &depot, double number, double weight, double price,
                      const QString &cjtype)
    {
        // Opening stock bypasses the bill code: it is a row of its own, with a `cjtype` that says
        // whether StartPrice is per piece or per weight.
        db().exec("INSERT INTO T_DepotStart (GoodsCode, DepotName, StartNum, startweight, StartPrice, cjtype)"
                  " VALUES (?, ?, ?, ?, ?, ?)", {code, depot, number, weight, price, cjtype});
    }
    // A line as the product picker adds it (cost price from stock for a sale or a transfer).
    BillLine picked(const QString &type, const QString &code, const QString &cjtype, double number, double weight,
                    double price)
    {
        // The factory fills the cost price from current stock for sales and transfers, so a picked
        // line's cbprice reflects the bills saved before it, not the price set here.
        BillLine l = BillLineFactory::newLine(db(), product(code), type, QStringLiteral("华东钢贸"), cjtype);
        l.setNumber(number);
        l.setWeight(weight);
        l.setPrice(price);
        return l;
    }
    // Moving average is the default method; tests that need FIFO pass it explicitly.
    StockReports reports(CostMethod method = CostMethod::MovingAverage) { return StockReports(db(), method); }
    StockFilter asOf(const QDate &date)
    {
        // Only the as-of date is set; every other filter stays empty, meaning all warehouses and
        // products.
        StockFilter f;
        f.date = date;
        return f;
    }
    StockFilter period(const QDate &from, const QDate &to)
    {
        // A period filter for the ledger and summary; it leaves the as-of date unset.
        StockFilter f;
        f.from = from;
        f.to = to;
        return f;
    }
};

} // namespace

TEST_F(StockTest, CostingMethodFollowsTheExactText)
{
    // Only the exact moving-average text selects MovingAverage. Empty text and the same text with
    // a trailing space both fall back to Fifo.
    EXPECT_EQ(StockValuation::methodOf(QStringLiteral("移动加权平均")), CostMethod::MovingAverage);
    EXPECT_EQ(StockValuation::methodOf(QStringLiteral("先进先出")), CostMethod::Fifo);
    EXPECT_EQ(StockValuation::methodOf(QString()), CostMethod::Fifo);
    EXPECT_EQ(StockValuation::methodOf(QStringLiteral("移动加权平均 ")), CostMethod::Fifo);
}

TEST_F(StockTest, MovingAverageValuesEveryMovementAtCost)
{
    // Two layers: 10 at 5 and 10 at 8, so 20 pieces, 10 t, value 130.
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 10, 5), counted("LW-18", 10, 8)});
    // sold at 100 with cost 6.5: the sale must not enter at its selling price
    bill(BillTypes::SalesDelivery, kDay, {counted("LW-18", 5, 100, 6.5)});
    // all issued: average 0, count and value still shown
    bill(BillTypes::PurchaseReceipt, kDay, {counted("YG-20", 4, 5)});
    // YG-20 takes in 4 at 5 (20) and issues 4 at cost 6 (24): count 0, value -4.
    bill(BillTypes::SalesDelivery, kDay, {counted("YG-20", 4, 9, 6)});

    // Both products appear even though YG-20 has nothing on hand; moving average keeps a row with
    // a value left over.
    const RowSet rows = reports().stockQuery(asOf(kDay));
    ASSERT_EQ(rows.rowCount(), 2);
    const int lw = rowOf(rows, "LW-18"), yg = rowOf(rows, "YG-20");
    EXPECT_DOUBLE_EQ(rows.value(lw, kQuery.depotnum).toDouble(), 15);
    EXPECT_DOUBLE_EQ(rows.value(lw, kQuery.depotweight).toDouble(), 7.5);
    // 130 less 5 pieces at cost 6.5 gives 97.5; the selling price of 100 plays no part.
    EXPECT_DOUBLE_EQ(rows.value(lw, kQuery.depotmoney).toDouble(), 130 - 32.5);
    // 97.5 over 7.5 t is 13; per piece, 97.5 over 15 is 6.5.
    EXPECT_DOUBLE_EQ(rows.value(lw, kQuery.avgprice).toDouble(), 13); // per weight: every piece weighs 0.5
    EXPECT_DOUBLE_EQ(rows.value(lw, kQuery.avgnumprice).toDouble(), 6.5);
    EXPECT_EQ(rows.value(lw, kQuery.GoodsName).toString(), "螺纹钢");
    EXPECT_DOUBLE_EQ(rows.value(yg, kQuery.depotnum).toDouble(), 0);
    EXPECT_DOUBLE_EQ(rows.value(yg, kQuery.depotmoney).toDouble(), -4);
    // With count and weight both 0 the average is 0 rather than a division by zero, while the
    // value stays -4.
    EXPECT_DOUBLE_EQ(rows.value(yg, kQuery.avgprice).toDouble(), 0);
    // the sales cost price reads the same path
    EXPECT_DOUBLE_EQ(StockCost::averages(db(), "LW-18").perPiece, 6.5);
}

TEST_F(StockTest, FifoConsumesTheOldestLayersFirst)
{
    // Three dated layers: 10 at 5, 10 at 6, 5 at 7.
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 10, 5)});
    bill(BillTypes::PurchaseReceipt, kDay.addDays(1), {counted("LW-18", 10, 6)});
    bill(BillTypes::PurchaseReceipt, kDay.addDays(2), {counted("LW-18", 5, 7)});
    // Selling 12 takes all 10 at 5 and 2 at 6, leaving 8 at 6 and 5 at 7: 48 + 35 = 83.
    bill(BillTypes::SalesDelivery, kDay.addDays(3), {counted("LW-18", 12, 20, 5.5)});
    // issues equal to receipts: nothing left, no row
    bill(BillTypes::PurchaseReceipt, kDay, {counted("YG-20", 3, 5)});
    // Issuing all of YG-20 leaves no layer, so FIFO drops the row, unlike the moving average.
    bill(BillTypes::SalesDelivery, kDay.addDays(3), {counted("YG-20", 3, 9)});

    const RowSet rows = reports(CostMethod::Fifo).stockQuery(asOf(kDay.addDays(3)));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.value(0, kQuery.Goodscode).toString(), "LW-18");
    EXPECT_DOUBLE_EQ(rows.value(0, kQuery.depotnum).toDouble(), 13);
    EXPECT_DOUBLE_EQ(rows.value(0, kQuery.depotmoney).toDouble(), 83);
    // 13 pieces weigh 6.5 t, so the averages are 83 / 6.5 per ton and 83 / 13 per piece.
    EXPECT_DOUBLE_EQ(rows.value(0, kQuery.avgprice).toDouble(), 83.0 / 6.5);
    EXPECT_DOUBLE_EQ(rows.value(0, kQuery.avgnumprice).toDouble(), 83.0 / 13);

    // the as-of date holds: before the sale and the last receipt, 20 at 5 and 6
    const RowSet earlier = reports(CostMethod::Fifo).stockQuery(asOf(kDay.addDays(1)));
    // The day+2 receipt and the day+3 sale lie after this date, leaving 10 at 5 plus 10 at 6 =
    // 110.
    const int lw = rowOf(earlier, "LW-18");
    EXPECT_DOUBLE_EQ(earlier.value(lw, kQuery.depotnum).toDouble(), 20);
    EXPECT_DOUBLE_EQ(earlier.value(lw, kQuery.depotmoney).toDouble(), 110);
}

// A stock-take loss is a receipt with a negative count. As a negative layer it let the older layers
// count again: 8 pieces were shown with 3 on hand.
TEST_F(StockTest, FifoTakesAStockTakeLossLikeAnIssue)
{
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 10, 5)});
    bill(BillTypes::PurchaseReceipt, kDay.addDays(1), {counted("LW-18", 10, 6)});
    // A count of -5 on a receipt-type bill; it must consume the oldest 5 pieces (from the layer at
    // 5) rather than form a layer of its own.
    bill(BillTypes::StockTake, kDay.addDays(2), {counted("LW-18", -5, 7)});
    bill(BillTypes::SalesDelivery, kDay.addDays(3), {counted("LW-18", 12, 20, 5.5)});

    const RowSet rows = reports(CostMethod::Fifo).stockQuery(asOf(kDay.addDays(3)));
    ASSERT_EQ(rows.rowCount(), 1);
    // 5 lost plus 12 sold is 17 of 20, leaving 3 of the layer at 6: value 18, weight 1.5.
    EXPECT_DOUBLE_EQ(rows.value(0, kQuery.depotnum).toDouble(), 3);
    EXPECT_DOUBLE_EQ(rows.value(0, kQuery.depotweight).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(rows.value(0, kQuery.depotmoney).toDouble(), 18);
}

// Stock that only the newest 65 of 70 layers cover: more than a first reading of the newest
// layers brings.
TEST_F(StockTest, FifoReadsAsManyLayersAsTheStockNeeds)
{
    QList<BillLine> receipts;
    // 70 one-piece layers priced 1 through 70, total value 70 * 71 / 2 = 2485.
    for (int price = 1; price <= 70; ++price)
        receipts << counted("LW-18", 1, price);
    bill(BillTypes::PurchaseReceipt, kDay, receipts);
    // Selling 5 consumes the layers priced 1 to 5 (15), so 65 layers remain, worth 2485 - 15 =
    // 2470.
    bill(BillTypes::SalesDelivery, kDay.addDays(1), {counted("LW-18", 5, 100, 3)});

    const RowSet rows = reports(CostMethod::Fifo).stockQuery(asOf(kDay.addDays(1)));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_DOUBLE_EQ(rows.value(0, kQuery.depotnum).toDouble(), 65);
    EXPECT_DOUBLE_EQ(rows.value(0, kQuery.depotmoney).toDouble(), 70 * 71 / 2 - 15);
}

// Product codes travel to the server as one list: any character must arrive as typed.
TEST_F(StockTest, FifoFindsProductsWhateverCharactersTheirCodesHold)
{
    // Codes with quotes, backslash, comma, braces, a space, an apostrophe, and the word NULL, each
    // of which must match as literal text.
    const QStringList codes{"A\"1", "B\\2", "C,3", "{D}", "E 5", "F'6", "NULL"};
    for (const QString &code : codes) {
        addProduct(code, "扁钢", 0.5, 10, 100);
        bill(BillTypes::PurchaseReceipt, kDay, {counted(code, 2, 5)});
    }
    const RowSet rows = reports(CostMethod::Fifo).stockQuery(asOf(kDay));
    for (const QString &code : codes) {
        const int r = rowOf(rows, code);
        ASSERT_GE(r, 0) << code.toStdString();
        // 2 pieces at 5 each is 10 for every code.
        EXPECT_DOUBLE_EQ(rows.value(r, kQuery.depotmoney).toDouble(), 10) << code.toStdString();
    }
}

TEST_F(StockTest, FifoValuesLayersPricedByWeightByTheirWeight)
{
    // received only by weight (counts 0): layers consumed and valued by weight
    bill(BillTypes::PurchaseReceipt, kDay, {weighed("LW-18", 0, 2, 4000)});
    bill(BillTypes::PurchaseReceipt, kDay.addDays(1), {weighed("LW-18", 0, 3, 4200)});
    // Selling 2.5 t takes the whole 2 t layer and 0.5 t of the second, leaving 2.5 t at 4200 =
    // 10500.
    bill(BillTypes::SalesDelivery, kDay.addDays(2), {weighed("LW-18", 0, 2.5, 5000)});
    const RowSet rows = reports(CostMethod::Fifo).stockQuery(asOf(kDay.addDays(2)));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_DOUBLE_EQ(rows.value(0, kQuery.depotnum).toDouble(), 0);
    EXPECT_DOUBLE_EQ(rows.value(0, kQuery.depotweight).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(rows.value(0, kQuery.depotmoney).toDouble(), 2.5 * 4200);
    EXPECT_DOUBLE_EQ(rows.value(0, kQuery.avgprice).toDouble(), 4200);
}

TEST_F(StockTest, AsOfDateIsInclusive)
{
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 10, 5)});
    bill(BillTypes::PurchaseReceipt, kDay.addDays(1), {counted("LW-18", 7, 5)});
    for (const CostMethod method : {CostMethod::MovingAverage, CostMethod::Fifo}) {
        // The day before the first receipt has no stock, and each method returns no rows.
        EXPECT_TRUE(reports(method).stockQuery(asOf(kDay.addDays(-1))).isEmpty());
        EXPECT_DOUBLE_EQ(reports(method).stockQuery(asOf(kDay)).value(0, kQuery.depotnum).toDouble(), 10);
        // The as-of date includes bills dated on it: 10 on kDay, then 10 + 7 = 17 on the next day.
        EXPECT_DOUBLE_EQ(reports(method).stockQuery(asOf(kDay.addDays(1))).value(0, kQuery.depotnum).toDouble(), 17);
    }
    // The per-warehouse report applies the same inclusive as-of date.
    const WarehouseStock byDepot = reports().byWarehouse(asOf(kDay));
    EXPECT_DOUBLE_EQ(byDepot.rows.value(0, kByWarehouse.T_Number).toDouble(), 10);
}

TEST_F(StockTest, AlarmLevelsAtAndAroundBothLimits)
{
    // Per the table: stock at or below the lower limit is Low and at or above the upper is High.
    // When both hold, High wins, as stock 5 against lower 10 and upper 5 shows. Null limits give
    // the same results as limits of 0 in these cases.
    struct Case { double stock; QVariant lower, upper; AlarmLevel level; };
    const Case cases[] = {
        {5, 10, 100, AlarmLevel::Low},   {10, 10, 100, AlarmLevel::Low}, {10.001, 10, 100, AlarmLevel::None},
        {50, 10, 100, AlarmLevel::None}, {99.9, 10, 100, AlarmLevel::None}, {100, 10, 100, AlarmLevel::High},
        {5, 10, 5, AlarmLevel::High},    {0, QVariant(), QVariant(), AlarmLevel::High},
        {3, 0, 0, AlarmLevel::High},     {-2, QVariant(), QVariant(), AlarmLevel::Low},
    };
    // The stock value is streamed with each failure to identify the failing case.
    for (const Case &c : cases)
        EXPECT_EQ(StockReports::alarmLevel(c.stock, c.lower, c.upper), c.level) << c.stock;
}

TEST_F(StockTest, AlarmCountsEveryMovementWhateverItsDate)
{
    // Limits are written into the product row directly; the alarm report echoes them as Upnum and
    // downnum.
    db().exec("UPDATE T_Goods SET Upnum = 100, downnum = 10 WHERE GoodsCode = 'LW-18'");
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 10, 5)});
    // A receipt dated a year ahead still counts: the alarm ignores dates, so stock is 10 + 5 = 15.
    bill(BillTypes::PurchaseReceipt, QDate::currentDate().addYears(1), {counted("LW-18", 5, 5)});
    // An empty filter sets no date.
    const RowSet rows = reports().alarm(StockFilter());
    ASSERT_EQ(rows.rowCount(), 1); // YG-20 never moved
    EXPECT_DOUBLE_EQ(rows.value(0, kAlarm.depotnum).toDouble(), 15);
    EXPECT_DOUBLE_EQ(rows.value(0, kAlarm.Upnum).toDouble(), 100);
    EXPECT_DOUBLE_EQ(rows.value(0, kAlarm.downnum).toDouble(), 10);
}

TEST_F(StockTest, LedgerBlocksCountABeginDateMovementOnce)
{
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    // Dated the day before the period, so it forms the opening balance: 10 pieces at 5 = 50.
    bill(BillTypes::PurchaseReceipt, from.addDays(-1), {counted("LW-18", 10, 5)});
    // Dated on the first day of the period; it must be a movement row only and must not also enter
    // the opening row.
    bill(BillTypes::PurchaseReceipt, from, {counted("LW-18", 4, 6)});
    // two identical lines of one bill are two rows
    bill(BillTypes::SalesDelivery, to, {counted("LW-18", 3, 9), counted("LW-18", 3, 9)});
    // Dated after the period end; excluded from both the movements and the closing row.
    bill(BillTypes::SalesDelivery, to.addDays(1), {counted("LW-18", 1, 9)});
    // YG-20 moves only inside the period and gets its own block of ranks 0 to 3.
    bill(BillTypes::PurchaseReceipt, from.addDays(3), {weighed("YG-20", 2, 1.5, 4000)});

    const RowSet rows = reports().ledger(period(from, to));
    QStringList ranks;
    for (int r = 0; r < rows.rowCount(); ++r)
        ranks << rows.value(r, kLedger.showid).toString() + QLatin1Char(':') + rows.value(r, kLedger.rank).toString();
    // Each product's block runs opening, movements, closing, then rank 3, in product code order.
    EXPECT_EQ(ranks.join(' '), "LW-18:0 LW-18:1 LW-18:1 LW-18:1 LW-18:2 LW-18:3 YG-20:0 YG-20:1 YG-20:2 YG-20:3");

    EXPECT_EQ(rows.value(0, kLedger.billtype).toString(), "期初结存");
    EXPECT_DOUBLE_EQ(rows.value(0, kLedger.S_num).toDouble(), 10); // the begin date's receipt is a movement row only
    EXPECT_DOUBLE_EQ(rows.value(0, kLedger.S_Money).toDouble(), 50);
    EXPECT_DOUBLE_EQ(rows.value(1, kLedger.S_num).toDouble(), 4);
    EXPECT_EQ(rows.value(1, kLedger.adddate).toDate(), from);
    // Sales rows carry negative counts; two identical sale lines stay as two rows.
    EXPECT_DOUBLE_EQ(rows.value(2, kLedger.S_num).toDouble(), -3);
    EXPECT_DOUBLE_EQ(rows.value(3, kLedger.S_num).toDouble(), -3);
    EXPECT_EQ(rows.value(4, kLedger.billtype).toString(), "期末结存");
    EXPECT_DOUBLE_EQ(rows.value(4, kLedger.S_num).toDouble(), 8);
    EXPECT_DOUBLE_EQ(rows.value(4, kLedger.s_weight).toDouble(), 4);
    // 10 at 5 plus 4 at 6 less 6 pieces at cost 9 is 50 + 24 - 54 = 20.
    EXPECT_DOUBLE_EQ(rows.value(4, kLedger.S_Money).toDouble(), 50 + 24 - 54);
    EXPECT_DOUBLE_EQ(rows.value(4, kLedger.s_price).toDouble(), 5); // 20 over 4 tons
    // 20 over 4 t gives 5 per ton; 20 over 8 pieces gives 2.5 per piece.
    EXPECT_DOUBLE_EQ(rows.value(4, kLedger.avgnumprice).toDouble(), 2.5);
    // a product whose only movements lie in the period opens at 0; its average divides by weight
    EXPECT_DOUBLE_EQ(rows.value(6, kLedger.S_num).toDouble(), 0);
    // Row 8 is YG-20's closing row: 1.5 t at 4000 per ton = 6000, so the average per ton is 4000.
    EXPECT_DOUBLE_EQ(rows.value(8, kLedger.S_Money).toDouble(), 6000);
    EXPECT_DOUBLE_EQ(rows.value(8, kLedger.s_price).toDouble(), 4000);
}

TEST_F(StockTest, SummaryReconcilesForEveryProductAndFigure)
{
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    // Both receipts lie before the period and form the opening: LW-18 10 at 5; YG-20 3 pieces, 2 t
    // at 4000 per ton = 8000.
    bill(BillTypes::PurchaseReceipt, from.addDays(-10), {counted("LW-18", 10, 5), weighed("YG-20", 3, 2, 4000)});
    bill(BillTypes::PurchaseReceipt, from, {counted("LW-18", 6, 7)});
    // The sale sits on the last day of the period. LW-18 leaves 4 pieces at cost 5.75 = 23; YG-20
    // leaves 0.5 t at cost 4000.
    bill(BillTypes::SalesDelivery, to, {counted("LW-18", 4, 9, 5.75), weighed("YG-20", 1, 0.5, 4500, 4000)});
    // A sales return counts as an inflow: inNum is 6 purchased plus 1 returned = 7.
    bill(BillTypes::SalesReturn, from.addDays(2), {counted("LW-18", 1, 9, 5.75)});
    // After the period; it must not reach endNum, which stays 10 + 7 - 4 = 13.
    bill(BillTypes::PurchaseReceipt, to.addDays(1), {counted("LW-18", 100, 5)});
    // A product with no movements still gets a row, with null figures.
    addProduct("KONG", "空", 1, 1, 1);

    const RowSet rows = reports().summary(period(from, to));
    ASSERT_EQ(rows.rowCount(), 3); // every product, also one without movements
    const int lw = rowOf(rows, "LW-18");
    EXPECT_DOUBLE_EQ(rows.value(lw, kSummary.StartNum).toDouble(), 10);
    EXPECT_DOUBLE_EQ(rows.value(lw, kSummary.inNum).toDouble(), 7);
    EXPECT_DOUBLE_EQ(rows.value(lw, kSummary.outnum).toDouble(), 4);
    EXPECT_DOUBLE_EQ(rows.value(lw, kSummary.outprice).toDouble(), 23);
    EXPECT_DOUBLE_EQ(rows.value(lw, kSummary.endNum).toDouble(), 13);
    for (int r = 0; r < rows.rowCount(); ++r) {
        // Only a product without movements has a null StartNum; such a row is skipped by the
        // reconciliation.
        if (rows.value(r, kSummary.StartNum).isNull()) {
            EXPECT_EQ(rows.value(r, kSummary.goodscode).toString(), "KONG");
            continue;
        }
        const auto &c = kSummary;
        // For count, weight and value: start + in - out must equal end within 1e-9, for every
        // product that moved.
        for (const auto &[start, in, out, end] : {std::array{c.StartNum, c.inNum, c.outnum, c.endNum},
                                                  std::array{c.StartWeight, c.inweight, c.outweight, c.endweight},
                                                  std::array{c.stratprice, c.inprice, c.outprice, c.endprice}})
            EXPECT_NEAR(rows.value(r, start).toDouble() + rows.value(r, in).toDouble() - rows.value(r, out).toDouble(),
                        rows.value(r, end).toDouble(), 1e-9)
                << rows.value(r, c.goodscode).toString().toStdString() << " " << end.key().toStdString();
    }
    // 8000 - 2000 leaves 6000 over 1.5 t, 4000 per ton.
    EXPECT_DOUBLE_EQ(rows.value(rowOf(rows, "YG-20"), kSummary.S_Aveprice).toDouble(), 4000);
}

TEST_F(StockTest, ByWarehouseTotalsAreTheSumOfTheWarehousesAcrossATransfer)
{
    Warehouses(db()).add("一号库");
    Warehouses(db()).add("二号库");
    Warehouses(db()).add("空库");
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 10, 5)});
    // The second warehouse receives 2 at 8, so the warehouses start with 10 and 2.
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 2, 8)}, "二号库");
    const WarehouseStock before = reports().byWarehouse(asOf(kDay));
    // The fourth argument is the receiving warehouse: 4 pieces move from 一号库 to 二号库.
    bill(BillTypes::Transfer, kDay, {counted("LW-18", 4, 5)}, "一号库", "二号库");
    const WarehouseStock after = reports().byWarehouse(asOf(kDay));

    // The empty warehouse is listed too, in the order the warehouses were added.
    EXPECT_EQ(after.warehouses, QStringList({"一号库", "二号库", "空库"}));
    const QList<GridColumn> shown = GridDefaults::shownColumns(*after.rows.declaration());
    // 7 leading columns, then 3 per warehouse for 3 warehouses, then the two averages.
    ASSERT_EQ(shown.size(), 7 + 9 + 2); // then the two averages
    EXPECT_EQ(shown.at(7).title, "一号库|数量");
    // Index 15 is 7 + 2 * 3 + 2: the third column of the third warehouse, named warehouse|field.
    EXPECT_EQ(shown.at(15).field, "空库|金额");
    for (const Column &total : {kByWarehouse.T_Number, kByWarehouse.T_Price})
        EXPECT_DOUBLE_EQ(after.rows.value(0, total).toDouble(), before.rows.value(0, total).toDouble());
    EXPECT_DOUBLE_EQ(after.rows.value(0, kByWarehouse.T_Number).toDouble(), 12);
    const auto group = [](const char *warehouse, const Column &column) {
        return WarehouseGroupColumns::keyOf(QString::fromUtf8(warehouse), column);
    };
    // 10 - 4 = 6 in the first warehouse and 2 + 4 = 6 in the second.
    EXPECT_DOUBLE_EQ(after.rows.value(0, group("一号库", kGroup.S_Number)).toDouble(), 6);
    EXPECT_DOUBLE_EQ(after.rows.value(0, group("二号库", kGroup.S_Number)).toDouble(), 6);
    EXPECT_DOUBLE_EQ(after.rows.value(0, group("一号库", kGroup.S_Price)).toDouble()
                         + after.rows.value(0, group("二号库", kGroup.S_Price)).toDouble(),
                     after.rows.value(0, kByWarehouse.T_Price).toDouble());
    // A warehouse that never held the product has a null cell, not 0.
    EXPECT_TRUE(after.rows.value(0, group("空库", kGroup.S_Number)).isNull());
}

// The figures read the lines' copies of their bill's date and warehouses: every change of those
// must reach them.
TEST_F(StockTest, EditsOfABillAndWarehouseRenamesReachTheFigures)
{
    Warehouses(db()).add("一号库");
    Warehouses(db()).add("二号库");
    // saveNew returns the stored bill, so it can be edited and saved again.
    Bill receipt = saveNew({header(BillTypes::PurchaseReceipt, "华东钢贸", kDay), {counted("LW-18", 10, 5)}}).bill;
    bill(BillTypes::Transfer, kDay, {counted("LW-18", 4, 5)}, "一号库", "二号库");

    // The receipt moves one day later and to the second warehouse. The transfer on kDay then draws
    // 4 from a warehouse that is empty on that day.
    receipt.header.addDate = kDay.addDays(1);
    receipt.header.depotName = "二号库";
    BillActions(db(), 2, 3).save(receipt, false);
    const auto stock = [&](const QDate &date, const QString &column) {
        const RowSet rows = reports().byWarehouse(asOf(date)).rows;
        // A date with no rows counts as stock 0.
        return rows.isEmpty() ? 0.0 : rows.value(0, column).toDouble();
    };
    // On kDay only the transfer remains, and its two sides cancel, so the total is 0.
    EXPECT_DOUBLE_EQ(stock(kDay, kByWarehouse.T_Number.key()), 0);
    // On kDay the sending warehouse is at -4 after the edit.
    EXPECT_DOUBLE_EQ(stock(kDay, WarehouseGroupColumns::keyOf("一号库", kGroup.S_Number)), -4);
    // On the next day the second warehouse holds the moved receipt's 10 plus the 4 transferred.
    EXPECT_DOUBLE_EQ(stock(kDay.addDays(1), WarehouseGroupColumns::keyOf("二号库", kGroup.S_Number)), 14);

    // After renaming, filters by the new names must find the stock, and the old name must find
    // nothing.
    Warehouses(db()).rename("二号库", "三号库");
    Warehouses(db()).rename("一号库", "四号库");
    StockFilter f = asOf(kDay.addDays(1));
    for (const auto &[warehouse, expected] : {std::pair{"三号库", 14.0}, {"四号库", -4.0}, {"二号库", 0.0}}) {
        f.warehouse = warehouse;
        const RowSet rows = reports().stockQuery(f);
        EXPECT_DOUBLE_EQ(rows.isEmpty() ? 0.0 : rows.value(0, kQuery.depotnum).toDouble(), expected) << warehouse;
    }
}

// Reports read slices of the product codes at the same time: together the slices must hold every
// product's movements once, deleted products' included, whatever the number of slices.
TEST_F(StockTest, ProductSlicesHoldEveryMovementOnce)
{
    addProduct("AA-1", "扁钢", 0.5, 10, 100);
    addProduct("ZZ-9", "角钢", 0.5, 10, 100);
    for (const char *code : {"AA-1", "LW-18", "YG-20", "ZZ-9"})
        bill(BillTypes::PurchaseReceipt, kDay, {counted(code, 2, 5)});
    // Deleting the product rows leaves their bill lines; slices must still cover those codes.
    db().exec("DELETE FROM T_Goods WHERE GoodsCode IN ('AA-1', 'ZZ-9')");

    for (int count = 1; count <= 5; ++count) {
        QStringList seen;
        for (const MovementScope &slice : ProductSlices::cut(db(), MovementScope(), count)) {
            // One query per slice, grouped by goodscode, so each code yields one row per slice
            // that holds it.
            const BoundSql sums = StockMovements::sums(db().dialect(), slice, {"goodscode"}, {"SUM(number) AS n"});
            const RowSet rows = db().select(sums.sql, sums.params);
            for (int r = 0; r < rows.rowCount(); ++r)
                seen << rows.value(r, 0).toString();
        }
        seen.sort();
        // The sorted union must list each code exactly once for 1 to 5 slices: no code lost or
        // repeated.
        EXPECT_EQ(seen, QStringList({"AA-1", "LW-18", "YG-20", "ZZ-9"})) << count << " slices";
    }
}

TEST_F(StockTest, ApostrophesInEveryFilterAreSearchedForAsTyped)
{
    const QString odd = QStringLiteral("O'Neil's");
    Warehouses(db()).add(odd);
    // Every searchable text field of LW-18 gets the apostrophe value, so every filter below
    // matches only if the apostrophe is kept.
    db().exec("UPDATE T_Goods SET GoodsName = ?, goodstype = ?, goodscz = ?, goodscd = ?, Goodwz = ?, barcode = ?"
              " WHERE GoodsCode = 'LW-18'", {odd, odd, odd, odd, odd, odd});
    // YG-20 is renamed to the apostrophe text but never moves; it is used by the final byWarehouse
    // check.
    db().exec("UPDATE T_Goods SET GoodsCode = ? WHERE GoodsCode = 'YG-20'", {odd});
    // 10 pieces go into the apostrophe warehouse; the 3 below go into the default warehouse and
    // must be filtered out.
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 10, 5)}, odd);
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 3, 5)});

    StockFilter f = asOf(kDay);
    f.from = kDay;
    f.to = kDay;
    f.warehouse = odd;
    // Name and quick code are given as fragments, "Neil'" and "'s", so they must match as parts of
    // the stored text.
    f.name = "Neil'";
    f.material = odd;
    f.origin = odd;
    f.grade = odd;
    f.location = odd;
    f.quickCode = "'s";
    // Only the 10 in the apostrophe warehouse pass the filters, under both costing methods and in
    // the alarm.
    EXPECT_DOUBLE_EQ(reports().stockQuery(f).value(0, kQuery.depotnum).toDouble(), 10);
    EXPECT_DOUBLE_EQ(reports(CostMethod::Fifo).stockQuery(f).value(0, kQuery.depotnum).toDouble(), 10);
    EXPECT_DOUBLE_EQ(reports().alarm(f).value(0, kAlarm.depotnum).toDouble(), 10);
    f.code = "LW";
    // Row 1 of the ledger is the first movement, the 10 received on kDay; a period of one day has
    // no earlier opening stock.
    EXPECT_DOUBLE_EQ(reports().ledger(f).value(1, kLedger.S_num).toDouble(), 10);
    EXPECT_DOUBLE_EQ(reports().summary(f).value(rowOf(reports().summary(f), "LW-18"), "inNum").toDouble(), 10);
    EXPECT_DOUBLE_EQ(reports().byWarehouse(f).rows.value(0, kByWarehouse.T_Number).toDouble(), 10);
    f.code = "O'N";
    f.grade.clear();
    f.name.clear();
    // The code now matches only the renamed YG-20, which has no movements, so the report is empty.
    EXPECT_TRUE(reports().byWarehouse(f).rows.isEmpty());
}

// Opening stock priced per ton and a purchase priced per piece, at the same 4,000 per ton: the
// averages divide the value by weight or by count, never by pieces and tons added together.
TEST_F(StockTest, MixedPricingBasesAverageByWeightAndByCount)
{
    // Opening: 100 pieces, 10 t at 4000 per ton = 40000.
    openingStock("LW-18", "一号库", 100, 10, 4000, BillLine::ByWeight);
    // Purchase of 200 pieces at 400 per piece = 80000, giving 300 pieces, 30 t and 120000 in
    // total.
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 200, 400)});
    // Applies to every detail row, and only this purchase line exists yet. Its weight becomes 20
    // t, replacing counted()'s default of 100.
    db().exec("UPDATE T_BillDetail SET weight = 20"); // 200 pieces of 0.1 t
    // 120000 over 30 t is 4000 per ton, which is taken as the sale's cost price.
    const BillLine sale = picked(BillTypes::SalesDelivery, "LW-18", BillLine::ByWeight, 50, 5, 4500);
    EXPECT_DOUBLE_EQ(sale.cbprice, 4000);
    // the cost price follows the line's basis
    BillLine perPiece = sale;
    perPiece.setCjtype(BillLine::ByCount, product("LW-18"));
    // Switching the basis to count gives 120000 over 300 pieces = 400.
    EXPECT_DOUBLE_EQ(perPiece.cbprice, 400);
    bill(BillTypes::SalesDelivery, kDay, {sale});
    // The sale is the only line with negative sign and keeps its per-ton cost of 4000.
    EXPECT_DOUBLE_EQ(db().scalar("SELECT cbprice FROM T_BillDetail WHERE sign < 0").toDouble(), 4000);

    for (const CostMethod method : {CostMethod::MovingAverage, CostMethod::Fifo}) {
        const RowSet rows = reports(method).stockQuery(asOf(kDay));
        ASSERT_EQ(rows.rowCount(), 1);
        EXPECT_DOUBLE_EQ(rows.value(0, kQuery.depotnum).toDouble(), 250);
        EXPECT_DOUBLE_EQ(rows.value(0, kQuery.depotweight).toDouble(), 25);
        // 50 pieces, 5 t at 4000 leave 250 pieces, 25 t and 120000 - 20000 = 100000: 4000 per ton
        // and 400 per piece.
        EXPECT_DOUBLE_EQ(rows.value(0, kQuery.depotmoney).toDouble(), 100000);
        EXPECT_DOUBLE_EQ(rows.value(0, kQuery.avgprice).toDouble(), 4000);
        EXPECT_DOUBLE_EQ(rows.value(0, kQuery.avgnumprice).toDouble(), 400);
    }
    const RowSet summary = reports().summary(period(kDay, kDay));
    EXPECT_DOUBLE_EQ(summary.value(rowOf(summary, "LW-18"), kSummary.S_Aveprice).toDouble(), 4000);
    EXPECT_DOUBLE_EQ(summary.value(rowOf(summary, "LW-18"), kSummary.avgnumprice).toDouble(), 400);
    const RowSet byDepot = reports().byWarehouse(asOf(kDay)).rows;
    EXPECT_DOUBLE_EQ(byDepot.value(0, kByWarehouse.avgprice).toDouble(), 4000);
    EXPECT_DOUBLE_EQ(byDepot.value(0, kByWarehouse.avgnumprice).toDouble(), 400);
    // without weight the average is per piece
    bill(BillTypes::PurchaseReceipt, kDay, {weighed("YG-20", 4, 0, 0)});
    // The line is switched to per piece at cost 30, a value of 120 with no weight.
    db().exec("UPDATE T_BillDetail SET Cjtype = '数量', cbprice = 30 WHERE GoodsCode = 'YG-20'");
    // Row 1 is YG-20. With zero weight, avgprice falls back to value over count, 120 / 4 = 30.
    EXPECT_DOUBLE_EQ(reports().stockQuery(asOf(kDay)).value(1, kQuery.avgprice).toDouble(), 30);
}

// A month with opening stock, purchases, a sale priced per piece, a return and a transfer: at cost,
// the opening row plus every movement row is the closing row in count, weight and value, for the
// company and for each warehouse.
TEST_F(StockTest, LedgerRowsAddUpToTheClosingRow)
{
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    // 100 pieces, 50 t at 4000 per ton, before the period: the opening row.
    bill(BillTypes::PurchaseReceipt, from.addDays(-9), {weighed("LW-18", 100, 50, 4000)});
    bill(BillTypes::PurchaseReceipt, from.addDays(2), {counted("LW-18", 40, 2000)}); // 20 t
    // 140 pieces, 70 t, 280,000: 4,000 per ton, 2,000 per piece
    bill(BillTypes::SalesDelivery, from.addDays(9), {picked(BillTypes::SalesDelivery, "LW-18", BillLine::ByCount, 10, 5, 2600)});
    bill(BillTypes::SalesReturn, from.addDays(14), {counted("LW-18", 2, 2000)});
    // 132 pieces, 66 t, 264,000
    bill(BillTypes::Transfer, from.addDays(19), {picked(BillTypes::Transfer, "LW-18", BillLine::ByWeight, 20, 10, 4100)},
         "一号库", "二号库");
    // After the period; must not appear in the ledger.
    bill(BillTypes::PurchaseReceipt, to.addDays(1), {counted("LW-18", 1, 1)});

    struct Expected { double number, weight, value, price, money, cost; };
    const Expected all[] = {
        {100, 50, 200000, 0, 0, 4000},                 // opening: per ton
        {40, 20, 80000, 2000, 80000, 2000},            // purchase per piece
        {-10, -5, -20000, 2600, 26000, 2000},          // sale per piece, at the average per piece
        {2, 1, 4000, 2000, 4000, 2000},                // return
        {-20, -10, -40000, 4100, 41000, 4000},         // transfer out, at the average per ton
        {20, 10, 40000, 4100, 41000, 4000},            // transfer in
        {132, 66, 264000, 0, 0, 4000},                 // closing
    };
    const RowSet rows = reports().ledger(period(from, to));
    // Opening, five movements (purchase, sale, return, transfer out and in), closing and the
    // trailing rank 3 row.
    ASSERT_EQ(rows.rowCount(), 8);
    // the two sides of the transfer share a date and a line: their order is the warehouses'
    const bool inFirst = rows.value(5, kLedger.S_num).toDouble() < 0;
    for (int r = 0; r < 7; ++r) {
        const Expected &e = all[inFirst && (r == 4 || r == 5) ? 9 - r : r];
        EXPECT_DOUBLE_EQ(rows.value(r, kLedger.S_num).toDouble(), e.number) << r;
        EXPECT_DOUBLE_EQ(rows.value(r, kLedger.s_weight).toDouble(), e.weight) << r;
        EXPECT_DOUBLE_EQ(rows.value(r, kLedger.S_Money).toDouble(), e.value) << r;
        EXPECT_DOUBLE_EQ(rows.value(r, kLedger.s_price).toDouble(), e.cost) << r;
        // Only movement rows carry a transaction price and amount; for opening and closing rows
        // these are not checked.
        if (rows.value(r, kLedger.rank).toInt() == 1) {
            EXPECT_DOUBLE_EQ(rows.value(r, kLedger.price).toDouble(), e.price) << r;
            EXPECT_DOUBLE_EQ(rows.value(r, kLedger.money).toDouble(), e.money) << r;
        }
    }
    // Closing: 264000 over 132 pieces = 2000.
    EXPECT_DOUBLE_EQ(rows.value(6, kLedger.avgnumprice).toDouble(), 2000);

    // whatever the warehouse: every figure of the rows adds up
    for (const QString &depot : {QString(), QStringLiteral("一号库"), QStringLiteral("二号库")}) {
        StockFilter f = period(from, to);
        f.warehouse = depot;
        const RowSet ledger = reports().ledger(f);
        // Running totals of count, weight and value. Rows of rank below 2 are added, and each
        // closing row must equal the total so far.
        double sums[3] = {};
        for (int r = 0; r < ledger.rowCount(); ++r) {
            const int rank = ledger.value(r, kLedger.rank).toInt();
            int i = 0;
            for (const Column &column : {kLedger.S_num, kLedger.s_weight, kLedger.S_Money}) {
                const double v = ledger.value(r, column).toDouble();
                if (rank == 2)
                    EXPECT_NEAR(sums[i], v, 1e-6) << depot.toStdString() << " " << column.key().toStdString();
                else if (rank < 2)
                    sums[i] += v;
                ++i;
            }
        }
    }
    StockFilter second = period(from, to);
    second.warehouse = "二号库";
    const RowSet received = reports().ledger(second);
    // In the receiving warehouse, row 2 holds 40000: the 20 pieces (10 t) moved in at 4000 per
    // ton.
    EXPECT_DOUBLE_EQ(received.value(2, kLedger.S_Money).toDouble(), 40000);
}

// Over all warehouses a transfer moves layers without being a new one: the company's value stays
// 110. For one warehouse its receiving side is a layer at the transfer's cost price.
TEST_F(StockTest, FifoCountsATransferOnceOverAllWarehouses)
{
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 10, 5)});
    bill(BillTypes::PurchaseReceipt, kDay.addDays(1), {counted("LW-18", 10, 6)});
    const BillLine moved = picked(BillTypes::Transfer, "LW-18", BillLine::ByCount, 10, 5, 9);
    // The transfer's cost price is the moving average, 110 over 20 = 5.5, even when the report
    // uses FIFO.
    EXPECT_DOUBLE_EQ(moved.cbprice, 5.5);
    bill(BillTypes::Transfer, kDay.addDays(2), {moved}, "一号库", "二号库");

    StockFilter f = asOf(kDay.addDays(2));
    // Over all warehouses the transfer changes nothing: 20 at 110. The sender keeps its newer
    // layer, 10 at 6 = 60. The receiver holds one layer, 10 at the transfer's cost 5.5 = 55, so
    // the warehouses add up to 115.
    for (const auto &[depot, number, value] : {std::tuple{"", 20.0, 110.0}, {"一号库", 10.0, 60.0}, {"二号库", 10.0, 55.0}}) {
        f.warehouse = depot;
        const RowSet rows = reports(CostMethod::Fifo).stockQuery(f);
        ASSERT_EQ(rows.rowCount(), 1) << depot;
        EXPECT_DOUBLE_EQ(rows.value(0, kQuery.depotnum).toDouble(), number) << depot;
        EXPECT_DOUBLE_EQ(rows.value(0, kQuery.depotmoney).toDouble(), value) << depot;
    }
}

namespace {

// One movement as read plainly from the bills and the opening stock.
struct PlainMovement
{
    // Opening stock gets a date earlier than any bill, so it sorts first.
    QDate date;
    // The bill detail id; it orders movements of one date. Opening stock uses 0.
    int line = 0;
    QString depot;
    // sign is +1 for a receipt and -1 for an issue. cost is per piece when byCount is set,
    // otherwise per weight.
    double sign = 0, number = 0, weight = 0, cost = 0;
    bool byCount = false;
};

struct PlainStock
{
    // A value accumulated by plainAverage or plainFifo.
    double number = 0, weight = 0, value = 0;
};

// Stock per product from the raw rows, the obvious way: over all warehouses a transfer takes no
// part, for one warehouse its two sides count where they happen.
QMap<QString, QList<PlainMovement>> plainMovements(Database &db, const QString &depot, const QDate &asOf)
{
    QMap<QString, QList<PlainMovement>> all;
    const RowSet opening = db.select("SELECT GoodsCode, DepotName, StartNum, startweight, StartPrice, cjtype FROM T_DepotStart");
    for (int r = 0; r < opening.rowCount(); ++r)
        if (depot.isEmpty() || opening.value(r, 1).toString() == depot)
            all[opening.value(r, 0).toString()] << PlainMovement{QDate(1900, 1, 1), 0, opening.value(r, 1).toString(), 1,
                                                                 opening.value(r, 2).toDouble(), opening.value(r, 3).toDouble(),
                                                                 opening.value(r, 4).toDouble(),
                                                                 opening.value(r, 5).toString() == BillLine::ByCount};
    const RowSet lines = db.select("SELECT d.BillDetailID, d.GoodsCode, d.Number, d.weight, d.cbprice, d.Cjtype, b.AddDate,"
                                   " b.sign, b.DepotName, b.CustName, b.diaobo FROM T_BillDetail d"
                                   " JOIN T_Bill b ON b.BillCode = d.BillCode");
    for (int r = 0; r < lines.rowCount(); ++r) {
        const QDate date = lines.value(r, 6).toDate();
        // Lines dated after the as-of date are left out; the date itself is included.
        if (date > asOf)
            continue;
        PlainMovement m{date, lines.value(r, 0).toInt(), lines.value(r, 8).toString(), lines.value(r, 7).toDouble(),
                        lines.value(r, 2).toDouble(), lines.value(r, 3).toDouble(), lines.value(r, 4).toDouble(),
                        lines.value(r, 5).toString() == BillLine::ByCount};
        // operator[] creates an empty list for a product even when no movement is kept, which is
        // why empty lists are removed at the end.
        QList<PlainMovement> &product = all[lines.value(r, 1).toString()];
        // The transfer flag. Over all warehouses both sides cancel, so the line is skipped.
        if (lines.value(r, 10).toBool()) {
            if (depot.isEmpty())
                continue;
            // For one warehouse the sending side keeps the line's stored sign.
            if (m.depot == depot)
                product << m;
            // The customer field holds the receiving warehouse; that side is added as a receipt
            // with sign 1.
            if (lines.value(r, 9).toString() == depot) {
                m.depot = depot;
                m.sign = 1;
                product << m;
            }
        } else if (depot.isEmpty() || m.depot == depot) {
            product << m;
        }
    }
    for (auto it = all.begin(); it != all.end();)
        it = it->isEmpty() ? all.erase(it) : std::next(it);
    return all;
}

PlainStock plainAverage(const QList<PlainMovement> &movements)
{
    PlainStock s;
    for (const PlainMovement &m : movements) {
        s.number += m.number * m.sign;
        s.weight += m.weight * m.sign;
        // Each movement is valued at cost on its own basis: cost × count for a per-piece line,
        // cost × weight otherwise.
        s.value += m.cost * (m.byCount ? m.number : m.weight) * m.sign;
    }
    return s;
}

// Issues (and receipts of negative quantities) consume the receipts from the oldest.
std::optional<PlainStock> plainFifo(QList<PlainMovement> movements)
{
    std::sort(movements.begin(), movements.end(), [](const PlainMovement &a, const PlainMovement &b) {
        // Date, then line, then warehouse. The warehouse breaks ties between the two sides of a
        // transfer and between opening stocks of several warehouses.
        return std::tie(a.date, a.line, a.depot) < std::tie(b.date, b.line, b.depot);
    });
    double issuedN = 0, issuedW = 0;
    for (const PlainMovement &m : movements) {
        // Total issued: issues, plus the negated count of receipts with a negative count such as a
        // stock-take loss.
        issuedN += m.sign < 0 ? m.number : std::max(-m.number, 0.0);
        issuedW += m.sign < 0 ? m.weight : std::max(-m.weight, 0.0);
    }
    PlainStock s;
    double runN = 0, runW = 0;
    for (const PlainMovement &m : movements) {
        if (m.sign < 0)
            continue;
        // A negative receipt forms no layer: its size is clamped to 0 here, since it was already
        // counted as issued.
        const double n = std::max(m.number, 0.0), w = std::max(m.weight, 0.0);
        runN += n;
        runW += w;
        // What survives of a layer is how far the running receipts exceed the total issued,
        // clamped to the layer. Layers 10, 10, 5 against 12 issued keep 0, 8 and 5.
        const double keptN = std::clamp(runN - issuedN, 0.0, n), keptW = std::clamp(runW - issuedW, 0.0, w);
        s.number += keptN;
        s.weight += keptW;
        s.value += m.cost * (m.byCount ? keptN : keptW);
    }
    // A product with nothing left in count or weight has no row under FIFO.
    if (s.number <= 1e-9 && s.weight <= 1e-9)
        return std::nullopt;
    return s;
}


// The stock query, both methods, as of each date over all warehouses (the empty name) and single
// ones, equals the plain computation from the lines.
void expectAsPlainComputation(Database &db, const QList<QDate> &dates, const QStringList &depots)
{
    // One filter is reused; only the date and the warehouse change per pass.
    StockFilter f;
    for (const QDate &date : dates) {
        for (const QString &depot : depots) {
            f.date = date;
            f.warehouse = depot;
            // The movements depend only on the warehouse and the date, so they are read once for
            // both methods.
            const QMap<QString, QList<PlainMovement>> movements = plainMovements(db, depot, date);
            for (const CostMethod method : {CostMethod::MovingAverage, CostMethod::Fifo}) {
                QMap<QString, PlainStock> expected;
                for (auto it = movements.cbegin(); it != movements.cend(); ++it) {
                    if (method == CostMethod::MovingAverage)
                        expected.insert(it.key(), plainAverage(*it));
                    else if (const std::optional<PlainStock> s = plainFifo(*it))
                        expected.insert(it.key(), *s);
                }
                const RowSet rows = StockReports(db, method).stockQuery(f);
                const std::string where = depot.toStdString() + " " + date.toString(Qt::ISODate).toStdString()
                    + (method == CostMethod::Fifo ? " FIFO" : " average");
                // Equal row counts plus every reported code being expected means the two sets of
                // products are the same.
                ASSERT_EQ(rows.rowCount(), expected.size()) << where;
                for (int r = 0; r < rows.rowCount(); ++r) {
                    const QString code = rows.value(r, kQuery.Goodscode).toString();
                    ASSERT_TRUE(expected.contains(code)) << where << " " << code.toStdString();
                    const PlainStock &e = expected[code];
                    const auto near = [&](const Column &column, double value) {
                        // Relative tolerance of 1e-6, with absolute 1e-6 for values below 1.
                        EXPECT_NEAR(rows.value(r, column).toDouble(), value, 1e-6 * std::max(1.0, std::abs(value)))
                            << where << " " << code.toStdString() << " " << column.key().toStdString();
                    };
                    near(kQuery.depotnum, e.number);
                    near(kQuery.depotweight, e.weight);
                    near(kQuery.depotmoney, e.value);
                    // Average per weight when there is weight, else per piece, else 0, as in the
                    // report.
                    near(kQuery.avgprice, std::abs(e.weight) > 1e-9 ? e.value / e.weight
                                                              : (std::abs(e.number) > 1e-9 ? e.value / e.number : 0));
                    near(kQuery.avgnumprice, std::abs(e.number) > 1e-9 ? e.value / e.number : 0);
                }
            }
        }
    }
}
} // namespace

// A company generated at random (fixed seed): mixed pricing bases, per-piece lines of products
// priced per ton, transfers, returns and stock-take losses. The stock query, both methods, for
// all warehouses and for one, equals the plain computation from the lines.
TEST_F(StockTest, StockQueryEqualsAPlainComputationFromTheLines)
{
    // names that sort alike under every collation: opening stock of several warehouses is layered in their order
    const QStringList depots{"1号库", "2号库", "3号库"};
    // Opening stock goes to the first warehouses of this list, and transfers pick among all three.
    for (const QString &depot : depots)
        Warehouses(db()).add(depot);
    // A fixed seed repeats the same company on every run.
    std::mt19937 random(20261213);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    // Rounds to `places` decimals, so prices and weights look like typed figures.
    const auto rounded = [](double v, int places) { return std::round(v * std::pow(10, places)) / std::pow(10, places); };

    QMap<QString, double> tonsPerPiece{{"LW-18", 0.5}, {"YG-20", 0.3}};
    for (int i = 0; i < 4; ++i) {
        const QString code = QStringLiteral("P-%1").arg(i);
        tonsPerPiece.insert(code, 0.05 + 0.1 * i);
        addProduct(code, "型材", tonsPerPiece.value(code), 300, 4000);
    }
    const QStringList codes = tonsPerPiece.keys();
    // About one line in three is priced per piece, the rest per ton.
    const auto basis = [&] { return pick(3) == 0 ? BillLine::ByCount : BillLine::ByWeight; };
    const auto priceFor = [&](const QString &code, const QString &cjtype) {
        const double perTon = uniform(3500, 4800);
        // A per-piece price is the price per ton times the product's tons per piece, so both bases
        // value stock alike.
        return rounded(cjtype == BillLine::ByCount ? perTon * tonsPerPiece.value(code) : perTon, 2);
    };
    for (const QString &code : codes) {
        // Each product gets opening stock in the first warehouse and possibly in the second.
        for (int d = 0; d < 1 + pick(2); ++d) {
            const double number = 20 + pick(80);
            const QString cjtype = basis();
            openingStock(code, depots.at(d), number, rounded(number * tonsPerPiece.value(code) * uniform(0.97, 1.03), 3),
                         priceFor(code, cjtype), cjtype);
        }
    }
    // Purchases, sales and transfers appear twice in the list, so they are picked about twice as
    // often as the other types.
    const QStringList types{BillTypes::PurchaseReceipt, BillTypes::PurchaseReceipt, BillTypes::SalesDelivery,
                            BillTypes::SalesDelivery,   BillTypes::SalesReturn,     BillTypes::PurchaseReturn,
                            BillTypes::Transfer,        BillTypes::Transfer,        BillTypes::StockTake,
                            BillTypes::OtherIssue};
    QDate day(2026, 1, 5);
    for (int b = 0; b < 60; ++b) {
        day = day.addDays(pick(6)); // months apart: whole months, the days of one and the lines of another
        const QString type = types.at(pick(int(types.size())));
        const int from = pick(3);
        QList<BillLine> lines;
        for (int l = 0; l < 1 + pick(3); ++l) {
            const QString code = codes.at(pick(int(codes.size())));
            const QString cjtype = basis();
            double number = 1 + pick(25);
            if (type == BillTypes::StockTake)
                number = pick(3) == 0 ? number / 5 : -(1 + pick(5)); // mostly losses
            // Weight varies within 3% of count times tons per piece, so count and weight averages
            // differ.
            const double weight = rounded(number * tonsPerPiece.value(code) * uniform(0.97, 1.03), 3);
            // picked() sets cost prices from the stock saved so far, so bills must be saved in
            // this order.
            lines << picked(type, code, cjtype, number, weight, priceFor(code, cjtype));
        }
        bill(type, day, lines, depots.at(from),
             type == BillTypes::Transfer ? depots.at((from + 1 + pick(2)) % 3) : QStringLiteral("华东钢贸"));
    }

    // Dates inside and after the run, ending at the last bill's day, over all warehouses and two
    // single ones.
    expectAsPlainComputation(db(), {QDate(2026, 2, 1), QDate(2026, 3, 31), QDate(2026, 4, 15), day},
                             {QString(), depots.at(0), depots.at(1)});
}

// Scores of receipts a month: the stock on hand spans whole months, which the costing takes from the
// monthly sums, besides the month only partly on hand and the days of the last one, read from the lines.
TEST_F(StockTest, FifoOverMonthsOfManyReceiptsEqualsThePlainComputation)
{
    const QStringList depots{"1号库", "2号库"};
    for (const QString &depot : depots)
        Warehouses(db()).add(depot);
    std::mt19937 random(20261214);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const QString code = QStringLiteral("LW-18");
    // One opening layer of 20 t at 3500 per ton in the first warehouse.
    openingStock(code, depots.at(0), 40, 20, 3500, BillLine::ByWeight);
    const QDate first(2026, 1, 2);
    QDate day = first;
    for (int d = 0; d < 90; ++d, day = day.addDays(1)) {
        QList<BillLine> receipts;
        for (int l = 0; l < 4; ++l) {
            const double number = 5 + pick(16);
            // One receipt line in three is per piece at 1800 to 1999; the rest are per ton at 3600
            // to 3999, weighing 0.49 to 0.51 t a piece.
            receipts << (pick(3) == 0 ? counted(code, number, 1800 + pick(200))
                                      : weighed(code, number, number * (0.49 + pick(3) / 100.0), 3600 + pick(400)));
        }
        bill(BillTypes::PurchaseReceipt, day, receipts, depots.at(pick(2)));
        // Every third day, a sale of one per-piece line and one per-ton line at fixed costs.
        if (d % 3 == 2)
            bill(BillTypes::SalesDelivery, day, {counted(code, 20 + pick(10), 2000, 1900), weighed(code, 20 + pick(10), 12, 4000, 3800)},
                 depots.at(pick(2)));
        if (d % 10 == 5)
            bill(BillTypes::Transfer, day, {counted(code, 8, 1900)}, depots.at(0), depots.at(1));
        // Every fifteenth day from day 7, a loss of 3 pieces, 1.5 t, in the second warehouse.
        if (d % 15 == 7)
            bill(BillTypes::StockTake, day, {weighed(code, -3, -1.5, 3600)}, depots.at(1));
    }
    // day has been advanced past the last bill, so day - 1 is the last day with bills.
    expectAsPlainComputation(db(), {QDate(2026, 2, 28), QDate(2026, 3, 15), QDate(2026, 3, 31), day.addDays(-1)},
                             {QString(), depots.at(0)});
}
