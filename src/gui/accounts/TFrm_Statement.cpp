/*
 * Window for a partner statement. A partner chosen from all partner names and a period go to
 * PartnerStatement through the query lambda, and the same conditions build the print template job
 * and the printed heading. Double-clicking a row opens the bill window when the row's kind is a
 * known bill type and the payment window otherwise, then reruns the query.
 */
#include "gui/accounts/TFrm_Statement.h"

#include "core/accounts/AccountColumns.h"
#include "core/accounts/AccountPrintJobs.h"
#include "core/accounts/PartnerStatement.h"
#include "core/app/AppHome.h"
#include "core/app/Session.h"
#include "core/bills/BillTypes.h"
#include "core/masterdata/Partners.h"
#include "gui/accounts/TFrm_Payment.h"
#include "gui/bills/TFrm_AddBill.h"
#include "gui/grid/DataGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

namespace kesvar::gui {

namespace {

QStringList partnerNames(Database &db)
{
    const RowSet rows = Partners(db).list();
    QStringList names;
    for (int r = 0; r < rows.rowCount(); ++r)
        names << rows.value(r, QStringLiteral("CustName")).toString();
    return names;
}

} // namespace

TFrm_Statement::TFrm_Statement(Session &session, QWidget *parent)
    : StockWindow(session, parent)
    , m_partner(editableCombo(partnerNames(*session.db)))
    , m_from(dateEdit(monthStart()))
    , m_to(dateEdit(QDate::currentDate()))
{
    // As wide as the longest partner name (names run to 200 characters), never narrower than a short one.
    m_partner->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_partner->setMinimumContentsLength(16);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("往来单位"), this));
    row->addWidget(m_partner);
    row->addWidget(new QLabel(QStringLiteral("日期从"), this));
    row->addWidget(m_from);
    row->addWidget(new QLabel(QStringLiteral("到"), this));
    row->addWidget(m_to);
    row->addStretch();
    Setup setup{QStringLiteral("往来对账单"), QStringLiteral("AccStatement"), QStringLiteral("往来对账单")};
    setup.printsTemplate = true;
    build(setup, row);
    connect(grid(), &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { openRow(grid()->sourceRow(index)); });
}

StockWindow::Query TFrm_Statement::query()
{
    const QString partner = m_partner->currentText();
    const QDate from = m_from->date(), to = m_to->date();
    return [partner, from, to](const StockReports &reports) {
        return PartnerStatement(reports.database()).report(partner, from, to);
    };
}

void TFrm_Statement::clearConditions()
{
    // The partner stays as chosen; only the period goes back to this month up to today.
    m_from->setDate(monthStart());
    m_to->setDate(QDate::currentDate());
}

std::optional<report::ReportJob> TFrm_Statement::templateJob() const
{
    // Uses the partner text and dates currently in the boxes, which may differ from those of the
    // last query.
    return AccountPrintJobs::statement(*session().db, session().home->folder(), m_partner->currentText(),
                                       m_from->date(), m_to->date());
}

QString TFrm_Statement::printedConditions() const
{
    return QStringLiteral("往来单位：%1").arg(m_partner->currentText());
}

void TFrm_Statement::openRow(int row)
{
    // Rows outside the grid's data, and grids with no dataset, are ignored.
    if (!grid()->hasDataset() || row < 0 || row >= grid()->rows().rowCount())
        return;
    const auto &c = declared<StatementColumns>();
    const QString code = grid()->rows().value(row, c.billcode).toString();
    const QString kind = grid()->rows().value(row, c.kind).toString();
    // Rows without a bill code have nothing to open.
    if (code.isEmpty())
        return;
    // Any kind that BillTypes does not know is treated as a payment and opened by its code in the
    // payment window.
    if (const BillTypeInfo *type = BillTypes::find(kind))
        openBillWindow(this, session(), type->name, type->direction, code);
    else
        openPaymentWindow(this, session(), code);
    // Rerunning the query brings the edits made in the opened window into the statement.
    RunQuery();
}

} // namespace kesvar::gui
