/*
 * Tests searching bill headers by criteria through BillSearch::headers. By default the search
 * covers the current month up to a fixed today. A bill is found through its lines, by a fragment
 * of a product name or code, by a bill number fragment, by type, or by warehouse. It also tests
 * the line query with its amount worked out by basis.
 */
#include "BillFixture.h"

#include "core/bills/BillSearch.h"

using namespace kesvar;
using namespace kesvar::test;

namespace {

class BillSearchTest : public BillTest
{
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        // If the base setup skipped the test, no database is available for the extra products.
        if (IsSkipped())
            return;
        addProduct("A-120", "工字钢", 1, 10, 4100); // "20" in the code only
        addProduct("JG-5", "角钢", 1, 10, 4200);
    }

    // Every line is 2 pieces at 10, priced by count.
    QString save(const QString &type, const QDate &date, const QList<QString> &products,
                 const QString &depot = QStringLiteral("一号库"), const QString &partner = QStringLiteral("华东钢贸"))
    {
        Bill bill;
        bill.header = header(type, partner, date);
        bill.header.depotName = depot;
        for (const QString &code : products)
            bill.lines << line(code, BillLine::ByCount, 2, 1, 10);
        return saveNew(bill).bill.header.billCode;
    }

    QStringList found(const BillSearchCriteria &criteria)
    {
        // Collects the bill codes in the order the search returns them.
        const RowSet rows = BillSearch(db()).headers(criteria);
        QStringList codes;
        for (int r = 0; r < rows.rowCount(); ++r)
            codes << rows.value(r, QStringLiteral("BillCode")).toString();
        return codes;
    }

    // A fixed today makes this month 2026-03-01 to 2026-03-20.
    const QDate today{2026, 3, 20};
};

} // namespace

TEST_F(BillSearchTest, FindsBillsThroughTheirLinesEachOnce)
{
    // The dates sit around the month boundaries: 02-27 is before the period and 03-21 is after
    // today.
    const QString inMonth = save(BillTypes::PurchaseReceipt, QDate(2026, 3, 2), {"LW-18", "YG-20", "A-120"});
    const QString sale = save(BillTypes::SalesDelivery, QDate(2026, 3, 20), {"JG-5"}, "二号库", "宏达建筑");
    const QString lastMonth = save(BillTypes::PurchaseReceipt, QDate(2026, 2, 27), {"YG-20"});
    const QString tomorrow = save(BillTypes::PurchaseReceipt, QDate(2026, 3, 21), {"YG-20"});
    const QString transfer = save(BillTypes::Transfer, QDate(2026, 3, 10), {"LW-18"}, "二号库", "一号库");
    // A bill without lines cannot be found through them.
    db().exec("INSERT INTO T_Bill (BillCode, BillType, AddDate, DepotName, InOrOut, sign) VALUES (?, ?, ?, ?, ?, 1)",
              {"CG-2026-03-03-0099", BillTypes::PurchaseReceipt, QDate(2026, 3, 3), "一号库", "入库"});

    const BillSearchCriteria month = BillSearchCriteria::thisMonth(today);
    EXPECT_EQ(month.from, QDate(2026, 3, 1));
    EXPECT_EQ(month.to, today);

    struct Case
    {
        const char *what;
        std::function<void(BillSearchCriteria &)> set;
        QStringList expected;
    };
    // Expected codes are in bill date order.
    const QList<Case> cases = {
        {"no criteria: this month up to today, with lines", [](BillSearchCriteria &) {}, {inMonth, transfer, sale}},
        {"product fragment in a name or code", [](BillSearchCriteria &c) { c.goods = "20"; }, {inMonth}},
        {"product fragment in lower case", [](BillSearchCriteria &c) { c.goods = "jg"; }, {sale}},
        {"number fragment", [&](BillSearchCriteria &c) { c.billCode = sale.right(9); }, {sale}},
        {"a transfer by its source warehouse",
         [](BillSearchCriteria &c) {
             c.billType = BillTypes::Transfer;
             c.depotName = "二号库";
         },
         {transfer}},
        {"a transfer's destination is no warehouse criterion",
         [](BillSearchCriteria &c) {
             c.billType = BillTypes::Transfer;
             c.depotName = "一号库";
         },
         {}},
        {"a wider period", [](BillSearchCriteria &c) { c.from = QDate(2026, 2, 1); c.to = QDate(2026, 3, 31); },
         {lastMonth, inMonth, transfer, sale, tomorrow}},
        {"a typed % matches only itself", [](BillSearchCriteria &c) { c.goods = "%"; }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        BillSearchCriteria criteria = month;
        c.set(criteria);
        EXPECT_EQ(found(criteria), c.expected);
    }
}

TEST_F(BillSearchTest, LinesCarryTheCalculatedAmountByTheirBasis)
{
    Bill bill;
    bill.header = header(BillTypes::PurchaseReceipt, QStringLiteral("华东钢贸"), QDate(2026, 3, 2));
    // By count: 5 × 12 = 60. By weight: 2 × 4000 = 8000.
    bill.lines << line("LW-18", BillLine::ByCount, 5, 2.5, 12) << line("YG-20", BillLine::ByWeight, 5, 2, 4000);
    const QString code = saveNew(bill).bill.header.billCode;

    const RowSet lines = BillSearch(db()).lines(code);
    ASSERT_EQ(lines.rowCount(), 2);
    EXPECT_EQ(lines.value(0, QStringLiteral("GoodsCode")).toString(), QStringLiteral("LW-18"));
    EXPECT_DOUBLE_EQ(lines.value(0, QStringLiteral("money")).toDouble(), 60);
    EXPECT_DOUBLE_EQ(lines.value(1, QStringLiteral("money")).toDouble(), 8000);
    EXPECT_EQ(BillSearch::statusText(2), QStringLiteral("当前共有 2 条记录"));
}

// A product is found by the name each line carries, which may differ from line to line (lines keep
// the name they were entered with), by its code whatever its lines call it, and a line without a
// code by its name alone.
TEST_F(BillSearchTest, FindsAProductByEveryNameItsLinesCarry)
{
    const QString oldName = save(BillTypes::PurchaseReceipt, QDate(2026, 3, 2), {"LW-18"});
    const QString newName = save(BillTypes::PurchaseReceipt, QDate(2026, 3, 3), {"LW-18", "YG-20"});
    const QString other = save(BillTypes::PurchaseReceipt, QDate(2026, 3, 4), {"YG-20"});
    // Every line of the first bill now carries an older name than its product's.
    db().exec("UPDATE T_BillDetail SET GoodsName = '旧螺纹' WHERE BillCode = ?", {oldName});
    // This leaves YG-20 on the second bill findable only by its code.
    db().exec("UPDATE T_BillDetail SET GoodsName = NULL WHERE BillCode = ? AND GoodsCode = 'YG-20'", {newName});
    const QString uncoded = save(BillTypes::PurchaseReceipt, QDate(2026, 3, 5), {"JG-5"});
    // The JG-5 bill now has a line with no code, so JG finds nothing.
    db().exec("UPDATE T_BillDetail SET GoodsCode = NULL, GoodsName = '无码扁钢' WHERE BillCode = ?", {uncoded});

    const QList<std::pair<QString, QStringList>> cases = {
        {"旧螺", {oldName}},
        {"螺纹", {oldName, newName}},
        {"lw-18", {oldName, newName}},
        {"YG", {newName, other}}, // by code, though one of its lines has no name
        {"圆钢", {other}},
        {"扁钢", {uncoded}},
        {"JG", {}},
    };
    for (const auto &[goods, expected] : cases) {
        SCOPED_TRACE(goods.toStdString());
        BillSearchCriteria criteria = BillSearchCriteria::thisMonth(today);
        criteria.goods = goods;
        EXPECT_EQ(found(criteria), expected);
    }
}
