/*
 * Builds the product summary window with one product-name field. Its trimmed text is the summary's
 * second condition, and 刷新 empties it.
 */
#include "gui/stats/TFrm_CountGoods.h"

#include <QLineEdit>

namespace kesvar::gui {

TFrm_CountGoods::TFrm_CountGoods(Session &session, StatsMode mode, QWidget *parent)
    : SummaryWindow(session, SummarySubject::Product, mode, parent)
    , Edit_GoodsName(new QLineEdit)
{
    build(caption(SummarySubject::Product, mode), Captions::Plain, {{QStringLiteral("钢材名称"), Edit_GoodsName}});
}

QString TFrm_CountGoods::subjectText() const { return Edit_GoodsName->text().trimmed(); }

void TFrm_CountGoods::clearConditions() { Edit_GoodsName->clear(); }

} // namespace kesvar::gui
