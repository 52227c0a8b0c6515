#pragma once

#include "core/stats/BusinessStats.h"
#include "gui/stats/StatsWindow.h"

namespace kesvar::gui {

// A business summary in one of its three modes: every partner, product or salesperson with the
// figures of the period. The members differ in whom they list and in their second condition.
class SummaryWindow : public StatsWindow
{
    Q_OBJECT
public:
    StatsMode mode() const { return m_mode; }
    SummarySubject subject() const { return m_subject; }

    // "按往来单位采购业务汇总" and the like.
    static QString caption(SummarySubject subject, StatsMode mode);

protected:
    SummaryWindow(Session &session, SummarySubject subject, StatsMode mode, QWidget *parent);

    RowSet query() override;
    QString gridKey() const override;
    // The text of the member's second condition.
    virtual QString subjectText() const = 0;
    // Bars of the three amounts per partner, product or salesperson.
    std::optional<render::ChartSpec> chartSpec() const override;

private:
    SummarySubject m_subject;
    StatsMode m_mode;
};

} // namespace kesvar::gui
