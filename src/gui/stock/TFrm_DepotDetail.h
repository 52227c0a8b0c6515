#pragma once

#include "gui/stock/PeriodStockWindow.h"

namespace kesvar::gui {

// 库存明细表 (stock ledger): per product an opening row, the period's movements, a closing row and a
// blank row; negative counts in red, balance rows shaded.
class TFrm_DepotDetail : public PeriodStockWindow
{
    Q_OBJECT
public:
    explicit TFrm_DepotDetail(Session &session, QWidget *parent = nullptr);

protected:
    Query query() override;
    std::optional<report::ReportJob> templateJob() const override;
};

} // namespace kesvar::gui
