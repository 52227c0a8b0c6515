/*
 * Lists operators and roles on two tabs, read through OperatorAccounts, and acts on whichever tab
 * is current. Add and edit open a modal TFrm_UserLimit whose saved signal reloads the operator
 * list. Operators are loaded at construction, while roles are loaded each time their tab becomes
 * current. The id of each line is kept in column 0 under Qt::UserRole, and selectedId reads it
 * back for the buttons.
 */
#include "gui/users/TFrm_UserList.h"

#include "core/app/Session.h"
#include "core/data/DbError.h"
#include "core/users/OperatorAccounts.h"
#include "gui/app/Icons.h"
#include "gui/users/TFrm_UserLimit.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kesvar::gui {

namespace {

// With ActionsContextMenu, every QAction added to the list appears in its right-click menu, as the
// refresh action does.
QTreeWidget *newList(const QStringList &titles, const QString &name)
{
    auto *list = new QTreeWidget;
    list->header()->setDefaultSectionSize(120);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(titles);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(true);
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    return list;
}

} // namespace

TFrm_UserList::TFrm_UserList(Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_pages(new QTabWidget)
    , m_operators(newList({QStringLiteral("编号"), QStringLiteral("用户姓名"), QStringLiteral("角色"),
                           QStringLiteral("用户描述")}, QStringLiteral("ListView_User")))
    , m_roles(newList({QStringLiteral("编号"), QStringLiteral("角色名称"), QStringLiteral("角色描述")},
                      QStringLiteral("ListView_Part")))
    , Btn_Delete(new QPushButton(QStringLiteral("删除&D")))
    , Btn_Add(new QPushButton(QStringLiteral("新建&A")))
    , Btn_Edit(new QPushButton(QStringLiteral("修改&E")))
    , Btn_Exit(new QPushButton(QStringLiteral("退出&Q")))
{
    setObjectName(QStringLiteral("Frm_UserList"));
    setWindowTitle(QStringLiteral("操作员管理"));
    Btn_Delete->setObjectName(QStringLiteral("Btn_Delete"));
    Btn_Add->setObjectName(QStringLiteral("Btn_Add"));
    Btn_Edit->setObjectName(QStringLiteral("Btn_Edit"));
    Btn_Exit->setObjectName(QStringLiteral("Btn_Exit"));
    m_operators->setColumnWidth(0, 70);
    m_roles->setColumnWidth(0, 70);
    m_pages->addTab(m_operators, QStringLiteral("用户列表"));
    m_pages->addTab(m_roles, QStringLiteral("角色列表"));

    // Only the operator list gets a refresh action.
    auto *refresh = new QAction(QStringLiteral("刷新"), m_operators);
    m_operators->addAction(refresh);
    connect(refresh, &QAction::triggered, this, &TFrm_UserList::loadOperators);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *button : {Btn_Delete, Btn_Add, Btn_Edit, Btn_Exit}) {
        // Without this, a focused button would become the dialog's default, so Enter could trigger
        // Delete.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);
    resize(560, 380);

    // Connected after both tabs are added, so the role list stays empty until its tab is chosen.
    connect(m_pages, &QTabWidget::currentChanged, this, &TFrm_UserList::pageChanged);
    connect(Btn_Add, &QPushButton::clicked, this, &TFrm_UserList::Btn_AddClick);
    connect(Btn_Edit, &QPushButton::clicked, this, &TFrm_UserList::Btn_EditClick);
    connect(Btn_Delete, &QPushButton::clicked, this, &TFrm_UserList::Btn_DeleteClick);
    connect(Btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_operators, &QTreeWidget::itemDoubleClicked, this, &TFrm_UserList::Btn_EditClick);
    connect(m_roles, &QTreeWidget::itemDoubleClicked, this, &TFrm_UserList::Btn_EditClick);

    loadOperators();
}

// Column 4 of each row picks the icon: true gives "operator" and false gives "operator-admin".
void TFrm_UserList::loadOperators()
{
    m_operators->clear();
    const RowSet rows = OperatorAccounts(*m_session.db).list();
    for (int r = 0; r < rows.rowCount(); ++r) {
        auto *item = new QTreeWidgetItem(m_operators, {rows.value(r, 0).toString(), rows.value(r, 1).toString(),
                                                       rows.value(r, 2).toString(), rows.value(r, 3).toString()});
        item->setIcon(0, builtInIcon(rows.value(r, 4).toBool() ? QStringLiteral("operator")
                                                               : QStringLiteral("operator-admin")));
        // This is the id that selectedId returns for the line.
        item->setData(0, Qt::UserRole, rows.value(r, 0).toInt());
    }
}

// Each role line shows only columns 0 and 1 of its row, plus an empty third text.
void TFrm_UserList::loadRoles()
{
    m_roles->clear();
    const RowSet rows = OperatorAccounts(*m_session.db).roles();
    for (int r = 0; r < rows.rowCount(); ++r) {
        auto *item = new QTreeWidgetItem(m_roles, {rows.value(r, 0).toString(), rows.value(r, 1).toString(), QString()});
        item->setIcon(0, builtInIcon(QStringLiteral("operator")));
        item->setData(0, Qt::UserRole, rows.value(r, 0).toInt());
    }
}

bool TFrm_UserList::onRolePage() const
{
    return m_pages->currentWidget() == m_roles;
}

void TFrm_UserList::pageChanged()
{
    // Reloaded on each switch to the roles tab, so it shows the database as it is at that moment.
    if (onRolePage())
        loadRoles();
    // Roles are seed data: their page neither adds nor deletes.
    Btn_Add->setVisible(!onRolePage());
    Btn_Delete->setVisible(!onRolePage());
}

// A current item that is not selected also counts as no selection; callers treat 0 as having
// nothing to act on.
int TFrm_UserList::selectedId(const QTreeWidget *list)
{
    const QTreeWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? item->data(0, Qt::UserRole).toInt() : 0;
}

void TFrm_UserList::Btn_AddClick()
{
    TFrm_UserLimit editor(m_session, TFrm_UserLimit::Kind::User, 0, this);
    connect(&editor, &TFrm_UserLimit::saved, this, &TFrm_UserList::loadOperators);
    editor.exec();
}

// The Edit button and a double-click on either list both land here, and the current tab decides
// which list and which editor kind is used.
void TFrm_UserList::Btn_EditClick()
{
    const bool roles = onRolePage();
    const int id = selectedId(roles ? m_roles : m_operators);
    if (id == 0)
        return;
    // The administrator is refused before any editor opens; this applies only on the operator tab.
    if (!roles && id == OperatorAccounts::AdministratorId) {
        QMessageBox::information(this, QStringLiteral("警告"), OperatorAccounts::AdminNotEditableMessage);
        return;
    }
    TFrm_UserLimit editor(m_session, roles ? TFrm_UserLimit::Kind::Part : TFrm_UserLimit::Kind::User, id, this);
    // Connected for roles as well, so saving a role also reloads the operator list.
    connect(&editor, &TFrm_UserLimit::saved, this, &TFrm_UserList::loadOperators);
    editor.exec();
}

// A selection is required first, then the user's confirmation, and only after a yes is the
// administrator refused.
void TFrm_UserList::Btn_DeleteClick()
{
    const int id = selectedId(m_operators);
    if (onRolePage() || id == 0)
        return;
    if (QMessageBox::question(this, QStringLiteral("警告"), OperatorAccounts::DeleteQuestion) != QMessageBox::Yes)
        return;
    if (id == OperatorAccounts::AdministratorId) {
        QMessageBox::information(this, QStringLiteral("警告"), OperatorAccounts::AdminNotDeletableMessage);
        return;
    }
    try {
        OperatorAccounts(*m_session.db).remove(id);
        QMessageBox::information(this, QStringLiteral("警告"), OperatorAccounts::DeletedMessage);
    } catch (const std::exception &) {
        QMessageBox::information(this, QStringLiteral("警告"), OperatorAccounts::DeleteFailedMessage);
    }
    loadOperators();
}

} // namespace kesvar::gui
