/*
 * Shows the period stock summary, opening, receipts, issues and closing at cost per product. The
 * constructor builds the period window over the summary columns and adds a chart toggle. query()
 * copies the current conditions into a filter that the background call captures by value.
 * templateJob() passes the grid's rows and the shown conditions to the summary print template.
 */
#include "gui/stock/TFrm_DepotCount.h"

#include "core/app/AppHome.h"
#include "core/app/Session.h"
#include "core/stock/StockPrintJobs.h"
#include "core/stock/StockReportColumns.h"
#include "gui/charts/GridChartToggle.h"
#include "gui/grid/DataGrid.h"

namespace kesvar::gui {

TFrm_DepotCount::TFrm_DepotCount(Session &session, QWidget *parent)
    : PeriodStockWindow(session, parent)
{
    // This reference is captured by reference in the chart lambda, so the object that declared<>
    // returns has to live as long as the toggle.
    const auto &columns = declared<StockSummaryColumns>();
    buildPeriod({QStringLiteral("库存汇总"), columns.gridKey(), QString()});
    // the four values at cost side by side per product
    new GridChartToggle(toolBar(), grid(), [this, &columns](const DataGrid &shown) {
        render::ChartSpec spec;
        spec.title = windowTitle();
        spec.categoryColumn = columns.goodsname.key();
        // Each of the four cost values becomes one series, titled the way the shown grid titles
        // that column.
        for (const Column &value : {columns.stratprice, columns.inprice, columns.outprice, columns.endprice})
            spec.series.append({value.key(), GridChartToggle::titleOf(shown, value.key())});
        spec.valueAxisTitle = QStringLiteral("金额");
        spec.maxCategories = GridChartToggle::MaxCategories;
        return spec;
    });
}

StockWindow::Query TFrm_DepotCount::query()
{
    const StockFilter filter = conditions();
    remember(filter);
    // The call holds its own copy of the filter because it runs on another thread and must not
    // read the window's boxes.
    return [filter](const StockReports &reports) { return reports.summary(filter); };
}

std::optional<report::ReportJob> TFrm_DepotCount::templateJob() const
{
    // Without an application home there is no folder to read the template from, so no job is
    // returned.
    if (!session().home)
        return std::nullopt;
    return StockPrintJobs::summary(session().home->folder(), grid()->rows(), shownConditions());
}

} // namespace kesvar::gui
