#pragma once

#include <QString>

namespace kesvar {

class Database;

namespace StockCost {

// The product's average stock cost over all its movements (opening stock and every bill line),
// per piece and per weight: stock value at cost / count and / weight, each 0 when its quantity is
// 0 or the product never moved. Movements enter at their cost price, not their line price, so an
// earlier sale at a selling price leaves the cost of the remaining stock unchanged. A transfer's
// issue and receipt carry the same cost and cancel out.
struct Averages
{
    double perPiece = 0;
    double perWeight = 0;

    // The average a line priced on `cjtype` costs at: per piece for "数量", else per weight.
    double in(const QString &cjtype) const;
};

Averages averages(const Database &db, const QString &goodsCode);

} // namespace StockCost
} // namespace kesvar
