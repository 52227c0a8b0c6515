/*
 * Lists the operation log by period, operator and contained text. The constructor builds a filter
 * row above a read-only grid, sets the grid up from the log's column key and runs a first query.
 * query() reads the four filters as they stand and replaces the grid's rows with OperationLog's
 * list. Both the query button and Return in the text box call query(). A database error while the
 * window is built shows as a warning and the window still opens.
 */
#include "gui/users/TFrm_OperationLog.h"

#include "core/app/Session.h"
#include "core/data/DbError.h"
#include "core/users/OperationLog.h"
#include "core/users/OperationLogColumns.h"
#include "core/users/OperatorAccounts.h"
#include "gui/grid/DataGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kesvar::gui {

TFrm_OperationLog::TFrm_OperationLog(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_from(new QDateEdit(QDate::currentDate().addDays(1 - QDate::currentDate().day())))
    , m_to(new QDateEdit(QDate::currentDate()))
    , m_operator(new QComboBox)
    , m_text(new QLineEdit)
    , m_query(new QPushButton(QStringLiteral("查询")))
    , m_grid(new DataGrid(session, this))
{
    setWindowTitle(QStringLiteral("操作日志"));
    for (QDateEdit *date : {m_from, m_to}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    m_from->setObjectName(QStringLiteral("Date_From"));
    m_to->setObjectName(QStringLiteral("Date_To"));
    m_operator->setObjectName(QStringLiteral("Combo_User"));
    m_text->setObjectName(QStringLiteral("Edit_Text"));
    m_query->setObjectName(QStringLiteral("Btn_Query"));
    m_operator->setEditable(true);
    m_operator->setMinimumWidth(120);
    // The blank first entry lets the operator filter stay empty, and the box is editable so a name
    // can also be typed.
    m_operator->addItem(QString());
    m_operator->addItems(OperatorAccounts(*session.db).names());
    m_text->setPlaceholderText(QStringLiteral("单据编号、钢材编号、内容……"));
    m_text->setClearButtonEnabled(true);

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("日期从")));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("到")));
    filters->addWidget(m_to);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QStringLiteral("操作员")));
    filters->addWidget(m_operator);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QStringLiteral("包含")));
    filters->addWidget(m_text, 1);
    filters->addWidget(m_query);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);

    // Log rows cannot be edited from the grid.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSortMarkingEnabled(true);
    connect(m_query, &QPushButton::clicked, this, &TFrm_OperationLog::query);
    connect(m_text, &QLineEdit::returnPressed, this, &TFrm_OperationLog::query);
    // A DbError from either the grid setup or the first query is caught here, so the window is
    // still built with its filters.
    try {
        m_grid->setupGrid(declared<OperationLogColumns>().gridKey());
        // The first query uses the defaults, the first of this month to today with no operator and
        // no text.
        query();
    } catch (const DbError &e) {
        QMessageBox::warning(this, QStringLiteral("警告"), e.text());
    }
}

// The filters are read each time it is called, and the result replaces all of the grid's rows.
void TFrm_OperationLog::query()
{
    m_grid->setRows(
        OperationLog(*m_session.db).list({m_from->date(), m_to->date(), m_operator->currentText(), m_text->text()}));
}

} // namespace kesvar::gui
