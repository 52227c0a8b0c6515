#include "../bills/BillFixture.h"

#include "bills/StockCost.h"
#include "masterdata/Warehouses.h"
#include "stock/ProductSlices.h"
#include "stock/StockReports.h"

#include <array>

using namespace kesvar;
using kesvar::test::BillTest;

namespace {

const QDate kDay(2026, 3, 5);

// Rows of a report by their first column (the product code).
int rowOf(const RowSet &rows, const QString &code, int from = 0)
{
    for (int r = from; r < rows.rowCount(); ++r)
        if (rows.value(r, 0).toString() == code)
            return r;
    return -1;
}

class StockTest : public BillTest
{
protected:
    // Saves one bill of `type` on `date` with the given lines; sales lines carry `cost` as cost price.
    void bill(const QString &type, const QDate &date, QList<BillLine> lines, const QString &depot = QStringLiteral("一号库"),
              const QString &partner = QStringLiteral("华东钢贸"))
    {
        Bill b{header(type, partner, date), std::move(lines)};
        b.header.depotName = depot;
        saveNew(b);
    }
    BillLine counted(const QString &code, double number, double price, double cost = -1)
    {
        BillLine l = line(code, BillLine::ByCount, number, number * 0.5, price);
        l.cbprice = cost < 0 ? price : cost;
        return l;
    }
    BillLine weighed(const QString &code, double number, double weight, double price, double cost = -1)
    {
        BillLine l = line(code, BillLine::ByWeight, number, weight, price);
        l.cbprice = cost < 0 ? price : cost;
        return l;
    }
    StockReports reports(CostMethod method = CostMethod::MovingAverage) { return StockReports(db(), method); }
    StockFilter asOf(const QDate &date)
    {
        StockFilter f;
        f.date = date;
        return f;
    }
    StockFilter period(const QDate &from, const QDate &to)
    {
        StockFilter f;
        f.from = from;
        f.to = to;
        return f;
    }
};

} // namespace

TEST_F(StockTest, CostingMethodFollowsTheExactText)
{
    EXPECT_EQ(StockValuation::methodOf(QStringLiteral("移动加权平均")), CostMethod::MovingAverage);
    EXPECT_EQ(StockValuation::methodOf(QStringLiteral("先进先出")), CostMethod::Fifo);
    EXPECT_EQ(StockValuation::methodOf(QString()), CostMethod::Fifo);
    EXPECT_EQ(StockValuation::methodOf(QStringLiteral("移动加权平均 ")), CostMethod::Fifo);
}

TEST_F(StockTest, MovingAverageValuesEveryMovementAtCost)
{
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 10, 5), counted("LW-18", 10, 8)});
    // sold at 100 with cost 6.5: the sale must not enter at its selling price
    bill(BillTypes::SalesDelivery, kDay, {counted("LW-18", 5, 100, 6.5)});
    // all issued: average 0, count and value still shown
    bill(BillTypes::PurchaseReceipt, kDay, {counted("YG-20", 4, 5)});
    bill(BillTypes::SalesDelivery, kDay, {counted("YG-20", 4, 9, 6)});

    const RowSet rows = reports().stockQuery(asOf(kDay));
    ASSERT_EQ(rows.rowCount(), 2);
    const int lw = rowOf(rows, "LW-18"), yg = rowOf(rows, "YG-20");
    EXPECT_DOUBLE_EQ(rows.value(lw, "depotnum").toDouble(), 15);
    EXPECT_DOUBLE_EQ(rows.value(lw, "depotweight").toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(rows.value(lw, "depotmoney").toDouble(), 130 - 32.5);
    EXPECT_DOUBLE_EQ(rows.value(lw, "avgprice").toDouble(), 6.5);
    EXPECT_EQ(rows.value(lw, "GoodsName").toString(), "螺纹钢");
    EXPECT_DOUBLE_EQ(rows.value(yg, "depotnum").toDouble(), 0);
    EXPECT_DOUBLE_EQ(rows.value(yg, "depotmoney").toDouble(), -4);
    EXPECT_DOUBLE_EQ(rows.value(yg, "avgprice").toDouble(), 0);
    // the sales cost price reads the same path
    EXPECT_DOUBLE_EQ(StockCost::averageCost(db(), "LW-18"), 6.5);
}

TEST_F(StockTest, FifoConsumesTheOldestLayersFirst)
{
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 10, 5)});
    bill(BillTypes::PurchaseReceipt, kDay.addDays(1), {counted("LW-18", 10, 6)});
    bill(BillTypes::PurchaseReceipt, kDay.addDays(2), {counted("LW-18", 5, 7)});
    bill(BillTypes::SalesDelivery, kDay.addDays(3), {counted("LW-18", 12, 20, 5.5)});
    // issues equal to receipts: nothing left, no row
    bill(BillTypes::PurchaseReceipt, kDay, {counted("YG-20", 3, 5)});
    bill(BillTypes::SalesDelivery, kDay.addDays(3), {counted("YG-20", 3, 9)});

    const RowSet rows = reports(CostMethod::Fifo).stockQuery(asOf(kDay.addDays(3)));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.value(0, "Goodscode").toString(), "LW-18");
    EXPECT_DOUBLE_EQ(rows.value(0, "depotnum").toDouble(), 13);
    EXPECT_DOUBLE_EQ(rows.value(0, "depotmoney").toDouble(), 83);
    EXPECT_DOUBLE_EQ(rows.value(0, "avgprice").toDouble(), 83.0 / 13);

    // the as-of date holds: before the sale and the last receipt, 20 at 5 and 6
    const RowSet earlier = reports(CostMethod::Fifo).stockQuery(asOf(kDay.addDays(1)));
    const int lw = rowOf(earlier, "LW-18");
    EXPECT_DOUBLE_EQ(earlier.value(lw, "depotnum").toDouble(), 20);
    EXPECT_DOUBLE_EQ(earlier.value(lw, "depotmoney").toDouble(), 110);
}

// A stock-take loss is a receipt with a negative count. As a negative layer it let the older layers
// count again: 8 pieces were shown with 3 on hand.
TEST_F(StockTest, FifoTakesAStockTakeLossLikeAnIssue)
{
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 10, 5)});
    bill(BillTypes::PurchaseReceipt, kDay.addDays(1), {counted("LW-18", 10, 6)});
    bill(BillTypes::StockTake, kDay.addDays(2), {counted("LW-18", -5, 7)});
    bill(BillTypes::SalesDelivery, kDay.addDays(3), {counted("LW-18", 12, 20, 5.5)});

    const RowSet rows = reports(CostMethod::Fifo).stockQuery(asOf(kDay.addDays(3)));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_DOUBLE_EQ(rows.value(0, "depotnum").toDouble(), 3);
    EXPECT_DOUBLE_EQ(rows.value(0, "depotweight").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(rows.value(0, "depotmoney").toDouble(), 18);
}

// Stock that only the newest 65 of 70 layers cover: more than a first reading of the newest
// layers brings.
TEST_F(StockTest, FifoReadsAsManyLayersAsTheStockNeeds)
{
    QList<BillLine> receipts;
    for (int price = 1; price <= 70; ++price)
        receipts << counted("LW-18", 1, price);
    bill(BillTypes::PurchaseReceipt, kDay, receipts);
    bill(BillTypes::SalesDelivery, kDay.addDays(1), {counted("LW-18", 5, 100, 3)});

    const RowSet rows = reports(CostMethod::Fifo).stockQuery(asOf(kDay.addDays(1)));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_DOUBLE_EQ(rows.value(0, "depotnum").toDouble(), 65);
    EXPECT_DOUBLE_EQ(rows.value(0, "depotmoney").toDouble(), 70 * 71 / 2 - 15);
}

// Product codes travel to the server as one list: any character must arrive as typed.
TEST_F(StockTest, FifoFindsProductsWhateverCharactersTheirCodesHold)
{
    const QStringList codes{"A\"1", "B\\2", "C,3", "{D}", "E 5", "F'6", "NULL"};
    for (const QString &code : codes) {
        addProduct(code, "扁钢", 0.5, 10, 100);
        bill(BillTypes::PurchaseReceipt, kDay, {counted(code, 2, 5)});
    }
    const RowSet rows = reports(CostMethod::Fifo).stockQuery(asOf(kDay));
    for (const QString &code : codes) {
        const int r = rowOf(rows, code);
        ASSERT_GE(r, 0) << code.toStdString();
        EXPECT_DOUBLE_EQ(rows.value(r, "depotmoney").toDouble(), 10) << code.toStdString();
    }
}

TEST_F(StockTest, FifoValuesLayersPricedByWeightByTheirWeight)
{
    // received only by weight (counts 0): layers consumed and valued by weight
    bill(BillTypes::PurchaseReceipt, kDay, {weighed("LW-18", 0, 2, 4000)});
    bill(BillTypes::PurchaseReceipt, kDay.addDays(1), {weighed("LW-18", 0, 3, 4200)});
    bill(BillTypes::SalesDelivery, kDay.addDays(2), {weighed("LW-18", 0, 2.5, 5000)});
    const RowSet rows = reports(CostMethod::Fifo).stockQuery(asOf(kDay.addDays(2)));
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_DOUBLE_EQ(rows.value(0, "depotnum").toDouble(), 0);
    EXPECT_DOUBLE_EQ(rows.value(0, "depotweight").toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(rows.value(0, "depotmoney").toDouble(), 2.5 * 4200);
    EXPECT_DOUBLE_EQ(rows.value(0, "avgprice").toDouble(), 4200);
}

TEST_F(StockTest, AsOfDateIsInclusive)
{
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 10, 5)});
    bill(BillTypes::PurchaseReceipt, kDay.addDays(1), {counted("LW-18", 7, 5)});
    for (const CostMethod method : {CostMethod::MovingAverage, CostMethod::Fifo}) {
        EXPECT_TRUE(reports(method).stockQuery(asOf(kDay.addDays(-1))).isEmpty());
        EXPECT_DOUBLE_EQ(reports(method).stockQuery(asOf(kDay)).value(0, "depotnum").toDouble(), 10);
        EXPECT_DOUBLE_EQ(reports(method).stockQuery(asOf(kDay.addDays(1))).value(0, "depotnum").toDouble(), 17);
    }
    const WarehouseStock byDepot = reports().byWarehouse(asOf(kDay));
    EXPECT_DOUBLE_EQ(byDepot.rows.value(0, "T_Number").toDouble(), 10);
}

TEST_F(StockTest, AlarmLevelsAtAndAroundBothLimits)
{
    struct Case { double stock; QVariant lower, upper; AlarmLevel level; };
    const Case cases[] = {
        {5, 10, 100, AlarmLevel::Low},   {10, 10, 100, AlarmLevel::Low}, {10.001, 10, 100, AlarmLevel::None},
        {50, 10, 100, AlarmLevel::None}, {99.9, 10, 100, AlarmLevel::None}, {100, 10, 100, AlarmLevel::High},
        {5, 10, 5, AlarmLevel::High},    {0, QVariant(), QVariant(), AlarmLevel::High},
        {3, 0, 0, AlarmLevel::High},     {-2, QVariant(), QVariant(), AlarmLevel::Low},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StockReports::alarmLevel(c.stock, c.lower, c.upper), c.level) << c.stock;
}

TEST_F(StockTest, AlarmCountsEveryMovementWhateverItsDate)
{
    db().exec("UPDATE T_Goods SET Upnum = 100, downnum = 10 WHERE GoodsCode = 'LW-18'");
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 10, 5)});
    bill(BillTypes::PurchaseReceipt, QDate::currentDate().addYears(1), {counted("LW-18", 5, 5)});
    const RowSet rows = reports().alarm(StockFilter());
    ASSERT_EQ(rows.rowCount(), 1); // YG-20 never moved
    EXPECT_DOUBLE_EQ(rows.value(0, "depotnum").toDouble(), 15);
    EXPECT_DOUBLE_EQ(rows.value(0, "Upnum").toDouble(), 100);
    EXPECT_DOUBLE_EQ(rows.value(0, "downnum").toDouble(), 10);
}

TEST_F(StockTest, LedgerBlocksCountABeginDateMovementOnce)
{
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    bill(BillTypes::PurchaseReceipt, from.addDays(-1), {counted("LW-18", 10, 5)});
    bill(BillTypes::PurchaseReceipt, from, {counted("LW-18", 4, 6)});
    // two identical lines of one bill are two rows
    bill(BillTypes::SalesDelivery, to, {counted("LW-18", 3, 9), counted("LW-18", 3, 9)});
    bill(BillTypes::SalesDelivery, to.addDays(1), {counted("LW-18", 1, 9)});
    bill(BillTypes::PurchaseReceipt, from.addDays(3), {weighed("YG-20", 2, 1.5, 4000)});

    const RowSet rows = reports().ledger(period(from, to));
    QStringList ranks;
    for (int r = 0; r < rows.rowCount(); ++r)
        ranks << rows.value(r, "showid").toString() + QLatin1Char(':') + rows.value(r, "rank").toString();
    EXPECT_EQ(ranks.join(' '), "LW-18:0 LW-18:1 LW-18:1 LW-18:1 LW-18:2 LW-18:3 YG-20:0 YG-20:1 YG-20:2 YG-20:3");

    EXPECT_EQ(rows.value(0, "billtype").toString(), "期初结存");
    EXPECT_DOUBLE_EQ(rows.value(0, "S_num").toDouble(), 10); // the begin date's receipt is a movement row only
    EXPECT_DOUBLE_EQ(rows.value(0, "S_Money").toDouble(), 50);
    EXPECT_DOUBLE_EQ(rows.value(1, "S_num").toDouble(), 4);
    EXPECT_EQ(rows.value(1, "adddate").toDate(), from);
    EXPECT_DOUBLE_EQ(rows.value(2, "S_num").toDouble(), -3);
    EXPECT_DOUBLE_EQ(rows.value(3, "S_num").toDouble(), -3);
    EXPECT_EQ(rows.value(4, "billtype").toString(), "期末结存");
    EXPECT_DOUBLE_EQ(rows.value(4, "S_num").toDouble(), 8);
    EXPECT_DOUBLE_EQ(rows.value(4, "s_weight").toDouble(), 4);
    EXPECT_DOUBLE_EQ(rows.value(4, "S_Money").toDouble(), 50 + 24 - 54);
    EXPECT_DOUBLE_EQ(rows.value(4, "s_price").toDouble(), 2.5);
    // a product whose only movements lie in the period opens at 0; its average divides by weight
    EXPECT_DOUBLE_EQ(rows.value(6, "S_num").toDouble(), 0);
    EXPECT_DOUBLE_EQ(rows.value(8, "S_Money").toDouble(), 6000);
    EXPECT_DOUBLE_EQ(rows.value(8, "s_price").toDouble(), 4000);
}

TEST_F(StockTest, SummaryReconcilesForEveryProductAndFigure)
{
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    bill(BillTypes::PurchaseReceipt, from.addDays(-10), {counted("LW-18", 10, 5), weighed("YG-20", 3, 2, 4000)});
    bill(BillTypes::PurchaseReceipt, from, {counted("LW-18", 6, 7)});
    bill(BillTypes::SalesDelivery, to, {counted("LW-18", 4, 9, 5.75), weighed("YG-20", 1, 0.5, 4500, 4000)});
    bill(BillTypes::SalesReturn, from.addDays(2), {counted("LW-18", 1, 9, 5.75)});
    bill(BillTypes::PurchaseReceipt, to.addDays(1), {counted("LW-18", 100, 5)});
    addProduct("KONG", "空", 1, 1, 1);

    const RowSet rows = reports().summary(period(from, to));
    ASSERT_EQ(rows.rowCount(), 3); // every product, also one without movements
    const int lw = rowOf(rows, "LW-18");
    EXPECT_DOUBLE_EQ(rows.value(lw, "StartNum").toDouble(), 10);
    EXPECT_DOUBLE_EQ(rows.value(lw, "inNum").toDouble(), 7);
    EXPECT_DOUBLE_EQ(rows.value(lw, "outnum").toDouble(), 4);
    EXPECT_DOUBLE_EQ(rows.value(lw, "outprice").toDouble(), 23);
    EXPECT_DOUBLE_EQ(rows.value(lw, "endNum").toDouble(), 13);
    for (int r = 0; r < rows.rowCount(); ++r) {
        if (rows.value(r, "StartNum").isNull()) {
            EXPECT_EQ(rows.value(r, 0).toString(), "KONG");
            continue;
        }
        for (const auto &[start, in, out, end] : {std::array{"StartNum", "inNum", "outnum", "endNum"},
                                                  std::array{"StartWeight", "inweight", "outweight", "endweight"},
                                                  std::array{"stratprice", "inprice", "outprice", "endprice"}})
            EXPECT_NEAR(rows.value(r, start).toDouble() + rows.value(r, in).toDouble() - rows.value(r, out).toDouble(),
                        rows.value(r, end).toDouble(), 1e-9)
                << rows.value(r, 0).toString().toStdString() << " " << end;
    }
    EXPECT_DOUBLE_EQ(rows.value(rowOf(rows, "YG-20"), "S_Aveprice").toDouble(), 4000);
}

TEST_F(StockTest, ByWarehouseTotalsAreTheSumOfTheWarehousesAcrossATransfer)
{
    Warehouses(db()).add("一号库");
    Warehouses(db()).add("二号库");
    Warehouses(db()).add("空库");
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 10, 5)});
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 2, 8)}, "二号库");
    const WarehouseStock before = reports().byWarehouse(asOf(kDay));
    bill(BillTypes::Transfer, kDay, {counted("LW-18", 4, 5)}, "一号库", "二号库");
    const WarehouseStock after = reports().byWarehouse(asOf(kDay));

    EXPECT_EQ(after.warehouses, QStringList({"一号库", "二号库", "空库"}));
    ASSERT_EQ(after.columns.size(), 7 + 9);
    EXPECT_EQ(after.columns.at(7).title, "一号库|数量");
    EXPECT_EQ(after.columns.at(15).field, "s3.S_Price");
    for (const char *total : {"T_Number", "T_Price"})
        EXPECT_DOUBLE_EQ(after.rows.value(0, total).toDouble(), before.rows.value(0, total).toDouble());
    EXPECT_DOUBLE_EQ(after.rows.value(0, "T_Number").toDouble(), 12);
    EXPECT_DOUBLE_EQ(after.rows.value(0, "s1.S_Number").toDouble(), 6);
    EXPECT_DOUBLE_EQ(after.rows.value(0, "s2.S_Number").toDouble(), 6);
    EXPECT_DOUBLE_EQ(after.rows.value(0, "s1.S_Price").toDouble() + after.rows.value(0, "s2.S_Price").toDouble(),
                     after.rows.value(0, "T_Price").toDouble());
    EXPECT_TRUE(after.rows.value(0, "s3.S_Number").isNull());
}

// The figures read the lines' copies of their bill's date and warehouses: every change of those
// must reach them.
TEST_F(StockTest, EditsOfABillAndWarehouseRenamesReachTheFigures)
{
    Warehouses(db()).add("一号库");
    Warehouses(db()).add("二号库");
    Bill receipt = saveNew({header(BillTypes::PurchaseReceipt, "华东钢贸", kDay), {counted("LW-18", 10, 5)}}).bill;
    bill(BillTypes::Transfer, kDay, {counted("LW-18", 4, 5)}, "一号库", "二号库");

    receipt.header.addDate = kDay.addDays(1);
    receipt.header.depotName = "二号库";
    BillActions(db(), 2, 3).save(receipt, false);
    const auto stock = [&](const QDate &date, const char *column) {
        const RowSet rows = reports().byWarehouse(asOf(date)).rows;
        return rows.isEmpty() ? 0.0 : rows.value(0, column).toDouble();
    };
    EXPECT_DOUBLE_EQ(stock(kDay, "T_Number"), 0);
    EXPECT_DOUBLE_EQ(stock(kDay, "s1.S_Number"), -4);
    EXPECT_DOUBLE_EQ(stock(kDay.addDays(1), "s2.S_Number"), 14);

    Warehouses(db()).rename("二号库", "三号库");
    Warehouses(db()).rename("一号库", "四号库");
    StockFilter f = asOf(kDay.addDays(1));
    for (const auto &[warehouse, expected] : {std::pair{"三号库", 14.0}, {"四号库", -4.0}, {"二号库", 0.0}}) {
        f.warehouse = warehouse;
        const RowSet rows = reports().stockQuery(f);
        EXPECT_DOUBLE_EQ(rows.isEmpty() ? 0.0 : rows.value(0, "depotnum").toDouble(), expected) << warehouse;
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
    db().exec("DELETE FROM T_Goods WHERE GoodsCode IN ('AA-1', 'ZZ-9')");

    for (int count = 1; count <= 5; ++count) {
        QStringList seen;
        for (const MovementScope &slice : ProductSlices::cut(db(), MovementScope(), count)) {
            const BoundSql sums = StockMovements::sums(db().dialect(), slice, {"goodscode"}, {"SUM(number) AS n"});
            const RowSet rows = db().select(sums.sql, sums.params);
            for (int r = 0; r < rows.rowCount(); ++r)
                seen << rows.value(r, 0).toString();
        }
        seen.sort();
        EXPECT_EQ(seen, QStringList({"AA-1", "LW-18", "YG-20", "ZZ-9"})) << count << " slices";
    }
}

TEST_F(StockTest, ApostrophesInEveryFilterAreSearchedForAsTyped)
{
    const QString odd = QStringLiteral("O'Neil's");
    Warehouses(db()).add(odd);
    db().exec("UPDATE T_Goods SET GoodsName = ?, goodstype = ?, goodscz = ?, goodscd = ?, Goodwz = ?, barcode = ?"
              " WHERE GoodsCode = 'LW-18'", {odd, odd, odd, odd, odd, odd});
    db().exec("UPDATE T_Goods SET GoodsCode = ? WHERE GoodsCode = 'YG-20'", {odd});
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 10, 5)}, odd);
    bill(BillTypes::PurchaseReceipt, kDay, {counted("LW-18", 3, 5)});

    StockFilter f = asOf(kDay);
    f.from = kDay;
    f.to = kDay;
    f.warehouse = odd;
    f.name = "Neil'";
    f.material = odd;
    f.origin = odd;
    f.grade = odd;
    f.location = odd;
    f.quickCode = "'s";
    EXPECT_DOUBLE_EQ(reports().stockQuery(f).value(0, "depotnum").toDouble(), 10);
    EXPECT_DOUBLE_EQ(reports(CostMethod::Fifo).stockQuery(f).value(0, "depotnum").toDouble(), 10);
    EXPECT_DOUBLE_EQ(reports().alarm(f).value(0, "depotnum").toDouble(), 10);
    f.code = "LW";
    EXPECT_DOUBLE_EQ(reports().ledger(f).value(1, "S_num").toDouble(), 10);
    EXPECT_DOUBLE_EQ(reports().summary(f).value(rowOf(reports().summary(f), "LW-18"), "inNum").toDouble(), 10);
    EXPECT_DOUBLE_EQ(reports().byWarehouse(f).rows.value(0, "T_Number").toDouble(), 10);
    f.code = "O'N";
    f.grade.clear();
    f.name.clear();
    EXPECT_TRUE(reports().byWarehouse(f).rows.isEmpty());
}
