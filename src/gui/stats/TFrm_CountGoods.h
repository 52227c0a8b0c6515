#pragma once

#include "gui/stats/SummaryWindow.h"

class QLineEdit;

namespace kesvar::gui {

// Business summary per product; "钢材名称" matches the beginning of the product name.
class TFrm_CountGoods : public SummaryWindow
{
    Q_OBJECT
public:
    TFrm_CountGoods(Session &session, StatsMode mode, QWidget *parent = nullptr);

    QLineEdit *nameBox() const { return Edit_GoodsName; }

protected:
    QString subjectText() const override;
    void clearConditions() override;

private:
    QLineEdit *Edit_GoodsName;
};

} // namespace kesvar::gui
