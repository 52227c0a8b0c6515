/*
 * Tests the rules a bill must pass before it is saved. Each case spoils a valid two-line sale, and
 * the save must be refused with a message naming the line and field, with nothing written. Stock
 * takes and receipts are never checked for stock. Whether a sale that drives stock below zero
 * warns, is refused or passes depends on the stored negative-stock option.
 */
#include "BillFixture.h"

#include "core/bills/BillValidation.h"
#include "core/bills/NegativeStock.h"
#include "core/data/DbError.h"
#include "core/maintenance/Options.h"

#include <functional>

using namespace kesvar;

namespace {

class BillValidationTest : public test::BillTest
{
protected:
    int rows(const char *table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(); }

    // A sale from the fixture's default warehouse, one line of LW-18 priced by count.
    Bill sale(double number, double weight, double price = 100)
    {
        Bill bill;
        bill.header = header(QStringLiteral("销售出库"));
        bill.lines = {line(QStringLiteral("LW-18"), QStringLiteral("数量"), number, weight, price)};
        return bill;
    }

    // Loads the stored options, changes only the negative-stock rule, and saves them back.
    void setNegativeStock(const QString &rule)
    {
        SoftInfo info = Options(db()).load();
        info.negStock = rule;
        Options(db()).save(info);
    }

    // Opening stock for LW-18 in 一号库, so later sales have something to draw from.
    void addOpeningStock(double number, double weight)
    {
        db().exec("INSERT INTO T_DepotStart (GoodsCode, DepotName, StartNum, startweight, StartPrice, cjtype)"
                  " VALUES ('LW-18', '一号库', ?, ?, 100, '数量')", {number, weight});
    }
};

} // namespace

TEST_F(BillValidationTest, NonsenseIsRefusedNamingLineAndFieldAndNothingIsWritten)
{
    // One day past the latest date a bill may carry.
    const QDate tooLate = QDate::currentDate().addYears(1).addDays(1);
    const struct
    {
        const char *message;
        std::function<void(Bill &)> spoil;
    } cases[] = {
        {"仓库【无此库】不存在！", [](Bill &b) { b.header.depotName = QStringLiteral("无此库"); }},
        {"调入仓【无此库】不存在！", [](Bill &b) {
             b.header.billType = QStringLiteral("仓库调拨");
             b.header.custName = QStringLiteral("无此库");
         }},
        {"往来单位【无此单位】不存在！", [](Bill &b) { b.header.custName = QStringLiteral("无此单位"); }},
        {"单据没有明细，不能保存！", [](Bill &b) { b.lines.clear(); }},
        {"第2行：钢材【NOPE】不存在！", [](Bill &b) { b.lines[1].goodsCode = QStringLiteral("NOPE"); }},
        {"第1行：数量不能为负数！", [](Bill &b) { b.lines[0].setNumber(-10); }},
        {"第2行：重量不能为负数！", [](Bill &b) { b.lines[1].setWeight(-1); }},
        {"第1行：数量和重量不能都为0！", [](Bill &b) {
             b.lines[0].setNumber(0);
             b.lines[0].setWeight(0);
         }},
        {"第1行：单价不能为负数！", [](Bill &b) { b.lines[0].setPrice(-5); }},
        {"第1行：数量不能超过100000000！", [](Bill &b) { b.lines[0].setNumber(1e12); }},
        {"第2行：重量不能超过10000000！", [](Bill &b) { b.lines[1].setWeight(99999999999); }},
        {"第1行：单价不能超过100000000！", [](Bill &b) { b.lines[0].setPrice(2e8); }},
        {"第1行：金额必须小于1000000000000！", [](Bill &b) {
             // Count and price are each within their limits, but 5e7 × 5e7 = 2.5e15 exceeds the
             // line amount limit.
             b.lines[0].setNumber(5e7);
             b.lines[0].setPrice(5e7);
         }},
        {"单据合计金额必须小于1000000000000！", [](Bill &b) {
             for (BillLine &l : b.lines) {
                 // Each line is 6000 × 1e8 = 6e11, which is allowed; the two lines together reach
                 // 1.2e12, which exceeds the bill limit.
                 l.setStoredValues(QStringLiteral("数量"), 6000, 1, 1e8, 0);
                 l.setPrice(1e8);
             }
         }},
        {"", [tooLate](Bill &b) { b.header.addDate = tooLate; }},
    };
    for (const auto &c : cases) {
        Bill bill = sale(3, 1.5);
        bill.lines.append(line(QStringLiteral("YG-20"), QStringLiteral("重量"), 2, 1, 3800));
        c.spoil(bill);
        // An empty message marks the date case, whose expected text carries the latest allowed
        // date.
        const QString expected = *c.message ? QString::fromUtf8(c.message)
                                            : QStringLiteral("单据日期不能晚于%1！")
                                                  .arg(BillValidation::latestDate(QDate::currentDate())
                                                           .toString(QStringLiteral("yyyy-MM-dd")));
        try {
            saveNew(bill);
            ADD_FAILURE() << "saved: " << expected.toStdString();
        } catch (const RuleError &e) {
            EXPECT_EQ(e.message(), expected);
        }
        // A refused bill leaves the header, line and price memory tables all empty.
        EXPECT_EQ(rows("T_Bill"), 0) << expected.toStdString();
        EXPECT_EQ(rows("T_BillDetail"), 0);
        EXPECT_EQ(rows("T_momeryprice"), 0);
    }
    // The limits themselves are accepted, as is a date a year ahead.
    Bill atLimits = sale(1e8, 1e7, 1000);
    atLimits.header.addDate = BillValidation::latestDate(QDate::currentDate());
    EXPECT_NO_THROW(saveNew(atLimits));
}

TEST_F(BillValidationTest, StockTakeLossesSaveAndReceiptsAreNeverRefusedForStock)
{
    setNegativeStock(SoftInfo::NegStockForbid);
    Bill loss;
    // A stock take needs no partner. Its negative line records a loss, so it passes even when
    // negative stock is forbidden.
    loss.header = header(QStringLiteral("仓库盘点"), QString());
    loss.lines = {line(QStringLiteral("LW-18"), QStringLiteral("数量"), -3, -1.5, 100)};
    const SaveOutcome saved = saveNew(loss);
    EXPECT_TRUE(saved.shortfalls.isEmpty());
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Number FROM T_BillDetail").toDouble(), -3);

    // A receipt (even a purchase of what is short) is looked at for nothing.
    Bill receipt;
    receipt.header = header(QStringLiteral("采购入库"));
    receipt.lines = {line(QStringLiteral("LW-18"), QStringLiteral("数量"), 1, 0.5, 100)};
    EXPECT_NO_THROW(saveNew(receipt));
    EXPECT_EQ(rows("T_Bill"), 2);
}

TEST_F(BillValidationTest, NegativeStockWarnsForbidsOrPassesByTheOption)
{
    addOpeningStock(5, 2.5);
    // Default "提示": saved, and the line is reported with the stock before and after.
    const SaveOutcome warned = saveNew(sale(8, 4));
    ASSERT_EQ(warned.shortfalls.size(), 1);
    const StockShortfall &s = warned.shortfalls.first();
    EXPECT_EQ(s.line, 1);
    EXPECT_EQ(s.depotName, QStringLiteral("一号库"));
    EXPECT_DOUBLE_EQ(s.numberBefore, 5);
    EXPECT_DOUBLE_EQ(s.numberAfter, -3);
    EXPECT_DOUBLE_EQ(s.weightBefore, 2.5);
    EXPECT_DOUBLE_EQ(s.weightAfter, -1.5);
    EXPECT_EQ(rows("T_Bill"), 1);

    // An edit leaves its own stored lines out of the stock: 5 on hand, the edited sale takes 5.
    Bill edited = warned.bill;
    edited.lines[0].setNumber(5);
    edited.lines[0].setWeight(2.5);
    EXPECT_TRUE(BillActions(db(), 2, 3).save(edited, false).shortfalls.isEmpty());

    // The edited sale has taken all 5, so any further sale goes below zero.
    setNegativeStock(SoftInfo::NegStockForbid);
    try {
        saveNew(sale(1, 0));
        ADD_FAILURE() << "saved below zero";
    } catch (const RuleError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("库存不足：\n第1行 LW-18 螺纹钢 在【一号库】"))) << e.message().toStdString();
    }
    EXPECT_EQ(rows("T_Bill"), 1);

    // Once allowed, the shortfall is neither refused nor reported.
    setNegativeStock(SoftInfo::NegStockAllow);
    EXPECT_TRUE(saveNew(sale(1, 0)).shortfalls.isEmpty());
    EXPECT_EQ(rows("T_Bill"), 2);
}
