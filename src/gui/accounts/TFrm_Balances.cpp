/*
 * Window for the partner balances report. Its date, partner text, kind choice and non-zero
 * checkbox are gathered into a BalanceFilter, and that filter is carried by the query StockWindow
 * runs.
 */
#include "gui/accounts/TFrm_Balances.h"

#include "core/accounts/PartnerBalances.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace kesvar::gui {

TFrm_Balances::TFrm_Balances(Session &session, QWidget *parent)
    : StockWindow(session, parent)
    , m_date(dateEdit(QDate::currentDate()))
    , m_partner(new QLineEdit(this))
    , m_kind(new QComboBox(this))
    , m_nonZero(new QCheckBox(QStringLiteral("只显示余额不为0的单位"), this))
{
    // The item order here must match the kinds array in query(): index 0 is all, 1 suppliers, 2
    // customers.
    m_kind->addItems({QStringLiteral("全部"), QStringLiteral("供应商"), QStringLiteral("客户")});
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("截止日期"), this));
    row->addWidget(m_date);
    row->addWidget(new QLabel(QStringLiteral("往来单位"), this));
    row->addWidget(m_partner);
    row->addWidget(new QLabel(QStringLiteral("单位类型"), this));
    row->addWidget(m_kind);
    row->addWidget(m_nonZero);
    build({QStringLiteral("往来余额"), QStringLiteral("AccBalances"), QStringLiteral("往来余额表")}, row);
}

StockWindow::Query TFrm_Balances::query()
{
    BalanceFilter filter;
    filter.asOf = m_date->date();
    filter.partner = m_partner->text();
    const PartnerKind kinds[] = {PartnerKind::Any, PartnerKind::Suppliers, PartnerKind::Customers};
    // qBound keeps the index inside the array: with no current item the index is -1, which becomes
    // 0 and so PartnerKind::Any.
    filter.kind = kinds[qBound(0, m_kind->currentIndex(), 2)];
    filter.nonZeroOnly = m_nonZero->isChecked();
    // The filter is captured by value, so the conditions are fixed at the moment query() is
    // called.
    return [filter](const StockReports &reports) { return PartnerBalances(reports.database()).report(filter); };
}

void TFrm_Balances::clearConditions()
{
    // Restores the constructor's defaults: today, no partner text, the first kind and the checkbox
    // off.
    m_date->setDate(QDate::currentDate());
    m_partner->clear();
    m_kind->setCurrentIndex(0);
    m_nonZero->setChecked(false);
}

} // namespace kesvar::gui
