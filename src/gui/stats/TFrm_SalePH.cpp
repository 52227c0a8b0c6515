#include "stats/TFrm_SalePH.h"

#include "app/Session.h"
#include "grid/DataGrid.h"
#include "masterdata/MasterDataDialogs.h"

#include <QLineEdit>

namespace kesvar::gui {

TFrm_SalePH::TFrm_SalePH(Session &session, QWidget *parent)
    : StatsWindow(session, parent)
    , Edit_GoodsCode(new QLineEdit)
{
    build(QStringLiteral("钢材销售排行"), Captions::Spaced, {{QStringLiteral("钢材编码"), Edit_GoodsCode}});
    grid()->setSortMarkingEnabled(true);
    MasterDataDialogs::attempt(this, [this] { grid()->setupGrid(gridKey()); });
}

RowSet TFrm_SalePH::query()
{
    return BusinessStats(*m_session.db).ranking({from(), to(), warehouse(), Edit_GoodsCode->text().trimmed()});
}

void TFrm_SalePH::clearConditions() { Edit_GoodsCode->clear(); }

} // namespace kesvar::gui
