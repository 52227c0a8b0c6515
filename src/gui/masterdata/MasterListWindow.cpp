/*
 * Builds and runs a master list. build() creates the toolbar, search panel, grid and status bar,
 * loads the grid layout and calls refresh. The RecordCursor holds the current query and its rows.
 * Every path that changes data or the search ends in reloadRows, which reruns the query, shows the
 * rows, reselects the cursor's row and updates the count. The subclass supplies the queries, the
 * record operations and the editor. A ChangeFollower reloads the list when changes of listedKind
 * are announced, and it is paused while an editor is open.
 */
#include "gui/app/WindowPlacement.h"
#include "gui/masterdata/MasterListWindow.h"

#include "core/app/Session.h"
#include "core/users/OperatorAuthority.h"
#include "gui/app/ChangeFollower.h"
#include "gui/app/GovernedEntries.h"
#include "gui/grid/DataGrid.h"
#include "gui/masterdata/MasterDataDialogs.h"
#include "gui/masterdata/MasterEditor.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMetaMethod>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace kesvar::gui {

MasterListWindow::MasterListWindow(Session &session, const QString &codeColumn, const ExternalActions &actions,
                                   QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_cursor(codeColumn, {})
    , m_actions(actions)
{
}

MasterListWindow::~MasterListWindow() = default;

void MasterListWindow::build(const QString &caption, const QString &gridKey, QLayout *searchBoxes)
{
    setWindowTitle(caption);
    // The filter ignores its second argument and accepts only notices of listedKind. Accepted
    // notices call reloadRows.
    m_changes = new ChangeFollower(
        m_session.changes(), [this](DataKind kind, const QString &) { return kind == listedKind(); },
        [this] { reloadRows(); }, this);
    auto *toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // An external action is only placed on the toolbar. When it is absent, the window creates its
    // own action, connects it to the slot and writes it back into m_actions, so later code can use
    // m_actions the same way in both cases.
    auto shared = [&](QAction *&external, const QString &text, void (MasterListWindow::*slot)()) {
        if (!external) {
            external = new QAction(text, this);
            connect(external, &QAction::triggered, this, slot);
        }
        toolBar->addAction(external);
    };
    shared(m_actions.add, QStringLiteral("新增"), &MasterListWindow::addRecord);
    shared(m_actions.edit, QStringLiteral("编辑"), &MasterListWindow::editRecord);
    shared(m_actions.remove, QStringLiteral("删除"), &MasterListWindow::deleteRecord);
    m_toggle = toolBar->addAction(QStringLiteral("停用"), this, &MasterListWindow::toggleDisabled);
    // Disabling a record is an edit of it: the same authority decides.
    m_toggle->setEnabled(m_actions.edit->isEnabled());
    // Keeps the toggle following any later change in Edit's enabled state.
    connect(m_actions.edit, &QAction::enabledChanged, m_toggle, &QAction::setEnabled);
    toolBar->addSeparator();
    QAction *find = toolBar->addAction(QStringLiteral("查找"));
    toolBar->addAction(QStringLiteral("刷新"), this, &MasterListWindow::refresh);
    toolBar->addAction(QStringLiteral("Excel"), this, [this] { m_grid->exportGrid(); });
    // Recorded before shared() fills m_actions.print, because afterwards the member no longer
    // shows whether the button is the window's own.
    const bool ownPrint = !m_actions.print;
    shared(m_actions.print, QStringLiteral("打印"), &MasterListWindow::printList);
    // While nothing is connected to printRequested, the window's own print button starts disabled;
    // connectNotify enables it later.
    if (ownPrint)
        m_actions.print->setEnabled(isSignalConnected(QMetaMethod::fromSignal(&MasterListWindow::printRequested)));
    m_ownPrint = ownPrint;
    toolBar->addSeparator();
    toolBar->addAction(QStringLiteral("退出"), this, &QDialog::reject);

    m_searchPanel = new QGroupBox(QStringLiteral("查找条件面板"), this);
    m_searchPanel->setMaximumWidth(230);
    auto *panelLayout = new QVBoxLayout(m_searchPanel);
    panelLayout->addLayout(searchBoxes);
    auto *run = new QPushButton(QStringLiteral("执行查询"), m_searchPanel);
    auto *clear = new QPushButton(QStringLiteral("清空条件"), m_searchPanel);
    connect(run, &QPushButton::clicked, this, &MasterListWindow::runSearch);
    connect(clear, &QPushButton::clicked, this, &MasterListWindow::clearConditions);
    panelLayout->addWidget(run);
    panelLayout->addWidget(clear);
    panelLayout->addStretch();
    // Find only shows or hides the search panel; the search itself runs from the panel's button.
    connect(find, &QAction::triggered, this, [this] { m_searchPanel->setVisible(!m_searchPanel->isVisible()); });

    m_grid = new DataGrid(m_session, this);
    m_grid->setSortMarkingEnabled(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->addSaveLayoutAction();
    m_grid->addFieldChooserAction();
    // Through the command, so that an operator without the authority to edit is told so.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_actions.edit->isEnabled())
            m_actions.edit->trigger();
        else
            MasterDataDialogs::inform(this, OperatorAuthority::refusalMessage(
                                                GovernedEntries::codeFor(m_actions.edit->objectName())));
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { currentRowChanged(); });

    m_statusBar = new QStatusBar(this);

    auto *body = new QHBoxLayout;
    body->addWidget(m_searchPanel);
    body->addWidget(m_grid, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addLayout(body, 1);
    layout->addWidget(m_statusBar);
    WindowPlacement::manage(this, m_session, QSize(1200, 700));

    // A grid layout that fails to load is reported and building goes on; refresh then fills the
    // rows.
    MasterDataDialogs::attempt(this, [&] { m_grid->setupGrid(gridKey); });
    refresh();
}

void MasterListWindow::showRows()
{
    m_grid->setRows(m_cursor.rows());
    // The grid may be sorted, so the cursor's source row is mapped to its shown position. A row
    // that is not shown gives -1 and leaves the selection alone.
    const int viewRow = m_grid->shownRowOrder().indexOf(m_cursor.position());
    if (viewRow >= 0)
        m_grid->selectRow(viewRow);
    // Called directly so that the toggle's caption follows the row even when no selection signal
    // fires.
    currentRowChanged();
}

void MasterListWindow::showCount()
{
    m_statusBar->showMessage(QStringLiteral("当前共有 %1 条记录").arg(m_cursor.rows().rowCount()));
}

void MasterListWindow::currentRowChanged()
{
    // The value is negative when the grid has no current row, and the cursor then keeps its
    // position.
    const int row = m_grid->currentSourceRow();
    if (row >= 0)
        m_cursor.setPosition(row);
    if (m_cursor.isEmpty())
        return;
    // A true "flag" marks the record disabled, so the toggle offers to enable it. For example,
    // flag 1 shows "启  用" and flag 0 shows "停  用".
    const bool disabled = m_cursor.rows().value(m_cursor.position(), QStringLiteral("flag")).toBool();
    m_toggle->setText(disabled ? QStringLiteral("启  用") : QStringLiteral("停  用"));
}

void MasterListWindow::reloadRows()
{
    m_changes->clearStale(); // what was announced so far is in the rows read now
    // A failed query is shown as a notice, and the grid then shows whatever rows the cursor holds.
    MasterDataDialogs::attempt(this, [&] { m_cursor.reload(); });
    showRows();
    showCount();
}

void MasterListWindow::refresh()
{
    // Unlike runSearch, refresh empties the search boxes and returns to the subclass's default
    // rows.
    clearSearchBoxes();
    refillSuggestions();
    // The query is stored as a function, so every later reload, including those from change
    // notices, reads the default rows again.
    m_cursor.setQuery([this] { return defaultRows(); });
    reloadRows();
}

void MasterListWindow::clearConditions()
{
    clearSearchBoxes();
    refillSuggestions();
}

void MasterListWindow::runSearch()
{
    // The boxes are read once here; later reloads, such as those from change notices or after an
    // edit, rerun this stored query.
    m_cursor.setQuery(searchQuery());
    reloadRows();
}

void MasterListWindow::toggleDisabled()
{
    // The cursor is first synced with the grid's current row, since a shared action's owner may
    // call this slot directly.
    currentRowChanged();
    if (m_cursor.isEmpty())
        return;
    const bool disabled = m_cursor.rows().value(m_cursor.position(), QStringLiteral("flag")).toBool();
    // On success, refresh clears the search boxes and lists the default rows with the new state.
    if (MasterDataDialogs::attempt(this, [&] { setDisabled(m_cursor.currentCode(), !disabled); }))
        refresh();
}

void MasterListWindow::addRecord()
{
    openEditor(true);
}

void MasterListWindow::editRecord()
{
    currentRowChanged();
    // On an empty list the editor opens only when the subclass allows it through editsWhenEmpty.
    if (m_cursor.isEmpty() && !editsWhenEmpty())
        return;
    openEditor(false);
}

void MasterListWindow::openEditor(bool addMode)
{
    std::unique_ptr<MasterEditor> editor;
    // If createEditor fails, the failure is shown and no editor opens.
    if (!MasterDataDialogs::attempt(this, [&] { editor = createEditor(addMode); }))
        return;
    // The editor walks the list's cursor: it is not reloaded under it, only afterwards.
    m_changes->setPaused(true);
    editor->exec();
    // The editor is destroyed before the reload. The follower resumes only after reloadRows has
    // cleared the notices that are already covered by the rows just read.
    editor.reset();
    reloadRows();
    m_changes->setPaused(false);
}

void MasterListWindow::deleteRecord()
{
    currentRowChanged();
    // On an empty list there is nothing to delete. The confirmation question defaults to No.
    if (m_cursor.isEmpty() || !MasterDataDialogs::confirm(this, QStringLiteral("您确定要删除这条信息吗?")))
        return;
    if (MasterDataDialogs::attempt(this, [&] { removeRecord(m_cursor.currentCode()); }))
        reloadRows();
}

void MasterListWindow::connectNotify(const QMetaMethod &signal)
{
    // Runs for each new connection. Only the window's own print button is enabled here; an
    // external one keeps the state its owner gives it.
    if (m_ownPrint && m_actions.print && signal == QMetaMethod::fromSignal(&MasterListWindow::printRequested))
        m_actions.print->setEnabled(true);
}

void MasterListWindow::printList()
{
    emit printRequested(m_cursor.rows());
}

} // namespace kesvar::gui
