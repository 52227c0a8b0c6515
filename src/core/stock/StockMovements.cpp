/*
 * Builds the SQL for stock movements. Each part (opening stock, stored side of bill lines,
 * receiving side of transfers) is a plain SELECT with the scope's conditions, its values bound in
 * the order of its placeholders. joined() unites the parts and shifts the recorded goods-code
 * positions. select(), newestFirst() and sums() wrap the same parts as one derived table, as a
 * merged newest-first listing, or as per-part group sums added up outside.
 */
#include "core/stock/StockMovements.h"

#include "core/data/SqlDialect.h"

#include <QStringList>

namespace kesvar::StockMovements {

namespace {

const QDate kOpeningDate(1900, 1, 1);

} // namespace

// The product conditions as one "GoodsCode IN (...)" piece over `column`, or nothing.
void addProductConditions(const SqlDialect &dialect, const MovementScope &scope, const QString &column,
                          QStringList &where, QVariantList &params, QList<int> &goodsCodeAt)
{
    // The goods code's index is taken before the value is appended, so bindGoodsCode() later
    // replaces exactly this value.
    if (!scope.goodsCode.isEmpty()) {
        where << column + QStringLiteral(" = ?");
        goodsCodeAt << int(params.size());
        params << scope.goodsCode;
    }
    // A column of the enclosing statement is written into the text rather than bound, so it adds
    // no value to params.
    if (!scope.goodsCodeOf.isEmpty())
        where << column + QStringLiteral(" = ") + scope.goodsCodeOf;
    if (!scope.codeFrom.isEmpty()) {
        where << column + QStringLiteral(" >= ?");
        params << scope.codeFrom;
    }
    if (!scope.codeBefore.isEmpty()) {
        where << column + QStringLiteral(" < ?");
        params << scope.codeBefore;
    }
    QStringList goods;
    QVariantList goodsParams;
    // Each text condition is bound as a pattern from containsPattern or startsWithPattern, with
    // the dialect's escape clause after the placeholder.
    const QString like = QLatin1Char(' ') + dialect.likeOperator() + QStringLiteral(" ?") + dialect.likeEscape();
    auto contains = [&](const char *field, const QString &text, QString (*pattern)(const QString &)) {
        if (text.isEmpty())
            return;
        goods << QString::fromLatin1(field) + like;
        goodsParams << pattern(text);
    };
    auto equals = [&](const char *field, const QString &text) {
        if (text.isEmpty())
            return;
        goods << QStringLiteral("LOWER(%1) = LOWER(?)").arg(QString::fromLatin1(field));
        goodsParams << text;
    };
    contains("GoodsName", scope.nameContains, containsPattern);
    contains("barcode", scope.quickCodeContains, containsPattern);
    contains("GoodsCode", scope.codePrefix, startsWithPattern);
    contains("goodstype", scope.gradePrefix, startsWithPattern);
    equals("goodstype", scope.gradeEquals);
    equals("goodscz", scope.materialEquals);
    equals("goodscd", scope.originEquals);
    equals("Goodwz", scope.locationEquals);
    // Without product-table conditions no subquery is added. Otherwise all of them sit in one IN
    // subquery, and their values follow every earlier value, matching the order of the
    // placeholders in the text.
    if (goods.isEmpty())
        return;
    where << column + QStringLiteral(" IN (SELECT GoodsCode FROM T_Goods WHERE ") + goods.join(QStringLiteral(" AND "))
            + QLatin1Char(')');
    params << goodsParams;
}

namespace {

QString whereClause(const QStringList &where)
{
    return where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
}

} // namespace

QString pricedQuantity(const QString &alias)
{
    const QString p = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // Lines priced by count take number, all others weight; with alias d the expression reads
    // d.cjtype, d.number and d.weight.
    return QStringLiteral("(CASE WHEN %1cjtype = '数量' THEN %1number ELSE %1weight END)").arg(p);
}

std::optional<BoundSql> openingPart(const SqlDialect &dialect, const MovementScope &scope, bool withDetails)
{
    // A from date of 2020-01-01 leaves opening stock out, since it is dated 1900-01-01.
    // Issues-only scopes leave it out too, as an opening row carries sign 1.
    const bool openingInRange = (!scope.from.isValid() || scope.from <= kOpeningDate)
        && (!scope.to.isValid() || scope.to >= kOpeningDate) && scope.direction >= 0 && !scope.withoutOpening;
    if (!openingInRange)
        return std::nullopt;
    QStringList where;
    QVariantList params;
    QList<int> goodsCodeAt;
    if (!scope.warehouse.isEmpty()) {
        where << QStringLiteral("LOWER(s.DepotName) = LOWER(?)");
        params << scope.warehouse;
    }
    addProductConditions(dialect, scope, QStringLiteral("s.GoodsCode"), where, params, goodsCodeAt);
    // COALESCE gives an opening row a priced quantity of 0 where the stored figures are NULL.
    const QString priced = QStringLiteral("(CASE WHEN s.cjtype = '数量' THEN COALESCE(s.StartNum, 0)"
                                          " ELSE COALESCE(s.startweight, 0) END)");
    // The columns follow the bill parts' names and order, so UNION ALL lines them up; with details
    // the same six extra columns are added.
    return BoundSql{QStringLiteral("SELECT s.GoodsCode AS goodscode, s.DepotName AS depotname, %1 AS adddate,"
                                   " 0 AS lineid, 1 AS sign, COALESCE(s.StartNum, 0) AS number,"
                                   " COALESCE(s.startweight, 0) AS weight,"
                                   " COALESCE(s.StartPrice, 0) AS cbPrice, s.cjtype AS cjtype, %2 AS q")
                        .arg(dialect.dateLiteral(kOpeningDate), priced)
                        + (withDetails ? QStringLiteral(", COALESCE(s.StartPrice, 0) AS price,"
                                                        " COALESCE(s.StartPrice, 0) * %1 AS Smoney, NULL AS billtype,"
                                                        " NULL AS billcode, NULL AS Custname, NULL AS username")
                                             .arg(priced)
                                       : QString())
                        + QStringLiteral(" FROM T_DepotStart s") + whereClause(where),
                    params, goodsCodeAt};
}

QList<BoundSql> parts(const SqlDialect &dialect, const MovementScope &scope, bool withDetails)
{
    QList<BoundSql> parts;
    if (const std::optional<BoundSql> opening = openingPart(dialect, scope, withDetails))
        parts << *opening;

    // The stored side of every bill, then the receiving side of transfers. The lines carry their
    // bill's date, sign and warehouses, so only the listing with details looks at the bills.
    for (const bool receivingSide : {false, true}) {
        // A receiving side is always a receipt, so issues-only scopes and scopes without transfers
        // skip it.
        if (receivingSide && (scope.direction < 0 || scope.withoutTransfers))
            continue;
        QStringList where;
        QVariantList params;
        QList<int> goodsCodeAt;
        // Only lines with a receiving warehouse give a receiving side, and there no sign filter is
        // needed; the stored side filters on its own sign for receipts or issues.
        if (receivingSide)
            where << QStringLiteral("d.ToDepot IS NOT NULL");
        else if (scope.direction != 0)
            where << (scope.direction > 0 ? QStringLiteral("d.sign > 0") : QStringLiteral("d.sign < 0"));
        if (scope.withoutTransfers && !receivingSide)
            where << QStringLiteral("d.ToDepot IS NULL");
        if (scope.from.isValid()) {
            where << QStringLiteral("d.AddDate >= ?");
            params << scope.from;
        }
        if (scope.to.isValid()) {
            where << QStringLiteral("d.AddDate <= ?");
            params << scope.to;
        }
        const QString depot = receivingSide ? QStringLiteral("d.ToDepot") : QStringLiteral("d.DepotName");
        if (!scope.warehouse.isEmpty()) {
            where << QStringLiteral("LOWER(%1) = LOWER(?)").arg(depot);
            params << scope.warehouse;
        }
        addProductConditions(dialect, scope, QStringLiteral("d.GoodsCode"), where, params, goodsCodeAt);
        // On the receiving side the partner is the sending warehouse, so Custname names where the
        // goods came from.
        const QString partner = receivingSide ? QStringLiteral("d.DepotName") : QStringLiteral("b.CustName");
        // Sign is the constant 1 on the receiving side and the line's own sign on the stored side.
        parts << BoundSql{QStringLiteral("SELECT d.GoodsCode AS goodscode, %1 AS depotname, d.AddDate AS adddate,"
                                " d.BillDetailID AS lineid, %2 AS sign, d.Number AS number, d.weight AS weight,"
                                " d.cbprice AS cbPrice, d.Cjtype AS cjtype,"
                                " (CASE WHEN d.Cjtype = '数量' THEN d.Number ELSE d.weight END) AS q")
                         .arg(depot, receivingSide ? QStringLiteral("1") : QStringLiteral("d.sign"))
                + (withDetails ? QStringLiteral(", COALESCE(d.Price, 0) AS price, d.Money AS Smoney,"
                                                " b.BillType AS billtype, d.BillCode AS billcode,"
                                                " %1 AS Custname, b.UserName AS username FROM T_BillDetail d"
                                                " JOIN T_Bill b ON b.BillCode = d.BillCode")
                                     .arg(partner)
                               : QStringLiteral(" FROM T_BillDetail d"))
                + whereClause(where), params, goodsCodeAt};
    }
    return parts;
}

namespace {

// The parts' texts, each wrapped by `wrap` ("%1" the part), and their values in order.
BoundSql joined(const QList<BoundSql> &parts, const QString &wrap)
{
    QStringList texts;
    BoundSql all;
    for (const BoundSql &part : parts) {
        texts << wrap.arg(part.sql);
        // Positions are shifted by the values already gathered. Part one with two values and its
        // goods code at 1, followed by part two with its goods code at 0, gives positions 1 and 2.
        for (int i : part.goodsCodeAt)
            all.goodsCodeAt << int(all.params.size()) + i;
        all.params << part.params;
    }
    all.sql = texts.join(QStringLiteral(" UNION ALL "));
    return all;
}

} // namespace

BoundSql newestFirst(const SqlDialect &dialect, const MovementScope &scope, int perPart)
{
    static const QString order = QStringLiteral(" ORDER BY adddate DESC, lineid DESC, depotname DESC");
    // With perPart each part becomes its own ordered and limited subquery. arg() fills only the
    // LIMIT literal, so the first %1 stays for joined() to fill with the part.
    BoundSql all = joined(parts(dialect, scope), perPart > 0 ? QStringLiteral("SELECT * FROM (%1") + order
                                                                   + QStringLiteral(" LIMIT %1) p").arg(perPart)
                                                             : QStringLiteral("%1"));
    // The outer order merges the parts into one newest-first sequence.
    all.sql += order;
    return all;
}

BoundSql select(const SqlDialect &dialect, const MovementScope &scope, bool withDetails)
{
    BoundSql all = joined(parts(dialect, scope, withDetails), QStringLiteral("%1"));
    all.sql = QLatin1Char('(') + all.sql + QLatin1Char(')');
    return all;
}

QStringList netSums(int count)
{
    // v values each movement at its cost price times its priced quantity, signed like n and w.
    static const QStringList all{QStringLiteral("SUM(number * sign) AS n"), QStringLiteral("SUM(weight * sign) AS w"),
                                 QStringLiteral("SUM(cbPrice * q * sign) AS v")};
    // count is clamped to 0..3: a count of 5 yields all three pieces, and a negative count yields
    // none.
    return all.first(qBound(0, count, int(all.size())));
}

BoundSql sums(const SqlDialect &dialect, const MovementScope &scope, const QStringList &keys, const QStringList &sums)
{
    QStringList aliases;
    for (const QString &sum : sums)
        aliases << sum.section(QStringLiteral(" AS "), -1).trimmed();
    QStringList outer = keys;
    for (const QString &alias : aliases)
        outer << QStringLiteral("SUM(%1) AS %1").arg(alias);
    const QString keyList = keys.join(QStringLiteral(", "));
    // Each part is grouped on its own. The literal %1 passed as the third argument is inserted as
    // it stands, leaving the placeholder that joined() fills with the part.
    BoundSql all = joined(parts(dialect, scope, false),
                          QStringLiteral("SELECT %1, %2 FROM (%3) m GROUP BY %1").arg(keyList, sums.join(QStringLiteral(", ")),
                                                                                       QStringLiteral("%1")));
    // The outer query adds up the parts' group sums per key, so a product's opening row and its
    // bill lines become one row.
    all.sql = QStringLiteral("SELECT %1 FROM (%2) t GROUP BY %3").arg(outer.join(QStringLiteral(", ")), all.sql, keyList);
    return all;
}

} // namespace kesvar::StockMovements
