/*
 * Exercises the data initialisation that clears tables by running named actions stored in
 * Dict_ClearData. Each action's SQL text is split into statements at semicolons. A run writes a
 * database backup before it clears anything and returns the backup file's path.
 * DataInitialisationTest empties the action table in SetUp, so each test sees only the actions it
 * adds; SeededClearActionsTest keeps the actions a new database is seeded with. A run applies
 * every ticked action, or, when one statement fails, none of them.
 */
#include "TestDatabase.h"

#include "core/data/DbError.h"
#include "core/maintenance/DataInitialisation.h"
#include "core/maintenance/DatabaseBackup.h"

#include <QFile>
#include <QTemporaryDir>

using namespace kesvar;

namespace {

class DataInitialisationTest : public test::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skipped test has no database to seed, so it returns before any statement runs.
        if (IsSkipped())
            return;
        // One row per table, so a count of 0 afterwards shows the table was cleared and 1 that it
        // was left alone.
        db().exec(QStringLiteral("INSERT INTO T_DepotName (DictName, DictType) VALUES ('一号库', 'DepotName')"));
        db().exec(QStringLiteral("INSERT INTO T_Other (Name, Type) VALUES ('吨', 'DW')"));
        db().exec(QStringLiteral("INSERT INTO T_momeryprice (CustName, GoodsCode, Sort, lastprice) VALUES ('甲', 'A', '采购入库', 1)"));
        // Emptying the action list keeps the seeded actions out, so only those added through
        // addAction are offered or run.
        db().exec(QStringLiteral("DELETE FROM Dict_ClearData"));
    }

    // The id orders the offered list, and offered=false stores F_Flag false, which hides the
    // action from offeredActions.
    void addAction(int id, const QString &action, const QString &sql, bool offered = true)
    {
        db().exec(QStringLiteral("INSERT INTO Dict_ClearData (id, Action, SQL, F_Flag) VALUES (?, ?, ?, ?)"),
                  {id, action, sql, offered});
    }

    int count(const char *table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }

    // Returns what DataInitialisation::run returns, the path of the backup it wrote into m_folder.
    QString run(const QStringList &actions)
    {
        DatabaseBackup backup(db(), QStringLiteral("Kesvar"));
        return DataInitialisation(db()).run(actions, backup, m_folder.path());
    }

    // Folder the backup files land in; it is removed with its contents when the fixture is
    // destroyed.
    QTemporaryDir m_folder;
};

// The actions a new database offers, as seeded.
class SeededClearActionsTest : public test::DatabaseTest
{
protected:
    int count(const char *table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }
    QTemporaryDir m_folder;
};

TEST_F(SeededClearActionsTest, PaymentsAndPartnersWithTheirOpeningBalancesClearOnlyWhatTheyName)
{
    struct Case
    {
        const char *action;
        int payments, partners, bills; // left afterwards
    };
    // Each row gives a seeded action's name and how many payments, partners and bills remain after
    // it runs; for example, the payments action leaves the partner and the bill.
    const Case cases[] = {
        {"收付款单据", 0, 1, 1},
        {"往来单位", 1, 0, 1},
        {"业务单据", 1, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        // All three tables are emptied and refilled with one row each on every pass, so each case
        // starts from the same state whatever the previous case cleared.
        for (const char *table : {"T_Payment", "T_Custom", "T_Bill"})
            db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        db().exec(QStringLiteral("INSERT INTO T_Custom (CustCode, CustName, OpenBalance, CreditLimit) VALUES ('K1', '宏达建筑', 500, 9000)"));
        db().exec(QStringLiteral("INSERT INTO T_Bill (BillCode, BillType, CustName, sign) VALUES ('XC-1', '销售出库', '宏达建筑', -1)"));
        db().exec(QStringLiteral("INSERT INTO T_Payment (PayCode, Kind, CustName, Money) VALUES ('SK-1', '收款', '宏达建筑', 100)"));
        DatabaseBackup backup(db(), QStringLiteral("Kesvar"));
        DataInitialisation(db()).run({QString::fromUtf8(c.action)}, backup, m_folder.path());
        EXPECT_EQ(count("T_Payment"), c.payments);
        EXPECT_EQ(count("T_Custom"), c.partners);
        EXPECT_EQ(count("T_Bill"), c.bills);
        // an opening balance never outlives its partner
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COALESCE(SUM(OpenBalance), 0) FROM T_Custom")).toDouble(),
                  c.partners ? 500 : 0);
    }
}

TEST(StatementSplitTest, EveryPieceBeforeASemicolonIsAStatement)
{
    // A statement is the text before each semicolon. Whatever follows the last semicolon is
    // dropped, a lone statement with no semicolon yields nothing, and two semicolons in a row
    // yield an empty statement.
    const struct { const char *sql; QStringList statements; } cases[] = {
        {"DELETE FROM A;DELETE FROM B;", {"DELETE FROM A", "DELETE FROM B"}},
        {"DELETE FROM A;DELETE FROM B", {"DELETE FROM A"}},
        {"DELETE FROM A", {}},
        {"DELETE FROM A;;", {"DELETE FROM A", ""}},
        {"", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DataInitialisation::statementsOf(QString::fromLatin1(c.sql)), c.statements) << c.sql;
}

TEST_F(DataInitialisationTest, OfferedActionsAreListedInOrderWithoutTheHiddenOnes)
{
    addAction(2, QStringLiteral("仓库"), QStringLiteral("DELETE FROM T_DepotName;"));
    addAction(1, QStringLiteral("字典"), QStringLiteral("DELETE FROM T_Other;"));
    addAction(3, QStringLiteral("隐藏"), QStringLiteral("DELETE FROM T_Goods;"), false);
    // The actions are listed by id (1 before 2), not in insertion order, and the one with F_Flag
    // false is left out.
    EXPECT_EQ(DataInitialisation(db()).offeredActions(), (QStringList{QStringLiteral("字典"), QStringLiteral("仓库")}));
}

TEST_F(DataInitialisationTest, TheFinalSemicolonDecidesWhetherTheLastStatementRuns)
{
    addAction(1, QStringLiteral("两条"), QStringLiteral("DELETE FROM T_DepotName;DELETE FROM T_Other;"));
    addAction(2, QStringLiteral("缺分号"), QStringLiteral("DELETE FROM T_momeryprice;DELETE FROM T_Other"));
    // Only the first statement of 缺分号 runs. T_momeryprice empties, while T_Other keeps its row
    // because its DELETE has no closing semicolon.
    run({QStringLiteral("缺分号")});
    EXPECT_EQ(count("T_momeryprice"), 0);
    EXPECT_EQ(count("T_Other"), 1);
    // A name with no matching action is passed over without an error, while 两条 runs both of its
    // statements.
    run({QStringLiteral("两条"), QStringLiteral("没有这一项")});
    EXPECT_EQ(count("T_DepotName"), 0);
    EXPECT_EQ(count("T_Other"), 0);
}

TEST_F(DataInitialisationTest, AFaultyStatementRollsEverythingBack)
{
    addAction(1, QStringLiteral("仓库"), QStringLiteral("DELETE FROM T_DepotName;"));
    // The second statement names a table that does not exist, so this action's first statement and
    // the whole earlier action must be undone too.
    addAction(2, QStringLiteral("坏的"), QStringLiteral("DELETE FROM T_Other;DELETE FROM T_NoSuchTable;DELETE FROM T_momeryprice;"));
    try {
        run({QStringLiteral("仓库"), QStringLiteral("坏的")});
        ADD_FAILURE() << "a faulty statement was not reported";
    } catch (const RuleError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("数据初始化时有的项目失败,请再尝试一次!"));
    }
    // Every seeded row is back and no log row was written: nothing of the run, not even its log
    // entry, outlives the failure.
    EXPECT_EQ(count("T_DepotName"), 1);
    EXPECT_EQ(count("T_Other"), 1);
    EXPECT_EQ(count("T_momeryprice"), 1);
    EXPECT_EQ(count("T_OperationLog"), 0);
}

TEST_F(DataInitialisationTest, ABackupComesFirstAndTheRunsLogRowSurvivesClearingTheLog)
{
    addAction(1, QStringLiteral("仓库"), QStringLiteral("DELETE FROM T_DepotName;"));
    addAction(2, QStringLiteral("操作日志"), QStringLiteral("DELETE FROM T_OperationLog;"));
    db().exec(QStringLiteral("INSERT INTO T_OperationLog (UserName, Action) VALUES ('甲', '删除')"));
    db().setOperatorName(QStringLiteral("Admin"));
    // The log action clears T_OperationLog, including the row inserted above, yet one row remains:
    // the run's own entry.
    const QString backupFile = run({QStringLiteral("仓库"), QStringLiteral("操作日志")});
    EXPECT_TRUE(QFile::exists(backupFile));
    EXPECT_EQ(count("T_DepotName"), 0);
    const RowSet log = db().select(QStringLiteral("SELECT UserName, Action, Detail FROM T_OperationLog"));
    ASSERT_EQ(log.rowCount(), 1);
    EXPECT_EQ(log.value(0, 0).toString(), QStringLiteral("Admin"));
    EXPECT_EQ(log.value(0, 1).toString(), QStringLiteral("数据初始化"));
    // The entry's detail names the backup file, so the backup behind an initialisation can be
    // found from the log.
    EXPECT_TRUE(log.value(0, 2).toString().contains(backupFile));

    // The backup holds what was cleared.
    DatabaseBackup(db(), QStringLiteral("Kesvar")).restore(backupFile, m_folder.filePath(QStringLiteral("safety")));
    // Restoring brings the cleared depot row back, which shows the backup was taken before the
    // actions ran.
    EXPECT_EQ(count("T_DepotName"), 1);
}

TEST_F(DataInitialisationTest, NothingTickedRunsNothingAndSucceeds)
{
    addAction(1, QStringLiteral("仓库"), QStringLiteral("DELETE FROM T_DepotName;"));
    // An empty selection runs without throwing and clears nothing.
    run({});
    EXPECT_EQ(count("T_DepotName"), 1);
}

} // namespace
