/*
 * Tests schema creation, seed data and upgrades. The DatabaseTest cases check a freshly opened
 * database: every table from Schema::tables exists, the version equals Schema::CurrentVersion, the
 * seeded dictionaries, administrator and authority rows are present, and the store matches keys
 * without regard to letter case and refuses duplicate codes. Each SchemaUpgrade case builds an
 * older schema with SchemaBuilder::createAt on a connection from connectOnly and shapes rows as
 * that version held them. It then reopens through open(), which must raise the version, keep the
 * rows and add what the version lacked. A further open() must change nothing.
 */
#include "TestDatabase.h"

#include "core/data/DbError.h"
#include "core/data/Schema.h"
#include "core/data/SchemaBuilder.h"
#include "core/data/SeedData.h"
#include "core/users/AuthorityItems.h"
#include "core/users/PasswordHash.h"

#include <QSet>

using namespace kesvar;
using kesvar::test::DatabaseTest;

TEST_F(DatabaseTest, NewDatabaseHasEveryTableAndTheCurrentVersion)
{
    // tableExistsQuery takes the table name as its one bound value, so the same check serves
    // whichever engine the dialect describes.
    for (const TableDef &table : Schema::tables())
        EXPECT_TRUE(db().hasRows(db().dialect().tableExistsQuery(), {table.name})) << table.name.toStdString();
    // The views are counted below because they are not in Schema::tables.
    EXPECT_EQ(db().schemaVersion(), Schema::CurrentVersion);
    // Both views answer like tables.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM S_StartDetail").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM S_BillDetail").toInt(), 0);
}

TEST_F(DatabaseTest, SeedRowsAreThere)
{
    // Exactly one row each is seeded in the software-info and company tables.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T_SoftInfo").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T_Company").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT Cost FROM T_SoftInfo").toString(), QStringLiteral("移动加权平均"));

    const RowSet billTypes = db().select("SELECT Name, BillType, S_Cust FROM Dict_Bill");
    // Each of the eight bill types needs a prefix two characters long. The set check below
    // requires all eight prefixes to differ.
    ASSERT_EQ(billTypes.rowCount(), 8);
    QSet<QString> prefixes;
    for (int r = 0; r < billTypes.rowCount(); ++r) {
        const QString prefix = billTypes.value(r, 1).toString();
        EXPECT_EQ(prefix.toLatin1().size(), 2) << prefix.toStdString();
        prefixes.insert(prefix);
        const QString name = billTypes.value(r, 0).toString();
        // Only these two bill types are seeded with S_Cust false; every other bill type must have
        // it set.
        const bool withoutPartner = name == QStringLiteral("仓库调拨") || name == QStringLiteral("仓库盘点");
        EXPECT_EQ(billTypes.value(r, 2).toBool(), !withoutPartner) << name.toStdString();
    }
    EXPECT_EQ(prefixes.size(), 8);

    // UserID 1 is the seeded administrator, named by SeedData::AdminName.
    EXPECT_EQ(db().scalar("SELECT UserName FROM T_User WHERE UserID = 1").toString(), SeedData::AdminName);
    // Two roles are seeded; the authority test below reads both by name.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T_Part").toInt(), 2);
}

TEST_F(DatabaseTest, AdministratorPasswordIsAHashOfTheEmptyPassword)
{
    // The password column holds a hash, never the empty text itself.
    const QString stored = db().scalar("SELECT Password FROM T_User WHERE UserID = 1").toString();
    EXPECT_FALSE(stored.isEmpty());
    // The hash verifies for an empty QString and fails for another password, so it is not a fixed
    // accept-all value.
    EXPECT_TRUE(PasswordHash::verify(stored, QString()));
    EXPECT_FALSE(PasswordHash::verify(stored, QStringLiteral("admin")));
}

TEST_F(DatabaseTest, AuthorityRowsAreInCodeOrderForEveryHolder)
{
    // The three holders are the administrator user and the two seeded roles; ordering by the ID
    // shows insertion order.
    const char *holders[] = {
        "SELECT Code FROM T_UserAuthority WHERE UserName = 'Admin' ORDER BY UserAuthorityID",
        "SELECT Code FROM T_PartAuthority WHERE PartName = '超级管理员' ORDER BY PartAuthorityID",
        "SELECT Code FROM T_PartAuthority WHERE PartName = '普通用户' ORDER BY PartAuthorityID",
    };
    for (const char *query : holders) {
        const RowSet rows = db().select(QString::fromUtf8(query));
        // Each holder has one row per authority item, no more and no fewer.
        ASSERT_EQ(rows.rowCount(), AuthorityItems::Count) << query;
        // Starting from an empty string, which sorts before any code, the loop below requires
        // strictly rising codes in insertion order. A duplicate code would fail the EXPECT_LT.
        QString previous;
        for (int r = 0; r < rows.rowCount(); ++r) {
            const QString code = rows.value(r, 0).toString();
            EXPECT_FALSE(code.startsWith(QLatin1String("00")));
            EXPECT_LT(previous, code);
            previous = code;
        }
    }
    // T_System holds the item list itself, again one row per item.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T_System").toInt(), AuthorityItems::Count);
    // The ordinary role may not manage operators (1601) but may work with bills (item 16).
    const RowSet ordinary = db().select(
        "SELECT Authority FROM T_PartAuthority WHERE PartName = '普通用户' ORDER BY PartAuthorityID");
    // rowOf gives a position counted from one, hence the minus one, in the same way that item 16
    // sits at index 15 on the next line.
    EXPECT_FALSE(ordinary.value(AuthorityItems::rowOf(QStringLiteral("1601")) - 1, 0).toBool());
    EXPECT_TRUE(ordinary.value(15, 0).toBool());
}

TEST_F(DatabaseTest, ClearActionsEndEveryStatementWithASemicolon)
{
    // Only the flagged clearing actions are checked, and there must be at least four of them.
    const RowSet actions = db().select("SELECT Action, SQL FROM Dict_ClearData WHERE F_Flag = TRUE ORDER BY id");
    ASSERT_GE(actions.rowCount(), 4);
    for (int r = 0; r < actions.rowCount(); ++r) {
        const QString sql = actions.value(r, 1).toString();
        // The whole text must end in a semicolon. Each piece between semicolons is then run on its
        // own, with empty pieces skipped, so a trailing semicolon yields no empty statement.
        EXPECT_TRUE(sql.endsWith(QLatin1Char(';'))) << sql.toStdString();
        // Each piece runs on this engine.
        for (const QString &statement : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            EXPECT_NO_THROW(db().exec(statement)) << statement.toStdString();
    }
}

TEST_F(DatabaseTest, CaseInsensitiveKeys)
{
    // The pick list matches 'cd' against the stored 'CD' and returns the name column.
    db().exec("INSERT INTO T_Other (Name, Type) VALUES (?, ?)", {QStringLiteral("鞍钢"), QStringLiteral("CD")});
    EXPECT_EQ(db().comboItems("SELECT * FROM T_Other WHERE Type = ?", {QStringLiteral("cd")}),
              QStringList{QStringLiteral("鞍钢")});

    // A layout stored under a lower-case table name is found by a mixed-case one.
    db().exec("INSERT INTO T_FieldShow (TableName, Field, Name, ShowID) VALUES ('probegrid', 'GoodsCode', '编号', 0)");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T_FieldShow WHERE TableName = ?", {QStringLiteral("ProbeGrid")}).toInt(), 1);

    // The seeded import rows are found by an upper-case table name.
    EXPECT_GT(db().scalar("SELECT COUNT(*) FROM T_Import WHERE tablename = ?", {QStringLiteral("CUSTOM")}).toInt(), 0);
    // Table and column names are case-insensitive too.
    EXPECT_NO_THROW(db().exec("SELECT cbPrice, CBPRICE, cbprice FROM t_billdetail"));
}

TEST_F(DatabaseTest, UniqueCodesAreRefusedByTheStoreAndRecognisedByTheEngineCode)
{
    // The first insert succeeds; the identical code in the next insert must be refused.
    db().exec("INSERT INTO T_Goods (GoodsCode, GoodsName) VALUES ('G1', 'a')");
    try {
        db().exec("INSERT INTO T_Goods (GoodsCode, GoodsName) VALUES ('G1', 'b')");
        FAIL() << "duplicate product code accepted";
    } catch (const DbError &e) {
        // The refusal must carry the engine's own error code, not only text.
        EXPECT_FALSE(e.nativeCode().isEmpty()) << e.text().toStdString();
        EXPECT_TRUE(db().dialect().isUniqueViolation(e)) << e.nativeCode().toStdString();
        // Recognised by the code alone, whatever the text says (it changes with the engine's language).
        EXPECT_TRUE(db().dialect().isUniqueViolation(DbError(QStringLiteral("?"), e.nativeCode())));
    }
    // Other refusals are not taken for a duplicate, even when their text looks like one.
    try {
        // A missing table is also a refusal, but it must not be classed as a duplicate.
        db().exec("INSERT INTO no_such_table (x) VALUES (1)");
        FAIL() << "insert into a missing table accepted";
    } catch (const DbError &e) {
        EXPECT_FALSE(db().dialect().isUniqueViolation(e)) << e.nativeCode().toStdString();
    }
    // A DbError with no code is not a duplicate, even when its text reads like one.
    EXPECT_FALSE(db().dialect().isUniqueViolation(DbError(QStringLiteral("UNIQUE constraint failed; duplicate key"))));
    // Bill codes are unique in the same way as product codes.
    db().exec("INSERT INTO T_Bill (BillCode) VALUES ('CR-2011-03-05-0001')");
    EXPECT_THROW(db().exec("INSERT INTO T_Bill (BillCode) VALUES ('CR-2011-03-05-0001')"), DbError);
}

TEST(SchemaUpgrade, OlderDatabaseKeepsItsRowsAndGainsNewIndexes)
{
    KESVAR_SKIP_WITHOUT_ENGINE();
    test::TestDatabase testDb;
    {
        // The old connection lives only inside this block, so it has ended before open() upgrades
        // the same database.
        auto old = testDb.connectOnly();
        // createAt(1) builds the version-1 schema; the version check confirms that open() has not
        // run yet.
        SchemaBuilder(*old).createAt(1);
        EXPECT_EQ(old->schemaVersion(), 1);
        old->exec("INSERT INTO T_Goods (GoodsCode, GoodsName) VALUES ('G1', '螺纹钢')");
        // The import grid layout is removed here so that the upgrade must add it back.
        old->exec("DELETE FROM T_FieldShow WHERE TableName = 'import'");
    }
    auto upgraded = testDb.open();
    EXPECT_EQ(upgraded->schemaVersion(), Schema::CurrentVersion);
    EXPECT_EQ(upgraded->scalar("SELECT GoodsName FROM T_Goods WHERE GoodsCode = 'G1'").toString(),
              QStringLiteral("螺纹钢"));
    // The operation log arrives with its clearing action, once.
    EXPECT_EQ(upgraded->scalar("SELECT COUNT(*) FROM T_OperationLog").toInt(), 0);
    // Exactly one clearing action deletes from the new log table. A second one would mean the
    // upgrade added it twice.
    EXPECT_EQ(upgraded->scalar("SELECT COUNT(*) FROM Dict_ClearData WHERE SQL = 'DELETE FROM T_OperationLog;'").toInt(), 1);
    // A grid layout the database lacks is added on open.
    EXPECT_GT(upgraded->scalar("SELECT COUNT(*) FROM T_FieldShow WHERE TableName = 'import'").toInt(), 0);
    // Opening again changes nothing.
    auto again = testDb.open();
    EXPECT_EQ(again->scalar("SELECT COUNT(*) FROM T_Goods").toInt(), 1);
}

// A report that gained columns: a stored layout receives them at its end, and a column still titled
// as before takes its new title, so that no two columns share one.
TEST(SchemaUpgrade, StoredGridLayoutsGainNewColumns)
{
    KESVAR_SKIP_WITHOUT_ENGINE();
    test::TestDatabase testDb;
    {
        // A current schema is made to look old. Three columns are removed from the layout, s_price
        // gets the title that price now uses, and S_Money gets the old money title and is moved to
        // ShowID 40.
        auto old = testDb.open();
        old->exec("DELETE FROM T_FieldShow WHERE TableName = 'depotdetail' AND Field IN ('price', 'money', 'avgnumprice')");
        old->exec("UPDATE T_FieldShow SET Name = '单价' WHERE TableName = 'depotdetail' AND Field = 's_price'");
        old->exec("UPDATE T_FieldShow SET Name = '金额', ShowID = 40 WHERE TableName = 'depotdetail' AND Field = 'S_Money'");
    }
    auto upgraded = testDb.open();
    const RowSet rows = upgraded->select("SELECT Field, Name, ShowID FROM T_FieldShow WHERE TableName = 'depotdetail'"
                                         " ORDER BY ShowID");
    QStringList fields, names;
    for (int r = 0; r < rows.rowCount(); ++r) {
        fields << rows.value(r, 0).toString();
        names << rows.value(r, 1).toString();
    }
    // The three re-added columns are appended after the layout's last ShowID, which is now
    // S_Money's 40, so the order must end S_Money, avgnumprice, price, money.
    EXPECT_EQ(fields.mid(fields.size() - 4), QStringList({"S_Money", "avgnumprice", "price", "money"}));
    // s_price and S_Money take their new titles, which frees the titles price and money now use.
    EXPECT_EQ(names.at(fields.indexOf("s_price")), QStringLiteral("成本单价"));
    EXPECT_EQ(names.at(fields.indexOf("S_Money")), QStringLiteral("成本金额"));
    EXPECT_EQ(names.at(fields.indexOf("price")), QStringLiteral("单价"));
    // The set of titles is as large as the list, so no two columns share a title.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    // opening again adds nothing
    auto again = testDb.open();
    // The row count must match the upgraded layout, so the reopen appends nothing more.
    EXPECT_EQ(again->scalar("SELECT COUNT(*) FROM T_FieldShow WHERE TableName = 'depotdetail'").toInt(), rows.rowCount());
}

TEST(SchemaUpgrade, RememberedPricesGainAnEmptyBasisAndTheOpeningBasisItsPickList)
{
    KESVAR_SKIP_WITHOUT_ENGINE();
    test::TestDatabase testDb;
    {
        auto old = testDb.connectOnly();
        SchemaBuilder(*old).createAt(2);
        // At version 2 a remembered price has no basis column; the row is inserted with only the
        // columns that version has.
        old->exec("INSERT INTO T_momeryprice (CustName, GoodsCode, Sort, lastprice) VALUES ('客户', 'G1', '销售出库', 4194)");
        // The opening-stock layout's pick lists are cleared here, and the upgrade must restore the
        // one on Cjtype.
        old->exec("UPDATE T_FieldShow SET combo = 0, com_table = '' WHERE TableName = 'DepotStart'");
    }
    auto upgraded = testDb.open();
    const RowSet row = upgraded->select("SELECT lastprice, cjtype FROM T_momeryprice");
    ASSERT_EQ(row.rowCount(), 1);
    EXPECT_DOUBLE_EQ(row.value(0, 0).toDouble(), 4194);
    // The new basis column starts null on the existing row, while lastprice keeps its 4194.
    EXPECT_TRUE(row.value(0, 1).isNull());
    EXPECT_EQ(upgraded->scalar("SELECT combo FROM T_FieldShow WHERE TableName = 'DepotStart' AND Field = 'Cjtype'").toInt(), 1);
    // After the upgrade, every pick-list column names a table to pick from, so both counts must be
    // equal.
    EXPECT_EQ(upgraded->scalar("SELECT COUNT(*) FROM T_FieldShow WHERE combo = 1 AND com_table <> ''").toInt(),
              upgraded->scalar("SELECT COUNT(*) FROM T_FieldShow WHERE combo = 1").toInt());
}

TEST(SchemaUpgrade, BillLinesGainTheirBillsDateSignAndWarehouses)
{
    KESVAR_SKIP_WITHOUT_ENGINE();
    test::TestDatabase testDb;
    {
        auto old = testDb.connectOnly();
        SchemaBuilder(*old).createAt(3);
        // Two headers are inserted: CR-1 is not a transfer and has sign 1; DB-1 is a transfer with
        // sign -1, and its CustName holds the depot it goes to.
        old->exec("INSERT INTO T_Bill (BillCode, AddDate, sign, DepotName, CustName, diaobo) VALUES"
                  " ('CR-1', ?, 1, '一号库', '华东钢贸', FALSE), ('DB-1', ?, -1, '一号库', '二号库', TRUE)",
                  {QDate(2024, 5, 6), QDate(2024, 5, 7)});
        // At version 3 the lines carry only the bill code, goods and quantity; the upgrade must
        // copy the rest from each line's header.
        old->exec("INSERT INTO T_BillDetail (BillCode, GoodsCode, Number) VALUES ('CR-1', 'G1', 3), ('DB-1', 'G1', 2),"
                  " ('DB-1', 'G2', 1)");
    }
    auto upgraded = testDb.open();
    const RowSet rows = upgraded->select("SELECT BillCode, AddDate, sign, DepotName, ToDepot FROM T_BillDetail"
                                         " ORDER BY BillDetailID");
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.value(0, "AddDate").toDate(), QDate(2024, 5, 6));
    EXPECT_EQ(rows.value(0, "sign").toInt(), 1);
    EXPECT_EQ(rows.value(0, "DepotName").toString(), QStringLiteral("一号库"));
    // CR-1 is not a transfer, so its line gains no ToDepot even though the header has a CustName.
    EXPECT_TRUE(rows.value(0, "ToDepot").isNull());
    // Both DB-1 lines take DB-1's date and sign, and they take its CustName as ToDepot.
    for (int r : {1, 2}) {
        EXPECT_EQ(rows.value(r, "AddDate").toDate(), QDate(2024, 5, 7));
        EXPECT_EQ(rows.value(r, "sign").toInt(), -1);
        EXPECT_EQ(rows.value(r, "ToDepot").toString(), QStringLiteral("二号库"));
    }
}

TEST(SchemaUpgrade, QuickCodesStillHoldingChineseCharactersAreRebuiltOnce)
{
    KESVAR_SKIP_WITHOUT_ENGINE();
    test::TestDatabase testDb;
    {
        auto old = testDb.connectOnly();
        SchemaBuilder(*old).createAt(4);
        // M1 and C1 have codes containing Chinese characters. M2 and M3 have codes typed in Latin
        // letters, and M4 has none.
        old->exec("INSERT INTO T_Goods (GoodsCode, GoodsName, barcode) VALUES ('M1', '钼板', '钼B'),"
                  " ('M2', '铌铁', 'NTX'), ('M3', '钢板', 'GB'), ('M4', '铌铁', NULL)");
        old->exec("INSERT INTO T_Custom (CustCode, CustName, barCode) VALUES ('C1', '鑫钼贸易', '鑫钼MY'),"
                  " ('C2', '华东钢贸', 'HDGM')");
    }
    // Goods codes in code order come first, then customer codes, giving one flat list of six.
    const auto codes = [](const Database &db) {
        QStringList codes;
        for (const char *sql : {"SELECT barcode FROM T_Goods ORDER BY GoodsCode", "SELECT barCode FROM T_Custom ORDER BY CustCode"}) {
            const RowSet rows = db.select(QString::fromLatin1(sql));
            for (int r = 0; r < rows.rowCount(); ++r)
                codes << rows.value(r, 0).toString();
        }
        return codes;
    };
    auto upgraded = testDb.open();
    // Only the codes with a Chinese character change; a code typed over by hand or missing stays.
    EXPECT_EQ(codes(*upgraded), (QStringList{"MB", "NTX", "GB", "", "XMMY", "HDGM"}));

    // A Chinese character is written back after the upgrade. If the rebuild ran on every open, the
    // reopen below would replace it.
    upgraded->exec("UPDATE T_Goods SET barcode = '钼B' WHERE GoodsCode = 'M1'");
    upgraded.reset();
    EXPECT_EQ(codes(*testDb.open()).first(), QStringLiteral("钼B")); // once, not on every opening
}

TEST(SchemaUpgrade, EveryOperatorAndBothRolesGainTheDashboardsAuthority)
{
    KESVAR_SKIP_WITHOUT_ENGINE();
    test::TestDatabase testDb;
    {
        auto old = testDb.connectOnly();
        // At version 6 the dashboard item did not exist yet, so it is deleted from the item list
        // and from both holder tables.
        SchemaBuilder(*old).createAt(6);
        // as a database of that version stands: without the item
        for (const char *table : {"T_System", "T_PartAuthority", "T_UserAuthority"})
            old->exec(QStringLiteral("DELETE FROM %1 WHERE Code = '1506'").arg(QString::fromLatin1(table)));
        // A second operator in the ordinary role means the grant must reach every operator, not
        // only the seeded one.
        old->exec("INSERT INTO T_User (UserName, Password, PartName, Remark, Permit, IsUser)"
                  " VALUES ('小李', '', '普通用户', '', 1, TRUE)");
    }
    auto upgraded = testDb.open();
    EXPECT_EQ(upgraded->scalar("SELECT COUNT(*) FROM T_System WHERE Code = '1506'").toInt(), 1);
    // Both roles must gain the item, granted.
    EXPECT_EQ(upgraded->scalar("SELECT COUNT(*) FROM T_PartAuthority WHERE Code = '1506' AND Authority = TRUE").toInt(), 2);
    // Both the administrator and the added operator must gain the item, granted.
    EXPECT_EQ(upgraded->scalar("SELECT COUNT(*) FROM T_UserAuthority WHERE Code = '1506' AND Authority = TRUE").toInt(), 2);
    // The added row also carries the item's display name.
    EXPECT_EQ(upgraded->scalar("SELECT FunctionName FROM T_UserAuthority WHERE UserName = '小李' AND Code = '1506'").toString(),
              QStringLiteral("经营概况"));
    upgraded.reset();
    // A third open finds the item already present and adds no second pair of rows.
    EXPECT_EQ(testDb.open()->scalar("SELECT COUNT(*) FROM T_UserAuthority WHERE Code = '1506'").toInt(), 2); // once
}

TEST(SchemaUpgrade, NewerDatabaseIsRefused)
{
    KESVAR_SKIP_WITHOUT_ENGINE();
    test::TestDatabase testDb;
    // Storing a version one past the current one makes the database newer than this code can
    // handle.
    testDb.open()->exec("UPDATE T_SchemaVersion SET Version = ?", {Schema::CurrentVersion + 1});
    // Opening it must be refused with a DbError rather than by running any upgrade.
    EXPECT_THROW(testDb.open(), DbError);
}
