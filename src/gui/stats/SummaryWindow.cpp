#include "stats/SummaryWindow.h"

#include "app/Session.h"

namespace kesvar::gui {

SummaryWindow::SummaryWindow(Session &session, SummarySubject subject, StatsMode mode, QWidget *parent)
    : StatsWindow(session, parent)
    , m_subject(subject)
    , m_mode(mode)
{
}

QString SummaryWindow::caption(SummarySubject subject, StatsMode mode)
{
    const QString whom = subject == SummarySubject::Partner ? QStringLiteral("往来单位")
        : subject == SummarySubject::Product                ? QStringLiteral("钢材")
                                                            : QStringLiteral("业务员");
    const QString what = mode == StatsMode::Purchase ? QStringLiteral("采购")
        : mode == StatsMode::Sales                   ? QStringLiteral("销售")
                                                     : QStringLiteral("全部");
    return QStringLiteral("按%1%2业务汇总").arg(whom, what);
}

RowSet SummaryWindow::query()
{
    return BusinessStats(*m_session.db).summary(m_subject, m_mode, {from(), to(), warehouse(), subjectText()});
}

QString SummaryWindow::gridKey() const
{
    return BusinessStats::summaryGridKey(m_subject, m_mode);
}

} // namespace kesvar::gui
