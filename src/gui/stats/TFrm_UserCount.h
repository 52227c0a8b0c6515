#pragma once

#include "gui/stats/SummaryWindow.h"

class QComboBox;

namespace kesvar::gui {

// Business summary per salesperson of the "worker" dictionary; "业务员" is the whole name.
class TFrm_UserCount : public SummaryWindow
{
    Q_OBJECT
public:
    TFrm_UserCount(Session &session, StatsMode mode, QWidget *parent = nullptr);

    QComboBox *salespersonBox() const { return Combo_User; }

protected:
    QString subjectText() const override;
    void clearConditions() override;

private:
    QComboBox *Combo_User;
};

} // namespace kesvar::gui
