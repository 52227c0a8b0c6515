/*
 * Exercises the operator list window and the permission editor over a fresh data folder. In the
 * list window, the one seeded operator, the administrator, is refused for editing and deletion,
 * and the role tab offers no add or delete. The editor tests open an editor for a new operator and
 * pick a role whose template fills a checkable tree. They then change items and save, and compare
 * a reopened editor and the rows in T_UserAuthority. Tree items are found by the code held in
 * their Qt::UserRole data.
 */
#include "ModalCatcher.h"
#include "SessionFixture.h"

#include "core/app/AppHome.h"
#include "core/app/Session.h"
#include "core/data/Database.h"
#include "core/users/OperatorAccounts.h"
#include "gui/users/TFrm_UserLimit.h"
#include "gui/users/TFrm_UserList.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace kesvar;
using namespace kesvar::gui;

namespace {

class OperatorWindowsTest : public kesvar::test::SessionFixture
{
protected:
    // Walks every item at every depth and returns the first whose column-0 UserRole data equals
    // code, or nullptr when none does.
    QTreeWidgetItem *find(QTreeWidget *tree, const QString &code)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toString() == code)
                return *it;
        return nullptr;
    }
};

TEST_F(OperatorWindowsTest, AdministratorIsRefusedAndTheRolePageOnlyEdits)
{
    TFrm_UserList list(m_session);
    list.show();
    auto *operators = list.findChild<QTreeWidget *>(QStringLiteral("ListView_User"));
    ASSERT_EQ(operators->topLevelItemCount(), 1);
    operators->setCurrentItem(operators->topLevelItem(0));
    {
        // Answering Yes lets the delete confirmation pass so the refusal after it is reached: one
        // box from Edit, then two from Delete, in that order.
        test::ModalCatcher catcher(QMessageBox::Yes);
        list.Btn_EditClick();
        list.Btn_DeleteClick();
        ASSERT_EQ(catcher.seen().size(), 3);
        EXPECT_EQ(catcher.seen().at(0).text, QStringLiteral("这是系统管理员帐号，不能修改"));
        EXPECT_EQ(catcher.seen().at(1).text, QStringLiteral("您确认要删除该用户吗？"));
        EXPECT_EQ(catcher.seen().at(2).text, QStringLiteral("这是系统管理员帐号，不能删除"));
    }
    // Index 1 is the role page, where Add and Delete are hidden and two roles are listed.
    list.findChild<QTabWidget *>()->setCurrentIndex(1);
    EXPECT_FALSE(list.findChild<QPushButton *>(QStringLiteral("Btn_Add"))->isVisible());
    EXPECT_FALSE(list.findChild<QPushButton *>(QStringLiteral("Btn_Delete"))->isVisible());
    EXPECT_EQ(list.findChild<QTreeWidget *>(QStringLiteral("ListView_Part"))->topLevelItemCount(), 2);
}

TEST_F(OperatorWindowsTest, NewOperatorShowsItsRolesTemplateAndUncheckingAChildIsStored)
{
    {
        // Id 0 opens the editor for a new operator; its tree stays empty until a role is chosen.
        TFrm_UserLimit editor(m_session, TFrm_UserLimit::Kind::User, 0);
        auto *tree = editor.findChild<QTreeWidget *>(QStringLiteral("RzCheckTree1"));
        EXPECT_EQ(tree->topLevelItemCount(), 0);
        // The padded name is saved trimmed, as the later lookup by 小张 shows.
        editor.findChild<QLineEdit *>(QStringLiteral("Edit_Name"))->setText(QStringLiteral(" 小张 "));
        // Choosing the role loads its template: eight groups, with group 16 partly granted and its
        // child 1601 not.
        editor.findChild<QComboBox *>(QStringLiteral("Combo_User"))->setCurrentText(QStringLiteral("普通用户"));
        ASSERT_EQ(tree->topLevelItemCount(), 8);
        EXPECT_EQ(find(tree, QStringLiteral("16"))->checkState(0), Qt::PartiallyChecked);
        EXPECT_EQ(find(tree, QStringLiteral("1601"))->checkState(0), Qt::Unchecked);
        test::ModalCatcher catcher;
        editor.btSaveClick();
        EXPECT_EQ(catcher.lastText(), QStringLiteral("添加操作员成功"));
    }
    const int id = *OperatorAccounts(*m_db).idOf(QStringLiteral("小张"));
    {
        TFrm_UserLimit editor(m_session, TFrm_UserLimit::Kind::User, id);
        // A reopened operator shows no password in the edit box.
        EXPECT_TRUE(editor.findChild<QLineEdit *>(QStringLiteral("Edit_Pass"))->text().isEmpty());
        auto *tree = editor.findChild<QTreeWidget *>(QStringLiteral("RzCheckTree1"));
        // Unchecking one child of group 10 turns the group partial, and both states must reach the
        // table.
        find(tree, QStringLiteral("1003"))->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(find(tree, QStringLiteral("10"))->checkState(0), Qt::PartiallyChecked);
        test::ModalCatcher catcher;
        editor.btSaveClick();
        EXPECT_EQ(catcher.lastText(), QStringLiteral("保存成功"));
    }
    // Codes sort as text, so '10' comes before '1003': row 0 is the group and row 1 the child,
    // whose Authority must be false.
    const RowSet rows = m_db->select(QStringLiteral("SELECT Code, Tag, Authority FROM T_UserAuthority"
                                                    " WHERE UserName = ? AND Code IN ('10', '1003') ORDER BY Code"),
                                     {QStringLiteral("小张")});
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.value(0, 1).toInt(), 3);
    EXPECT_EQ(rows.value(1, 1).toInt(), 1);
    EXPECT_FALSE(rows.value(1, 2).toBool());
}

TEST_F(OperatorWindowsTest, NewOperatorIsStoredAsTheTreeShowsIt)
{
    {
        TFrm_UserLimit editor(m_session, TFrm_UserLimit::Kind::User, 0);
        auto *tree = editor.findChild<QTreeWidget *>(QStringLiteral("RzCheckTree1"));
        editor.findChild<QLineEdit *>(QStringLiteral("Edit_Name"))->setText(QStringLiteral("小赵"));
        editor.findChild<QComboBox *>(QStringLiteral("Combo_User"))->setCurrentText(QStringLiteral("超级管理员"));
        // The template is changed before the first save, so the save must store the tree as shown
        // rather than the role's template.
        find(tree, QStringLiteral("1303"))->setCheckState(0, Qt::Unchecked);
        test::ModalCatcher catcher;
        editor.btSaveClick();
        EXPECT_EQ(catcher.lastText(), QStringLiteral("添加操作员成功"));
    }
    const int id = *OperatorAccounts(*m_db).idOf(QStringLiteral("小赵"));
    // The reopened tree must show group 13 as partial from the stored children, with 1303 off and
    // 1305 still on.
    TFrm_UserLimit editor(m_session, TFrm_UserLimit::Kind::User, id);
    auto *tree = editor.findChild<QTreeWidget *>(QStringLiteral("RzCheckTree1"));
    EXPECT_EQ(find(tree, QStringLiteral("1303"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(find(tree, QStringLiteral("13"))->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(find(tree, QStringLiteral("1305"))->checkState(0), Qt::Checked);
    EXPECT_FALSE(m_db->scalar(QStringLiteral("SELECT Authority FROM T_UserAuthority WHERE UserName = ? AND Code = '1303'"),
                              {QStringLiteral("小赵")}).toBool());
}

} // namespace
