/*
 * Builds the sales ranking window with a single product-code condition. Unlike the other
 * statistics windows, it sets up the grid's columns from the ranking key in the constructor, so
 * the columns show before the first query. Sort marks are on.
 */
#include "gui/stats/TFrm_SalePH.h"

#include "core/app/Session.h"
#include "gui/charts/GridChartToggle.h"
#include "gui/grid/DataGrid.h"
#include "gui/masterdata/MasterDataDialogs.h"

#include <QLineEdit>

namespace kesvar::gui {

TFrm_SalePH::TFrm_SalePH(Session &session, QWidget *parent)
    : StatsWindow(session, parent)
    , Edit_GoodsCode(new QLineEdit)
{
    build(QStringLiteral("钢材销售排行"), Captions::Spaced, {{QStringLiteral("钢材编码"), Edit_GoodsCode}});
    grid()->setSortMarkingEnabled(true);
    // A failure in setting up the columns is handled by attempt; the window still opens and gets
    // its columns after the first query.
    MasterDataDialogs::attempt(this, [this] { grid()->setupGrid(gridKey()); });
}

RowSet TFrm_SalePH::query()
{
    return BusinessStats(*m_session.db).ranking({from(), to(), warehouse(), Edit_GoodsCode->text().trimmed()});
}

void TFrm_SalePH::clearConditions() { Edit_GoodsCode->clear(); }

std::optional<render::ChartSpec> TFrm_SalePH::chartSpec() const
{
    render::ChartSpec spec;
    spec.title = windowTitle();
    spec.categoryColumn = QStringLiteral("GoodsName");
    // The amount sold is drawn as bars on the value axis and the weight as a line. The trailing
    // true places the weight on the second axis, titled 重量, because weights and amounts have
    // different scales.
    spec.series = {{QStringLiteral("S_Price"), GridChartToggle::titleOf(*grid(), QStringLiteral("S_Price"))},
                   {QStringLiteral("S_Weight"), GridChartToggle::titleOf(*grid(), QStringLiteral("S_Weight")),
                    render::ChartSeries::Kind::Line, true}};
    spec.valueAxisTitle = QStringLiteral("金额");
    spec.secondAxisTitle = QStringLiteral("重量");
    spec.maxCategories = GridChartToggle::MaxCategories;
    return spec;
}

} // namespace kesvar::gui
