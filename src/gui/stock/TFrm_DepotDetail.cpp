/*
 * Shows the stock ledger for a period as one block of rows per product, in the order the query
 * returns them. The constructor turns sort marks off, adds the field chooser and save layout
 * actions, and colours each row with a callback. query() copies the conditions for the background
 * call, and templateJob() gives the shown rows to the ledger template.
 */
#include "gui/stock/TFrm_DepotDetail.h"

#include "core/app/AppHome.h"
#include "core/app/Session.h"
#include "core/stock/StockPrintJobs.h"
#include "core/stock/StockReportColumns.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridTableModel.h"

#include <QPalette>

namespace kesvar::gui {

TFrm_DepotDetail::TFrm_DepotDetail(Session &session, QWidget *parent)
    : PeriodStockWindow(session, parent)
{
    const auto &c = declared<LedgerColumns>();
    buildPeriod({QStringLiteral("库存台账"), c.gridKey(), QString()});
    grid()->setSortMarkingEnabled(false); // the blocks keep their order
    grid()->addFieldChooserAction(QStringLiteral("设置列显示属性"));
    grid()->addSaveLayoutAction(QStringLiteral("保存表格属性"));

    GridTableModel *model = grid()->tableModel();
    const QColor shade = palette().color(QPalette::Midlight);
    // The callback runs per row when the grid paints and reads model->rows() each time, so the
    // colours follow every new result. Example: a row with rank 2 and S_num -3 gets both the
    // shaded background and red text.
    model->setRowColours([model, shade, &c](int r) -> GridTableModel::RowColours {
        const RowSet &rows = model->rows();
        GridTableModel::RowColours colours;
        const int rank = rows.value(r, c.rank).toInt();
        // Ranks 0 and 2 are the balance rows and get the shade. Other ranks keep the default
        // background.
        if (rank == 0 || rank == 2)
            colours.background = shade;
        if (rows.value(r, c.S_num).toDouble() < 0)
            colours.foreground = Qt::red;
        return colours;
    });
}

StockWindow::Query TFrm_DepotDetail::query()
{
    const StockFilter filter = conditions();
    remember(filter);
    return [filter](const StockReports &reports) { return reports.ledger(filter); };
}

std::optional<report::ReportJob> TFrm_DepotDetail::templateJob() const
{
    if (!session().home)
        return std::nullopt;
    // The print takes the rows the grid holds now, not a fresh query.
    return StockPrintJobs::ledger(session().home->folder(), grid()->rows(), shownConditions());
}

} // namespace kesvar::gui
