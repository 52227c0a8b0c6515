#include "bills/StockCost.h"

#include "bills/BillLine.h"
#include "stock/StockValuation.h"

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
