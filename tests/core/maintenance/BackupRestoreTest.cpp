/*
 * Checks DatabaseBackup end to end: writing time-stamped backup files, restoring one with a safety
 * copy of the data it replaces, refusing files that are not this program's database, and
 * compacting and logging. Each helper call builds a fresh DatabaseBackup over the test connection
 * with the name "Kesvar", and the number of warehouses shows which state of the data is current.
 * Backups and safety copies go into subfolders of a temporary folder that the backup and restore
 * calls create themselves. The restore tests rely on the connection staying usable after every
 * call, whether it succeeded or threw.
 */
#include "TestDatabase.h"

#include "core/accounts/PaymentActions.h"
#include "core/accounts/PaymentStore.h"
#include "core/app/LogFile.h"
#include "core/data/Transaction.h"
#include "core/maintenance/DatabaseBackup.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace kesvar;

namespace {

class BackupRestoreTest : public test::DatabaseTest
{
protected:
    // The name begins every backup file name, as in Kesvar_bak2026-03-15_143005 followed by
    // fileExtension().
    DatabaseBackup backup() { return DatabaseBackup(db(), QStringLiteral("Kesvar")); }

    int warehouses() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM T_DepotName")).toInt(); }
    void addWarehouse(const QString &name)
    {
        db().exec(QStringLiteral("INSERT INTO T_DepotName (DictName, DictType) VALUES (?, 'DepotName')"), {name});
    }

    // The folder is deleted with the fixture, so each test starts with no backups and no safety
    // folder.
    QTemporaryDir m_folder;
};

// The file name comes from the given moment: 15 March 2026 14:30:05 gives _bak2026-03-15_143005.
// After the restore, the operation log holds exactly the one "数据恢复" entry, and the returned safety
// copy holds the two-warehouse state.
TEST_F(BackupRestoreTest, RestoreGivesBackTheDataOfTheBackupAndKeepsASafetyCopy)
{
    addWarehouse(QStringLiteral("一号库"));
    const QString file = backup().backup(m_folder.filePath(QStringLiteral("bak")), QDateTime(QDate(2026, 3, 15), QTime(14, 30, 5)));
    EXPECT_TRUE(file.endsWith(QStringLiteral("Kesvar_bak2026-03-15_143005") + backup().fileExtension())) << file.toStdString();

    addWarehouse(QStringLiteral("二号库"));
    db().exec(QStringLiteral("DELETE FROM T_User WHERE UserID <> 1"));
    ASSERT_EQ(warehouses(), 2);

    db().setOperatorName(QStringLiteral("Admin"));
    const QString safety = backup().restore(file, m_folder.filePath(QStringLiteral("safety")));
    EXPECT_TRUE(db().isConnected());
    EXPECT_EQ(warehouses(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT DictName FROM T_DepotName")).toString(), QStringLiteral("一号库"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Action FROM T_OperationLog")).toString(), QStringLiteral("数据恢复"));
    EXPECT_TRUE(QFile::exists(safety));

    // The safety copy holds the state from before the restore.
    backup().restore(safety, m_folder.filePath(QStringLiteral("safety")));
    EXPECT_EQ(warehouses(), 2);
}

// The payment's number, kind, partner, date, amount, method, memo and timestamp all survive a
// round trip, along with the partner's negative opening balance and credit limit.
TEST_F(BackupRestoreTest, APaymentComesBackWithItsNumberAndFigures)
{
    db().exec(QStringLiteral("INSERT INTO T_Custom (CustCode, CustName, OpenBalance, CreditLimit) VALUES ('K1', '宏达建筑', -25.5, 8000)"));
    Payment p;
    p.kind = QStringLiteral("收款");
    p.custName = QStringLiteral("宏达建筑");
    p.addDate = QDate(2026, 3, 5);
    p.money = 1234.56;
    p.method = QStringLiteral("电汇");
    p.memo = QStringLiteral("三月货款");
    const Payment saved = PaymentActions(db()).save(p, true);
    const QString file = backup().backup(m_folder.filePath(QStringLiteral("bak")), QDateTime(QDate(2026, 3, 15), QTime(9, 0)));

    db().exec(QStringLiteral("DELETE FROM T_Payment"));
    db().exec(QStringLiteral("UPDATE T_Custom SET OpenBalance = 0, CreditLimit = 0"));
    backup().restore(file, m_folder.filePath(QStringLiteral("safety")));

    const std::optional<Payment> back = PaymentStore(db()).load(saved.payCode);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->kind, p.kind);
    EXPECT_EQ(back->custName, p.custName);
    EXPECT_EQ(back->addDate, p.addDate);
    EXPECT_DOUBLE_EQ(back->money, 1234.56);
    EXPECT_EQ(back->method, p.method);
    EXPECT_EQ(back->memo, p.memo);
    EXPECT_EQ(back->addTime, saved.addTime);
    const RowSet partner = db().select(QStringLiteral("SELECT OpenBalance, CreditLimit FROM T_Custom"));
    EXPECT_DOUBLE_EQ(partner.value(0, 0).toDouble(), -25.5);
    EXPECT_DOUBLE_EQ(partner.value(0, 1).toDouble(), 8000);
    // a payment saved after the restore takes the next number, not the restored one
    EXPECT_NE(PaymentActions(db()).save(p, true).payCode, saved.payCode);
}

// A second backup in the same second gets the suffix _2 instead of overwriting the first, and both
// files are listed with a size above zero.
TEST_F(BackupRestoreTest, BackupsInTheSameSecondAreTwoFilesAndTheFirstKeepsItsData)
{
    const QString folder = m_folder.filePath(QStringLiteral("bak"));
    const QDateTime moment(QDate(2026, 3, 15), QTime(14, 30, 5));
    db().exec(QStringLiteral("INSERT INTO T_Bill (BillCode, BillType, DepotName, sign) VALUES ('XS-1', '销售出库', '一号库', -1)"));
    const QString first = backup().backup(folder, moment);
    db().exec(QStringLiteral("DELETE FROM T_Bill"));
    const QString second = backup().backup(folder, moment);
    EXPECT_NE(first, second);
    EXPECT_TRUE(second.endsWith(QStringLiteral("Kesvar_bak2026-03-15_143005_2") + backup().fileExtension()));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
    const QList<BackupFile> listed = backup().backupsIn(folder);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_GT(listed.at(0).size, 0);

    backup().restore(first, m_folder.filePath(QStringLiteral("safety")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM T_Bill")).toInt(), 1);
}

// Four inputs are refused: a text file, an empty file, a SQLite file with only a foreign T_Bill,
// and a missing path. Each raises the same window text with a non-empty detail, leaves the
// connection up and keeps the one warehouse.
TEST_F(BackupRestoreTest, FilesThatAreNotThisProgramsDatabaseAreRefusedAndChangeNothing)
{
    addWarehouse(QStringLiteral("一号库"));
    const QString text = m_folder.filePath(QStringLiteral("notes.db"));
    const QString empty = m_folder.filePath(QStringLiteral("empty.db"));
    const QString foreign = m_folder.filePath(QStringLiteral("other.db"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("这不是数据库\nSQLite format 3 maybe?\n");
        QFile e(empty);
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    }
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        other.setDatabaseName(foreign);
        ASSERT_TRUE(other.open());
        QSqlQuery(other).exec(QStringLiteral("CREATE TABLE T_Bill (x INTEGER)"));
        other.close();
    }
    // The connection is removed only after its QSqlDatabase handle has gone out of scope, as Qt
    // requires.
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));

    for (const QString &file : {text, empty, foreign, m_folder.filePath(QStringLiteral("missing.db"))}) {
        try {
            backup().restore(file, m_folder.filePath(QStringLiteral("safety")));
            ADD_FAILURE() << "restored " << file.toStdString();
        } catch (const MaintenanceError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("数据恢复失败!"));
            EXPECT_FALSE(e.detail().isEmpty());
        }
        EXPECT_TRUE(db().isConnected());
        EXPECT_EQ(warehouses(), 1);
    }
    // Nothing was replaced, so no safety copy was needed either.
    EXPECT_FALSE(QDir(m_folder.filePath(QStringLiteral("safety"))).exists());
}

// The other connection holds an uncommitted insert during the backup, so the file holds only the
// committed warehouse. The other connection is closed before the restore, because on SQLite a
// restore is refused while another connection is open.
TEST_F(BackupRestoreTest, BackupWhileAnotherConnectionWritesHoldsOnlyCommittedWork)
{
    addWarehouse(QStringLiteral("一号库"));
    auto other = testDatabase().open();
    Transaction writing(*other);
    other->exec(QStringLiteral("INSERT INTO T_DepotName (DictName, DictType) VALUES ('未提交', 'DepotName')"));
    const QString file = backup().backup(m_folder.filePath(QStringLiteral("bak")));
    writing.rollback();
    other.reset();

    addWarehouse(QStringLiteral("二号库"));
    backup().restore(file, m_folder.filePath(QStringLiteral("safety")));
    EXPECT_EQ(warehouses(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT DictName FROM T_DepotName")).toString(), QStringLiteral("一号库"));
}

// A plain file named "file" makes it impossible to create "file/sub" as a folder.
TEST_F(BackupRestoreTest, BackupIntoAFolderThatCannotBeMadeFails)
{
    QFile blocker(m_folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        backup().backup(m_folder.filePath(QStringLiteral("file/sub")));
        ADD_FAILURE() << "backed up into a file";
    } catch (const MaintenanceError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("备份失败!"));
    }
}

// On the server engine, the check reads last_vacuum for t_billdetail in the current schema; SQLite
// only checks that the data is still readable.
TEST_F(BackupRestoreTest, CompactionKeepsTheDataUsable)
{
    addWarehouse(QStringLiteral("一号库"));
    backup().compact();
    EXPECT_EQ(warehouses(), 1);
    if (!db().dialect().isSqlite()) {
        // vacuumed, not only analysed: the visibility map the reports' index-only scans rely on
        EXPECT_TRUE(db().scalar(QStringLiteral("SELECT last_vacuum IS NOT NULL FROM pg_stat_user_tables"
                                               " WHERE schemaname = current_schema() AND relname = 't_billdetail'"))
                        .toBool());
    }
}

} // namespace

namespace {

// Replacing the file under another open connection would leave that connection writing into the
// old, replaced file: the restore refuses and changes nothing.
TEST_F(BackupRestoreTest, RestoreIsRefusedWhileAnotherConnectionHasTheFileOpen)
{
    // The restore is refused while the second connection is open, and the data stays as it was.
    // After that connection is closed, the same restore succeeds and leaves no warehouses, since
    // the backup was taken before one was added.
    if (!db().dialect().isSqlite())
        GTEST_SKIP() << "the server keeps its own sessions consistent";
    const QString file = backup().backup(m_folder.filePath(QStringLiteral("bak")));
    addWarehouse(QStringLiteral("一号库"));
    auto other = testDatabase().open();
    EXPECT_THROW(backup().restore(file, m_folder.filePath(QStringLiteral("safety"))), MaintenanceError);
    EXPECT_TRUE(db().isConnected());
    EXPECT_EQ(warehouses(), 1);
    other.reset();
    backup().restore(file, m_folder.filePath(QStringLiteral("safety")));
    EXPECT_EQ(warehouses(), 0);
}

} // namespace

namespace {

// Support reads what happened in the log: the start, end and duration of a backup, and a failed
// restore with the reason the window only shows behind "数据恢复失败!".
TEST_F(BackupRestoreTest, TheLogTellsWhatABackupAndAFailedRestoreDid)
{
    // The log is written into its own temporary folder and uninstalled before it is read. Each
    // expected line is matched as part of the text, so the timestamp before a line, and the
    // duration or reason after "ended after", "failed:" or "failed after", can be anything.
    QTemporaryDir logFolder;
    ASSERT_TRUE(LogFile::install(logFolder.path(), LogFile::DefaultLimit, LogFile::DefaultKeep, LogFile::Quiet));
    const QString file = backup().backup(m_folder.filePath(QStringLiteral("bak")));
    QFile notADatabase(m_folder.filePath(QStringLiteral("notes.db")));
    ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
    notADatabase.write("not a database");
    notADatabase.close();
    db().setOperatorName(QStringLiteral("Admin"));
    EXPECT_THROW(backup().restore(notADatabase.fileName(), m_folder.filePath(QStringLiteral("safety"))), MaintenanceError);
    LogFile::uninstall();

    QFile log(LogFile::pathIn(logFolder.path()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    const QString lines[] = {
        QStringLiteral("info kesvar.maintenance: backup into %1 started").arg(m_folder.filePath(QStringLiteral("bak"))),
        QStringLiteral("info kesvar.maintenance: backup written to %1").arg(file),
        QStringLiteral("info kesvar.maintenance: backup into %1 ended after").arg(m_folder.filePath(QStringLiteral("bak"))),
        QStringLiteral("info kesvar.maintenance: restore from %1 started").arg(notADatabase.fileName()),
        QStringLiteral("warning kesvar.maintenance: restore from %1 failed:").arg(notADatabase.fileName()),
        QStringLiteral("warning kesvar.maintenance: restore from %1 failed after").arg(notADatabase.fileName()),
    };
    for (const QString &line : lines)
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n--- log:\n" << text.toStdString();
}

} // namespace
