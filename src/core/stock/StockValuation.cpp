#include "stock/StockValuation.h"

#include "data/Database.h"
#include "maintenance/Options.h"
#include "stock/ProductSlices.h"

#include <cmath>

namespace kesvar {

namespace {

// Sums of doubles that should be 0 come out as tiny remainders; they count as 0.
constexpr double Epsilon = 1e-9;

QHash<QString, StockFigures> readFigures(const Database &db, const BoundSql &statement)
{
    QHash<QString, StockFigures> figures;
    QSqlQuery query = db.exec(statement.sql, statement.params);
    while (query.next()) {
        StockFigures &f = figures[query.value(0).toString()];
        f.number = query.value(1).toDouble();
        f.weight = query.value(2).toDouble();
        f.value = query.value(3).toDouble();
        f.pricedQuantity = query.value(4).toDouble();
    }
    return figures;
}

} // namespace

double StockFigures::averagePrice() const
{
    return std::abs(pricedQuantity) < Epsilon ? 0.0 : value / pricedQuantity;
}

namespace StockValuation {

CostMethod methodOf(const QString &costText)
{
    return costText == SoftInfo::MovingAverage ? CostMethod::MovingAverage : CostMethod::Fifo;
}

namespace {

QHash<QString, StockFigures> merged(const std::vector<QHash<QString, StockFigures>> &slices)
{
    QHash<QString, StockFigures> all;
    for (const QHash<QString, StockFigures> &slice : slices)
        all.insert(slice);
    return all;
}

QHash<QString, StockFigures> averageOf(const Database &db, const MovementScope &scope)
{
    // Over all warehouses a transfer's issue and receipt carry the same cost and cancel out, so
    // neither side needs reading.
    MovementScope net = scope;
    net.withoutTransfers = scope.warehouse.isEmpty();
    return readFigures(db, StockMovements::sums(db.dialect(), net, {QStringLiteral("goodscode")},
                                                {QStringLiteral("SUM(number * sign) AS n"),
                                                 QStringLiteral("SUM(weight * sign) AS w"),
                                                 QStringLiteral("SUM(cbPrice * q * sign) AS v"),
                                                 QStringLiteral("SUM(q * sign) AS pq")}));
}

QHash<QString, StockFigures> fifoOf(const Database &db, const MovementScope &scope)
{
    // Issues consume the oldest layers first, so what remains is the newest layers adding up to
    // what is on hand: layer i keeps clamp(on hand − layers newer than i, 0, layer i), the same as
    // clamp(running total up to i − total issued, 0, layer i). Reading each product's receipts from
    // the newest and stopping once nothing remains reads a few rows per product, not ten years of
    // them. A receipt with a negative quantity (a stock-take loss) is no layer: it takes its
    // quantity like an issue, which the figures on hand already hold.
    QHash<QString, StockFigures> onHand;
    {
        // over all warehouses the two sides of a transfer cancel out
        MovementScope net = scope;
        net.withoutTransfers = scope.warehouse.isEmpty();
        const BoundSql sums = StockMovements::sums(db.dialect(), net, {QStringLiteral("goodscode")},
                                                   {QStringLiteral("SUM(number * sign) AS n"),
                                                    QStringLiteral("SUM(weight * sign) AS w")});
        QSqlQuery query = db.exec(sums.sql, sums.params);
        while (query.next())
            if (query.value(1).toDouble() > 0 || query.value(2).toDouble() > 0)
                onHand.insert(query.value(0).toString(), {query.value(1).toDouble(), query.value(2).toDouble(), 0, 0});
    }
    if (onHand.isEmpty())
        return {};

    MovementScope receipts = scope;
    receipts.direction = 1;
    receipts.goodsCode = onHand.constBegin().key();
    BoundSql layers = StockMovements::compound(db.dialect(), receipts);
    layers.sql += QStringLiteral(" ORDER BY adddate DESC, lineid DESC, depotname DESC");
    QSqlQuery query = db.prepare(layers.sql);
    static const QString byCount = QStringLiteral("数量");
    // columns of the movements (see StockMovements)
    enum { Number = 5, Weight = 6, CostPrice = 7, Cjtype = 8 };
    const auto kept = [](double onHandLeft, double layer) {
        return onHandLeft >= layer ? layer : (onHandLeft > 0 ? onHandLeft : 0.0);
    };
    const auto layer = [](double quantity) { return quantity > 0 ? quantity : 0.0; };

    QHash<QString, StockFigures> figures;
    for (auto it = onHand.cbegin(); it != onHand.cend(); ++it) {
        layers.bindGoodsCode(it.key());
        Database::execPrepared(query, layers.params);
        double leftN = it->number, leftW = it->weight;
        StockFigures f;
        bool any = false;
        while ((leftN > 0 || leftW > 0) && query.next()) {
            const double number = layer(query.value(Number).toDouble()), weight = layer(query.value(Weight).toDouble());
            const double n = kept(leftN, number), w = kept(leftW, weight);
            leftN -= number;
            leftW -= weight;
            if (n <= Epsilon && w <= Epsilon)
                continue;
            const double q = query.value(Cjtype).toString() == byCount ? n : w;
            f.number += n;
            f.weight += w;
            f.value += query.value(CostPrice).toDouble() * q;
            f.pricedQuantity += q;
            any = true;
        }
        query.finish();
        if (any)
            figures.insert(it.key(), f);
    }
    return figures;
}

} // namespace

QHash<QString, StockFigures> average(const Database &db, const MovementScope &scope)
{
    return merged(ProductSlices::map<QHash<QString, StockFigures>>(db, scope, averageOf));
}

QHash<QString, StockFigures> fifo(const Database &db, const MovementScope &scope)
{
    return merged(ProductSlices::map<QHash<QString, StockFigures>>(db, scope, fifoOf));
}

QHash<QString, StockFigures> value(const Database &db, const MovementScope &scope, CostMethod method)
{
    return method == CostMethod::MovingAverage ? average(db, scope) : fifo(db, scope);
}

} // namespace StockValuation
} // namespace kesvar
