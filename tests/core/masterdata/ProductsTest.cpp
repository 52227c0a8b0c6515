/*
 * Exercises the product master data against a test database: adding and updating products with
 * their per-warehouse opening stock, the editor's checks and messages, duplicate refusals inside
 * an outer transaction, code changes carried into bill lines and opening stock, saves that fail
 * partway, search filters and deletion. The fixture adds two warehouses before each test, so every
 * saved product is expected to get one opening row per warehouse. Failures are forced by renaming
 * a table away and back, and each such test restores the name before it checks the stored state.
 */
#include "TestDatabase.h"

#include "core/data/DbError.h"
#include "core/data/Transaction.h"
#include "core/masterdata/FieldValues.h"
#include "core/masterdata/MasterSave.h"
#include "core/masterdata/Products.h"
#include "core/masterdata/ValidationError.h"
#include "core/masterdata/Warehouses.h"

using namespace kesvar;
using kesvar::test::DatabaseTest;

namespace {

// Starts from Product::newDefaults so every field a test leaves alone keeps its default value;
// only code and name vary between calls.
Product product(const QString &code, const QString &name)
{
    Product p = Product::newDefaults();
    p.goodsCode = code;
    p.goodsName = name;
    return p;
}

class ProductsTest : public DatabaseTest
{
protected:
    // The two warehouses are added only when the base setup did not mark the test as skipped.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        Warehouses warehouses(db());
        // Every saved product gets an opening row for each of these two names, and ORDER BY
        // DepotName puts 一号库 before 二号库, which the row indexes in the first test rely on.
        warehouses.add("一号库");
        warehouses.add("二号库");
    }

    // Keeps the rows' order, so comparing with an expected list also checks the order the query
    // returned.
    QStringList codes(const RowSet &rows) const
    {
        QStringList list;
        for (int r = 0; r < rows.rowCount(); ++r)
            list << rows.value(r, "GoodsCode").toString();
        return list;
    }

    int count(const QString &sql, const QVariantList &params = {})
    {
        return db().scalar(sql, params).toInt();
    }

    // Writes only a detail row, with the fixed name 'old name', so a test can see whether a
    // product save rewrote GoodsCode or GoodsName on lines that refer to that product.
    void addBillLine(const QString &billCode, const QString &goodsCode)
    {
        db().exec("INSERT INTO T_BillDetail (BillCode, GoodsCode, GoodsName, Number, weight, Price, Money)"
                  " VALUES (?, ?, 'old name', 1, 1, 1, 1)", {billCode, goodsCode});
    }
};

} // namespace

TEST_F(ProductsTest, SavedProductHasOneOpeningRowPerWarehouse)
{
    Products products(db());
    // The quote in the name is checked after the save to show that it is stored unchanged.
    Product p = product("G1", "圆钢'φ20");
    p.goodsUnit = "20%_mm";
    // The entry's fields are warehouse, quantity, price, weight and type, in that order. Only the
    // second warehouse is given, yet the first is still expected to get a row with quantity 0.
    products.add(p, {{"二号库", 5.0, 3000.0, 1.5, "数量"}});

    const RowSet opening = db().select(
        "SELECT DepotName, StartNum, StartPrice, startweight, cjtype FROM T_DepotStart WHERE GoodsCode = 'G1'"
        " ORDER BY DepotName");
    ASSERT_EQ(opening.rowCount(), 2);
    EXPECT_EQ(opening.value(0, 0).toString(), "一号库");
    EXPECT_EQ(opening.value(0, 1).toDouble(), 0.0);
    EXPECT_EQ(opening.value(1, 0).toString(), "二号库");
    EXPECT_EQ(opening.value(1, 1).toDouble(), 5.0);
    EXPECT_EQ(opening.value(1, 4).toString(), "数量");

    const QList<OpeningStock> loaded = products.openingStock("G1");
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded.at(1).startPrice, 3000.0);
    // For a code with no product, the default rows have an unset quantity rather than 0.
    EXPECT_EQ(products.openingStock("new").at(0).startNum, std::nullopt);

    const auto stored = products.find("G1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->goodsName, "圆钢'φ20");
    // The barcode is derived from the name: each of the two Chinese characters becomes its
    // initial, and the quote and φ are kept.
    EXPECT_EQ(stored->barcode, "YG'φ20");
    EXPECT_EQ(stored->hxl, std::nullopt); // no ratio until one is typed
    EXPECT_EQ(stored->ddate, QDate::currentDate());
    // Opening stock for a warehouse that does not exist is refused with RuleError.
    EXPECT_THROW(products.add(product("G2", "x"), {{"三号库", 1.0, 1.0, 1.0, ""}}), RuleError);
}

TEST_F(ProductsTest, EditorChecksInItsOrder)
{
    Products products(db());
    products.add(product("A1", "圆钢"), {});

    // Each case breaks exactly one rule while passing every check before it, so the expected
    // message shows the order of the checks: code, name, limits, duplicate code, ratio. "A1 " and
    // "a1" show that duplicates are found after trimming and regardless of case.
    struct Case { const char *code; const char *name; std::optional<double> up, down, hxl; const char *message; const char *column; };
    const Case cases[] = {
        {" ", "x", 0.0, 0.0, 1.0, "请输入编码！!", "GoodsCode"},
        {"B1", " ", 0.0, 0.0, 1.0, "请输入名称！!", "GoodsName"},
        {"B1", "x", 1.0, 2.0, 1.0, "库存上限不能小于或等于库存下限！!", "Upnum"},
        {"A1 ", "x", 0.0, 0.0, 1.0, "货品编码重复,请换一个货品编码!", "GoodsCode"},
        {"a1", "x", 0.0, 0.0, 1.0, "货品编码重复,请换一个货品编码!", "GoodsCode"},
        {"B1", "x", 0.0, 0.0, 0.0, "理论换算值不能为0!", "hxl"},
    };
    for (const Case &c : cases) {
        Product p = product(c.code, c.name);
        p.upnum = c.up;
        p.downnum = c.down;
        p.hxl = c.hxl;
        try {
            products.add(p, {});
            ADD_FAILURE() << "accepted " << c.code;
        } catch (const ValidationError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
            EXPECT_EQ(e.column(), QString::fromUtf8(c.column));
        }
    }
    // None of the rejected saves may leave a row behind; only A1 from the start of the test
    // remains.
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_Goods"), 1);

    // Equal limits pass, and so does a missing one.
    Product equal = product("B1", "x");
    // Equal limits pass, because the limits check refuses only an upper limit below the lower one.
    equal.upnum = equal.downnum = 5.0;
    EXPECT_NO_THROW(products.add(equal, {}));
    Product open = product("B2", "x");
    open.upnum = std::nullopt;
    open.downnum = 5.0;
    EXPECT_NO_THROW(products.add(open, {}));
}

TEST_F(ProductsTest, NumberBoxTextThatIsNotANumberNamesTheBox)
{
    // Surrounding spaces are ignored and empty text gives no value. Text that is not a number
    // throws RuleError, and the message names the box that was passed in.
    EXPECT_EQ(FieldValues::parseNumber(" 2.5 ", "最新吨价"), 2.5);
    EXPECT_EQ(FieldValues::parseNumber("", "最新吨价"), std::nullopt);
    try {
        FieldValues::parseNumber("1.2.3", "库存上限");
        FAIL();
    } catch (const RuleError &e) {
        EXPECT_EQ(e.message(), "库存上限必须是数字!");
    }
}

TEST_F(ProductsTest, StoreRefusalOfADuplicateGivesTheEditorsMessage)
{
    Products products(db());
    products.add(product("A1", "圆钢"), {});
    products.add(product("B1", "方钢"), {});
    // An outer unit of work goes on after the refusal (an import continues with the next row).
    Transaction outer(db());
    try {
        // Changing B1's code to the existing A1 is caught by the editor's own duplicate check.
        products.update("B1", product("A1", "方钢"), {});
        FAIL();
    } catch (const RuleError &e) {
        EXPECT_EQ(e.message(), "货品编码重复,请换一个货品编码!");
    }
    // A refusal by the unique index itself (another workstation was quicker than the check).
    try {
        // MasterSave::run turns the refusal of this raw insert by the database into a
        // ValidationError that carries the message and column passed in.
        MasterSave::run(db(), "dup", "GoodsCode", [&] {
            db().exec("INSERT INTO T_Goods (GoodsCode, GoodsName, flag) VALUES ('A1', 'race', FALSE)");
        });
        FAIL();
    } catch (const ValidationError &e) {
        EXPECT_EQ(e.message(), "dup");
        EXPECT_EQ(e.column(), "GoodsCode");
    }
    // A save after both refusals still works inside the same outer transaction. The count of 3
    // (A1, B1, C1) after the commit shows that neither refusal ended or undid the outer work.
    products.add(product("C1", "扁钢"), {});
    outer.commit();
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_Goods"), 3);
}

TEST_F(ProductsTest, CodeChangeMovesBillLinesAndOpeningStock)
{
    Products products(db());
    products.add(product("A1", "圆钢"), {{"一号库", 2.0, 10.0, 3.0, ""}});
    addBillLine("XC-1", "A1");
    // XC-2 refers to another product and must keep its code and name.
    addBillLine("XC-2", "Z9");

    // Passes the stored opening rows back unchanged, as the editor would, so only the code and
    // name change.
    products.update("A1", product("A2", "圆钢新"), products.openingStock("A1"));

    EXPECT_FALSE(products.find("A1"));
    ASSERT_TRUE(products.find("A2"));
    // Opening rows move to the new code: none are left under A1, both warehouse rows are under A2,
    // and the quantity 2 comes along.
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_DepotStart WHERE GoodsCode = 'A1'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_DepotStart WHERE GoodsCode = 'A2'"), 2);
    EXPECT_EQ(db().scalar("SELECT StartNum FROM T_DepotStart WHERE GoodsCode = 'A2' AND DepotName = '一号库'").toDouble(), 2.0);
    EXPECT_EQ(db().scalar("SELECT GoodsCode FROM T_BillDetail WHERE BillCode = 'XC-1'").toString(), "A2");
    EXPECT_EQ(db().scalar("SELECT GoodsName FROM T_BillDetail WHERE BillCode = 'XC-1'").toString(), "圆钢新");
    EXPECT_EQ(db().scalar("SELECT GoodsName FROM T_BillDetail WHERE BillCode = 'XC-2'").toString(), "old name");

    // An edit without a new code still rewrites the name in the bill lines.
    db().exec("UPDATE T_BillDetail SET GoodsName = 'stale'");
    // The code is unchanged here; the name is expected to be written to the bill lines again.
    products.update("A2", product("A2", "圆钢新"), products.openingStock("A2"));
    EXPECT_EQ(db().scalar("SELECT GoodsName FROM T_BillDetail WHERE BillCode = 'XC-1'").toString(), "圆钢新");
}

TEST_F(ProductsTest, FailedSaveLeavesEverythingAsItWas)
{
    Products products(db());
    products.add(product("A1", "圆钢"), {{"一号库", 2.0, 10.0, 3.0, ""}});
    addBillLine("XC-1", "A1");

    struct Case { const char *table; bool changeCode; };
    // Each case removes one table that the update writes: bill lines with and without a code
    // change, and opening stock with a code change.
    const Case cases[] = {{"T_BillDetail", true}, {"T_BillDetail", false}, {"T_DepotStart", true}};
    for (const Case &c : cases) {
        // With the table renamed, the update's statement against it fails partway through the
        // save.
        db().exec(QStringLiteral("ALTER TABLE %1 RENAME TO T_Away").arg(c.table));
        try {
            // The opening quantity 9 would replace the stored 2 if any part of the failed save
            // were kept.
            products.update("A1", product(c.changeCode ? "A2" : "A1", "改名"), {{"一号库", 9.0, 9.0, 9.0, ""}});
            ADD_FAILURE() << c.table;
        } catch (const DbError &e) {
            EXPECT_EQ(e.text(), "数据出错,数据不能保存!");
        }
        // The table is restored before the checks so that they can read it.
        db().exec(QStringLiteral("ALTER TABLE T_Away RENAME TO %1").arg(c.table));
        const auto stored = products.find("A1");
        ASSERT_TRUE(stored) << c.table;
        EXPECT_EQ(stored->goodsName, "圆钢");
        EXPECT_FALSE(products.find("A2"));
        // The opening row, the bill line's code and its name must all read as they did before the
        // failed update.
        EXPECT_EQ(db().scalar("SELECT StartNum FROM T_DepotStart WHERE GoodsCode = 'A1' AND DepotName = '一号库'").toDouble(), 2.0);
        EXPECT_EQ(db().scalar("SELECT GoodsCode FROM T_BillDetail").toString(), "A1");
        EXPECT_EQ(db().scalar("SELECT GoodsName FROM T_BillDetail").toString(), "old name");
    }

    // A failed add leaves no product row behind.
    db().exec("ALTER TABLE T_DepotStart RENAME TO T_Away");
    EXPECT_THROW(products.add(product("N1", "新"), {}), DbError);
    // The name is restored before find so that the lookup itself can run.
    db().exec("ALTER TABLE T_Away RENAME TO T_DepotStart");
    EXPECT_FALSE(products.find("N1"));
}

TEST_F(ProductsTest, SearchByEveryBoxWithDisabledLast)
{
    Products products(db());
    struct Seed { const char *code; const char *name; const char *type; const char *unit; const char *cz; };
    // The seeds mix letter case, % and _ in codes and units, and a quote in a name, so the cases
    // show whether these characters are searched as literal text.
    const Seed seeds[] = {
        {"R-01", "圆钢", "Q235", "φ20", "碳钢"}, {"R-02", "大圆钢", "q235", "φ25", "碳钢"}, {"P-01", "钢板", "Q345", "10%厚", "合金"},
        {"P_02", "O'Neil 板", "Q345", "10mm", "合金"},
    };
    for (const Seed &s : seeds) {
        Product p = product(s.code, s.name);
        p.goodstype = s.type;
        p.goodsUnit = s.unit;
        p.goodscz = s.cz;
        products.add(p, {});
    }
    // R-02 is disabled. Searches without disabled set must skip it, and disabled = true shows only
    // disabled products.
    products.setDisabled("R-02", true);

    struct Case { ProductSearch search; QStringList expected; };
    // Builds a default ProductSearch and lets the lambda set only the boxes that case uses.
    auto search = [](auto fill) { ProductSearch s; fill(s); return s; };
    // "_" and "%" match only the product that contains them, so they are literal characters. "r-0"
    // finds R-01, so the code search ignores case. "Q3" finds nothing, so the type must match as a
    // whole. The barcode "YG" comes from the name 圆钢.
    const Case cases[] = {
        {search([](ProductSearch &s) { s.goodsName = "圆"; }), {"R-01"}},
        {search([](ProductSearch &s) { s.goodsName = "圆"; s.disabled = true; }), {"R-02"}},
        {search([](ProductSearch &s) { s.disabled = true; }), {"R-02"}},
        {search([](ProductSearch &s) { s.goodsCode = "_"; }), {"P_02"}},
        {search([](ProductSearch &s) { s.goodsCode = "r-0"; }), {"R-01"}},
        {search([](ProductSearch &s) { s.goodsUnit = "%"; }), {"P-01"}},
        {search([](ProductSearch &s) { s.goodstype = "Q345"; }), {"P_02", "P-01"}},
        {search([](ProductSearch &s) { s.goodstype = "Q3"; }), {}},
        {search([](ProductSearch &s) { s.goodscz = "合金"; s.goodsName = "'"; }), {"P_02"}},
        {search([](ProductSearch &s) { s.barcode = "YG"; }), {"R-01"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(codes(products.search(c.search)), c.expected);
    // list() leaves out the disabled R-02 and returns the rest in the same order as the type
    // search.
    EXPECT_EQ(codes(products.list()), (QStringList{"P_02", "P-01", "R-01"}));

    products.setDisabled("R-02", false);
    EXPECT_EQ(products.list().rowCount(), 4);
    // With R-02 enabled again, all four products are listed, and the first row's flag reads false.
    EXPECT_EQ(products.list().value(0, "flag"), QVariant(false));
}

TEST_F(ProductsTest, DeleteTouchesOnlyTheProductRow)
{
    Products products(db());
    products.add(product("A1", "圆钢"), {{"一号库", 1.0, 1.0, 1.0, ""}});
    addBillLine("XC-1", "A1");
    products.remove("A1");
    EXPECT_FALSE(products.find("A1"));
    // Both warehouse rows of opening stock stay after the delete, and so does the bill line.
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_DepotStart WHERE GoodsCode = 'A1'"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_BillDetail"), 1);
    // Once the product is gone, both removing it and disabling it throw RuleError.
    EXPECT_THROW(products.remove("A1"), RuleError);
    EXPECT_THROW(products.setDisabled("A1", true), RuleError);
}
