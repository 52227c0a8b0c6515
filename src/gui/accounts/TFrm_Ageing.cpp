/*
 * Window for the receivable ageing report, with one as-of date that starts at today; query() hands
 * that date to ReceivableAgeing through the StockWindow query.
 */
#include "gui/accounts/TFrm_Ageing.h"

#include "core/accounts/ReceivableAgeing.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

namespace kesvar::gui {

TFrm_Ageing::TFrm_Ageing(Session &session, QWidget *parent)
    : StockWindow(session, parent)
    , m_date(dateEdit(QDate::currentDate()))
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("截止日期"), this));
    row->addWidget(m_date);
    row->addStretch();
    build({QStringLiteral("应收账龄"), QStringLiteral("AccAgeing"), QStringLiteral("应收账龄分析表")}, row);
}

StockWindow::Query TFrm_Ageing::query()
{
    const QDate asOf = m_date->date();
    // The lambda captures the date by value, so calling it later does not read the date widget.
    return [asOf](const StockReports &reports) { return ReceivableAgeing(reports.database()).report(asOf); };
}

void TFrm_Ageing::clearConditions()
{
    m_date->setDate(QDate::currentDate());
}

} // namespace kesvar::gui
