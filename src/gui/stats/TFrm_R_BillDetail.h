#pragma once

#include "core/stats/BusinessStats.h"
#include "gui/stats/StatsWindow.h"

class QComboBox;
class QLineEdit;

namespace kesvar::gui {

// Business detail: the purchase lines, the sales lines or both of the period, in date order, with
// "钢种" and "钢材编码" matching the beginning of the steel grade and of the product code.
class TFrm_R_BillDetail : public StatsWindow
{
    Q_OBJECT
public:
    TFrm_R_BillDetail(Session &session, StatsMode mode, QWidget *parent = nullptr);

    StatsMode mode() const { return m_mode; }
    QComboBox *gradeBox() const { return Combo_GoodsType; }
    QLineEdit *codeBox() const { return Edit_GoodsCode; }

    // "采购业务明细", "销售业务明细", "全部业务明细".
    static QString caption(StatsMode mode);

protected:
    RowSet query() override;
    QString gridKey() const override { return BusinessStats::detailGridKey(); }
    void clearConditions() override;

private:
    StatsMode m_mode;
    QComboBox *Combo_GoodsType;
    QLineEdit *Edit_GoodsCode;
};

} // namespace kesvar::gui
