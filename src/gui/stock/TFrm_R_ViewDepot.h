#pragma once

#include "gui/stock/StockWindow.h"

class QLineEdit;

namespace kesvar::gui {

// 库存查询: stock per product up to a date, valued by the costing method.
class TFrm_R_ViewDepot : public StockWindow
{
    Q_OBJECT
public:
    explicit TFrm_R_ViewDepot(Session &session, QWidget *parent = nullptr);

    StockFilter conditions() const;
    QDateEdit *dateBox() const { return m_date; }
    QComboBox *warehouseBox() const { return m_depot; }
    QLineEdit *nameBox() const { return m_name; }

protected:
    Query query() override;
    void clearConditions() override;
    QString printedConditions() const override;

private:
    QDateEdit *m_date;
    QComboBox *m_depot;
    QLineEdit *m_name;
    QComboBox *m_material;
    QComboBox *m_origin;
    QComboBox *m_grade;
    QLineEdit *m_location;
};

} // namespace kesvar::gui
