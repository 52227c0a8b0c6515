#pragma once

#include "core/stats/BusinessStats.h"
#include "gui/stats/StatsWindow.h"

class QLineEdit;

namespace kesvar::gui {

// 钢材销售排行: every product with what it sold in the period, net of returns, largest amount first;
// "钢材编码" matches the beginning of the product code. The columns show before the first query.
class TFrm_SalePH : public StatsWindow
{
    Q_OBJECT
public:
    explicit TFrm_SalePH(Session &session, QWidget *parent = nullptr);

    QLineEdit *codeBox() const { return Edit_GoodsCode; }

protected:
    RowSet query() override;
    QString gridKey() const override { return BusinessStats::rankingGridKey(); }
    void clearConditions() override;
    // Bars of the amount sold, the weight as a line on the second axis.
    std::optional<render::ChartSpec> chartSpec() const override;

private:
    QLineEdit *Edit_GoodsCode;
};

} // namespace kesvar::gui
