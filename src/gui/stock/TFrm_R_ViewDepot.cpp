/*
 * Shows stock per product up to a date. Seven condition boxes sit in a form in the side panel.
 * query() copies them into a StockFilter held by the background call. clearConditions() sets the
 * date back to today and empties the other boxes. The printed line names the chosen warehouse.
 */
#include "gui/stock/TFrm_R_ViewDepot.h"

#include "core/stock/StockReportColumns.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>

namespace kesvar::gui {

TFrm_R_ViewDepot::TFrm_R_ViewDepot(Session &session, QWidget *parent)
    : StockWindow(session, parent)
    , m_date(dateEdit(QDate::currentDate()))
    , m_depot(warehouseCombo())
    , m_name(new QLineEdit(this))
    , m_material(dictionaryCombo(QStringLiteral("cz")))
    , m_origin(dictionaryCombo(QStringLiteral("cd")))
    , m_grade(dictionaryCombo(QStringLiteral("gz")))
    , m_location(new QLineEdit(this))
{
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("截止日期"), m_date);
    form->addRow(QStringLiteral("仓库名称"), m_depot);
    form->addRow(QStringLiteral("钢材名称"), m_name);
    form->addRow(QStringLiteral("材质"), m_material);
    form->addRow(QStringLiteral("产地"), m_origin);
    form->addRow(QStringLiteral("钢种"), m_grade);
    form->addRow(QStringLiteral("货位"), m_location);
    // The fourth value is conditionsOnLeft, which puts the form in the side panel with its own two
    // buttons.
    build({QStringLiteral("库存查询"), declared<StockQueryColumns>().gridKey(), QStringLiteral("钢材库存"), true}, form);
}

StockFilter TFrm_R_ViewDepot::conditions() const
{
    StockFilter f;
    f.date = m_date->date();
    f.warehouse = m_depot->currentText();
    f.name = m_name->text();
    f.material = m_material->currentText();
    f.origin = m_origin->currentText();
    f.grade = m_grade->currentText();
    f.location = m_location->text();
    return f;
}

StockWindow::Query TFrm_R_ViewDepot::query()
{
    // conditions() is read on the GUI thread when query() is called; the lambda carries only that
    // copy.
    return [filter = conditions()](const StockReports &reports) { return reports.stockQuery(filter); };
}

void TFrm_R_ViewDepot::clearConditions()
{
    // The date returns to today, as the constructor sets it, rather than being left blank.
    m_date->setDate(QDate::currentDate());
    for (QComboBox *combo : {m_depot, m_material, m_origin, m_grade})
        combo->setCurrentText(QString());
    m_name->clear();
    m_location->clear();
}

QString TFrm_R_ViewDepot::printedConditions() const
{
    // The printed conditions name only the warehouse, even though the query filters on seven
    // fields.
    return StockWindow::printedConditions(m_depot->currentText());
}

} // namespace kesvar::gui
