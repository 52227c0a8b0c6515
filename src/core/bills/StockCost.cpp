/*
 * Reads one product's moving-average stock figures through StockValuation::average, limited to
 * that product, and picks the per-piece or per-weight average by a line's pricing basis.
 */
#include "core/bills/StockCost.h"

#include "core/bills/BillLine.h"
#include "core/stock/StockValuation.h"

namespace kesvar::StockCost {

double Averages::in(const QString &cjtype) const
{
    return BillLine::pricedByCount(cjtype) ? perPiece : perWeight;
}

Averages averages(const Database &db, const QString &goodsCode)
{
    MovementScope scope;
    scope.goodsCode = goodsCode;
    const StockFigures stock = StockValuation::average(db, scope).value(goodsCode);
    return {stock.averageNumPrice(), stock.averageWeightPrice()};
}

} // namespace kesvar::StockCost
