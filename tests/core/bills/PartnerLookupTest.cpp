/*
 * Tests finding a typed partner among suppliers, customers or both, depending on the bill type.
 * The lookup checks exact matches on code, quick code or name, and counts partners whose fields
 * contain the typed text. Rows with flag set are never found. Typed % and _ are matched as plain
 * text.
 */
#include "TestDatabase.h"

#include "core/bills/BillTypes.h"
#include "core/bills/PartnerLookup.h"
#include "core/data/Database.h"

using namespace kesvar;
using kesvar::test::DatabaseTest;

TEST_F(DatabaseTest, TypedPartnerIsFoundByCodeQuickCodeOrNameAmongItsKind)
{
    // gys marks suppliers and kh customers; K002 is both. K003 has flag set, and K100% and 百分_公司
    // hold the characters % and _.
    db().exec("INSERT INTO T_Custom (CustCode, CustName, barCode, gys, kh, flag) VALUES"
              " ('G001', '江苏沙钢', 'JSSG', TRUE, FALSE, FALSE),"
              " ('G002', '江苏沙钢物流', 'JSSGWL', TRUE, FALSE, FALSE),"
              " ('K001', '华东建工', 'HDJG', FALSE, TRUE, FALSE),"
              " ('K002', '新华五金', 'XHWJ', TRUE, TRUE, FALSE),"
              " ('K003', '停用的客户', 'TYDKH', FALSE, TRUE, TRUE),"
              " ('K100%', '百分_公司', 'BFGS', FALSE, TRUE, FALSE)");
    using Kind = PartnerKind;
    EXPECT_EQ(PartnerLookup::kindFor(BillTypes::PurchaseReturn), Kind::Suppliers);
    EXPECT_EQ(PartnerLookup::kindFor(BillTypes::SalesDelivery), Kind::Customers);
    EXPECT_EQ(PartnerLookup::kindFor(BillTypes::OtherIssue), Kind::Any);

    struct Case { const char *typed; Kind kind; QStringList exact; int containing; };
    // exact lists the names matched whole; containing counts the partners whose fields contain the
    // text.
    const Case cases[] = {
        {"g001", Kind::Suppliers, {"江苏沙钢"}, 1},
        {" JSSG ", Kind::Suppliers, {"江苏沙钢"}, 2},          // quick codes JSSG and JSSGWL contain it
        {"江苏沙钢物流", Kind::Suppliers, {"江苏沙钢物流"}, 1},
        {"沙钢", Kind::Suppliers, {}, 2},
        {"HDJG", Kind::Suppliers, {}, 0},                     // a customer is no supplier
        {"HDJG", Kind::Customers, {"华东建工"}, 1},
        {"新华五金", Kind::Customers, {"新华五金"}, 1},        // both kinds
        {"停用的客户", Kind::Any, {}, 0},                     // discontinued
        {"%", Kind::Any, {}, 1},                              // matches itself only
        {"_", Kind::Any, {}, 1},
        {"", Kind::Any, {}, 5},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(PartnerLookup::exactMatches(db(), QString::fromUtf8(c.typed), c.kind), c.exact) << c.typed;
        EXPECT_EQ(PartnerLookup::containing(db(), QString::fromUtf8(c.typed), c.kind).rowCount(), c.containing) << c.typed;
    }
}
