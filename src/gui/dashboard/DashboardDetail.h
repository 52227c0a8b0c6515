#pragma once

#include "core/dashboard/DashboardFigures.h"
#include "core/stats/BusinessStats.h"
#include "render/DashboardLayout.h"

#include <QDate>
#include <QString>

namespace kesvar::gui {

// The window behind a figure of the dashboard, with the conditions that show that figure's rows.
struct DashboardDetail
{
    enum class Window { StockQuery, Alarm, ProductSummary, Ranking, Balances };

    Window window = Window::StockQuery;
    StatsMode mode = StatsMode::Sales; // product summary
    QDate from;                         // period (summary, ranking)
    QDate to;                           // end of the period; the as-of date of the stock query and balances
    QString warehouse;
    QString code;                       // product code (ranking)

    // The detail of a card, and of the row `row` (series `column`) of a chart's rows.
    static DashboardDetail ofCard(const QString &key, const DashboardFilter &filter);
    static DashboardDetail ofChart(render::DashboardLayout::Chart chart, const RowSet &rows, int row,
                                   const QString &column, const DashboardFilter &filter);
};

} // namespace kesvar::gui
