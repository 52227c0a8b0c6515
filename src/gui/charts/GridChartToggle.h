#pragma once

#include "render/ChartSpec.h"

#include <QObject>
#include <functional>

class QAction;
class QToolBar;

namespace kesvar::gui {

class ChartView;
class DataGrid;

// The "图表" button of a report window: while it is down, the grid's place shows its figures as a
// chart (bars for categories), built from the grid's rows in the order shown with the window's
// conditions, and rebuilt whenever the grid gets new rows. Rows without any of the charted figures
// are left out; the chart shows at most `ChartSpec::maxCategories` of them.
class GridChartToggle : public QObject
{
    Q_OBJECT
public:
    using SpecOf = std::function<render::ChartSpec(const DataGrid &grid)>;

    // How many categories a chart beside a grid shows at most: more bars than this cannot be read.
    static constexpr int MaxCategories = 30;

    // Adds the button to `toolBar` and the chart beside `grid` in the grid's layout.
    GridChartToggle(QToolBar *toolBar, DataGrid *grid, SpecOf spec);

    QAction *action() const { return m_action; }
    ChartView *chartView() const { return m_chart; }

    // The title a grid column shows, its two levels joined ("期末结存|金额" as "期末结存 金额").
    static QString titleOf(const DataGrid &grid, const QString &field);

private:
    void setShown(bool shown);
    void rebuild();

    DataGrid *m_grid;
    SpecOf m_spec;
    QAction *m_action;
    ChartView *m_chart;
};

} // namespace kesvar::gui
