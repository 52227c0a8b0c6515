/*
 * Round-trips products and partners through their FieldTable descriptions. These list each column
 * with its type, length, editability and trimming, and convert between text and record fields.
 * filled sets every editable field from text through setFromText, and expectSameFields compares
 * the bound values after insert, select and update. Further tests check schema lengths, trimming,
 * and how setFromText accepts or refuses text.
 */
#include "TestDatabase.h"

#include "core/data/DbError.h"
#include "core/masterdata/Partners.h"
#include "core/masterdata/Products.h"

using namespace kesvar;
using kesvar::test::DatabaseTest;

namespace {

// A distinct text for every editable field of `table`, `round` making a second set for an edit.
// Numbers stay positive and fall with the field's position, so the upper stock limit stays above
// the lower one and the conversion value is never zero.
template<typename Record>
Record filled(const FieldTable<Record> &table, int round)
{
    Record record;
    // Counts every field, editable or not, so the numbers and days depend on the field's place in
    // the whole table.
    int position = 0;
    for (const Field<Record> &f : table.fields()) {
        ++position;
        if (!f.editable)
            continue;
        QString text;
        switch (f.type) {
        case FieldType::Text: text = QStringLiteral("%1值%2").arg(f.column).arg(round); break;
        // Round 1 at position 3 gives 97.25 and round 2 gives 197.25, so the two sets differ and
        // stay positive.
        case FieldType::Number: text = QString::number(100 * round - position + 0.25); break;
        // Month is the round and day is the position; for example, round 2 at position 5 gives
        // 2026-02-05.
        case FieldType::Date: text = QDate(2026, round, position).toString(Qt::ISODate); break;
        // Alternates 是 and 否 by position, and the round shifts it, so an edit flips each flag.
        case FieldType::Bool: text = (position + round) % 2 ? QStringLiteral("是") : QStringLiteral("否"); break;
        }
        // Text is cut to the field's length when it has one, and every editable field must accept
        // its text.
        EXPECT_TRUE(table.setFromText(record, f.column, text.left(f.length > 0 ? f.length : text.size())));
    }
    return record;
}

template<typename Record>
void expectSameFields(const FieldTable<Record> &table, const Record &actual, const Record &expected)
{
    // Only editable fields are compared, since those are the only ones filled sets.
    for (const Field<Record> &f : table.fields())
        if (f.editable)
            EXPECT_EQ(f.boundValue(actual), f.boundValue(expected)) << f.column.toStdString();
}

class FieldTableTest : public DatabaseTest
{
};

} // namespace

TEST_F(FieldTableTest, AProductRoundTripsEveryFieldThroughInsertSelectAndUpdate)
{
    const FieldTable<Product> &table = Products::fields();
    Products products(db());
    const Product first = filled(table, 1);
    products.add(first, {});
    std::optional<Product> stored = products.find(first.goodsCode);
    ASSERT_TRUE(stored);
    expectSameFields(table, *stored, first);
    EXPECT_FALSE(stored->flag); // written FALSE, never left NULL
    // Checked in the table too, since a NULL could also read back as false.
    EXPECT_FALSE(db().scalar("SELECT flag FROM T_Goods").isNull());

    const Product second = filled(table, 2);
    // Updating under the old code with a record whose code differs moves the product to the new
    // code.
    products.update(first.goodsCode, second, {});
    stored = products.find(second.goodsCode);
    ASSERT_TRUE(stored);
    expectSameFields(table, *stored, second);
    // list() is read through fromRow as well; with one product, row 0 is the updated one.
    expectSameFields(table, Products::fromRow(products.list(), 0), second);
}

TEST_F(FieldTableTest, APartnerRoundTripsEveryFieldThroughInsertSelectAndUpdate)
{
    const FieldTable<Partner> &table = Partners::fields();
    Partners partners(db());
    const Partner first = filled(table, 1);
    partners.add(first);
    std::optional<Partner> stored = partners.find(first.custCode);
    ASSERT_TRUE(stored);
    expectSameFields(table, *stored, first);

    const Partner second = filled(table, 2);
    partners.update(first.custCode, second);
    stored = partners.find(second.custCode);
    ASSERT_TRUE(stored);
    expectSameFields(table, *stored, second);
    // The partner's flag is likewise stored as false rather than NULL.
    EXPECT_FALSE(db().scalar("SELECT flag FROM T_Custom").isNull());
}

TEST(FieldTables, LengthsComeFromTheSchemaAndCodesAndNamesAreTrimmed)
{
    // Column lookup ignores case (custname, gys); Memo, Dprice and an unknown name report a length
    // of 0.
    struct Case { int length; int expected; const char *column; };
    const Case cases[] = {
        {Partners::fields().length("CustCode"), 100, "CustCode"}, {Partners::fields().length("custname"), 200, "CustName"},
        {Partners::fields().length("Email"), 100, "Email"},       {Partners::fields().length("URL"), 120, "URL"},
        {Partners::fields().length("Memo"), 0, "Memo"},           {Partners::fields().length("gys"), 0, "gys"},
        {Products::fields().length("GoodsCode"), 50, "GoodsCode"}, {Products::fields().length("memo"), 0, "memo"},
        {Products::fields().length("Dprice"), 0, "Dprice"},        {Products::fields().length("nosuch"), 0, "nosuch"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.length, c.expected) << c.column;

    // Only a product's code and name are trimmed, so trim leaves other text such as memo
    // untouched.
    for (const Field<Product> &f : Products::fields().fields())
        EXPECT_EQ(f.trimmed, f.column == "GoodsCode" || f.column == "GoodsName") << f.column.toStdString();
    Product p;
    p.goodsCode = QStringLiteral(" A1 ");
    p.memo = QStringLiteral(" 备注 ");
    Products::fields().trim(p);
    EXPECT_EQ(p.goodsCode, QStringLiteral("A1"));
    EXPECT_EQ(p.memo, QStringLiteral(" 备注 "));
}

TEST(FieldTables, TextIsSetByColumnNameOrRefusedNamingTheColumn)
{
    Product p;
    // Column names match whatever their case, and spaces around a number are accepted.
    EXPECT_TRUE(Products::fields().setFromText(p, QStringLiteral("dprice"), QStringLiteral(" 12.5 ")));
    EXPECT_EQ(p.dprice, 12.5);
    // Empty text clears the price.
    EXPECT_TRUE(Products::fields().setFromText(p, QStringLiteral("Dprice"), QString()));
    EXPECT_FALSE(p.dprice);
    EXPECT_TRUE(Products::fields().setFromText(p, QStringLiteral("Ddate"), QStringLiteral("2026-02-03")));
    EXPECT_EQ(p.ddate, QDate(2026, 2, 3));
    // Non-editable and unknown columns return false rather than throw.
    EXPECT_FALSE(Products::fields().setFromText(p, QStringLiteral("flag"), QStringLiteral("1"))); // not editable
    EXPECT_FALSE(Products::fields().setFromText(p, QStringLiteral("colour"), QStringLiteral("red")));

    Partner partner;
    EXPECT_TRUE(Partners::fields().setFromText(partner, QStringLiteral("gys"), QStringLiteral("是")));
    EXPECT_TRUE(partner.gys);

    struct Refusal { const char *column; const char *text; const char *message; };
    // Malformed text throws a RuleError whose message names the column: here a comma decimal and
    // month 13.
    const Refusal refusals[] = {
        {"Dprice", "12,5", "Dprice必须是数字!"},
        {"Gdate", "2026-13-01", "Gdate必须是日期(yyyy-MM-dd)!"},
    };
    for (const Refusal &r : refusals) {
        try {
            Products::fields().setFromText(p, QString::fromLatin1(r.column), QString::fromUtf8(r.text));
            ADD_FAILURE() << r.column;
        } catch (const RuleError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(r.message));
        }
    }
    // Only recognised yes/no text sets a flag; other text throws.
    EXPECT_THROW(Partners::fields().setFromText(partner, QStringLiteral("kh"), QStringLiteral("maybe")), RuleError);
}
