#pragma once

#include "gui/stock/StockWindow.h"

namespace kesvar::gui {

// 应收账龄: what partners owe on a day, by the age of the unpaid entries.
class TFrm_Ageing : public StockWindow
{
    Q_OBJECT
public:
    explicit TFrm_Ageing(Session &session, QWidget *parent = nullptr);

    QDateEdit *dateBox() const { return m_date; }

protected:
    Query query() override;
    void clearConditions() override;

private:
    QDateEdit *m_date;
};

} // namespace kesvar::gui
