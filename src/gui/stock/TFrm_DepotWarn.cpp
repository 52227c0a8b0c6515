#include "stock/TFrm_DepotWarn.h"

#include "grid/DataGrid.h"
#include "grid/GridTableModel.h"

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
    build({QStringLiteral("库存报警"), QStringLiteral("depotwarn"), QStringLiteral("钢材库存报警表")}, row);

    GridTableModel *model = grid()->tableModel();
    model->setRowColours([model](int r) -> GridTableModel::RowColours {
        const RowSet &rows = model->rows();
        switch (StockReports::alarmLevel(rows.value(r, QStringLiteral("depotnum")).toDouble(),
                                         rows.value(r, QStringLiteral("downnum")), rows.value(r, QStringLiteral("Upnum")))) {
        case AlarmLevel::Low: return {LowColour, {}};
        case AlarmLevel::High: return {HighColour, {}};
        case AlarmLevel::None: break;
        }
        return {};
    });
}

StockWindow::Query TFrm_DepotWarn::query()
{
    StockFilter filter;
    filter.warehouse = m_depot->currentText();
    return [filter](const StockReports &reports) { return reports.alarm(filter); };
}

void TFrm_DepotWarn::clearConditions()
{
    m_depot->setCurrentText(QString());
}

} // namespace kesvar::gui
