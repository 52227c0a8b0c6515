/*
 * Builds the business detail window for one mode. A steel-grade drop-down filled from the gz
 * dictionary and a product-code field follow the warehouse. query passes the period, warehouse,
 * grade and trimmed code to BusinessStats::detail.
 */
#include "gui/stats/TFrm_R_BillDetail.h"

#include "core/app/Session.h"
#include "core/masterdata/Dictionaries.h"
#include "gui/grid/DataGrid.h"
#include "gui/masterdata/MasterDataDialogs.h"

#include <QComboBox>
#include <QLineEdit>

namespace kesvar::gui {

TFrm_R_BillDetail::TFrm_R_BillDetail(Session &session, StatsMode mode, QWidget *parent)
    : StatsWindow(session, parent)
    , m_mode(mode)
    , Edit_GoodsCode(new QLineEdit)
{
    QStringList grades;
    // If the dictionary read does not complete, grades keeps its empty list, and the box then
    // holds only the blank entry.
    MasterDataDialogs::attempt(this, [&] { grades = Dictionaries(*session.db).names(QStringLiteral("gz")); });
    Combo_GoodsType = conditionBox(grades);
    build(caption(mode), Captions::Spaced,
          {{QStringLiteral("钢种"), Combo_GoodsType}, {QStringLiteral("钢材编码"), Edit_GoodsCode}});
    grid()->setSortMarkingEnabled(true);
}

QString TFrm_R_BillDetail::caption(StatsMode mode)
{
    return mode == StatsMode::Purchase ? QStringLiteral("采购业务明细")
        : mode == StatsMode::Sales     ? QStringLiteral("销售业务明细")
                                       : QStringLiteral("全部业务明细");
}

RowSet TFrm_R_BillDetail::query()
{
    return BusinessStats(*m_session.db).detail(m_mode, {from(), to(), warehouse(), textOf(Combo_GoodsType),
                                                        Edit_GoodsCode->text().trimmed()});
}

void TFrm_R_BillDetail::clearConditions()
{
    Edit_GoodsCode->clear();
    // Index 0 is the blank entry that conditionBox puts first. The edit text is cleared as well,
    // because the box also holds typed text that matches no item.
    Combo_GoodsType->setCurrentIndex(0);
    Combo_GoodsType->setEditText(QString());
}

} // namespace kesvar::gui
