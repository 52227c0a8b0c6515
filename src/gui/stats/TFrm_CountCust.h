#pragma once

#include "gui/stats/SummaryWindow.h"

class QLineEdit;

namespace kesvar::gui {

// Business summary per trading partner; "往来单位" matches the beginning of the name, its button
// opens the partner picker.
class TFrm_CountCust : public SummaryWindow
{
    Q_OBJECT
public:
    TFrm_CountCust(Session &session, StatsMode mode, QWidget *parent = nullptr);

    QLineEdit *partnerBox() const { return Edit_CustName; }

public slots:
    void Edit_CustNameButtonClick();

protected:
    QString subjectText() const override;
    void clearConditions() override;

private:
    QLineEdit *Edit_CustName;
};

} // namespace kesvar::gui
