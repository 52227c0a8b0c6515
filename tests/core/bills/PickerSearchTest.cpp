/*
 * Tests the pickers' product and partner searches and the bill browser against the bill fixture's
 * data. Each search test runs a table of criteria and compares the sorted codes it returns with
 * the expected list. The browser test inserts bills of two types and walks the list from either
 * end.
 */
#include "BillFixture.h"

#include "core/bills/BillBrowser.h"
#include "core/masterdata/Partners.h"
#include "core/masterdata/Products.h"

using namespace kesvar;
using kesvar::test::BillTest;

namespace {

// Collects one column's text from every row and sorts it, so a case's expected list is written in
// sorted order whatever order the search returns.
QStringList codes(const RowSet &rows, const char *column)
{
    QStringList list;
    for (int r = 0; r < rows.rowCount(); ++r)
        list << rows.value(r, QString::fromLatin1(column)).toString();
    list.sort();
    return list;
}

} // namespace

TEST_F(BillTest, ProductSearchMatchesFragmentsAndSkipsDiscontinuedProducts)
{
    // Gives LW-18 a barcode and a type, so the barcode and type criteria each have exactly one
    // product to find.
    db().exec("UPDATE T_Goods SET barcode = 'LWG', goodstype = 'HRB400' WHERE GoodsCode = 'LW-18'");
    // The '%' in this code lets a case check that a '%' in a fragment is matched as itself.
    addProduct("LW-100%", "螺纹钢 100%", 1, 1, 1);
    addProduct("OLD-1", "旧螺纹钢", 1, 1, 1);
    // OLD-1 is marked discontinued, so it drops out of every default search and is found only with
    // disabled = true.
    db().exec("UPDATE T_Goods SET flag = TRUE WHERE GoodsCode = 'OLD-1'");

    // A product whose flag was never written counts as enabled, in the picker as in the list.
    db().exec("INSERT INTO T_Goods (GoodsCode, GoodsName) VALUES ('NUL-1', '无标记')");

    struct Case { ProductSearch criteria; QStringList expected; };
    // The '100%' and '_' cases expect the fragment taken literally: '%' matches only itself and
    // '_' matches nothing here. goodsUnit "18" leaves out NUL-1, which has no unit.
    const Case cases[] = {
        {{}, {"LW-100%", "LW-18", "NUL-1", "YG-20"}},
        {{.goodsName = "螺纹"}, {"LW-100%", "LW-18"}},
        {{.goodsUnit = "18"}, {"LW-100%", "LW-18", "YG-20"}}, // every fixture product is Φ18
        {{.goodsCode = "lw-1"}, {"LW-100%", "LW-18"}},
        {{.goodsCode = "100%"}, {"LW-100%"}},
        {{.goodsCode = "_"}, {}},
        {{.goodstype = "hrb400"}, {"LW-18"}}, // whole text, any letter case, as in the list
        {{.barcode = "lw"}, {"LW-18"}},
        {{.goodsName = "螺纹", .disabled = true}, {"OLD-1"}},
    };
    // Each case builds a new Products on the same connection; on failure the message names the
    // expected codes.
    for (const Case &c : cases)
        EXPECT_EQ(codes(Products(db()).search(c.criteria), "GoodsCode"), c.expected)
            << c.expected.join(',').toStdString();
}

TEST_F(BillTest, PartnerSearchAndLists)
{
    db().exec("DELETE FROM T_Custom"); // this test's partners only
    db().exec("INSERT INTO T_Custom (CustCode, CustName, Contact, gys, kh, flag) VALUES"
              " ('G001', '江苏沙钢', '周建国', TRUE, FALSE, FALSE), ('K001', '华东建工', '钱伟', FALSE, TRUE, FALSE),"
              " ('K002', '停用客户', '', FALSE, TRUE, TRUE)");
    // N001 sets only kh, so its flag and supplier columns are unset; it still lists as enabled and
    // as a customer.
    db().exec("INSERT INTO T_Custom (CustCode, CustName, kh) VALUES ('N001', '无标记客户', TRUE)");
    struct Case { PartnerSearch criteria; QStringList expected; };
    const Case cases[] = {
        {{}, {"G001", "K001", "N001"}},
        {{.custCode = "K"}, {"K001"}},
        {{.custName = "江苏"}, {}}, // the name matches whole
        {{.custName = "江苏沙钢"}, {"G001"}},
        {{.contact = "钱伟"}, {"K001"}},
        {{.kind = PartnerKind::Suppliers}, {"G001"}},
        {{.kind = PartnerKind::Customers}, {"K001", "N001"}},
        {{.kind = PartnerKind::Customers, .disabled = true}, {"K002"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(codes(Partners(db()).search(c.criteria), "CustCode"), c.expected)
            << c.expected.join(',').toStdString();
    // all() takes no criteria and returns all four partners, K002 included.
    EXPECT_EQ(Partners(db()).all().rowCount(), 4); // the picker's first list: discontinued ones included
}

TEST_F(BillTest, BrowserShowsTheNewestFirstAndStopsAtEitherEnd)
{
    BillBrowser browser(db(), BillTypes::PurchaseReceipt);
    browser.reload();
    // Before any bill exists the browser is empty, has no current code, and its caption counts 0.
    EXPECT_TRUE(browser.isEmpty());
    EXPECT_EQ(browser.currentCode(), QString());
    EXPECT_EQ(browser.caption(), QStringLiteral("采购入库单 - 共0张此类单据"));

    // Ordered by date, then number: a later-dated bill with a smaller number comes last.
    for (const auto &[code, date] : {std::pair{"CR-2026-03-05-0001", QDate(2026, 3, 5)},
                                     std::pair{"CR-2026-03-05-0002", QDate(2026, 3, 5)},
                                     std::pair{"CR-2026-03-04-0001", QDate(2026, 3, 9)}})
        db().exec("INSERT INTO T_Bill (BillCode, BillType, AddDate) VALUES (?, '采购入库', ?)", {QString::fromLatin1(code), date});
    // A sales bill dated after all three must stay out of the purchase browser, so the caption
    // still counts 3.
    db().exec("INSERT INTO T_Bill (BillCode, BillType, AddDate) VALUES ('XC-2026-03-05-0001', '销售出库', ?)",
              {QDate(2026, 3, 10)});
    browser.reload();
    EXPECT_EQ(browser.caption(), QStringLiteral("采购入库单 - 共3张此类单据"));
    // After a reload the browser stands on the last bill in date order, so next() has nowhere to
    // go.
    EXPECT_EQ(browser.currentCode(), "CR-2026-03-04-0001");
    EXPECT_FALSE(browser.next());
    EXPECT_TRUE(browser.prior());
    EXPECT_EQ(browser.currentCode(), "CR-2026-03-05-0002");
    EXPECT_TRUE(browser.prior());
    // At the first bill prior() returns false and leaves the current bill where it is.
    EXPECT_FALSE(browser.prior());
    EXPECT_EQ(browser.currentCode(), "CR-2026-03-05-0001");
    // A reload given a code stands on that bill instead of the last one.
    browser.reload("CR-2026-03-05-0002");
    EXPECT_EQ(browser.currentCode(), "CR-2026-03-05-0002");
}
