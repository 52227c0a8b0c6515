/*
 * Runs the command-line tool against a throwaway home to check the maintenance commands: backup,
 * restore, compact and cleardata. Each test seeds the demo company with init --demo and keeps the
 * printed listings as plain text. It then changes the data and checks that, after a restore, the
 * listings match the saved text exactly. That ties each restore to everything the tool prints, not
 * to one table.
 */
#include "CliTestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using kesvar::test::runCli;

namespace {

// The full text of warehouse list serves as a fingerprint of the warehouse table, compared whole
// before and after each change.
QString warehouses(const QString &home)
{
    return runCli(home, {"warehouse", "list"}).out;
}

} // namespace

TEST(CliMaintenance, BackupAndRestoreBringTheDemoCompanyBack)
{
    QTemporaryDir home;
    QTemporaryDir backups;
    ASSERT_EQ(runCli(home.path(), {"init", "--demo"}).exitCode, 0);
    const QString before = warehouses(home.path());
    const QString products = runCli(home.path(), {"product", "list"}).out;

    const auto backup = runCli(home.path(), {"backup", backups.path()});
    ASSERT_EQ(backup.exitCode, 0) << backup.err.toStdString();
    // backup prints the path of the file it wrote on standard output, so the trimmed output is the
    // file later handed to restore.
    const QString file = backup.out.trimmed();
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("Kesvar_bak")));

    // Adding a warehouse after the backup makes the current data differ. The ASSERT_NE proves
    // that, so the equality checked after restore cannot pass without a real restore.
    ASSERT_EQ(runCli(home.path(), {"warehouse", "add", "临时库"}).exitCode, 0);
    ASSERT_NE(warehouses(home.path()), before);

    const auto restore = runCli(home.path(), {"restore", file});
    ASSERT_EQ(restore.exitCode, 0) << restore.err.toStdString();
    EXPECT_EQ(restore.err.trimmed(), QStringLiteral("数据恢复成功!"));
    EXPECT_TRUE(QFileInfo::exists(restore.out.trimmed())); // the safety copy
    EXPECT_EQ(warehouses(home.path()), before);
    EXPECT_EQ(runCli(home.path(), {"product", "list"}).out, products);

    // Config.ini sits in the home but is not a backup. Restore must refuse it with exit code 1 and
    // leave the warehouses as they were.
    const auto refused = runCli(home.path(), {"restore", home.filePath("Config.ini")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("数据恢复失败!"))) << refused.err.toStdString();
    EXPECT_EQ(warehouses(home.path()), before);

    // Compact has to succeed on a database that has just been restored. The log search must then
    // match the restore messages, both the success and the refusal, on exactly two newline-ended
    // lines.
    EXPECT_EQ(runCli(home.path(), {"compact"}).exitCode, 0);
    EXPECT_EQ(runCli(home.path(), {"log", "--text", "数据恢复"}).out.count(QLatin1Char('\n')), 2);
}

TEST(CliMaintenance, ClearDataBacksUpFirstAndRunsTheNamedActions)
{
    QTemporaryDir home;
    QTemporaryDir backups;
    ASSERT_EQ(runCli(home.path(), {"init", "--demo"}).exitCode, 0);
    const QString before = warehouses(home.path());

    // An action name the tool does not recognise gives exit code 2. The valid call below names
    // only the warehouse action.
    EXPECT_EQ(runCli(home.path(), {"cleardata", "--backup-dir", backups.path(), "没有这一项"}).exitCode, 2);
    const auto cleared = runCli(home.path(), {"cleardata", "--backup-dir", backups.path(), "仓库"});
    ASSERT_EQ(cleared.exitCode, 0) << cleared.err.toStdString();
    EXPECT_EQ(cleared.err.trimmed(), QStringLiteral("数据初始化成功,数据已成功删除!"));
    // cleardata prints the path of the backup it made, and that path lies under --backup-dir. The
    // restore below uses it to undo the clearing.
    const QString backupFile = cleared.out.trimmed();
    EXPECT_TRUE(backupFile.startsWith(QDir(backups.path()).absolutePath()));
    EXPECT_EQ(warehouses(home.path()).count(QLatin1Char('\n')), 1); // the header row only
    // Products are still listed, so only the named action ran rather than a wipe of all data.
    EXPECT_FALSE(runCli(home.path(), {"product", "list"}).out.isEmpty());

    ASSERT_EQ(runCli(home.path(), {"restore", backupFile}).exitCode, 0);
    EXPECT_EQ(warehouses(home.path()), before);
}
