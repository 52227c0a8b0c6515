/*
 * Maps a dashboard card key, or a clicked chart row, to the report window and conditions that show
 * the figure's underlying rows. Cards use the filter's warehouse and the period from the filter's
 * month start to its date. Chart clicks start from a card's detail or from a single month, then
 * narrow it by the row's month, warehouse or product code.
 */
#include "gui/dashboard/DashboardDetail.h"

#include "core/dashboard/DashboardColumns.h"

namespace kesvar::gui {

namespace {

// The days of a chart's month ("yyyy-MM") up to the dashboard's date.
DashboardDetail monthOf(const QString &month, StatsMode mode, const DashboardFilter &filter)
{
    DashboardDetail detail;
    detail.window = DashboardDetail::Window::ProductSummary;
    detail.mode = mode;
    // Day 1 of the month; a month string not in yyyy-MM form gives an invalid date.
    detail.from = QDate::fromString(month + QStringLiteral("-01"), QStringLiteral("yyyy-MM-dd"));
    // The period ends on the month's last day or on the filter's date, whichever is earlier.
    detail.to = std::min(detail.from.addMonths(1).addDays(-1), filter.date);
    detail.warehouse = filter.warehouse;
    return detail;
}

} // namespace

DashboardDetail DashboardDetail::ofCard(const QString &key, const DashboardFilter &filter)
{
    DashboardDetail detail;
    detail.warehouse = filter.warehouse;
    detail.from = filter.monthStart();
    detail.to = filter.date;
    // Prefixes and exact keys are tested in this order, and any key that matches none of them
    // opens the balances window.
    if (key.startsWith(QLatin1String("stock_")))
        detail.window = Window::StockQuery;
    else if (key == QLatin1String("gross_margin"))
        detail.window = Window::ProductSummary;
    else if (key.startsWith(QLatin1String("sales_")))
        detail.window = Window::Ranking;
    else if (key == QLatin1String("below_lower") || key == QLatin1String("above_upper"))
        detail.window = Window::Alarm;
    else
        detail.window = Window::Balances;
    return detail;
}

DashboardDetail DashboardDetail::ofChart(render::DashboardLayout::Chart chart, const RowSet &rows, int row,
                                         const QString &column, const DashboardFilter &filter)
{
    using Chart = render::DashboardLayout::Chart;
    switch (chart) {
    case Chart::MonthlyBusiness:
        // Series whose column starts with "purchase" open the purchase summary; every other series
        // opens sales.
        return monthOf(rows.value(row, declared<DashboardBusinessColumns>().month).toString(),
                       column.startsWith(QLatin1String("purchase")) ? StatsMode::Purchase : StatsMode::Sales, filter);
    case Chart::MonthlyMargin:
        return monthOf(rows.value(row, declared<DashboardMarginColumns>().month).toString(), StatsMode::Sales, filter);
    case Chart::WarehouseStock: {
        // Reuses the stock card's detail but replaces the filter's warehouse with the clicked
        // row's warehouse.
        DashboardDetail detail = ofCard(QStringLiteral("stock_value"), filter);
        detail.warehouse = rows.value(row, declared<DashboardWarehouseColumns>().warehouse).toString();
        return detail;
    }
    case Chart::TopProducts:
        // TopProducts continues after the switch: the sales_weight card's ranking, narrowed to the
        // row's product code.
        break;
    }
    DashboardDetail detail = ofCard(QStringLiteral("sales_weight"), filter);
    detail.code = rows.value(row, declared<DashboardTopColumns>().GoodsCode).toString();
    return detail;
}

} // namespace kesvar::gui
