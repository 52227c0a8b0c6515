#pragma once

#include "gui/stock/StockWindow.h"

class QLineEdit;

namespace kesvar::gui {

// 分仓库存 (stock by warehouse): totals and one column group per warehouse, built at each query.
class TFrm_DepotNum : public StockWindow
{
    Q_OBJECT
public:
    explicit TFrm_DepotNum(Session &session, QWidget *parent = nullptr);

    StockFilter conditions() const;
    QDateEdit *dateBox() const { return m_date; }

protected:
    Query query() override;
    void showRows(RowSet rows) override;
    void clearConditions() override;

private:
    QDateEdit *m_date;
    QLineEdit *m_code;
    QComboBox *m_grade;
    QLineEdit *m_name;
};

} // namespace kesvar::gui
