/*
 * Provides the shared frame for statistics dialogs: a toolbar, a date range, a warehouse box, any
 * extra condition widgets, and a read-only DataGrid. The constructor only keeps the session. The
 * widgets exist only after build(), which every other method depends on. runQuery() fills the grid
 * from query() and then applies the column layout named by gridKey(). Change notices from the
 * session run the query again. Closing saves the grid layout when a query has produced columns.
 */
#include "gui/stats/StatsWindow.h"

#include "gui/app/WindowPlacement.h"
#include "gui/charts/GridChartToggle.h"

#include "core/app/Session.h"
#include "core/data/DbError.h"
#include "core/masterdata/Warehouses.h"
#include "core/report/GridReport.h"
#include "gui/grid/DataGrid.h"
#include "gui/masterdata/MasterDataDialogs.h"
#include "gui/report/ReportPrinting.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace kesvar::gui {

StatsWindow::StatsWindow(Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
}

StatsWindow::~StatsWindow() = default;

void StatsWindow::build(const QString &caption, Captions captions,
                        const QList<std::pair<QString, QWidget *>> &conditions)
{
    setWindowTitle(caption);
    // Spaced captions put two spaces between the characters of the toolbar labels.
    const bool spaced = captions == Captions::Spaced;
    auto *toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->addAction(spaced ? QStringLiteral("查  找") : QStringLiteral("查找"), this, &StatsWindow::runQuery);
    toolBar->addAction(spaced ? QStringLiteral("刷  新") : QStringLiteral("刷新"), this, &StatsWindow::refresh);
    toolBar->addAction(QStringLiteral("Excel"), this, &StatsWindow::exportGrid);
    toolBar->addAction(spaced ? QStringLiteral("打  印") : QStringLiteral("打印"), this, &StatsWindow::printGrid);
    toolBar->addSeparator();
    toolBar->addAction(spaced ? QStringLiteral("退  出") : QStringLiteral("退出"), this, &QDialog::reject);

    const QDate today = QDate::currentDate();
    auto dateBox = [this](const QDate &date) {
        auto *box = new QDateEdit(date, this);
        box->setCalendarPopup(true);
        box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return box;
    };
    // The range starts on the first day of the current month. On the 17th, it runs from the 1st to
    // the 17th.
    m_begin = dateBox(QDate(today.year(), today.month(), 1));
    m_end = dateBox(today);
    QStringList warehouses;
    // If loading the warehouses fails, the error is reported and the box holds only its blank
    // first entry.
    MasterDataDialogs::attempt(this, [&] { warehouses = Warehouses(*m_session.db).names(); });
    m_warehouse = conditionBox(warehouses);

    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("起止日期")), 0, 0);
    grid->addWidget(m_begin, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("~")), 0, 2);
    grid->addWidget(m_end, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("查看仓库")), 0, 4);
    grid->addWidget(m_warehouse, 0, 5);
    // Extra conditions start at column 6, and each label and widget pair uses two columns. With
    // two conditions, they use columns 6 to 9, and the stretch on column 10 keeps them packed to
    // the left.
    int column = 6;
    for (const auto &[label, widget] : conditions) {
        grid->addWidget(new QLabel(label), 0, column++);
        grid->addWidget(widget, 0, column++);
    }
    grid->setColumnStretch(column, 1);

    m_grid = new DataGrid(m_session, this);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->addSaveLayoutAction();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(panel);
    layout->addWidget(m_grid, 1);
    // The chart toggle is added only when chartSpec() returns something. The spec is read again
    // each time the chart is drawn.
    if (chartSpec())
        new GridChartToggle(toolBar, m_grid, [this](const DataGrid &) { return *chartSpec(); });
    WindowPlacement::manage(this, m_session, QSize(1280, 760));

    // The window is modal, so what changes meanwhile is what it started itself (a picker, an
    // editor) or what a command of the main window did; the figures follow.
    connect(&m_session.changes(), &ChangeNotices::changed, this, [this](DataKind kind) {
        // The query reruns only after one has filled the grid. Changes to operators, options or
        // company data are ignored.
        if (m_grid->hasDataset() && kind != DataKind::Operator && kind != DataKind::Options && kind != DataKind::Company)
            runQuery();
    });
}

void StatsWindow::runQuery()
{
    // attempt() reports errors instead of throwing them, so the cursor is always restored below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_grid->clearRows();
    const bool ok = MasterDataDialogs::attempt(this, [this] {
        // Clearing the columns first keeps the previous query's columns from showing during the
        // query. The saved layout for gridKey() is applied once the rows are in.
        m_grid->setupGrid(QString()); // no columns until the query has answered
        m_grid->setRows(query());
        m_grid->setupGrid(gridKey());
    });
    // A failed query must not leave some rows and columns in the grid.
    if (!ok)
        m_grid->clearRows();
    QApplication::restoreOverrideCursor();
}

void StatsWindow::refresh()
{
    // Resets the warehouse to its blank first entry, then the subclass's conditions, and then
    // queries with every filter empty.
    m_warehouse->setCurrentIndex(0);
    m_warehouse->setEditText(QString());
    clearConditions();
    runQuery();
}

void StatsWindow::exportGrid()
{
    m_grid->exportGrid();
}

void StatsWindow::printGrid()
{
    // The rows are copied in the order the grid shows them, with all source columns. The report
    // uses only the columns and decimals the grid shows.
    RowSet shown = RowSet::withColumns(m_grid->rows().columns());
    for (int row : m_grid->shownRowOrder())
        shown.appendRow(m_grid->rows().row(row));
    previewReport(this, report::GridReport::job(shown, m_grid->shownColumns(), m_grid->shownDecimals()));
}

QDate StatsWindow::from() const { return m_begin->date(); }
QDate StatsWindow::to() const { return m_end->date(); }
QString StatsWindow::warehouse() const { return textOf(m_warehouse); }

QComboBox *StatsWindow::conditionBox(const QStringList &items)
{
    auto *box = new QComboBox;
    box->setEditable(true);
    box->addItem(QString());
    box->addItems(items);
    box->setInsertPolicy(QComboBox::NoInsert); // Enter runs the query instead of adding the text
    box->setMinimumContentsLength(10);
    return box;
}

QString StatsWindow::textOf(const QComboBox *box)
{
    return box->currentText().trimmed();
}

void StatsWindow::keyPressEvent(QKeyEvent *event)
{
    // The condition boxes leave Enter to the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        runQuery();
        return;
    }
    QDialog::keyPressEvent(event);
}

void StatsWindow::done(int result)
{
    // The layout is saved only when the grid has a key and columns, that is, after a successful
    // query. A failed save is reported but does not stop the window from closing.
    if (!m_grid->gridKey().isEmpty() && !m_grid->columns().isEmpty())
        MasterDataDialogs::attempt(this, [this] { m_grid->saveGridLayout(false); });
    QDialog::done(result);
}

} // namespace kesvar::gui
