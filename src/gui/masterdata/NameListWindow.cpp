/*
 * Runs a one-column name list with a name box above it, in one of three modes: browsing, adding or
 * editing. Add and Edit switch the mode and fill the box. Save passes the name to the subclass's
 * addName or renameRow, returns to browsing and reloads; Cancel only returns to browsing. setMode
 * enables the actions, capped by the authority recorded in build. It also pauses the optional
 * ChangeFollower outside browsing, so a reload cannot replace the list during an edit. Each item
 * keeps its row's id in Qt::UserRole, and -1 marks the blank row of an add.
 */
#include "gui/masterdata/NameListWindow.h"

#include "gui/masterdata/MasterDataDialogs.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace kesvar::gui {

NameListWindow::NameListWindow(const ExternalActions &actions, QWidget *parent)
    : QDialog(parent)
    , m_actions(actions)
{
}

NameListWindow::~NameListWindow()
{
    // Shared actions outlive the window: closed while adding or editing, it must not leave Add
    // and Edit disabled for the next window that shows them.
    if (m_actions.add)
        m_actions.add->setEnabled(m_addAllowed);
    if (m_actions.edit)
        m_actions.edit->setEnabled(m_editAllowed);
}

void NameListWindow::build(const QString &tabTitle)
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Returns the action to use from then on. That is either the external one, only placed on the
    // toolbar, or a new toolbar action connected to the slot.
    auto ownAction = [&](QAction *external, const QString &text, void (NameListWindow::*slot)()) {
        if (external) {
            m_toolBar->addAction(external);
            return external;
        }
        QAction *action = m_toolBar->addAction(text);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    m_actions.add = ownAction(m_actions.add, QStringLiteral("新增"), &NameListWindow::addRecord);
    m_actions.edit = ownAction(m_actions.edit, QStringLiteral("编辑"), &NameListWindow::editRecord);
    m_actions.remove = ownAction(m_actions.remove, QStringLiteral("删除"), &NameListWindow::deleteRecord);
    // Shared actions arrive enabled or not by the operator's authority; the window never lifts that.
    m_addAllowed = m_actions.add->isEnabled();
    m_editAllowed = m_actions.edit->isEnabled();
    // A tool button shows no mnemonic, so the captions' letters get their Alt keys here.
    m_save = m_toolBar->addAction(QStringLiteral("保存&S"), this, &NameListWindow::saveRecord);
    m_save->setShortcut(QKeySequence(QStringLiteral("Alt+S")));
    m_cancel = m_toolBar->addAction(QStringLiteral("取消&C"), this, &NameListWindow::cancelRecord);
    m_cancel->setShortcut(QKeySequence(QStringLiteral("Alt+C")));
    QAction *exit = m_toolBar->addAction(QStringLiteral("退出&Q"), this, &QDialog::reject);
    exit->setShortcut(QKeySequence(QStringLiteral("Alt+Q")));

    m_nameEdit = new QLineEdit(this);
    // Names typed in the box are limited to 50 characters.
    m_nameEdit->setMaxLength(50);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("名称:"), this));
    nameRow->addWidget(m_nameEdit, 1);

    m_list = new QTableWidget(0, 1, this);
    m_list->setHorizontalHeaderLabels({QStringLiteral("名称")});
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->verticalHeader()->hide();
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(m_toolBar);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    body->addLayout(nameRow);
    // With an empty tabTitle the list sits directly in the body; otherwise it is the only tab,
    // under that title.
    if (tabTitle.isEmpty()) {
        body->addWidget(m_list, 1);
    } else {
        auto *tabs = new QTabWidget(this);
        tabs->addTab(m_list, tabTitle);
        body->addWidget(tabs, 1);
    }
    layout->addLayout(body, 1);
    resize(420, 420);

    reload();
    // The box starts with the first name, matching the current cell that reload has just set.
    m_nameEdit->setText(m_list->rowCount() > 0 ? m_list->item(0, 0)->text() : QString());
    setMode(Mode::Browsing);
}

void NameListWindow::followChanges(ChangeNotices &notices, ChangeFollower::Filter shows)
{
    m_changes = new ChangeFollower(notices, std::move(shows), [this] { reload(); }, this);
    // A follower attached while adding or editing starts paused.
    m_changes->setPaused(m_mode != Mode::Browsing);
}

void NameListWindow::reload()
{
    if (m_changes)
        m_changes->clearStale(); // what was announced so far is in the rows read now
    RowSet rows;
    // A failed read is shown as a notice instead of being thrown out of reload.
    MasterDataDialogs::attempt(this, [&] { rows = loadRows(); });
    m_list->setRowCount(0);
    // Setting the count to zero first drops every old item before the new count is set.
    m_list->setRowCount(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        // Column 1 of each row is the shown name and column 0 its id.
        auto *item = new QTableWidgetItem(rows.value(r, 1).toString());
        item->setData(Qt::UserRole, rows.value(r, 0).toInt());
        m_list->setItem(r, 0, item);
    }
    if (rows.rowCount() > 0)
        m_list->setCurrentCell(0, 0);
}

void NameListWindow::setMode(Mode mode)
{
    m_mode = mode;
    if (m_changes)
        m_changes->setPaused(mode != Mode::Browsing);
    const bool browsing = mode == Mode::Browsing;
    // Authority caps the result, so returning to browsing never enables an action the operator may
    // not use.
    m_actions.add->setEnabled(browsing && m_addAllowed);
    m_actions.edit->setEnabled(browsing && m_editAllowed);
    m_save->setEnabled(!browsing);
    m_cancel->setEnabled(!browsing);
}

int NameListWindow::currentId() const
{
    const QTableWidgetItem *item = m_list->currentItem();
    // Returns -1 when there is no current item, the same as the blank add row, so Edit and Delete
    // ignore both.
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void NameListWindow::addRecord()
{
    // The mode and authority are checked again here because the owner of a shared action may call
    // this slot directly.
    if (m_mode != Mode::Browsing || !m_addAllowed)
        return;
    setMode(Mode::Adding);
    m_nameEdit->clear();
    // The blank row shows where the new entry will appear.
    const int row = m_list->rowCount();
    m_list->insertRow(row);
    auto *blank = new QTableWidgetItem;
    blank->setData(Qt::UserRole, -1);
    m_list->setItem(row, 0, blank);
    m_list->setCurrentCell(row, 0);
    m_nameEdit->setFocus();
}

void NameListWindow::editRecord()
{
    if (m_mode != Mode::Browsing || !m_editAllowed || currentId() < 0)
        return;
    setMode(Mode::Editing);
    // The id is kept as the rename target, since the current cell may change while editing.
    m_editedId = currentId();
    m_nameEdit->setText(m_list->currentItem()->text());
    m_nameEdit->setFocus();
}

void NameListWindow::saveRecord()
{
    if (m_mode == Mode::Browsing)
        return;
    const QString name = m_nameEdit->text().trimmed();
    const bool saved = MasterDataDialogs::attempt(this, [&] {
        if (m_mode == Mode::Adding)
            addName(name);
        else
            renameRow(m_editedId, name);
    });
    // The window returns to browsing even when the save failed. The reload then drops the blank
    // row of an add.
    setMode(Mode::Browsing);
    reload();
    if (saved) {
        // The saved name is reselected. If several rows carry that name, the last one wins; for
        // example, with two rows named "A" the lower one is selected.
        const auto found = m_list->findItems(name, Qt::MatchExactly);
        if (!found.isEmpty())
            m_list->setCurrentItem(found.last());
    }
}

void NameListWindow::cancelRecord()
{
    // The blank row is the last one because addRecord appended it and reloads are paused while
    // adding.
    if (m_mode == Mode::Adding)
        m_list->removeRow(m_list->rowCount() - 1);
    setMode(Mode::Browsing);
}

void NameListWindow::deleteRecord()
{
    const int id = currentId();
    // Delete acts on the current row in any mode, but the blank row of an add (id -1) is ignored.
    if (id < 0 || !MasterDataDialogs::askWarning(this, QStringLiteral("你确定要删除这条记录吗？!")))
        return;
    MasterDataDialogs::attempt(this, [&] { removeRow(id); });
    // Editing ends when the row being renamed is the one just deleted.
    if (m_mode == Mode::Editing && id == m_editedId)
        setMode(Mode::Browsing);
    reload();
}

} // namespace kesvar::gui
