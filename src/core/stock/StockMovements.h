#pragma once

#include <QDate>
#include <QList>
#include <QStringList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace kesvar {

class SqlDialect;

// Which movements (opening stock and bill lines) a statement reads. Product conditions select
// through T_Goods; texts are compared without regard to letter case.
struct MovementScope
{
    QDate from;              // movements dated on or after it (none: from the beginning)
    QDate to;                // movements dated on or before it (none: up to the end)
    QString goodsCode;       // exactly this product
    QString goodsCodeOf;     // the product named by this column of an enclosing statement (a lateral join)
    QString warehouse;       // exactly this warehouse (receiving side of a transfer included)
    QString nameContains;
    QString quickCodeContains;
    QString codePrefix;
    QString gradePrefix;
    QString gradeEquals;
    QString materialEquals;
    QString originEquals;
    QString locationEquals;
    QString codeFrom;        // product codes from this one on (a slice of the products)
    QString codeBefore;      // product codes before this one
    int direction = 0;       // +1 receipts only, -1 issues only, 0 both
    bool withoutTransfers = false; // both sides of transfers left out (net sums over all warehouses)
    bool withoutOpening = false;   // the bill lines only
    bool linesOnly = false;        // sums read from the lines, never from the monthly sums

    // The same scope for net sums: over all warehouses the two sides of a transfer cancel out, at
    // the same cost, so neither needs reading; for one warehouse they count.
    MovementScope netted() const
    {
        MovementScope net = *this;
        net.withoutTransfers = warehouse.isEmpty();
        return net;
    }
};

// A statement text with its bound values in order.
struct BoundSql
{
    QString sql;
    QVariantList params;
    // Where in `params` the scope's goods code is bound, so that one prepared statement can be run
    // product after product.
    QList<int> goodsCodeAt;

    void bindGoodsCode(const QString &code)
    {
        for (int i : goodsCodeAt)
            params[i] = code;
    }
};

// The stock movements as one derived table, read from the base tables with every condition pushed
// into each part, so that a report or a single product's cost reads only the rows it needs, from the
// bill lines' own copies of their bill's date, sign and warehouses (one covering index serves all).
// Delivers `lineid` (the bill line's id, 0 for opening stock) and `q`, the priced quantity:
//   goodscode, depotname, adddate, lineid, sign, number, weight, cbPrice, cjtype, q
// and with details also price, Smoney, billtype, billcode, Custname, username (these come from
// beyond the covering index of the lines).
// Opening stock is dated 1900-01-01, before any bill. A transfer gives an issue from its warehouse
// and a receipt into the receiving one (`Custname` then names the other warehouse).
// Order of movements of one product: adddate, lineid, then depotname for the opening rows.
// A line's number, weight, cost price and priced quantity are NULL where it has none: sums pass
// over them, and reading them as numbers gives 0 (every row costs when ten years are summed).
namespace StockMovements {

BoundSql select(const SqlDialect &dialect, const MovementScope &scope, bool withDetails = false);

// The movements newest first (adddate, lineid, depotname, all descending) as one compound
// statement "part UNION ALL part ... ORDER BY ...": the engines merge the parts, each read in the
// order of its index, so the first rows arrive without everything being sorted. With `perPart`
// above 0 each part reads at most that many of its own newest rows, so that a server reads a few
// rows per part instead of a product's whole history; rows beyond a part's limit are then missing,
// and a reader that got `perPart` rows or more and needs further ones reads without a limit.
BoundSql newestFirst(const SqlDialect &dialect, const MovementScope &scope, int perPart = 0);

// The opening stock part of parts(), when the scope reaches it.
std::optional<BoundSql> openingPart(const SqlDialect &dialect, const MovementScope &scope, bool withDetails = false);

// The scope's product conditions over `column` (a product code column), appended to `where` and
// `params`; where the scope's own goods code is bound is added to `goodsCodeAt`.
void addProductConditions(const SqlDialect &dialect, const MovementScope &scope, const QString &column,
                          QStringList &where, QVariantList &params, QList<int> &goodsCodeAt);

// The parts of select() one by one (opening stock, stored side of bills, receiving side of transfers),
// each a plain statement "SELECT ... FROM ... WHERE ..." with its values.
QList<BoundSql> parts(const SqlDialect &dialect, const MovementScope &scope, bool withDetails = false);

// The net figures of movements as `sums` pieces, in this order: count (n), weight (w) and value at
// cost (v); the first `count` of them.
QStringList netSums(int count = 3);

// Sums per group over the movements: each part is summed on its own (so the engine can use the
// indexes of its tables) and the parts' sums are added up. `sums` are "expression AS alias" pieces
// over the movement columns; the result has the `keys` columns, then the aliases.
BoundSql sums(const SqlDialect &dialect, const MovementScope &scope, const QStringList &keys,
              const QStringList &sums);

// The priced quantity expression over the columns `cjtype`, `number` and `weight` of `alias`.
QString pricedQuantity(const QString &alias = QString());

} // namespace StockMovements
} // namespace kesvar
