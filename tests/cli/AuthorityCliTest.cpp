/*
 * Checks that the command line logs in the operator named by --user and that core refuses what
 * that operator's authority forbids. Each test runs once on each engine cliEngines() lists, each
 * run in its own CliHome. prepare() builds the same small company every time. saleJson() makes a
 * sale dated today of `number` pieces of G1 at 10. The password reaches the program through the
 * KESVAR_PASSWORD environment variable. Each test sets it only around the runs that need it and
 * unsets it at once, so later runs without --user act as Admin with no password asked.
 */
#include "CliTestSupport.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace kesvar::test;

namespace {

// No Cjtype is given, so the line's basis is left to the program's default.
QByteArray saleJson(double number)
{
    const QJsonObject bill{{"BillType", "销售出库"}, {"AddDate", QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))},
                           {"CustName", "客户"}, {"DepotName", "一号库"},
                           {"lines", QJsonArray{QJsonObject{{"GoodsCode", "G1"}, {"Number", number}, {"Price", 10}}}}};
    return QJsonDocument(bill).toJson();
}

// A company with one product of 5 pieces in 一号库, a customer and the operator 小李 (role
// "普通用户") whose password is "pw".
void prepare(const CliHome &home)
{
    ASSERT_EQ(home.run({"init"}).exitCode, 0);
    ASSERT_EQ(home.run({"warehouse", "add", "一号库"}).exitCode, 0);
    ASSERT_EQ(home.run({"partner", "add", "-"}, R"({"CustCode": "K1", "CustName": "客户"})").exitCode, 0);
    ASSERT_EQ(home.run({"product", "add", "-"}, R"({"GoodsCode": "G1", "GoodsName": "圆钢", "opening": [{"DepotName": "一号库", "StartNum": 5}]})").exitCode, 0);
    // The new operator's password is fed on standard input, ended by a newline.
    ASSERT_EQ(home.run({"user", "add", "小李", "普通用户"}, "pw\n").exitCode, 0);
}

} // namespace

// The command line acts as the operator --user names, logged in as the login dialog would log in,
// and core applies that operator's authority.
TEST(CliAuthority, TheOperatorLogsInAndCoreRefusesWhatItMayNotDo)
{
    for (const auto &[engine, connInfo] : cliEngines()) {
        SCOPED_TRACE(engine.toStdString());
        CliHome home(connInfo);
        prepare(home);
        const CliResult saved = home.run({"bill", "save", "-"}, saleJson(1));
        ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
        const QString code = saved.out.trimmed();

        // The first case leaves the variable unset (missing password); the second sets a wrong
        // one. Both must be refused before the delete takes effect.
        const struct { const char *password; const char *message; } logins[] = {
            {nullptr, "请输入密码！"},
            {"wrong", "密码错误，请重新输入密码！"},
        };
        for (const auto &login : logins) {
            if (login.password)
                qputenv("KESVAR_PASSWORD", login.password);
            const CliResult refused = home.run({"--user", "小李", "bill", "delete", code});
            // Unset at once so that the next case, and the runs after the loop, start with no
            // password.
            qunsetenv("KESVAR_PASSWORD");
            EXPECT_EQ(refused.exitCode, 1);
            EXPECT_EQ(refused.err.trimmed(), QString::fromUtf8(login.message));
        }
        // An operator name that does not exist is refused with its own message.
        EXPECT_EQ(home.run({"--user", "无此人", "warehouse", "list"}).err.trimmed(), QStringLiteral("请选择一个用户名！"));

        // 普通用户 may approve bills but not set options or manage operators.
        qputenv("KESVAR_PASSWORD", "pw");
        EXPECT_EQ(home.run({"--user", "小李", "bill", "approve", code}).exitCode, 0);
        const CliResult options = home.run({"--user", "小李", "options", "set", "NegStock=禁止"});
        EXPECT_EQ(options.exitCode, 1);
        EXPECT_EQ(options.err.trimmed(), QStringLiteral("您没有【选项设置】的权限！"));
        EXPECT_EQ(home.run({"--user", "小李", "user", "delete", "Admin"}).err.trimmed(),
                  QStringLiteral("您没有【操作员管理】的权限！"));
        qunsetenv("KESVAR_PASSWORD");
        // Back to Admin without --user: the unapprove succeeds, and the bill still shows, so
        // neither refused delete removed it.
        EXPECT_EQ(home.run({"bill", "unapprove", code}).exitCode, 0);
        EXPECT_TRUE(home.run({"bill", "show", code}).out.contains(code));
    }
}

TEST(CliAuthority, AnOperatorWithoutTheDeleteTickCannotDeleteABill)
{
    for (const auto &[engine, connInfo] : cliEngines()) {
        SCOPED_TRACE(engine.toStdString());
        CliHome home(connInfo);
        prepare(home);
        const QString code = home.run({"bill", "save", "-"}, saleJson(1)).out.trimmed();
        {
            // What the operator editor stores when 删除单据 is unticked.
            auto db = kesvar::AppHome(home.path()).openDatabase();
            // The connection lives only in this block and goes out of scope before the CLI run
            // below opens the folder.
            db->exec(QStringLiteral("UPDATE T_UserAuthority SET Authority = FALSE, Tag = 1 WHERE UserName = ? AND Code = '1303'"),
                     {QStringLiteral("小李")});
        }
        qputenv("KESVAR_PASSWORD", "pw");
        const CliResult refused = home.run({"--user", "小李", "bill", "delete", code});
        qunsetenv("KESVAR_PASSWORD");
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err.trimmed(), QStringLiteral("您没有【删除单据】的权限！"));
        EXPECT_EQ(home.run({"bill", "delete", code}).exitCode, 0); // Admin may
    }
}

TEST(CliAuthority, NegativeStockIsWarnedOnStandardErrorOrRefusedByTheOption)
{
    for (const auto &[engine, connInfo] : cliEngines()) {
        SCOPED_TRACE(engine.toStdString());
        CliHome home(connInfo);
        prepare(home);
        // 5 pieces are in stock and 8 are sold, so stock goes to −3. The default option only warns
        // on standard error and still saves with exit 0.
        const CliResult warned = home.run({"bill", "save", "-"}, saleJson(8)); // 提示 by default
        EXPECT_EQ(warned.exitCode, 0);
        EXPECT_EQ(warned.err.trimmed(),
                  QStringLiteral("库存不足：\n第1行 G1 圆钢 在【一号库】：数量 5 → -3，重量 0 → 0"));

        ASSERT_EQ(home.run({"options", "set", "NegStock=禁止"}).exitCode, 0);
        EXPECT_TRUE(home.run({"options", "show"}).out.contains(QStringLiteral("禁止")));
        // Under 禁止 a further sale of 1 would take −3 to −4, so the save is refused with exit 1 and
        // the same style of message.
        const CliResult refused = home.run({"bill", "save", "-"}, saleJson(1));
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(refused.err.startsWith(QStringLiteral("库存不足：\n第1行 G1 圆钢 在【一号库】：数量 -3 → -4")))
            << refused.err.toStdString();
        // A value the option does not know is refused with exit 1.
        EXPECT_EQ(home.run({"options", "set", "NegStock=也许"}).exitCode, 1);

        ASSERT_EQ(home.run({"options", "set", "NegStock=允许"}).exitCode, 0);
        // Under 允许 a sale into negative stock saves with nothing on standard error.
        const CliResult allowed = home.run({"bill", "save", "-"}, saleJson(1));
        EXPECT_EQ(allowed.exitCode, 0);
        EXPECT_TRUE(allowed.err.isEmpty()) << allowed.err.toStdString();
    }
}
