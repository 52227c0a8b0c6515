#pragma once

#include "gui/stock/StockWindow.h"

class QCheckBox;
class QLineEdit;

namespace kesvar::gui {

// 往来余额: every partner's balance on a day, with the partner, kind and non-zero conditions.
class TFrm_Balances : public StockWindow
{
    Q_OBJECT
public:
    explicit TFrm_Balances(Session &session, QWidget *parent = nullptr);

    QDateEdit *dateBox() const { return m_date; }
    QLineEdit *partnerBox() const { return m_partner; }

protected:
    Query query() override;
    void clearConditions() override;

private:
    QDateEdit *m_date;
    QLineEdit *m_partner;
    QComboBox *m_kind;
    QCheckBox *m_nonZero;
};

} // namespace kesvar::gui
