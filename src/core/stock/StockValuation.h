#pragma once

#include "core/stock/StockMovements.h"

#include <QHash>
#include <QString>

namespace kesvar {

class Database;

// What a product's stock amounts to: count, weight and value. The value is money whatever the
// lines' pricing bases, so an average divides it by one quantity, never by a sum of pieces and tons.
struct StockFigures
{
    double number = 0;
    double weight = 0;
    double value = 0;

    // Per weight when the weight is not 0, else per piece.
    double averagePrice() const;
    // Per piece: value / count, 0 when the count is 0.
    double averageNumPrice() const;
    // Per weight: value / weight, 0 when the weight is 0.
    double averageWeightPrice() const;
};

enum class CostMethod { MovingAverage, Fifo };

// The one valuation path of the stock reports and of the cost price of sales lines. Every movement
// enters at its cost price (cbPrice), so issues never enter at their selling prices.
namespace StockValuation {

// "移动加权平均" exactly is the moving weighted average; any other text, the empty one included,
// first in, first out.
CostMethod methodOf(const QString &costText);

// Count Σ number × sign, weight Σ weight × sign and value Σ cbPrice × q × sign per product over exactly the movements of `scope` (the balances of the ledger and the
// summary). Every product with at least one movement in the scope has an entry.
QHash<QString, StockFigures> costSums(const Database &db, const MovementScope &scope);

// Moving weighted average per product over the movements of `scope`: its costSums() with the two
// sides of transfers netted (MovementScope::netted). Every product with at least one movement in
// the scope has an entry, stock 0 or below included.
QHash<QString, StockFigures> average(const Database &db, const MovementScope &scope);

// First in, first out per product over the movements of `scope`: receipts are layers in the order
// date, line; the issues consume them from the oldest, counts by the running count and weights by
// the running weight. A layer is valued at its cost price times its remaining priced quantity
// (remaining weight for a layer priced per weight). Over all warehouses a transfer moves layers
// without making one, so it takes no part; for one warehouse its receiving side is a layer at the
// transfer line's cost price. Only products with stock left have an entry; nothing is written, so
// valuations may run at the same time anywhere.
QHash<QString, StockFigures> fifo(const Database &db, const MovementScope &scope);

QHash<QString, StockFigures> value(const Database &db, const MovementScope &scope, CostMethod method);

} // namespace StockValuation
} // namespace kesvar
