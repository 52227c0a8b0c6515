/*
 * Hosts the stock reports in a window. build lays out the toolbar, the conditions and the grid.
 * RunQuery takes the work from the member's query() and runs it on a worker thread with its own
 * database connection, and queryFinished shows the rows back on the window's thread. A run counter
 * and m_querying decide whether a result still belongs to the window: cancelling or closing moves
 * the counter on, so late results are dropped. Committed changes to bills, products or warehouses
 * run the query again in a window that has already shown rows.
 */
#include "gui/stock/StockWindow.h"

#include "core/app/LogCategories.h"
#include "core/app/Session.h"
#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/data/QueryCancel.h"
#include "core/masterdata/Dictionaries.h"
#include "core/masterdata/Warehouses.h"
#include "core/report/GridReport.h"
#include "gui/app/ErrorBox.h"
#include "gui/grid/DataGrid.h"
#include "gui/report/ReportPrinting.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <thread>

namespace kesvar::gui {

StockWindow::StockWindow(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
}

StockWindow::~StockWindow() = default;

StockReports StockWindow::reports() const
{
    // The cost method is read from the session options on every call, so a changed option takes
    // effect with the next report.
    return StockReports(*m_session.db, StockValuation::methodOf(m_session.options.cost));
}

void StockWindow::build(const Setup &setup, QLayout *conditions)
{
    // build must run before any query, print or close, because those use the toolbar, grid and
    // setup it creates.
    m_setup = setup;
    setWindowTitle(setup.caption);

    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Shortcuts are limited to this window and its children, so F3, F5 or Escape in one window
    // does not trigger another's.
    auto add = [this](const QString &caption, const QKeySequence &key, auto slot) {
        QAction *action = m_toolBar->addAction(caption, this, slot);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        return action;
    };
    // With the conditions on the left, the panel's 执行查询 button replaces 查找, and that layout uses
    // the spaced captions.
    if (!setup.conditionsOnLeft)
        add(QStringLiteral("查找"), QKeySequence(Qt::Key_F3), &StockWindow::RunQuery);
    add(setup.conditionsOnLeft ? QStringLiteral("刷  新") : QStringLiteral("刷新"), QKeySequence(Qt::Key_F5),
        &StockWindow::refresh);
    add(QStringLiteral("Excel"), QKeySequence(), &StockWindow::exportGrid);
    add(setup.conditionsOnLeft ? QStringLiteral("打  印") : QStringLiteral("打印"), QKeySequence::Print,
        &StockWindow::print);
    if (setup.printsTemplate)
        add(QStringLiteral("设置"), QKeySequence(), &StockWindow::designReport);
    // 取消查询 is enabled only while a query runs; RunQuery turns it on, and queryFinished and
    // cancelQuery turn it off.
    m_cancel = add(QStringLiteral("取消查询"), QKeySequence(Qt::Key_Escape), &StockWindow::cancelQuery);
    m_cancel->setEnabled(false);
    m_toolBar->addSeparator();
    add(setup.conditionsOnLeft ? QStringLiteral("退  出") : QStringLiteral("退出&Q"), QKeySequence(),
        &StockWindow::closeWindow);

    m_grid = new DataGrid(m_session, this);
    m_grid->setObjectName(QStringLiteral("DBGridEh1"));
    m_grid->setSortMarkingEnabled(!setup.gridKey.isEmpty());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_toolBar);
    if (setup.conditionsOnLeft) {
        auto *panel = new QGroupBox(QStringLiteral("条件查询面板"), this);
        panel->setMaximumWidth(240);
        auto *panelLayout = new QVBoxLayout(panel);
        panelLayout->addLayout(conditions);
        auto *run = new QPushButton(QStringLiteral("执行查询"), panel);
        auto *clear = new QPushButton(QStringLiteral("清空条件"), panel);
        run->setDefault(true);
        connect(run, &QPushButton::clicked, this, &StockWindow::RunQuery);
        connect(clear, &QPushButton::clicked, this, [this] { clearConditions(); });
        panelLayout->addWidget(run);
        panelLayout->addWidget(clear);
        panelLayout->addStretch();
        auto *body = new QHBoxLayout;
        body->addWidget(panel);
        body->addWidget(m_grid, 1);
        layout->addLayout(body, 1);
    } else {
        auto *panel = new QHBoxLayout;
        panel->setContentsMargins(6, 2, 6, 2);
        panel->addLayout(conditions);
        panel->addStretch();
        layout->addLayout(panel);
        layout->addWidget(m_grid, 1);
    }
    // Without a grid key, no column setup is attempted here; a failed setup is reported through
    // ErrorBox::run, and build still goes on to connect the change notices.
    if (!setup.gridKey.isEmpty())
        ErrorBox::run(this, [&] { m_grid->setupGrid(setup.gridKey); });

    connect(&m_session.changes(), &ChangeNotices::changed, this, [this](DataKind kind) { changed(int(kind)); });
}

// Looks for an action by its exact caption, spaced captions included, and returns nullptr when no
// action matches.
QAction *StockWindow::command(const QString &caption) const
{
    for (QAction *action : m_toolBar->actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}

void StockWindow::RunQuery()
{
    // A request made while a query is running is ignored rather than queued; this applies to
    // refresh and change notices too.
    if (m_querying)
        return;
    Query work;
    // query() runs on this thread and only prepares the work; if it fails, no thread is started.
    if (!ErrorBox::run(this, [&] { work = query(); }))
        return;
    // The worker opens its own connection to the same database: a connection belongs to one thread.
    const DatabaseSettings settings = m_session.db->settingsOfThisDatabase();
    const CostMethod method = StockValuation::methodOf(m_session.options.cost);
    // Each run gets a new number, and queryFinished accepts only the current one. For example, if
    // run 3 is cancelled, m_run becomes 4, so run 3's late result is dropped.
    const int run = ++m_run;
    const auto cancel = std::make_shared<QueryCancel>();
    m_runningQuery = cancel;
    m_querying = true;
    m_cancel->setEnabled(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The QPointer becomes null if the window is destroyed while the worker runs, so the posted
    // call can test it.
    QPointer<StockWindow> window(this);
    // Everything the worker uses is captured by value; the window pointer is used only after
    // returning to the main thread.
    QThread *worker = QThread::create([window, settings, method, work, run, cancel] {
        RowSet rows;
        QString error;
        try {
            // The connection is made and released inside the worker thread, and the cancel handle
            // is attached to it before any statement runs.
            const auto db = Database::connect(settings, QString());
            db->setQueryCancel(cancel);
            rows = work(StockReports(*db, method));
        } catch (const QueryCancelled &e) {
            error = e.message(); // dropped: the window has moved on
        } catch (const Error &e) {
            qCWarning(lcStock).noquote() << "stock query failed:" << e.logText();
            error = e.message();
        } catch (const std::exception &e) {
            // Anything else would end the program from this thread: the window reports it instead.
            qCCritical(lcStock) << "stock query failed:" << e.what();
            error = QString::fromLocal8Bit(e.what());
        }
        // back on the window's thread; a window closed meanwhile is not called
        QMetaObject::invokeMethod(qApp, [window, run, rows, error] {
            if (window)
                window->queryFinished(run, rows, error);
        }, Qt::QueuedConnection);
    });
    // The thread object deletes itself once it has finished.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void StockWindow::queryFinished(int run, const RowSet &rows, const QString &error)
{
    // A result from an older run, or one arriving after a cancel, is dropped, and only
    // resultDropped is emitted. The cursor and button then belong to the newer run or were already
    // reset by cancelQuery.
    if (run != m_run || !m_querying) {
        emit resultDropped();
        return;
    }
    m_querying = false;
    m_runningQuery.reset();
    m_cancel->setEnabled(false);
    // This matches the single setOverrideCursor in RunQuery; each path that ends a run restores
    // the cursor once.
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        ErrorBox::showFailure(this, error);
        return;
    }
    // The count is taken before showRows, which receives its own copy of the rows.
    const int count = rows.rowCount();
    ErrorBox::run(this, [&] { showRows(rows); });
    emit statusMessage(QStringLiteral("当前共有 %1 条记录").arg(count));
}

void StockWindow::cancelQuery()
{
    if (!m_querying)
        return;
    // Raising m_run makes the running worker's result stale, so queryFinished will drop it.
    m_querying = false;
    ++m_run;
    // The worker's statements stop and its result is dropped. On PostgreSQL the cancel request opens
    // a connection to the server, which a slow network must not turn into a frozen window.
    std::thread([cancel = std::move(m_runningQuery)] { cancel->cancel(); }).detach();
    m_cancel->setEnabled(false);
    QApplication::restoreOverrideCursor();
    emit statusMessage(QStringLiteral("查询已取消"));
}

void StockWindow::refresh()
{
    // The conditions are emptied first, so 刷新 queries with blank conditions; if a query is still
    // running, this new one is ignored.
    clearConditions();
    RunQuery();
}

void StockWindow::showRows(RowSet rows)
{
    m_grid->setRows(std::move(rows));
}

void StockWindow::exportGrid()
{
    m_grid->exportGrid();
}

void StockWindow::print()
{
    // A window with a template prints through it, and the grid printer below is skipped.
    if (const std::optional<report::ReportJob> job = templateJob()) {
        ErrorBox::run(this, [&] { previewReport(this, *job); });
        return;
    }
    // the rows in the order the grid shows them
    RowSet shown = RowSet::withColumns(m_grid->rows().columns());
    for (const int row : m_grid->shownRowOrder())
        shown.appendRow(m_grid->rows().row(row));
    // Only the shown columns, with their shown decimals, go into the report.
    report::ReportJob job = report::GridReport::job(shown, m_grid->shownColumns(), m_grid->shownDecimals());
    // the grid printer's title line
    report::ReportLayout &layout = job.layout;
    layout.title = m_setup.printTitle;
    report::ReportObject title;
    title.name = QStringLiteral("Memo_Title");
    // The title spans the printable width at the top and is 10 high; the conditions line starts at
    // 11 and is 6 high, so both fit inside the 18-high title band.
    title.rect = QRectF(0, 0, layout.printableWidth(), 10);
    title.text = m_setup.printTitle;
    title.font.size = 14;
    title.font.bold = true;
    title.hAlign = report::HAlign::Center;
    // The conditions line is copied from the title so it keeps the centring, then takes its own
    // name, position and smaller, plain font.
    report::ReportObject conditions = title;
    conditions.name = QStringLiteral("Memo_Conditions");
    conditions.rect = QRectF(0, 11, layout.printableWidth(), 6);
    conditions.text = printedConditions();
    conditions.font.size = 9;
    conditions.font.bold = false;
    layout.addBand({report::BandType::ReportTitle, QStringLiteral("Title"), 18, QString(), {title, conditions}});
    ErrorBox::run(this, [&] { previewReport(this, job); });
}

QString StockWindow::printedConditions(const QString &warehouse)
{
    // A blank warehouse prints as 全部仓库, and the date printed is today's rather than the queried
    // period; for example, " A1 " prints as 仓库：A1 followed by today's date.
    return QStringLiteral("仓库：%1　日期：%2")
        .arg(warehouse.trimmed().isEmpty() ? QStringLiteral("全部仓库") : warehouse.trimmed(),
             QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

void StockWindow::designReport()
{
    // Does nothing for a window without a template job.
    if (std::optional<report::ReportJob> job = templateJob())
        openReportDesigner(this, m_session, std::move(*job));
}

void StockWindow::changed(int kind)
{
    // Only what the figures are made of; a window not queried yet waits for the user.
    const auto what = DataKind(kind);
    if (!m_grid->hasDataset() || m_refreshPending
        || (what != DataKind::Bill && what != DataKind::Product && what != DataKind::Warehouse))
        return;
    m_refreshPending = true; // one query for a burst of changes
    // The call is queued to the event loop, so the query runs after the notice's emit has
    // returned, not inside it.
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        RunQuery();
    });
}

void StockWindow::closeWindow()
{
    // Inside an MDI frame the frame itself is closed, so the frame goes along with this widget.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        frame->close();
    else
        close();
}

void StockWindow::closeEvent(QCloseEvent *event)
{
    // Any running query is cancelled first, so its result cannot reach a closing window; when no
    // query is running, nothing happens here.
    cancelQuery();
    // The layout is saved only when the setup asks for it and names a grid key.
    if (m_setup.storesLayout && !m_setup.gridKey.isEmpty())
        ErrorBox::run(this, [&] { m_grid->saveGridLayout(false); });
    // Clears the status line that this window wrote.
    emit statusMessage(QString());
    QWidget::closeEvent(event);
}

QComboBox *StockWindow::editableCombo(const QStringList &items)
{
    // NoInsert keeps typed text out of the list, and index -1 starts the box empty, so a condition
    // stays blank until something is chosen or typed.
    auto *combo = new QComboBox(this);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setMinimumWidth(110);
    return combo;
}

QComboBox *StockWindow::warehouseCombo()
{
    QStringList names;
    // If the read does not complete, names stays empty and the box opens without items.
    ErrorBox::run(this, [&] { names = Warehouses(*m_session.db).names(); });
    return editableCombo(names);
}

QComboBox *StockWindow::dictionaryCombo(const QString &typeCode)
{
    QStringList names;
    ErrorBox::run(this, [&] { names = Dictionaries(*m_session.db).names(typeCode); });
    return editableCombo(names);
}

QDateEdit *StockWindow::dateEdit(const QDate &date)
{
    auto *edit = new QDateEdit(date, this);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return edit;
}

QDate StockWindow::monthStart()
{
    const QDate today = QDate::currentDate();
    // Day 1 of the current year and month; this is the default start of the period.
    return QDate(today.year(), today.month(), 1);
}

} // namespace kesvar::gui
