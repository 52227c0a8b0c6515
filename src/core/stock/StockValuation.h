#pragma once

#include "stock/StockMovements.h"

#include <QHash>
#include <QString>

namespace kesvar {

class Database;

// What a product's stock amounts to: count, weight, value and the priced quantity the value is
// spread over (counts for lines priced per count, weights for the others).
struct StockFigures
{
    double number = 0;
    double weight = 0;
    double value = 0;
    double pricedQuantity = 0;

    // value / priced quantity; 0 when the priced quantity is 0.
    double averagePrice() const;
};

enum class CostMethod { MovingAverage, Fifo };

// The one valuation path of the stock reports and of the cost price of sales lines. Every movement
// enters at its cost price (cbPrice), so issues never enter at their selling prices.
namespace StockValuation {

// "移动加权平均" exactly is the moving weighted average; any other text, the empty one included,
// first in, first out.
CostMethod methodOf(const QString &costText);

// Count Σ number × sign, weight Σ weight × sign, value Σ cbPrice × q × sign and priced quantity
// Σ q × sign per product over exactly the movements of `scope` (the balances of the ledger and the
// summary). Every product with at least one movement in the scope has an entry.
QHash<QString, StockFigures> costSums(const Database &db, const MovementScope &scope);

// Moving weighted average per product over the movements of `scope`: its costSums() with the two
// sides of transfers netted (MovementScope::netted). Every product with at least one movement in
// the scope has an entry, stock 0 or below included.
QHash<QString, StockFigures> average(const Database &db, const MovementScope &scope);

// First in, first out per product over the movements of `scope`: receipts are layers in the order
// date, line; the issues consume them from the oldest, counts by the running count and weights by
// the running weight. A layer is valued at its cost price times its remaining priced quantity
// (remaining weight for a layer priced per weight). Only products with stock left have an entry;
// nothing is written, so valuations may run at the same time anywhere.
QHash<QString, StockFigures> fifo(const Database &db, const MovementScope &scope);

QHash<QString, StockFigures> value(const Database &db, const MovementScope &scope, CostMethod method);

} // namespace StockValuation
} // namespace kesvar
