/*
 * Tests operator management: adding, editing, deleting and password setting through
 * OperatorAccounts, the code-level rule of AuthorityTree, and OperationLog writing and filtering.
 * Adding an operator copies its role's template rows from T_PartAuthority into T_UserAuthority.
 * Updating writes a tree's check states back, one Tag per node. The tests read the tables directly
 * and cross-check them with LoginService and AuthorityLoader, so what is stored is what login
 * uses. Refusals arrive as RuleError carrying the text the editor shows.
 */
#include "TestDatabase.h"

#include "core/data/DbError.h"
#include "core/users/AuthorityItems.h"
#include "core/users/AuthorityLoader.h"
#include "core/users/AuthorityTree.h"
#include "core/users/LoginService.h"
#include "core/users/OperationLog.h"
#include "core/users/OperatorAccounts.h"

using namespace kesvar;

namespace {

class OperatorAccountsTest : public test::DatabaseTest
{
protected:
    OperatorAccounts accounts() { return OperatorAccounts(db()); }

    int add(const QString &name, const QString &role, const QString &password = QString())
    {
        // The fields are name, password, role and remark, with "测试" as the remark.
        return accounts().add({name, password, role, QStringLiteral("测试")});
    }

    RowSet authorityRows(const QString &name)
    {
        return db().select(QStringLiteral("SELECT Code, Tag, Authority FROM T_UserAuthority WHERE UserName = ? ORDER BY Code"),
                           {name});
    }

    RowSet logRows()
    {
        return db().select(QStringLiteral("SELECT UserName, Action, ObjectKind, ObjectKey, Detail FROM T_OperationLog"
                                          " ORDER BY LogID"));
    }

    // work must throw RuleError with exactly this message; a normal return records a failure, and
    // any other exception escapes and fails the test.
    void expectRefused(const std::function<void()> &work, const QString &message)
    {
        try {
            work();
            ADD_FAILURE() << "not refused: " << message.toStdString();
        } catch (const RuleError &e) {
            EXPECT_EQ(e.message(), message);
        }
    }
};

TEST(CodeLevelTest, LevelsFollowTheSegmentPattern)
{
    const struct { const char *code; int level; } cases[] = {
        {"10", 1}, {"1001", 2}, {"100101", 3}, {"1", -1}, {"101", -1}, {"", -1},
        {"123456789012345678901234567890", 15}, {"1234567890123456789012345678901", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AuthorityTree::codeLevel(AuthorityTree::CodePattern, QString::fromLatin1(c.code)), c.level) << c.code;
}

TEST_F(OperatorAccountsTest, AdministratorCanBeNeitherEditedNorDeleted)
{
    // Row 1 is Admin. Both refusals leave its full set of authority rows in place, and the empty
    // log shows that refused edits are not logged.
    expectRefused([&] { accounts().update(1, {QStringLiteral("Admin"), {}, QStringLiteral("普通用户"), {}}, {}); },
                  QStringLiteral("这是系统管理员帐号，不能修改"));
    expectRefused([&] { accounts().remove(1); }, QStringLiteral("这是系统管理员帐号，不能删除"));
    EXPECT_EQ(authorityRows(QStringLiteral("Admin")).rowCount(), AuthorityItems::Count);
    EXPECT_TRUE(logRows().isEmpty());
}

TEST_F(OperatorAccountsTest, NewOperatorGetsPermitAndACopyOfItsRolesTemplate)
{
    // The Permit given depends on the role: 1 for 普通用户 and 0 for 超级管理员.
    const struct { const char *role; int permit; } cases[] = {{"普通用户", 1}, {"超级管理员", 0}};
    int n = 0;
    for (const auto &c : cases) {
        const QString name = QStringLiteral("员工%1").arg(++n);
        const QString role = QString::fromUtf8(c.role);
        const int id = add(name, role);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Permit FROM T_User WHERE UserID = ?"), {id}).toInt(), c.permit);
        const RowSet copied = db().select(
            QStringLiteral("SELECT Code, FunctionName, Authority, Tag FROM T_UserAuthority WHERE UserName = ? ORDER BY Code"),
            {name});
        const RowSet role_rows = db().select(
            QStringLiteral("SELECT Code, FunctionName, Authority, Tag FROM T_PartAuthority WHERE PartName = ? ORDER BY Code"),
            {role});
        ASSERT_EQ(copied.rowCount(), AuthorityItems::Count);
        ASSERT_EQ(role_rows.rowCount(), AuthorityItems::Count);
        // Both sets are ordered by Code, so row r of the copy lines up with row r of the template,
        // and all four columns must match as text.
        for (int r = 0; r < AuthorityItems::Count; ++r)
            for (int c2 = 0; c2 < 4; ++c2)
                EXPECT_EQ(copied.value(r, c2).toString(), role_rows.value(r, c2).toString()) << r;
    }
}

TEST_F(OperatorAccountsTest, NameIsStoredTrimmedSoTheLoginFindsItsRows)
{
    // The surrounding spaces are trimmed before storing, so both the lookup by "王五" and that
    // operator's authority rows work.
    add(QStringLiteral("  王五 "), QStringLiteral("普通用户"), QStringLiteral("pw"));
    EXPECT_TRUE(accounts().idOf(QStringLiteral("王五")).has_value());
    EXPECT_EQ(authorityRows(QStringLiteral("王五")).rowCount(), AuthorityItems::Count);
    EXPECT_TRUE(LoginService(db()).login(QStringLiteral("王五"), QStringLiteral("pw")).accepted());
    const AuthorityFlags flags = AuthorityLoader(db()).load(QStringLiteral("王五"));
    EXPECT_TRUE(flags.isAllowed(2));
    // rowOf maps an item code to its row number, which is the index isAllowed uses.
    EXPECT_FALSE(flags.isAllowed(AuthorityItems::rowOf(QStringLiteral("1601")))); // operator management is not for ordinary users
}

TEST_F(OperatorAccountsTest, RefusalsCarryTheEditorsMessages)
{
    add(QStringLiteral("赵六"), QStringLiteral("普通用户"));
    expectRefused([&] { add(QStringLiteral("   "), QStringLiteral("普通用户")); }, QStringLiteral("用户名不得为空!"));
    expectRefused([&] { add(QStringLiteral("孙七"), QString()); }, QStringLiteral("请给用户指定权限!"));
    expectRefused([&] { add(QStringLiteral(" 赵六"), QStringLiteral("普通用户")); }, QStringLiteral("用户名重复,请换一个用户名!"));
    EXPECT_EQ(accounts().names(), (QStringList{QStringLiteral("Admin"), QStringLiteral("赵六")}));
}

// Tags seen here: 2 for a checked item, 1 for an unchecked one, and 3 for a partly checked group,
// which still stores Authority as true. The loader then denies row 4, the row of code 1003.
TEST_F(OperatorAccountsTest, UncheckingAChildStoresItAndMarksItsGroupPartly)
{
    const int id = add(QStringLiteral("周八"), QStringLiteral("超级管理员"));
    AuthorityTree tree = accounts().operatorAuthority(id);
    ASSERT_EQ(tree.nodes().size(), size_t(AuthorityItems::Count));
    // indexOf finds the node by code, and only this one child is unchecked.
    tree.setChecked(tree.indexOf(QStringLiteral("1003")), false);
    accounts().update(id, {QStringLiteral("周八"), {}, QStringLiteral("超级管理员"), {}}, tree);

    const RowSet rows = authorityRows(QStringLiteral("周八"));
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString code = rows.value(r, 0).toString();
        if (code == QLatin1String("1003")) {
            EXPECT_EQ(rows.value(r, 1).toInt(), 1);
            EXPECT_FALSE(rows.value(r, 2).toBool());
        } else if (code == QLatin1String("10")) {
            EXPECT_EQ(rows.value(r, 1).toInt(), 3);
            EXPECT_TRUE(rows.value(r, 2).toBool()); // a partly checked group keeps its flag
        } else {
            EXPECT_EQ(rows.value(r, 1).toInt(), 2) << code.toStdString();
        }
    }
    EXPECT_FALSE(AuthorityLoader(db()).load(QStringLiteral("周八")).isAllowed(4));
}

TEST_F(OperatorAccountsTest, ChangingTheRoleStoresTheTemplatesStatesAndKeepsThePasswordUnlessTyped)
{
    const int id = add(QStringLiteral("吴九"), QStringLiteral("超级管理员"), QStringLiteral("old"));
    // Switching role with that role's template stores the template's states and sets Permit to
    // match the role. The empty password field keeps the old password.
    accounts().update(id, {QStringLiteral("吴九"), {}, QStringLiteral("普通用户"), QStringLiteral("改")},
                      accounts().roleTemplate(QStringLiteral("普通用户")));
    EXPECT_TRUE(LoginService(db()).login(QStringLiteral("吴九"), QStringLiteral("old")).accepted());
    const RowSet user = accounts().operatorRow(id);
    EXPECT_EQ(user.value(0, QStringLiteral("PartName")).toString(), QStringLiteral("普通用户"));
    EXPECT_EQ(user.value(0, QStringLiteral("Permit")).toInt(), 1);
    EXPECT_FALSE(AuthorityLoader(db()).load(QStringLiteral("吴九")).isAllowed(AuthorityItems::rowOf(QStringLiteral("1601"))));

    // A typed password replaces the old one, even when the authority tree passed is the operator's
    // current one.
    accounts().update(id, {QStringLiteral("吴九"), QStringLiteral("new"), QStringLiteral("普通用户"), {}},
                      accounts().operatorAuthority(id));
    EXPECT_TRUE(LoginService(db()).login(QStringLiteral("吴九"), QStringLiteral("new")).accepted());
}

TEST_F(OperatorAccountsTest, DeletingRemovesTheAuthorityRowsAndEveryChangeIsLogged)
{
    // The name set here is written as UserName in every log entry that follows.
    db().setOperatorName(QStringLiteral("Admin"));
    const int id = add(QStringLiteral("郑十"), QStringLiteral("普通用户"));
    accounts().setPassword(QStringLiteral("郑十"), QStringLiteral("secret"));
    accounts().remove(id);
    EXPECT_TRUE(authorityRows(QStringLiteral("郑十")).isEmpty());
    EXPECT_FALSE(accounts().idOf(QStringLiteral("郑十")).has_value());
    // A second remove of the same id finds nothing and is refused.
    expectRefused([&] { accounts().remove(id); }, QStringLiteral("删除用户失败!"));

    const RowSet log = logRows();
    // In LogID order there are three entries: add, password change and delete. Each is keyed by
    // the operator's name, and no Detail holds the password.
    ASSERT_EQ(log.rowCount(), 3);
    const char *actions[] = {"新增", "修改密码", "删除"};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(log.value(r, 0).toString(), QStringLiteral("Admin"));
        EXPECT_EQ(log.value(r, 1).toString(), QString::fromUtf8(actions[r]));
        EXPECT_EQ(log.value(r, 3).toString(), QStringLiteral("郑十"));
        EXPECT_FALSE(log.value(r, 4).toString().contains(QStringLiteral("secret")));
    }
}

// A failed login is logged with action 登录失败 under the name tried, without the password, and with
// today's date in LogTime; an accepted login adds nothing.
TEST_F(OperatorAccountsTest, FailedLoginsAreLoggedUnderTheNameTried)
{
    LoginService(db()).login(QStringLiteral("Admin"), QStringLiteral("guess"));
    LoginService(db()).login(QStringLiteral("Admin"), QStringLiteral("guess2"));
    LoginService(db()).login(QStringLiteral("Admin"), QString()); // accepted: not logged
    const RowSet log = OperationLog(db()).list({{}, {}, QStringLiteral("Admin"), QStringLiteral("登录失败")});
    ASSERT_EQ(log.rowCount(), 2);
    EXPECT_FALSE(log.value(0, QStringLiteral("Detail")).toString().contains(QStringLiteral("guess")));
    EXPECT_TRUE(log.value(0, QStringLiteral("LogTime")).toString().startsWith(
        QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
}

TEST_F(OperatorAccountsTest, LogFiltersByDayOperatorAndText)
{
    db().setOperatorName(QStringLiteral("甲"));
    OperationLog(db()).write(OperationLog::Deleted, DataKind::Product, QStringLiteral("LW-18"));
    db().setOperatorName(QStringLiteral("乙"));
    OperationLog(db()).write(OperationLog::Deleted, DataKind::Partner, QStringLiteral("C001"), QStringLiteral("华东%钢贸"));
    const QDate today = QDate::currentDate();
    // A null date leaves that end open, and a from date after today excludes everything. The text
    // filter ignores letter case, as "lw-" finds LW-18. "%" matches only the entry that contains
    // it, so it is taken literally. "往来单位" appears in neither key nor detail, so it matches
    // through the Partner entry's stored kind.
    const struct { QDate from; QDate to; const char *op; const char *text; int rows; } cases[] = {
        {today, today, "", "", 2},
        {today.addDays(1), {}, "", "", 0},
        {{}, today.addDays(-1), "", "", 0},
        {{}, {}, "甲", "", 1},
        {{}, {}, "", "lw-", 1},
        {{}, {}, "", "%", 1},
        {{}, {}, "", "往来单位", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OperationLog(db()).list({c.from, c.to, QString::fromUtf8(c.op), QString::fromUtf8(c.text)}).rowCount(),
                  c.rows) << c.op << c.text;
}

} // namespace
