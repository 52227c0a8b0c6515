/*
 * Edits one operator or one role in a modal dialog, loading it through OperatorAccounts and saving
 * it back. The constructor lays out the form and then takes one of three paths: a role
 * (Kind::Part), a new operator (id 0) or an existing operator. Authority is shown as a check tree:
 * fillTree copies an AuthorityTree into the widget and keeps it in m_shown, and treeStates reads
 * the ticks back onto that copy in the same node order. btSaveClick hands the boxes and the tree
 * to OperatorAccounts, turns RuleError and DbError into message boxes, and emits saved after a
 * successful add or update.
 */
#include "gui/users/TFrm_UserLimit.h"

#include "core/app/Session.h"
#include "core/data/DbError.h"
#include "core/data/SeedData.h"
#include "core/users/OperatorAccounts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kesvar::gui {

namespace {

// Any value other than Checked or Partly ends as Qt::Unchecked.
Qt::CheckState toQt(CheckState state)
{
    switch (state) {
    case CheckState::Checked: return Qt::Checked;
    case CheckState::Partly: return Qt::PartiallyChecked;
    case CheckState::Unchecked: break;
    }
    return Qt::Unchecked;
}

// The inverse of toQt, again falling back to Unchecked.
CheckState fromQt(Qt::CheckState state)
{
    switch (state) {
    case Qt::Checked: return CheckState::Checked;
    case Qt::PartiallyChecked: return CheckState::Partly;
    case Qt::Unchecked: break;
    }
    return CheckState::Unchecked;
}

} // namespace

// The widgets are created without a parent; adding them to the layouts below makes the dialog
// their owner.
TFrm_UserLimit::TFrm_UserLimit(Session &session, Kind kind, int id, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_kind(kind)
    , m_id(id)
    , Edit_Name(new QLineEdit)
    , Edit_Pass(new QLineEdit)
    , Combo_User(new QComboBox)
    , Memo_User(new QPlainTextEdit)
    , RzCheckTree1(new QTreeWidget)
    , btSave(new QPushButton(QStringLiteral("保存(&S)")))
    , btClose(new QPushButton(QStringLiteral("退出(&Q)")))
{
    setObjectName(QStringLiteral("Frm_UserLimit"));
    Edit_Name->setObjectName(QStringLiteral("Edit_Name"));
    Edit_Pass->setObjectName(QStringLiteral("Edit_Pass"));
    Combo_User->setObjectName(QStringLiteral("Combo_User"));
    Memo_User->setObjectName(QStringLiteral("Memo_User"));
    RzCheckTree1->setObjectName(QStringLiteral("RzCheckTree1"));
    btSave->setObjectName(QStringLiteral("btSave"));
    btClose->setObjectName(QStringLiteral("btClose"));
    // Because the combo is editable, roleChosen and the saved input can receive text that is not
    // one of the listed role names.
    Combo_User->setEditable(true);
    Memo_User->setTabChangesFocus(true);
    Memo_User->setFixedHeight(60);
    RzCheckTree1->setHeaderHidden(true);

    // Kind::Part edits a role, which has no password or role of its own, so those two boxes are
    // hidden rather than left out of the form.
    const bool role = kind == Kind::Part;
    auto *form = new QFormLayout;
    form->addRow(role ? QStringLiteral("角色名称") : QStringLiteral("用户名称"), Edit_Name);
    if (!role) {
        form->addRow(QStringLiteral("初始密码"), Edit_Pass);
        form->addRow(QStringLiteral("用户权限"), Combo_User);
    } else {
        Edit_Pass->hide();
        Combo_User->hide();
    }
    form->addRow(role ? QStringLiteral("角色描述") : QStringLiteral("用户描述"), Memo_User);
    auto *group = new QGroupBox(QStringLiteral("操作权限"));
    auto *groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(RzCheckTree1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btSave);
    buttons->addWidget(btClose);
    auto *left = new QVBoxLayout;
    left->addLayout(form);
    left->addStretch(1);
    left->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(group, 1);
    resize(640, 600);

    OperatorAccounts accounts(*m_session.db);
    // The combo is filled and its current item set before roleChosen is connected, so loading here
    // does not replace the stored authority with a role template.
    Combo_User->addItems(accounts.roleNames());
    if (role) {
        setWindowTitle(QStringLiteral("编辑角色"));
        const RowSet roles = accounts.roles();
        // Scans every role for the id; with no match the name and description stay empty, and with
        // several matches the last one wins.
        for (int r = 0; r < roles.rowCount(); ++r)
            if (roles.value(r, 0).toInt() == id) {
                Edit_Name->setText(roles.value(r, 1).toString());
                Memo_User->setPlainText(roles.value(r, 2).toString());
            }
        fillTree(accounts.roleAuthority(id));
        // The name is the record's identity, so it cannot be changed once the record exists.
        Edit_Name->setEnabled(false);
    } else if (id == 0) {
        setWindowTitle(QStringLiteral("新增操作员"));
        Combo_User->setCurrentIndex(-1); // the tree stays empty until a role is chosen
    } else {
        setWindowTitle(QStringLiteral("编辑操作员"));
        const RowSet user = accounts.operatorRow(id);
        Edit_Name->setText(user.value(0, QStringLiteral("UserName")).toString());
        // The stored password is a hash: the box stays empty and keeps it unless a new one is typed.
        Edit_Pass->setPlaceholderText(QStringLiteral("不修改请留空"));
        Combo_User->setCurrentText(user.value(0, QStringLiteral("PartName")).toString());
        Memo_User->setPlainText(user.value(0, QStringLiteral("Remark")).toString());
        fillTree(accounts.operatorAuthority(id));
        Edit_Name->setEnabled(false);
    }
    // Connected only now; from here on, every change of role text, typed or picked, refills the
    // tree.
    connect(Combo_User, &QComboBox::currentTextChanged, this, &TFrm_UserLimit::roleChosen);
    connect(btSave, &QPushButton::clicked, this, &TFrm_UserLimit::btSaveClick);
    connect(btClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Nodes must come in an order where each parent precedes its children, because a child is attached
// to items.at(node.parent), an item already built.
void TFrm_UserLimit::fillTree(const AuthorityTree &tree)
{
    m_shown = tree;
    // clear deletes the old items, so the tree is rebuilt from nothing each time.
    RzCheckTree1->clear();
    QList<QTreeWidgetItem *> items;
    for (const AuthorityNode &node : tree.nodes()) {
        QTreeWidgetItem *item = node.parent < 0 ? new QTreeWidgetItem(RzCheckTree1)
                                                : new QTreeWidgetItem(items.at(node.parent));
        item->setText(0, node.functionName);
        item->setData(0, Qt::UserRole, node.code);
        // With auto-tristate, a group's check state follows its children, and ticking a group
        // ticks all its children.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        items << item;
    }
    // Children first, so a group's own stored state is what it shows, not one derived on the way.
    for (qsizetype i = items.size() - 1; i >= 0; --i)
        if (tree.nodes().at(i).parent >= 0)
            items.at(i)->setCheckState(0, toQt(tree.nodes().at(i).state));
    // A top-level node without children derives nothing, so it is the only kind of group that
    // takes its stored state directly.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (tree.nodes().at(i).parent < 0 && items.at(i)->childCount() == 0)
            items.at(i)->setCheckState(0, toQt(tree.nodes().at(i).state));
    RzCheckTree1->expandAll();
}

// Walks the top-level items and their direct children, numbering them 0, 1, 2 and so on; for nodes
// [group, child, child, group, child] this gives 0 to 4. That lines up with m_shown only for a
// two-level tree listed group by group, and codes and names come from m_shown.
AuthorityTree TFrm_UserLimit::treeStates() const
{
    AuthorityTree tree = m_shown;
    int index = 0;
    for (int top = 0; top < RzCheckTree1->topLevelItemCount(); ++top) {
        const QTreeWidgetItem *group = RzCheckTree1->topLevelItem(top);
        tree.setState(index++, fromQt(group->checkState(0)));
        for (int c = 0; c < group->childCount(); ++c)
            tree.setState(index++, fromQt(group->child(c)->checkState(0)));
    }
    return tree;
}

// Choosing a role discards any ticks made so far and shows that role's template instead.
void TFrm_UserLimit::roleChosen(const QString &role)
{
    // Only the two seed roles have their own look here; any other text shows the ordinary one.
    fillTree(OperatorAccounts(*m_session.db).roleTemplate(role == SeedData::SuperRole ? role : SeedData::OrdinaryRole));
}

// The focus moves only after the modal box is closed, and a null focus leaves it where it was.
void TFrm_UserLimit::warn(const QString &message, QWidget *focus)
{
    QMessageBox::information(this, QStringLiteral("警告"), message);
    if (focus)
        focus->setFocus();
}

void TFrm_UserLimit::btSaveClick()
{
    OperatorAccounts accounts(*m_session.db);
    // Built from every box, hidden ones included; the role path uses only the tree.
    const OperatorInput input{Edit_Name->text(), Edit_Pass->text(), Combo_User->currentText(), Memo_User->toPlainText()};
    try {
        if (m_kind == Kind::Part) {
            accounts.updateRole(m_id, treeStates());
        } else if (m_id == 0) {
            accounts.add(input, treeStates());
            QMessageBox::information(this, QStringLiteral("成功"), OperatorAccounts::AddedMessage);
            emit saved();
            // The boxes are not cleared, so the next add starts from the values just saved.
            return; // the editor stays open for the next operator
        } else {
            accounts.update(m_id, input, treeStates());
        }
    } catch (const RuleError &e) {
        // The rule is identified by comparing the message text: a missing role focuses the combo,
        // and any other rule error focuses the name.
        QWidget *focus = e.message() == OperatorAccounts::RoleMissingMessage ? static_cast<QWidget *>(Combo_User)
                                                                            : Edit_Name;
        warn(e.message(), focus);
        return;
    } catch (const DbError &e) {
        // A database failure keeps the dialog open without emitting saved, so nothing is reloaded.
        QMessageBox::warning(this, QStringLiteral("警告"), e.text());
        return;
    }
    QMessageBox::information(this, QStringLiteral("成功"), OperatorAccounts::SavedMessage);
    emit saved();
    accept();
}

} // namespace kesvar::gui
