#pragma once

#include "gui/stock/StockWindow.h"

namespace kesvar::gui {

// 往来对账单: one partner's bills and payments over a period with the running balance, printed
// through its template; a double click opens the row's bill or payment.
class TFrm_Statement : public StockWindow
{
    Q_OBJECT
public:
    explicit TFrm_Statement(Session &session, QWidget *parent = nullptr);

    QComboBox *partnerBox() const { return m_partner; }
    QDateEdit *fromBox() const { return m_from; }
    QDateEdit *toBox() const { return m_to; }

    // Opens the bill or payment of a grid row (the opening and closing rows have none).
    void openRow(int row);

protected:
    Query query() override;
    void clearConditions() override;
    std::optional<report::ReportJob> templateJob() const override;
    QString printedConditions() const override;

private:
    QComboBox *m_partner;
    QDateEdit *m_from;
    QDateEdit *m_to;
};

} // namespace kesvar::gui
