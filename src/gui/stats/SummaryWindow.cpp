/*
 * Supplies the three summary windows with a shared caption, query, chart and grid key, each chosen
 * by the subject and mode fixed at construction. The member window only supplies the text of its
 * second condition through subjectText. query passes the period, warehouse and that text to
 * BusinessStats::summary. chartSpec takes its series titles from the grid's current columns.
 */
#include "gui/stats/SummaryWindow.h"

#include "core/app/Session.h"
#include "gui/charts/GridChartToggle.h"
#include "gui/grid/DataGrid.h"

namespace kesvar::gui {

SummaryWindow::SummaryWindow(Session &session, SummarySubject subject, StatsMode mode, QWidget *parent)
    : StatsWindow(session, parent)
    , m_subject(subject)
    , m_mode(mode)
{
}

QString SummaryWindow::caption(SummarySubject subject, StatsMode mode)
{
    // Any subject other than Partner or Product falls to 业务员, and any mode other than Purchase or
    // Sales falls to 全部; for example, Partner with Purchase gives 按往来单位采购业务汇总.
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

std::optional<render::ChartSpec> SummaryWindow::chartSpec() const
{
    render::ChartSpec spec;
    spec.title = windowTitle();
    spec.categoryColumn = m_subject == SummarySubject::Partner ? QStringLiteral("CustName")
        : m_subject == SummarySubject::Product                 ? QStringLiteral("GoodsName")
                                                               : QStringLiteral("Name");
    // The same three amount columns are charted for every subject. Their series titles come from
    // the grid through GridChartToggle::titleOf, so the legend follows the grid's captions.
    for (const char *amount : {"c_price", "q_price", "s_price"}) {
        const QString column = QString::fromLatin1(amount);
        spec.series.append({column, GridChartToggle::titleOf(*grid(), column)});
    }
    spec.valueAxisTitle = QStringLiteral("金额");
    spec.maxCategories = GridChartToggle::MaxCategories;
    return spec;
}

QString SummaryWindow::gridKey() const
{
    return BusinessStats::summaryGridKey(m_subject, m_mode);
}

} // namespace kesvar::gui
