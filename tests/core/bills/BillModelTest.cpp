/*
 * Tests the bill type table and how each type is stored (direction, sign, transfer flag and number
 * prefix). It also covers bill numbering by prefix and day, how a line's amount follows its
 * pricing basis and product prices, the conversions between count and weight, and rounding before
 * a save.
 */
#include "BillFixture.h"

#include "core/bills/BillLine.h"
#include "core/bills/BillStore.h"
#include "core/data/Transaction.h"

using namespace kesvar;
using kesvar::test::BillTest;

TEST(BillTypesTable, DirectionSignAndPartnerRuleOfEachType)
{
    // Expected values for each type. costFromStock is true only for sales deliveries and
    // transfers.
    struct Case { const char *name; const char *direction; int sign; bool partner; bool costFromStock; };
    const Case cases[] = {
        {"采购入库", "入库", 1, true, false}, {"采购退货", "出库", -1, true, false},
        {"销售出库", "出库", -1, true, true},  {"销售退货", "入库", 1, true, false},
        {"其它入库", "入库", 1, true, false}, {"其它出库", "出库", -1, true, false},
        {"仓库调拨", "出库", -1, false, true}, {"仓库盘点", "入库", 1, false, false},
    };
    // The table has exactly eight types, and each one is listed below.
    ASSERT_EQ(BillTypes::all().size(), 8);
    for (const Case &c : cases) {
        const BillTypeInfo *type = BillTypes::find(QString::fromUtf8(c.name));
        ASSERT_NE(type, nullptr) << c.name;
        EXPECT_EQ(type->direction, QString::fromUtf8(c.direction)) << c.name;
        EXPECT_EQ(type->sign(), c.sign) << c.name;
        EXPECT_EQ(type->partnerRequired, c.partner) << c.name;
        EXPECT_EQ(type->costFromStock(), c.costFromStock) << c.name;
    }
    EXPECT_EQ(BillTypes::find(QStringLiteral("其他入库")), nullptr); // the caption is not a type name
}

TEST_F(BillTest, EachTypeIsStoredWithItsDirectionSignAndPrefix)
{
    for (const BillTypeInfo &type : BillTypes::all()) {
        // Each type is saved with one line. A transfer also needs its destination warehouse, which
        // goes in custName.
        Bill bill{header(type.name), {line("LW-18", BillLine::ByCount, 1, 0.5, 10)}};
        if (type.isTransfer())
            bill.header.custName = QStringLiteral("二号库");
        const SaveOutcome saved = saveNew(bill);
        const RowSet row = db().select("SELECT InOrOut, sign, diaobo, DepotName, CustName FROM T_Bill WHERE BillCode = ?",
                                       {saved.bill.header.billCode});
        ASSERT_EQ(row.rowCount(), 1);
        EXPECT_EQ(row.value(0, 0).toString(), type.direction) << type.name.toStdString();
        EXPECT_EQ(row.value(0, 1).toInt(), type.sign()) << type.name.toStdString();
        EXPECT_EQ(row.value(0, 2).toBool(), type.isTransfer()) << type.name.toStdString();
        const BillTypes::Settings settings = BillTypes::settings(db(), type.name);
        EXPECT_EQ(settings.prefix.size(), 2);
        // The fixture's bill date gives the stem; a four-digit sequence follows it.
        EXPECT_TRUE(saved.bill.header.billCode.startsWith(settings.prefix + "-2026-03-05-"));
        EXPECT_EQ(settings.showsPartner, type.partnerRequired) << type.name.toStdString();
        if (type.isTransfer()) {
            EXPECT_EQ(row.value(0, 3).toString(), QStringLiteral("一号库"));
            EXPECT_EQ(row.value(0, 4).toString(), QStringLiteral("二号库"));
        }
    }
}

TEST(BillNumberingRules, PadSequenceAndStem)
{
    // Sequences are left-padded with zeros to four digits; a four-digit sequence is unchanged.
    EXPECT_EQ(BillNumbering::PadSequence("1"), "0001");
    EXPECT_EQ(BillNumbering::PadSequence("12"), "0012");
    EXPECT_EQ(BillNumbering::PadSequence("123"), "0123");
    EXPECT_EQ(BillNumbering::PadSequence("1234"), "1234");
    EXPECT_EQ(BillNumbering::stem("AB", QDate(2011, 3, 5)), "AB-2011-03-05");
}

TEST_F(BillTest, NumberingFollowsTheHighestNumberOfThePrefixAndDay)
{
    const QDate day(2011, 3, 5);
    auto addHeader = [&](const QString &code) {
        // Raw header inserts bypass the save, so only the code and day matter to numbering.
        db().exec("INSERT INTO T_Bill (BillCode, BillType, AddDate) VALUES (?, '采购入库', ?)", {code, day});
    };
    // With no bills, numbering starts at 0001.
    EXPECT_EQ(BillNumbering::NewBillCode(db(), "CR", day), "CR-2011-03-05-0001");

    struct Case { const char *highest; const char *next; };
    // The next number is the highest plus one, even when that adds a digit before the padding.
    for (const Case &c : {Case{"0009", "0010"}, Case{"0099", "0100"}, Case{"0999", "1000"}}) {
        db().exec("DELETE FROM T_Bill");
        addHeader(QStringLiteral("CR-2011-03-05-") + c.highest);
        EXPECT_EQ(BillNumbering::NewBillCode(db(), "CR", day), QStringLiteral("CR-2011-03-05-") + c.next);
    }

    // A gap is not reused; other days and prefixes do not count.
    db().exec("DELETE FROM T_Bill");
    // Only CR codes of 2011-03-05 count. Their highest is 0004, so the next is 0005, and the gaps
    // at 0001 and 0003 stay unused.
    for (const char *code : {"CR-2011-03-05-0004", "CR-2011-03-06-0007", "CT-2011-03-05-0009", "CR-2011-03-05-0002"})
        addHeader(QString::fromLatin1(code));
    EXPECT_EQ(BillNumbering::NewBillCode(db(), "CR", day), "CR-2011-03-05-0005");

    // Deleting the highest frees it.
    BillActions(db(), 2, 3).remove("CR-2011-03-05-0004");
    // After 0004 is removed the highest is 0002, so 0003 follows.
    EXPECT_EQ(BillNumbering::NewBillCode(db(), "CR", day), "CR-2011-03-05-0003");

    addHeader("CR-2011-03-05-9999");
    // 9999 leaves no four-digit sequence, so a new code is refused.
    EXPECT_THROW(BillNumbering::NewBillCode(db(), "CR", day), RuleError);
}

TEST(BillLineRules, AmountFollowsTheBasis)
{
    BillProduct p;
    p.goodsCode = "LW-18";
    p.gprice = 50;
    p.dprice = 4000;
    BillLine line = BillLine::forProduct(p);
    // Start from a by-count line with every stored value at zero.
    line.setStoredValues(BillLine::ByCount, 0, 0, 0, 0);
    line.setPrice(10);
    EXPECT_EQ(line.money(), 0); // no count yet
    line.setNumber(3);
    line.setWeight(2.5);
    // By count the weight is ignored: 10 × 3 = 30.
    EXPECT_EQ(line.money(), 30);
    EXPECT_EQ(line.amount(), 30);

    line.setCjtype(BillLine::ByWeight, p); // loads the price per ton
    EXPECT_EQ(line.price(), 4000);
    // 4000 × weight 2.5 = 10000.
    EXPECT_EQ(line.money(), 10000);
    line.setCjtype(BillLine::ByCount, p);
    // Switching back loads the price per piece: 50 × 3 = 150.
    EXPECT_EQ(line.price(), 50);
    EXPECT_EQ(line.money(), 150);

    p.dprice.reset(); // an empty list price empties the price
    line.setCjtype(BillLine::ByWeight, p);
    EXPECT_EQ(line.price(), 0);
    line.setPrice(7);
    line.setCjtype(BillLine::ByWeight, std::nullopt); // the product no longer exists
    EXPECT_EQ(line.price(), 0);
}

TEST(BillLineRules, TheoreticalWeightAndCount)
{
    BillLine line;
    line.goodsName = "螺纹钢";
    // A ratio of 0.5 per piece turns 8 pieces into a weight of 4. Under the by-weight basis, the
    // price of 100 then gives an amount of 400.
    line.hxl = 0.5;
    line.setStoredValues(BillLine::ByWeight, 8, 0, 100, 0);
    // An empty optional means the conversion succeeded; a message means it was refused.
    EXPECT_FALSE(line.applyTheoreticalWeight());
    EXPECT_EQ(line.weight(), 4);
    EXPECT_EQ(line.money(), 400);
    line.setNumber(0);
    // Back from weight: 4 / 0.5 = 8 pieces.
    EXPECT_FALSE(line.applyTheoreticalCount());
    EXPECT_EQ(line.number(), 8);

    line.hxl = 0;
    // A zero ratio refuses both conversions with a message naming the product and leaves the count
    // and weight as they were.
    EXPECT_EQ(line.applyTheoreticalWeight().value_or(""), QStringLiteral("螺纹钢没有定义理论换算值，不能进行数量到重量的转换"));
    EXPECT_EQ(line.applyTheoreticalCount().value_or(""), QStringLiteral("螺纹钢没有定义理论换算值，不能进行重量到数量的转换"));
    EXPECT_EQ(line.number(), 8);
    EXPECT_EQ(line.weight(), 4);

    line.hxl.reset(); // no ratio: nothing happens, no message
    line.setNumber(20);
    EXPECT_FALSE(line.applyTheoreticalWeight());
    EXPECT_EQ(line.weight(), 4);
}

TEST(BillLineRules, RoundingForSave)
{
    struct Case { double value; int places; double expected; };
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. In binary, 2.675 is stored
    // just below itself, yet it still rounds to 2.68.
    const Case cases[] = {{2.5, 0, 3}, {3.5, 0, 4}, {-2.5, 0, -3}, {3.14159, 2, 3.14}, {1.23456, 3, 1.235},
                          {12.346, 2, 12.35}, {2.675, 2, 2.68}};
    for (const Case &c : cases) {
        BillLine line;
        line.setStoredValues(BillLine::ByCount, c.value, c.value, c.value, 0);
        line.roundForSave(c.places, c.places, false);
        EXPECT_EQ(line.price(), c.expected) << c.value;
        EXPECT_EQ(line.number(), c.expected) << c.value;
        EXPECT_EQ(line.weight(), c.expected) << c.value;
        EXPECT_EQ(line.cbprice, c.expected) << c.value;
    }
}
