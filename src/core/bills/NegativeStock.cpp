/*
 * Finds the lines of an outgoing bill that would take a product's stock in the bill's warehouse
 * below zero. For each product first seen, it reads stored stock: opening stock plus the movements
 * of every other bill. It then subtracts each line, in order, from a running figure per product,
 * so several lines of one product share that figure. describe, question and refusal turn the
 * findings into text.
 */
#include "core/bills/NegativeStock.h"

#include "core/bills/BillTypes.h"
#include "core/data/Database.h"
#include "core/data/Values.h"

#include <QHash>

namespace kesvar {

namespace {

// A rounding crumb of stored figures is not a shortfall.
constexpr double kTolerance = 1e-9;

struct Stock
{
    double number = 0;
    double weight = 0;
};

// Lines of billCode itself are left out, so re-saving an edited bill does not count its old lines
// against it.
Stock storedStock(const Database &db, const QString &goodsCode, const QString &depot, const QString &billCode)
{
    Stock stock;
    const RowSet opening = db.select(
        QStringLiteral("SELECT COALESCE(SUM(StartNum), 0) AS num, COALESCE(SUM(startweight), 0) AS weight"
                       " FROM T_DepotStart WHERE GoodsCode = ? AND DepotName = ?"),
        {goodsCode, depot});
    // Lines carry their bill's sign and warehouse; a transfer's line also enters its receiving warehouse.
    const RowSet moved = db.select(
        QStringLiteral("SELECT COALESCE(SUM(CASE WHEN DepotName = ? THEN sign * Number ELSE 0 END"
                       " + CASE WHEN ToDepot = ? THEN Number ELSE 0 END), 0) AS num,"
                       " COALESCE(SUM(CASE WHEN DepotName = ? THEN sign * weight ELSE 0 END"
                       " + CASE WHEN ToDepot = ? THEN weight ELSE 0 END), 0) AS weight"
                       " FROM T_BillDetail WHERE GoodsCode = ? AND BillCode <> ? AND (DepotName = ? OR ToDepot = ?)"),
        {depot, depot, depot, depot, goodsCode, billCode, depot, depot});
    const QString num = QStringLiteral("num"), weight = QStringLiteral("weight");
    // Example: opening 10 and other bills' movements of -3 give 7.
    stock.number = opening.value(0, num).toDouble() + moved.value(0, num).toDouble();
    stock.weight = opening.value(0, weight).toDouble() + moved.value(0, weight).toDouble();
    return stock;
}

} // namespace

QList<StockShortfall> NegativeStock::shortfalls(const Bill &bill) const
{
    const BillTypeInfo *type = BillTypes::find(bill.header.billType);
    // Unknown types and receipt-direction types, stock-take included, are never checked; a
    // transfer counts as an issue and is checked.
    if (!type || type->sign() > 0)
        return {};
    const QString depot = bill.header.depotName.trimmed();
    QHash<QString, Stock> running;
    QList<StockShortfall> found;
    for (int i = 0; i < bill.lines.size(); ++i) {
        const BillLine &line = bill.lines.at(i);
        auto it = running.find(line.goodsCode);
        // Stored stock is read once per product code per call, and later lines of that code reuse
        // the running figure.
        if (it == running.end())
            it = running.insert(line.goodsCode, storedStock(m_db, line.goodsCode, depot, bill.header.billCode.trimmed()));
        // The figure is copied before subtraction so that the report can show before and after.
        const Stock before = *it;
        it->number -= line.number();
        it->weight -= line.weight();
        // Either count or weight falling below the tolerance is reported. Once short, a product
        // stays short, so each later line of it is reported too.
        if (it->number < -kTolerance || it->weight < -kTolerance)
            found.append({i + 1, line.goodsCode, line.goodsName, depot, before.number, it->number, before.weight,
                          it->weight});
    }
    return found;
}

QString NegativeStock::describe(const QList<StockShortfall> &shortfalls)
{
    QStringList lines{QStringLiteral("库存不足：")};
    // One text line per shortfall follows the heading.
    for (const StockShortfall &s : shortfalls)
        lines << QStringLiteral("第%1行 %2 %3 在【%4】：数量 %5 → %6，重量 %7 → %8")
                     .arg(s.line)
                     .arg(s.goodsCode, s.goodsName, s.depotName, Values::plainNumber(s.numberBefore),
                          Values::plainNumber(s.numberAfter), Values::plainNumber(s.weightBefore),
                          Values::plainNumber(s.weightAfter));
    return lines.join(QLatin1Char('\n'));
}

QString NegativeStock::question(const QList<StockShortfall> &shortfalls)
{
    // The same description as refusal, ending in a question instead of a refusal.
    return describe(shortfalls) + QStringLiteral("\n保存后库存将为负数，确定要保存吗？");
}

QString NegativeStock::refusal(const QList<StockShortfall> &shortfalls)
{
    return describe(shortfalls) + QStringLiteral("\n系统设置不允许负库存，单据不能保存！");
}

} // namespace kesvar
