/*
 * Checks warehouse renames and deletes against opening stock and bills, then dictionary entries
 * and the single company row, using the shared DatabaseTest fixture directly. addBill writes a
 * bill header with a chosen warehouse, partner and transfer flag, and billField reads one column
 * of it back, so the tests can see which columns a rename rewrites. Failure is forced by renaming
 * the bill table away and back.
 */
#include "TestDatabase.h"

#include "core/data/DbError.h"
#include "core/masterdata/CompanyInfo.h"
#include "core/masterdata/Dictionaries.h"
#include "core/masterdata/Warehouses.h"

#include <QDate>

using namespace kesvar;
using kesvar::test::DatabaseTest;

namespace {

// For a transfer, CustName holds the destination warehouse; otherwise it is a partner. The tests
// use this to tell real destinations apart from partners that share a warehouse's name.
void addBill(Database &db, const QString &code, const QString &type, const QString &depot, const QString &cust,
             bool transfer)
{
    db.exec("INSERT INTO T_Bill (BillCode, BillType, DepotName, CustName, AddDate, InOrOut, sign, F_Flag, diaobo)"
            " VALUES (?, ?, ?, ?, ?, '出库', -1, FALSE, ?)",
            {code, type, depot, cust, QDate(2026, 3, 1), transfer});
}

// The column name is placed into the SQL text, while the bill code is bound as a parameter.
QString billField(Database &db, const QString &code, const QString &column)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM T_Bill WHERE BillCode = ?").arg(column), {code}).toString();
}

} // namespace

TEST_F(DatabaseTest, WarehouseRenameMovesStockBillsAndTransferDestinationsOnly)
{
    Warehouses warehouses(db());
    // names() later shows this name without the surrounding spaces. The quote must also come
    // through each table the rename updates.
    const int a = warehouses.add("  A'库 ");
    warehouses.add("C");
    EXPECT_EQ(warehouses.names(), (QStringList{"A'库", "C"}));
    db().exec("INSERT INTO T_DepotStart (GoodsCode, DepotName, StartNum, startweight, StartPrice, cjtype)"
              " VALUES ('G1', 'A''库', 1, 1, 1, '')");
    addBill(db(), "XC-1", "销售出库", "A'库", "A'库", false); // a partner that carries the warehouse's name
    // DB-1 transfers into A'库, so its CustName must follow the rename; DB-2 transfers out of it,
    // so only its DepotName changes.
    addBill(db(), "DB-1", "仓库调拨", "C", "A'库", true);
    addBill(db(), "DB-2", "仓库调拨", "A'库", "C", true);

    warehouses.rename(a, "B");

    EXPECT_EQ(warehouses.names(), (QStringList{"B", "C"}));
    EXPECT_EQ(db().scalar("SELECT DepotName FROM T_DepotStart").toString(), "B");
    EXPECT_EQ(billField(db(), "XC-1", "DepotName"), "B");
    // XC-1 is not a transfer, so a partner with the warehouse's old name keeps it.
    EXPECT_EQ(billField(db(), "XC-1", "CustName"), "A'库");
    EXPECT_EQ(billField(db(), "DB-1", "CustName"), "B");
    EXPECT_EQ(billField(db(), "DB-2", "DepotName"), "B");
    EXPECT_EQ(billField(db(), "DB-2", "CustName"), "C");

    // Renaming by name follows the same rules as renaming by ID, and an unknown name throws
    // RuleError.
    warehouses.rename("B", "B2");
    EXPECT_EQ(billField(db(), "DB-1", "CustName"), "B2");
    EXPECT_THROW(warehouses.rename("nope", "x"), RuleError);
}

TEST_F(DatabaseTest, WarehouseRenameIsAllOrNothing)
{
    Warehouses warehouses(db());
    const int a = warehouses.add("A");
    db().exec("INSERT INTO T_DepotStart (GoodsCode, DepotName) VALUES ('G1', 'A')");
    // With the bill table gone the rename fails; the checks after it show that the warehouse name
    // and the opening row were both left as they were.
    db().exec("ALTER TABLE T_Bill RENAME TO T_Bill_away");
    EXPECT_THROW(warehouses.rename(a, "B"), DbError);
    db().exec("ALTER TABLE T_Bill_away RENAME TO T_Bill");
    EXPECT_EQ(warehouses.names(), QStringList{"A"});
    EXPECT_EQ(db().scalar("SELECT DepotName FROM T_DepotStart").toString(), "A");
}

TEST_F(DatabaseTest, WarehouseInUseIsKeptAndAnUnusedOneIsDeleted)
{
    Warehouses warehouses(db());
    for (const char *name : {"期初库", "单据库", "调入库", "空库", "同名库"})
        warehouses.add(name);
    db().exec("INSERT INTO T_DepotStart (GoodsCode, DepotName, StartNum) VALUES ('G1', '期初库', 5)");
    addBill(db(), "XC-1", "销售出库", "单据库", "同名库", false); // a partner that carries a warehouse's name
    addBill(db(), "DB-1", "仓库调拨", "单据库", "调入库", true);

    // Relies on list() returning warehouses in the order they were added, so row 1 is 单据库;
    // removing it by ID is refused just as removing by name is.
    const int idOfBills = warehouses.list().value(1, "ID").toInt();
    EXPECT_THROW(warehouses.remove(idOfBills), RuleError);
    // Each name is used in one way: as opening stock, as a bill's warehouse, or as a transfer
    // destination.
    for (const char *used : {"期初库", "单据库", "调入库"}) {
        try {
            warehouses.remove(QString::fromUtf8(used));
            ADD_FAILURE() << used << " was deleted";
        } catch (const RuleError &e) {
            EXPECT_EQ(e.message(), Warehouses::InUseMessage);
        }
    }
    EXPECT_EQ(warehouses.names().size(), 5);

    warehouses.remove("空库");
    // 同名库 appears only as the partner of a bill that is not a transfer, so it counts as unused,
    // and the bill keeps the text.
    warehouses.remove("同名库");
    EXPECT_EQ(warehouses.names(), (QStringList{"期初库", "单据库", "调入库"}));
    EXPECT_EQ(billField(db(), "XC-1", "CustName"), "同名库");
    EXPECT_THROW(warehouses.remove("空库"), RuleError);
}

TEST_F(DatabaseTest, DictionaryEntriesByTypeCodeIgnoringCase)
{
    Dictionaries dictionaries(db());
    // The type code is matched regardless of case and the name is trimmed; an empty type code is a
    // kind of its own.
    const int id = dictionaries.add("CD", " 鞍钢 ");
    dictionaries.add("cz", "Q235");
    dictionaries.add("", "其他");
    EXPECT_EQ(dictionaries.names("cd"), QStringList{"鞍钢"});
    EXPECT_EQ(dictionaries.names(""), QStringList{"其他"});
    dictionaries.rename(id, "CD", "宝钢's");
    EXPECT_EQ(dictionaries.list("CD").value(0, "Name").toString(), "宝钢's");
    dictionaries.remove(id);
    EXPECT_TRUE(dictionaries.names("CD").isEmpty());

    EXPECT_EQ(Dictionaries::kinds().size(), 8u);
    EXPECT_EQ(Dictionaries::captionOf("CD"), "产地");
    EXPECT_EQ(Dictionaries::captionOf("cd"), ""); // captions only for the codes as the menu writes them
    EXPECT_EQ(Dictionaries::captionOf("worker"), "业务员");
}

TEST_F(DatabaseTest, CompanyInformationIsOneRowCreatedWhenMissing)
{
    CompanyInfo info(db());
    // The row is deleted first so that load sees none. The two saves then create the row and
    // update it, leaving one row with the trimmed company name.
    db().exec("DELETE FROM T_Company");
    EXPECT_TRUE(info.load().company.isEmpty());
    info.save({" 钢's 公司 ", "王", "路", "100000", "1", "2", "e@x"});
    info.save({"钢's 公司", "李", "路", "100000", "1", "2", "e@x"});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T_Company").toInt(), 1);
    const Company c = info.load();
    EXPECT_EQ(c.company, "钢's 公司");
    EXPECT_EQ(c.contact, "李");
}
