/*
 * Shows the stock alarm list for one warehouse or for all of them. The condition row holds the
 * warehouse box and two legend labels painted in the row colours. Each grid row is coloured by the
 * level StockReports::alarmLevel gives for its stock and limits. The query filters only by the
 * chosen warehouse, and the printed line names that warehouse.
 */
#include "gui/stock/TFrm_DepotWarn.h"

#include "core/stock/StockReportColumns.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridTableModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace kesvar::gui {

const QColor TFrm_DepotWarn::LowColour(255, 0, 0);
const QColor TFrm_DepotWarn::HighColour(166, 202, 240);

TFrm_DepotWarn::TFrm_DepotWarn(Session &session, QWidget *parent)
    : StockWindow(session, parent)
    , m_depot(warehouseCombo())
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("仓库名称"), this));
    row->addWidget(m_depot);
    // What the two row colours mean, in those colours.
    for (const auto &[colour, meaning] : {std::pair{LowColour, "低于库存下限"}, std::pair{HighColour, "高于库存上限"}}) {
        auto *legend = new QLabel(QString::fromUtf8(meaning), this);
        legend->setAutoFillBackground(true);
        legend->setStyleSheet(QStringLiteral("background-color: %1; padding: 2px 6px;").arg(colour.name()));
        row->addWidget(legend);
    }
    const auto &c = declared<AlarmColumns>();
    build({QStringLiteral("库存报警"), c.gridKey(), QStringLiteral("钢材库存报警表")}, row);

    GridTableModel *model = grid()->tableModel();
    // The callback runs per row on each paint against the model's current rows. The stock goes in
    // as a number and the two limits as their stored values.
    model->setRowColours([model, &c](int r) -> GridTableModel::RowColours {
        const RowSet &rows = model->rows();
        switch (StockReports::alarmLevel(rows.value(r, c.depotnum).toDouble(), rows.value(r, c.downnum),
                                         rows.value(r, c.Upnum))) {
        // Only the background is set for an alarm; the text colour stays the grid's own.
        case AlarmLevel::Low: return {LowColour, {}};
        case AlarmLevel::High: return {HighColour, {}};
        case AlarmLevel::None: break;
        }
        // No alarm gives empty colours, so the row is drawn normally.
        return {};
    });
}

StockWindow::Query TFrm_DepotWarn::query()
{
    StockFilter filter;
    filter.warehouse = m_depot->currentText();
    // The filter holds only the warehouse and is copied into the background call.
    return [filter](const StockReports &reports) { return reports.alarm(filter); };
}

void TFrm_DepotWarn::clearConditions()
{
    m_depot->setCurrentText(QString());
}

QString TFrm_DepotWarn::printedConditions() const
{
    // The printed line names the selected warehouse; an empty box prints as all warehouses.
    return StockWindow::printedConditions(m_depot->currentText());
}

} // namespace kesvar::gui
