/*
 * Drives the tool's login and user commands and checks their exit codes and exact error texts.
 * Passwords are given on standard input as runCli's third argument. An empty string there stands
 * for no password typed.
 */
#include "CliTestSupport.h"

#include <gtest/gtest.h>

using kesvar::test::runCli;

TEST(CliLogin, AcceptsAndRefusesAsTheLoginDialogDoes)
{
    QTemporaryDir dir;
    ASSERT_EQ(runCli(dir.path(), {"init"}).exitCode, 0);

    // The newly initialised Admin logs in with nothing typed.
    EXPECT_EQ(runCli(dir.path(), {"login", "Admin"}, "").exitCode, 0);
    const auto wrong = runCli(dir.path(), {"login", "Admin"}, "x\n");
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(wrong.err.trimmed(), QStringLiteral("密码错误，请重新输入密码！"));

    ASSERT_EQ(runCli(dir.path(), {"user", "passwd", "Admin"}, "Geheim9\n").exitCode, 0);
    // Every command now acts as Admin with that password (from the environment, as --user expects).
    qputenv("KESVAR_PASSWORD", "Geheim9");
    // Once Admin has a password, an empty input gives the "enter a password" message instead of
    // success.
    const auto missing = runCli(dir.path(), {"login", "Admin"}, "");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err.trimmed(), QStringLiteral("请输入密码！"));
    EXPECT_EQ(runCli(dir.path(), {"login", "Admin"}, "Geheim9\n").exitCode, 0);

    // An unknown name gets the "choose a user name" message and not a password error.
    const auto nobody = runCli(dir.path(), {"login", "无此人"}, "");
    EXPECT_EQ(nobody.exitCode, 1);
    EXPECT_EQ(nobody.err.trimmed(), QStringLiteral("请选择一个用户名！"));
    EXPECT_EQ(runCli(dir.path(), {"user", "passwd", "无此人"}, "x").exitCode, 1);
    // rename without a name is a usage error, exit code 2. passwd for an unknown user fails with
    // 1.
    EXPECT_EQ(runCli(dir.path(), {"user", "rename"}).exitCode, 2);
    qunsetenv("KESVAR_PASSWORD");
}

TEST(CliUser, AddAndDeleteOperatorsWithTheEditorsRules)
{
    QTemporaryDir dir;
    ASSERT_EQ(runCli(dir.path(), {"init"}).exitCode, 0);
    // The name is given with spaces around it, yet the login as "小李" on the next line works.
    EXPECT_EQ(runCli(dir.path(), {"user", "add", " 小李 ", "普通用户"}, "pw1\n").exitCode, 0);
    EXPECT_EQ(runCli(dir.path(), {"login", "小李"}, "pw1\n").exitCode, 0);
    // Adding the same name again fails with the duplicate-name message.
    const auto duplicate = runCli(dir.path(), {"user", "add", "小李", "普通用户"}, "");
    EXPECT_EQ(duplicate.exitCode, 1);
    EXPECT_EQ(duplicate.err.trimmed(), QStringLiteral("用户名重复,请换一个用户名!"));
    const auto admin = runCli(dir.path(), {"user", "delete", "Admin"});
    EXPECT_EQ(admin.exitCode, 1);
    EXPECT_EQ(admin.err.trimmed(), QStringLiteral("这是系统管理员帐号，不能删除"));
    EXPECT_EQ(runCli(dir.path(), {"user", "delete", "小李"}).exitCode, 0);
    // After deletion, the same password no longer logs in.
    EXPECT_EQ(runCli(dir.path(), {"login", "小李"}, "pw1\n").exitCode, 1);

    // The JSON log is matched as text, including the ": " spacing of the formatted output. The
    // password pw1 must appear nowhere in it.
    const auto log = runCli(dir.path(), {"--format", "json", "log", "--user", "Admin"});
    ASSERT_EQ(log.exitCode, 0);
    EXPECT_TRUE(log.out.contains(QStringLiteral("\"Action\": \"新增\""))) << log.out.toStdString();
    EXPECT_TRUE(log.out.contains(QStringLiteral("\"Action\": \"删除\"")));
    EXPECT_FALSE(log.out.contains(QStringLiteral("pw1")));
}
