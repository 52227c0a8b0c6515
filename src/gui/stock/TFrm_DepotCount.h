#pragma once

#include "gui/stock/PeriodStockWindow.h"

namespace kesvar::gui {

// 库存汇总 (stock summary): opening, receipts, issues and closing per product for a period, at cost.
class TFrm_DepotCount : public PeriodStockWindow
{
    Q_OBJECT
public:
    explicit TFrm_DepotCount(Session &session, QWidget *parent = nullptr);

protected:
    Query query() override;
    std::optional<report::ReportJob> templateJob() const override;
};

} // namespace kesvar::gui
