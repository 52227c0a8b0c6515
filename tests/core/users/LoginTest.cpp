/*
 * Exercises login and password handling: the outcome and message for each kind of bad input, that
 * stored passwords are argon2id hashes, the operator list order, the checks of a password change,
 * the status-bar name cut by display columns, and the list position remembered in Config.ini.
 * Fixture tests start from a database that already holds Admin with an empty password. Each check
 * logs in again through a new LoginService, so it reads what the previous step stored.
 */
#include "TestDatabase.h"

#include "core/app/DisplayWidth.h"
#include "core/data/ConfigIni.h"
#include "core/users/LoginService.h"
#include "core/users/OperatorAccounts.h"
#include "core/users/PasswordChange.h"
#include "core/users/PasswordHash.h"

#include <QTemporaryDir>

using namespace kesvar;

namespace {

class LoginTest : public test::DatabaseTest
{
protected:
    void addOperator(const QString &name, const QString &password)
    {
        // Inserts straight into T_User with a hashed password, so no authority rows are made; that
        // is enough for these login checks.
        db().exec(QStringLiteral("INSERT INTO T_User (UserName, Password, PartName, Remark, Permit, IsUser)"
                                 " VALUES (?, ?, '普通用户', '', 1, TRUE)"),
                  {name, PasswordHash::hash(password)});
    }
    LoginResult login(const QString &name, const QString &password) { return LoginService(db()).login(name, password); }
};

TEST_F(LoginTest, AdminWithEmptyPasswordLogsInOnAFreshDatabase)
{
    const LoginResult result = login(QStringLiteral("Admin"), QString());
    EXPECT_TRUE(result.accepted());
    EXPECT_EQ(result.operatorName, QStringLiteral("Admin"));
    EXPECT_TRUE(result.message().isEmpty());
}

TEST_F(LoginTest, StoredPasswordsAreHashesNotTheTypedText)
{
    addOperator(QStringLiteral("张三"), QStringLiteral("secret"));
    // Two entries are expected, Admin's and the new operator's, and both must be argon2id hashes,
    // so even the seeded empty password is hashed rather than stored as text.
    const QStringList stored = db().comboItems(QStringLiteral("SELECT UserName, Password FROM T_User ORDER BY UserID"));
    ASSERT_EQ(stored.size(), 2);
    for (const QString &hash : stored) {
        EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$"))) << hash.toStdString();
        EXPECT_FALSE(hash.contains(QStringLiteral("secret")));
    }
}

TEST_F(LoginTest, WrongInputsGetTheirMessages)
{
    addOperator(QStringLiteral("李四"), QStringLiteral("Abc123"));
    struct Case
    {
        const char *name;
        const char *password;
        LoginOutcome outcome;
        const char *message;
    };
    // Names are trimmed before lookup but passwords are compared exactly. An unknown name reports
    // NoOperator rather than a password error, even with an empty password. An empty password for
    // an account that has one reports PasswordMissing rather than WrongPassword.
    const Case cases[] = {
        {"", "", LoginOutcome::NoOperator, "请选择一个用户名！"},
        {"   ", "Abc123", LoginOutcome::NoOperator, "请选择一个用户名！"},
        {"无此人", "", LoginOutcome::NoOperator, "请选择一个用户名！"}, // never in with an empty password
        {"Admin", "x", LoginOutcome::WrongPassword, "密码错误，请重新输入密码！"},
        {"李四", "abc123", LoginOutcome::WrongPassword, "密码错误，请重新输入密码！"}, // letter case counts
        {"李四", "Abc123 ", LoginOutcome::WrongPassword, "密码错误，请重新输入密码！"}, // nothing trimmed
        {"李四", "", LoginOutcome::PasswordMissing, "请输入密码！"},
        {"李四", "Abc123", LoginOutcome::Accepted, ""},
        {" 李四 ", "Abc123", LoginOutcome::Accepted, ""},
    };
    for (const Case &c : cases) {
        const LoginResult result = login(QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        EXPECT_EQ(result.outcome, c.outcome) << c.name << "/" << c.password;
        EXPECT_EQ(result.message(), QString::fromUtf8(c.message)) << c.name << "/" << c.password;
    }
    // The accepted result carries the trimmed name, not the one typed.
    EXPECT_EQ(login(QStringLiteral(" 李四 "), QStringLiteral("Abc123")).operatorName, QStringLiteral("李四"));
}

TEST_F(LoginTest, OperatorNamesInCreationOrder)
{
    addOperator(QStringLiteral("王五"), QString());
    addOperator(QStringLiteral("赵六"), QString());
    // Admin comes first, then operators in the order they were inserted.
    EXPECT_EQ(OperatorAccounts(db()).names(),
              (QStringList{QStringLiteral("Admin"), QStringLiteral("王五"), QStringLiteral("赵六")}));
}

// The steps share one database: a wrong current password and a mismatched confirmation are each
// refused before anything is written, then a valid change replaces the hash, and a final change
// returns to the empty password.
TEST_F(LoginTest, PasswordChangeChecksCurrentAndConfirmation)
{
    PasswordChange change(db());
    const QString admin = QStringLiteral("Admin");

    PasswordChangeResult result = change.change(admin, QStringLiteral("wrong"), QStringLiteral("n"), QStringLiteral("n"));
    EXPECT_EQ(result.outcome, PasswordChangeOutcome::WrongCurrentPassword);
    EXPECT_EQ(result.message(), QStringLiteral("当前密码错误!"));
    EXPECT_EQ(result.caption(), QStringLiteral("密码错误"));

    // An empty current password is correct for the freshly seeded Admin, so only the differing
    // confirmation can be the cause of this refusal.
    result = change.change(admin, QString(), QStringLiteral("new1"), QStringLiteral("new2"));
    EXPECT_EQ(result.outcome, PasswordChangeOutcome::ConfirmationDiffers);
    EXPECT_EQ(result.message(), QStringLiteral("在\"验证\"框中重新输入新密码并单击\"确定\"按钮,以验证新密码."));
    EXPECT_EQ(result.caption(), QStringLiteral("验证密码"));
    EXPECT_TRUE(login(admin, QString()).accepted()) << "a refused change must leave the password alone";

    result = change.change(admin, QString(), QStringLiteral("New1"), QStringLiteral("New1"));
    EXPECT_TRUE(result.changed());
    EXPECT_EQ(result.message(), QStringLiteral("修改密码成功!"));
    EXPECT_EQ(result.caption(), QStringLiteral("成功"));
    EXPECT_FALSE(login(admin, QString()).accepted());
    EXPECT_TRUE(login(admin, QStringLiteral("New1")).accepted());

    // back to an empty password, which is allowed
    EXPECT_TRUE(change.change(admin, QStringLiteral("New1"), QString(), QString()).changed());
    EXPECT_TRUE(login(admin, QString()).accepted());
}

TEST_F(LoginTest, SetPasswordOfUnknownOperatorChangesNothing)
{
    // setPassword reports false when the name has no row, and true when it updates one.
    EXPECT_FALSE(OperatorAccounts(db()).setPassword(QStringLiteral("无此人"), QStringLiteral("x")));
    EXPECT_TRUE(OperatorAccounts(db()).setPassword(QStringLiteral("Admin"), QStringLiteral("x")));
    EXPECT_TRUE(login(QStringLiteral("Admin"), QStringLiteral("x")).accepted());
}

TEST(LoginStatusText, NameIsCutAtTwentyColumnsNeverThroughACharacter)
{
    struct Case
    {
        const char *name;
        const char *shown;
    };
    // statusText trims the name and keeps at most 20 display columns, dropping any character that
    // would cross the limit. Wide characters count 2, so "A" plus ten of them makes 21 and the
    // last is dropped, leaving 19. A combining accent counts 0, so 19 letters plus é is exactly
    // 20. A wide surrogate pair would make 21 and goes whole.
    const Case cases[] = {
        {"Admin", "Admin"},
        {"  Admin  ", "Admin"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOPQRST"},
        {"一二三四五六七八九十甲乙", "一二三四五六七八九十"},       // 24 columns -> 20
        {"A一二三四五六七八九十", "A一二三四五六七八九"},           // 21 columns: the last one does not fit
        {"ABCDEFGHIJKLMNOPQRSé", "ABCDEFGHIJKLMNOPQRSé"},           // e + combining accent stays whole
        {"ABCDEFGHIJKLMNOPQRS𠀀", "ABCDEFGHIJKLMNOPQRS"},          // a wide character outside the BMP
    };
    for (const Case &c : cases)
        EXPECT_EQ(LoginService::statusText(QString::fromUtf8(c.name)),
                  QStringLiteral(" 当前操作员: ") + QString::fromUtf8(c.shown))
            << c.name;
    // 5 ASCII columns plus 3 wide characters of 2 each give 11.
    EXPECT_EQ(DisplayWidth::columns(QStringLiteral("Admin管理员")), 11);
}

TEST(LoginPosition, RememberedInConfigIni)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Config.ini"));
    {
        ConfigIni config(file);
        // Without a stored value the position reads as -1.
        EXPECT_EQ(LoginService::rememberedPosition(config), -1);
        LoginService::rememberPosition(config, 2);
    }
    ConfigIni reread(file);
    EXPECT_EQ(LoginService::rememberedPosition(reread), 2);
    // The position is kept under section Login, key username, as an integer.
    EXPECT_EQ(reread.value(QStringLiteral("Login"), QStringLiteral("username")).toInt(), 2);
}

} // namespace
