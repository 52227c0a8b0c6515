#include "stock/StockValuation.h"

#include "data/Database.h"
#include "maintenance/Options.h"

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

QHash<QString, StockFigures> average(const Database &db, const MovementScope &scope)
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

QHash<QString, StockFigures> fifo(const Database &db, const MovementScope &scope)
{
    MovementScope receipts = scope;
    receipts.direction = 1;
    const BoundSql layers = StockMovements::select(db.dialect(), receipts);
    MovementScope issuesScope = scope;
    issuesScope.direction = -1;
    const BoundSql issued = StockMovements::sums(db.dialect(), issuesScope, {QStringLiteral("goodscode")},
                                                 {QStringLiteral("SUM(number) AS tn"), QStringLiteral("SUM(weight) AS tw")});
    // Remaining in a layer: what the running total reaches beyond the total issued, at most the layer.
    const QString remaining = QStringLiteral(
        "(CASE WHEN r.run%1 - COALESCE(o.t%2, 0) >= r.%3 THEN r.%3"
        " WHEN r.run%1 - COALESCE(o.t%2, 0) > 0 THEN r.run%1 - COALESCE(o.t%2, 0) ELSE 0 END)");
    const QString sql = QStringLiteral(
        "SELECT goodscode, SUM(rn) AS n, SUM(rw) AS w,"
        " SUM(cbPrice * (CASE WHEN cjtype = '数量' THEN rn ELSE rw END)) AS v,"
        " SUM(CASE WHEN cjtype = '数量' THEN rn ELSE rw END) AS pq"
        " FROM (SELECT r.goodscode, r.cbPrice, r.cjtype, %1 AS rn, %2 AS rw"
        " FROM (SELECT goodscode, number, weight, cbPrice, cjtype,"
        " SUM(number) OVER (PARTITION BY goodscode ORDER BY adddate, lineid, depotname ROWS UNBOUNDED PRECEDING) AS runn,"
        " SUM(weight) OVER (PARTITION BY goodscode ORDER BY adddate, lineid, depotname ROWS UNBOUNDED PRECEDING) AS runw"
        " FROM %3 m) r LEFT JOIN (%4) o ON o.goodscode = r.goodscode) l"
        " WHERE rn > 0.000000001 OR rw > 0.000000001 GROUP BY goodscode")
                            .arg(remaining.arg(QStringLiteral("n"), QStringLiteral("n"), QStringLiteral("number")),
                                 remaining.arg(QStringLiteral("w"), QStringLiteral("w"), QStringLiteral("weight")),
                                 layers.sql, issued.sql);
    return readFigures(db, {sql, layers.params + issued.params});
}

QHash<QString, StockFigures> value(const Database &db, const MovementScope &scope, CostMethod method)
{
    return method == CostMethod::MovingAverage ? average(db, scope) : fifo(db, scope);
}

} // namespace StockValuation
} // namespace kesvar
