/*
 * Shows stock by warehouse as of a date, with totals and one column group per warehouse. The
 * constructor lays out the date, code, grade and name boxes in one row and adds a stacked chart.
 * query() copies the conditions into the background call. showRows() rebuilds the grid's columns
 * from each result's own declaration before handing the rows on. Because the columns are rebuilt
 * at every query, the layout is not stored on close.
 */
#include "gui/stock/TFrm_DepotNum.h"

#include "core/grid/GridDefaults.h"
#include "core/stock/StockReportColumns.h"
#include "gui/charts/GridChartToggle.h"
#include "gui/grid/DataGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace kesvar::gui {

TFrm_DepotNum::TFrm_DepotNum(Session &session, QWidget *parent)
    : StockWindow(session, parent)
    , m_date(dateEdit(QDate::currentDate()))
    , m_code(new QLineEdit(this))
    , m_grade(dictionaryCombo(QStringLiteral("gz")))
    , m_name(new QLineEdit(this))
{
    auto *row = new QHBoxLayout;
    auto label = [&](const QString &text) { row->addWidget(new QLabel(text, this)); };
    label(QStringLiteral("结止日期"));
    row->addWidget(m_date);
    label(QStringLiteral("钢材编码"));
    row->addWidget(m_code);
    label(QStringLiteral("钢种"));
    row->addWidget(m_grade);
    label(QStringLiteral("钢材名称"));
    row->addWidget(m_name);
    // There is no grid key, because the columns come from each result in showRows(). The print
    // title is the same text as the caption.
    Setup setup{QStringLiteral("分仓库存"), QString(), QStringLiteral("分仓库存")};
    setup.storesLayout = false;
    build(setup, row);
    // each product's value stacked by warehouse, the warehouses as the grid has their columns
    new GridChartToggle(toolBar(), grid(), [this](const DataGrid &shown) {
        render::ChartSpec spec;
        spec.title = windowTitle();
        spec.categoryColumn = declared<WarehouseStockColumns>().GoodsName.key();
        spec.stacked = true;
        // a warehouse's value column is keyed "warehouse|金额"
        const QString valueSuffix = WarehouseGroupColumns::keyOf(QString(), declared<WarehouseGroupColumns>().S_Price);
        for (const GridColumn &column : shown.columns())
            if (column.field.endsWith(valueSuffix))
                spec.series.append({column.field, column.title.section(QLatin1Char('|'), 0, 0)});
        spec.valueAxisTitle = QStringLiteral("金额");
        spec.maxCategories = GridChartToggle::MaxCategories;
        return spec;
    });
}

StockFilter TFrm_DepotNum::conditions() const
{
    StockFilter f;
    f.date = m_date->date();
    f.code = m_code->text();
    f.grade = m_grade->currentText();
    f.name = m_name->text();
    return f;
}

StockWindow::Query TFrm_DepotNum::query()
{
    // Only the rows of byWarehouse()'s result reach showRows().
    return [filter = conditions()](const StockReports &reports) { return reports.byWarehouse(filter).rows; };
}

void TFrm_DepotNum::showRows(RowSet rows)
{
    // the columns come with the rows: warehouses added since the last query appear now
    grid()->setColumns(GridDefaults::shownColumns(*rows.declaration()));
    StockWindow::showRows(std::move(rows));
}

void TFrm_DepotNum::clearConditions()
{
    // The date keeps its value; only the code, name and grade are cleared.
    m_code->clear();
    m_name->clear();
    m_grade->setCurrentText(QString());
}

} // namespace kesvar::gui
