/*
 * Lays out the conditions of the period stock windows in one row and turns them into a
 * StockFilter. Member windows call buildPeriod, which always asks the base for a template print
 * and therefore for its 设置 button. The shown conditions are kept separately, for the print's
 * title.
 */
#include "gui/stock/PeriodStockWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace kesvar::gui {

// The condition widgets are created here, before buildPeriod places them. The warehouse and grade
// lists are read from the database at this point, once per window.
PeriodStockWindow::PeriodStockWindow(Session &session, QWidget *parent)
    : StockWindow(session, parent)
    , m_from(dateEdit(monthStart()))
    , m_to(dateEdit(QDate::currentDate()))
    , m_depot(warehouseCombo())
    , m_grade(dictionaryCombo(QStringLiteral("gz")))
    , m_code(new QLineEdit(this))
{
}

void PeriodStockWindow::buildPeriod(const Setup &setup)
{
    auto *row = new QHBoxLayout;
    auto label = [&](const QString &text) { row->addWidget(new QLabel(text, this)); };
    label(QStringLiteral("起止日期"));
    row->addWidget(m_from);
    label(QStringLiteral("~"));
    row->addWidget(m_to);
    row->addSpacing(12);
    label(QStringLiteral("查看仓库"));
    row->addWidget(m_depot);
    label(QStringLiteral("钢种"));
    row->addWidget(m_grade);
    label(QStringLiteral("钢材编码"));
    m_code->setMaximumWidth(120);
    row->addWidget(m_code);
    // A copy of the setup is made, so the caller's setup is left as it was while the print through
    // the template is forced on.
    Setup withTemplate = setup;
    withTemplate.printsTemplate = true;
    build(withTemplate, row);
}

StockFilter PeriodStockWindow::conditions() const
{
    StockFilter f;
    f.from = m_from->date();
    f.to = m_to->date();
    f.warehouse = m_depot->currentText();
    f.grade = m_grade->currentText();
    // The texts are taken as shown, without trimming; an empty box gives an empty warehouse, grade
    // or code.
    f.code = m_code->text();
    return f;
}

void PeriodStockWindow::clearConditions()
{
    // The period dates are kept; only the warehouse, grade and code are emptied.
    m_depot->setCurrentText(QString());
    m_grade->setCurrentText(QString());
    m_code->clear();
}

} // namespace kesvar::gui
