/*
 * Describes the dashboard for both its window and its printed page: the title, the line of
 * conditions, and a fixed list of four charts. spec builds each chart's ChartSpec from its
 * declared column set, and rowsOf picks the snapshot row set that chart draws, so the two must
 * agree for each Chart value. valueText and previousText format a card's figure and its comparison
 * with the previous month.
 */
#include "render/DashboardLayout.h"

#include "core/dashboard/DashboardColumns.h"
#include "core/data/Decimal.h"

#include <QLocale>

#include <cmath>

namespace kesvar::render::DashboardLayout {

namespace {

// Only these two keys are whole counts; every other key is shown with two decimals.
bool isCount(const QString &key)
{
    return key == QLatin1String("below_lower") || key == QLatin1String("above_upper");
}

// A series of a declared column, titled as the column is.
ChartSeries series(const Column &column, ChartSeries::Kind kind = ChartSeries::Kind::Bars, bool secondAxis = false)
{
    // Fields in ChartSeries order: column key, title, kind, second axis.
    return {column.key(), column.spec().title, kind, secondAxis};
}

// Rounds with Decimal::round before formatting, then groups thousands in the Chinese locale, for
// example 12345.678 with 2 decimals becomes "12,345.68".
QString grouped(double value, int decimals)
{
    return QLocale(QLocale::Chinese, QLocale::China).toString(Decimal::round(value, decimals), 'f', decimals);
}

} // namespace

QString title()
{
    return QStringLiteral("经营概况");
}

QString conditions(const DashboardFilter &filter)
{
    // A warehouse that is empty or only spaces reads as all warehouses; any other name is shown
    // trimmed.
    return QStringLiteral("仓库：%1　日期：%2")
        .arg(filter.warehouse.trimmed().isEmpty() ? QStringLiteral("全部仓库") : filter.warehouse.trimmed(),
             filter.date.toString(QStringLiteral("yyyy-MM-dd")));
}

QList<Chart> charts()
{
    return {Chart::MonthlyBusiness, Chart::WarehouseStock, Chart::TopProducts, Chart::MonthlyMargin};
}

ChartSpec spec(Chart chart)
{
    using Kind = ChartSeries::Kind;
    ChartSpec s;
    switch (chart) {
    case Chart::MonthlyBusiness: {
        const auto &c = declared<DashboardBusinessColumns>();
        s.title = QStringLiteral("近十二个月购销");
        s.categoryColumn = c.month.key();
        // The amounts are bars on the left axis, and the weights are lines on the second,
        // right-hand axis.
        s.series = {series(c.sales_amount), series(c.purchase_amount), series(c.sales_weight, Kind::Line, true),
                    series(c.purchase_weight, Kind::Line, true)};
        s.valueAxisTitle = QStringLiteral("金额");
        s.secondAxisTitle = QStringLiteral("重量");
        break;
    }
    case Chart::WarehouseStock: {
        const auto &c = declared<DashboardWarehouseColumns>();
        s.title = QStringLiteral("各仓库存金额");
        s.categoryColumn = c.warehouse.key();
        s.series = {series(c.value)};
        s.valueAxisTitle = QStringLiteral("金额");
        break;
    }
    case Chart::TopProducts: {
        const auto &c = declared<DashboardTopColumns>();
        s.title = QStringLiteral("本月销量前十");
        s.categoryColumn = c.GoodsName.key();
        s.series = {series(c.S_Weight)};
        s.valueAxisTitle = QStringLiteral("重量");
        break;
    }
    case Chart::MonthlyMargin: {
        const auto &c = declared<DashboardMarginColumns>();
        s.title = QStringLiteral("月度毛利");
        s.categoryColumn = c.month.key();
        s.series = {series(c.margin, Kind::Line)};
        s.valueAxisTitle = QStringLiteral("金额");
        break;
    }
    }
    return s;
}

// MonthlyMargin, and any value not matched above, returns the margin rows.
const RowSet &rowsOf(const DashboardSnapshot &snapshot, Chart chart)
{
    switch (chart) {
    case Chart::MonthlyBusiness: return snapshot.monthlyBusiness;
    case Chart::WarehouseStock: return snapshot.warehouseStock;
    case Chart::TopProducts: return snapshot.topProducts;
    case Chart::MonthlyMargin: break;
    }
    return snapshot.monthlyMargin;
}

QString valueText(const QString &key, const QVariant &value)
{
    return isCount(key) ? QString::number(value.toLongLong()) : grouped(value.toDouble(), 2);
}

QString previousText(const QString &key, const QVariant &value, const QVariant &previous)
{
    // A missing figure for last month gives an empty text, so the card shows no comparison.
    if (previous.isNull() || !previous.isValid())
        return {};
    const double now = value.toDouble(), before = previous.toDouble();
    QString text = QStringLiteral("上月同期 %1").arg(valueText(key, previous));
    // When last month's figure is 0, no percentage is shown. Dividing by the absolute value keeps
    // the sign following the direction of change: before -200 and now -100 gives +50.0%, and
    // before 100 and now 108.2 gives +8.2%.
    if (before != 0) {
        const double change = (now - before) / std::abs(before) * 100;
        // Only the plus sign is added here; a negative change already carries its minus from
        // grouped.
        text += QStringLiteral("（%1%2%）").arg(change >= 0 ? QStringLiteral("+") : QString(), grouped(change, 1));
    }
    return text;
}

} // namespace kesvar::render::DashboardLayout
