#include "stock/TFrm_DepotCount.h"

#include "app/AppHome.h"
#include "app/Session.h"
#include "grid/DataGrid.h"
#include "stock/StockPrintJobs.h"
#include "stock/StockReportColumns.h"

namespace kesvar::gui {

TFrm_DepotCount::TFrm_DepotCount(Session &session, QWidget *parent)
    : PeriodStockWindow(session, parent)
{
    buildPeriod({QStringLiteral("库存汇总"), declared<StockSummaryColumns>().gridKey(), QString()});
}

StockWindow::Query TFrm_DepotCount::query()
{
    const StockFilter filter = conditions();
    remember(filter);
    return [filter](const StockReports &reports) { return reports.summary(filter); };
}

std::optional<report::ReportJob> TFrm_DepotCount::templateJob() const
{
    if (!session().home)
        return std::nullopt;
    return StockPrintJobs::summary(session().home->folder(), grid()->rows(), shownConditions());
}

} // namespace kesvar::gui
