/*
 * Switches a report's DataGrid and a ChartView, inserted next to it in the same box layout,
 * through a checkable toolbar action. The chart is rebuilt from the grid's rows each time the
 * action is checked and, while it is checked, whenever the grid's model resets or changes layout.
 * The toggle is parented to the grid, so it lives as long as the grid.
 */
#include "gui/charts/GridChartToggle.h"

#include "gui/charts/ChartView.h"
#include "gui/grid/DataGrid.h"

#include <QAction>
#include <QBoxLayout>
#include <QToolBar>

#include <algorithm>

namespace kesvar::gui {

namespace {

// The box layout holding `widget`, searched from its parent's layout down.
QBoxLayout *boxHolding(QLayout *layout, QWidget *widget)
{
    // Searches depth-first through nested layouts and gives nullptr when no box layout holds the
    // widget; the chart is then never added to a layout.
    if (!layout)
        return nullptr;
    if (auto *box = qobject_cast<QBoxLayout *>(layout); box && box->indexOf(widget) >= 0)
        return box;
    for (int i = 0; i < layout->count(); ++i)
        if (QBoxLayout *found = boxHolding(layout->itemAt(i)->layout(), widget))
            return found;
    return nullptr;
}

} // namespace

GridChartToggle::GridChartToggle(QToolBar *toolBar, DataGrid *grid, SpecOf spec)
    : QObject(grid)
    , m_grid(grid)
    , m_spec(std::move(spec))
    , m_action(new QAction(QStringLiteral("图表"), toolBar))
    , m_chart(new ChartView(grid->parentWidget()))
{
    m_action->setCheckable(true);
    // before the separator that sets "退出" apart
    QAction *before = nullptr;
    // The last separator wins; with no separator, insertAction(nullptr) appends the button at the
    // end.
    for (QAction *action : toolBar->actions())
        if (action->isSeparator())
            before = action;
    toolBar->insertAction(before, m_action);

    m_chart->hide();
    if (QBoxLayout *box = boxHolding(grid->parentWidget()->layout(), grid))
        box->insertWidget(box->indexOf(grid) + 1, m_chart, 1);
    connect(m_action, &QAction::toggled, this, &GridChartToggle::setShown);
    // Rebuilds happen only while the chart is shown; a hidden chart goes stale, but checking the
    // action rebuilds it first.
    connect(grid->model(), &QAbstractItemModel::modelReset, this, [this] {
        if (m_action->isChecked())
            rebuild();
    });
    connect(grid->model(), &QAbstractItemModel::layoutChanged, this, [this] {
        if (m_action->isChecked())
            rebuild();
    });
}

QString GridChartToggle::titleOf(const DataGrid &grid, const QString &field)
{
    for (const GridColumn &column : grid.columns())
        if (column.field.compare(field, Qt::CaseInsensitive) == 0)
            return QString(column.title).replace(QLatin1Char('|'), QLatin1Char(' '));
    return field;
}

void GridChartToggle::setShown(bool shown)
{
    // Rebuilt before it becomes visible, so a stale chart never shows.
    if (shown)
        rebuild();
    m_grid->setVisible(!shown);
    m_chart->setVisible(shown);
}

void GridChartToggle::rebuild()
{
    const render::ChartSpec spec = m_spec(*m_grid);
    const RowSet &rows = m_grid->rows();
    QList<int> columns;
    for (const render::ChartSeries &series : spec.series)
        columns << rows.columnIndex(series.column);
    QList<int> order;
    for (int row : m_grid->shownRowOrder()) {
        // A row is kept, in the grid's shown order, only if some charted column is non-zero;
        // values that do not convert to a number count as 0, so such a row is dropped.
        const bool hasFigures = std::any_of(columns.cbegin(), columns.cend(), [&](int c) {
            return c >= 0 && rows.value(row, c).toDouble() != 0;
        });
        if (hasFigures)
            order << row;
    }
    m_chart->showRows(rows, spec, order);
}

} // namespace kesvar::gui
