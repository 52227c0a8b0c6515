/*
 * Drives the login dialog and the password-change dialog against a fresh database in which SetUp
 * adds a second operator, 张三, with password Pass1. Most tests go through attempt(), which builds a
 * login dialog, picks an operator, types a password and presses OK. A ModalCatcher opened by the
 * caller records and answers any warning. The tests then read the dialog's result, focus and
 * password box, or what a later dialog shows.
 */
#include "ModalCatcher.h"
#include "SessionFixture.h"

#include "core/app/AppHome.h"
#include "core/app/Session.h"
#include "core/users/PasswordHash.h"
#include "gui/users/TFrm_ChangePass.h"
#include "gui/users/TFrm_Login.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace kesvar;
using namespace kesvar::gui;

namespace {

class LoginDialogTest : public test::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // The password is stored through PasswordHash::hash, so typing Pass1 later logs in; with
        // Admin this gives the two-entry list the first test expects.
        m_db->exec(QStringLiteral("INSERT INTO T_User (UserName, Password, PartName, Remark, Permit, IsUser)"
                                  " VALUES (?, ?, '普通用户', '', 1, TRUE)"),
                   {QStringLiteral("张三"), PasswordHash::hash(QStringLiteral("Pass1"))});
    }

    // Chooses `name` in a new dialog, types `password` and presses "确定" (with a ModalCatcher alive
    // to answer the warnings).
    std::unique_ptr<TFrm_Login> attempt(const QString &name, const QString &password)
    {
        auto dialog = std::make_unique<TFrm_Login>(*m_db, m_home->config());
        dialog->show();
        // A name that findText cannot match gives index -1, which leaves no operator selected.
        dialog->userList()->setCurrentIndex(dialog->userList()->findText(name));
        dialog->passwordBox()->setText(password);
        dialog->Btn_okClick();
        // Returned so the caller can inspect the dialog after the click; a caller that discards it
        // destroys the dialog at the end of that statement.
        return dialog;
    }
};

TEST_F(LoginDialogTest, ListsTheOperatorsAndAcceptsAdminWithAnEmptyPassword)
{
    test::ModalCatcher catcher;
    auto dialog = attempt(QStringLiteral("Admin"), QString());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("登录"));
    EXPECT_EQ(dialog->userList()->count(), 2);
    EXPECT_TRUE(dialog->loginOk());
    EXPECT_EQ(dialog->operatorName(), QStringLiteral("Admin"));
    // Logging in as Admin with an empty password must raise no message box at all.
    EXPECT_TRUE(catcher.seen().isEmpty());
}

TEST_F(LoginDialogTest, PasswordBoxesShowEveryCharacterAsAStar)
{
    TFrm_Login login(*m_db, m_home->config());
    TFrm_ChangePass change(m_session);
    // Four boxes in all: the login password plus the change dialog's old, new and confirmation
    // fields, looked up by object name.
    QList<QLineEdit *> boxes{login.passwordBox()};
    for (const char *name : {"Edit_oldpass", "Edit_newpass", "Edit_ConfirmPass"})
        boxes << change.field(QString::fromLatin1(name));
    for (QLineEdit *box : boxes) {
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
        // Three characters, one of them not Latin, must show exactly three stars, one per
        // character.
        box->setText(QStringLiteral("密a1"));
        EXPECT_EQ(box->displayText(), QStringLiteral("***")) << box->objectName().toStdString();
    }
}

TEST_F(LoginDialogTest, WrongInputsShowTheirWarningAndKeepTheDialogOpen)
{
    struct Case
    {
        const char *name;
        const char *password;
        const char *message;
        bool boxEmptied;
    };
    // Only a wrong password empties the box; a missing name or password leaves the input as typed.
    // The third case differs from Pass1 only in letter case, so the check is case-sensitive.
    const Case cases[] = {
        {"", "Pass1", "请选择一个用户名！", false},
        {"Admin", "x", "密码错误，请重新输入密码！", true},
        {"张三", "pass1", "密码错误，请重新输入密码！", true},
        {"张三", "", "请输入密码！", false},
    };
    for (const Case &c : cases) {
        // A fresh catcher per case makes seen() hold only this attempt's boxes, so exactly one
        // warning is required.
        test::ModalCatcher catcher;
        auto dialog = attempt(QString::fromUtf8(c.name), QString::fromUtf8(c.password));
        ASSERT_EQ(catcher.seen().size(), 1) << c.name << "/" << c.password;
        EXPECT_EQ(catcher.lastCaption(), QStringLiteral("警告"));
        EXPECT_EQ(catcher.seen().last().icon, QMessageBox::Critical);
        EXPECT_EQ(catcher.lastText(), QString::fromUtf8(c.message)) << c.name << "/" << c.password;
        EXPECT_FALSE(dialog->loginOk());
        EXPECT_TRUE(dialog->isVisible());
        if (c.boxEmptied)
            EXPECT_TRUE(dialog->passwordBox()->text().isEmpty());
        // Only the empty-password case for 张三 reaches this check.
        if (QString::fromUtf8(c.name) == QStringLiteral("张三") && !c.boxEmptied)
            EXPECT_EQ(dialog->focusWidget(), dialog->passwordBox());
    }
}

TEST_F(LoginDialogTest, TheLastChosenOperatorIsPreselectedAlsoAfterAFailedAttempt)
{
    {
        // The failed attempt and its dialog end within this scope, so the next dialog can learn
        // the choice only from the database or configuration it is built from.
        test::ModalCatcher catcher;
        attempt(QStringLiteral("张三"), QStringLiteral("wrong"));
    }
    TFrm_Login next(*m_db, m_home->config());
    next.show();
    EXPECT_EQ(next.userList()->currentText(), QStringLiteral("张三"));
}

TEST_F(LoginDialogTest, PasswordChangeRefusesWithoutChangeThenChanges)
{
    // The change dialog takes the operator from the session.
    m_session.operatorName = QStringLiteral("张三");
    auto fill = [](TFrm_ChangePass &dialog, const char *current, const char *fresh, const char *confirm) {
        dialog.field(QStringLiteral("Edit_oldpass"))->setText(QString::fromUtf8(current));
        dialog.field(QStringLiteral("Edit_newpass"))->setText(QString::fromUtf8(fresh));
        dialog.field(QStringLiteral("Edit_ConfirmPass"))->setText(QString::fromUtf8(confirm));
        dialog.Btn_OKClick();
    };
    test::ModalCatcher catcher;
    TFrm_ChangePass dialog(m_session);
    dialog.show();
    EXPECT_EQ(dialog.field(QStringLiteral("Edit_User"))->text(), QStringLiteral("张三"));
    EXPECT_FALSE(dialog.field(QStringLiteral("Edit_User"))->isEnabled());

    // Each refused try keeps the dialog open with focus on the field to correct. A wrong current
    // password focuses the old-password field; a confirmation differing only in case focuses the
    // confirmation field.
    fill(dialog, "wrong", "New", "New");
    EXPECT_EQ(catcher.lastCaption(), QStringLiteral("密码错误"));
    EXPECT_EQ(dialog.focusWidget(), dialog.field(QStringLiteral("Edit_oldpass")));
    fill(dialog, "Pass1", "New", "new");
    EXPECT_EQ(catcher.lastCaption(), QStringLiteral("验证密码"));
    EXPECT_EQ(dialog.focusWidget(), dialog.field(QStringLiteral("Edit_ConfirmPass")));
    EXPECT_TRUE(dialog.isVisible());
    {
        // A login with the old password still succeeding shows the two refused tries stored
        // nothing.
        test::ModalCatcher loginCatcher;
        EXPECT_TRUE(attempt(QStringLiteral("张三"), QStringLiteral("Pass1"))->loginOk());
    }

    fill(dialog, "Pass1", "New", "New");
    EXPECT_EQ(catcher.lastText(), QStringLiteral("修改密码成功!"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    test::ModalCatcher loginCatcher;
    EXPECT_TRUE(attempt(QStringLiteral("张三"), QStringLiteral("New"))->loginOk());
}

} // namespace

TEST_F(LoginDialogTest, FirstStartOffersTheOnlyOperatorAndTheHintLastsWhileAdminHasNoPassword)
{
    m_db->exec(QStringLiteral("DELETE FROM T_User WHERE UserName = ?"), {QStringLiteral("张三")});
    // Each call builds and shows a new dialog, so the hint is read against the database as it is
    // at that moment.
    const auto hintShown = [this] {
        TFrm_Login login(*m_db, m_home->config());
        login.show();
        EXPECT_EQ(login.userList()->currentText(), QStringLiteral("Admin")); // nobody else to choose
        EXPECT_EQ(login.focusWidget(), login.passwordBox());
        return login.findChild<QLabel *>(QStringLiteral("Label4"))->isVisible();
    };
    EXPECT_TRUE(hintShown());
    // Giving Admin a password must hide Label4 on the next dialog.
    m_db->exec(QStringLiteral("UPDATE T_User SET Password = ? WHERE UserName = 'Admin'"),
               {PasswordHash::hash(QStringLiteral("Admin1"))});
    EXPECT_FALSE(hintShown());
}
