#include "bills/StockCost.h"

#include "stock/StockValuation.h"

namespace kesvar::StockCost {

double averageCost(const Database &db, const QString &goodsCode)
{
    MovementScope scope;
    scope.goodsCode = goodsCode;
    return StockValuation::average(db, scope).value(goodsCode).averagePrice();
}

} // namespace kesvar::StockCost
