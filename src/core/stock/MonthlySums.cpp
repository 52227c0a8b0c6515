#include "core/stock/MonthlySums.h"

#include "core/app/LogCategories.h"
#include "core/data/Database.h"
#include "core/data/SqlDialect.h"

#include <cmath>

namespace kesvar::MonthlySums {

namespace {

// The month of lines without a date: beyond every date bound, as such lines are.
const QDate kUndated(9999, 12, 1);

const QStringList kKeyColumns{QStringLiteral("GoodsCode"), QStringLiteral("DepotName"), QStringLiteral("Month")};
// Counts of movements first, then the money and quantity sums.
const QStringList kCountColumns{QStringLiteral("Moves"), QStringLiteral("NetMoves"), QStringLiteral("InMoves"),
                                QStringLiteral("OutMoves")};
const QStringList kSumColumns{QStringLiteral("Number"),   QStringLiteral("Weight"),    QStringLiteral("Value"),
                              QStringLiteral("Priced"),   QStringLiteral("InNumber"),  QStringLiteral("InWeight"),
                              QStringLiteral("InValue"),  QStringLiteral("OutNumber"), QStringLiteral("OutWeight"),
                              QStringLiteral("OutValue"), QStringLiteral("LayerNumber"), QStringLiteral("LayerWeight"),
                              QStringLiteral("LayerValue"), QStringLiteral("NetLayerNumber"),
                              QStringLiteral("NetLayerWeight"), QStringLiteral("NetLayerValue")};

QStringList figureColumns() { return kCountColumns + kSumColumns; }

// Sums kept by adding and taking away differ from a fresh sum by rounding only: far below a cent
// of a month's figures.
constexpr double kAbsoluteTolerance = 1e-6;
constexpr double kRelativeTolerance = 1e-12;

bool sameSum(double stored, double computed)
{
    return std::abs(stored - computed) <= kAbsoluteTolerance + kRelativeTolerance * std::abs(computed);
}

// What one side of the line `row` (a table alias, NEW or OLD) adds to its month: the three keys,
// then the figures in the order of figureColumns(). The stored side moves by the line's sign in its
// bill's warehouse; the receiving side of a transfer is a receipt into the other warehouse.
QStringList contribution(const SqlDialect &dialect, const QString &row, bool receiving)
{
    const QString sign = receiving ? QStringLiteral("1") : row + QStringLiteral(".sign");
    const QString q = QStringLiteral("(CASE WHEN %1.Cjtype = '数量' THEN %1.Number ELSE %1.weight END)").arg(row);
    const QString n = QStringLiteral("COALESCE(%1.Number * %2, 0)").arg(row, sign);
    const QString w = QStringLiteral("COALESCE(%1.weight * %2, 0)").arg(row, sign);
    const QString v = QStringLiteral("COALESCE(%1.cbprice * %2 * %3, 0)").arg(row, q, sign);
    const QString p = QStringLiteral("COALESCE(%1 * %2, 0)").arg(q, sign);
    const auto in = [&](const QString &x) { return QStringLiteral("(CASE WHEN %1 > 0 THEN %2 ELSE 0 END)").arg(sign, x); };
    const auto out = [&](const QString &x) { return QStringLiteral("(CASE WHEN %1 < 0 THEN %2 ELSE 0 END)").arg(sign, x); };
    const QString one = QStringLiteral("1");
    // A receipt as a layer: its quantities below 0 (a stock-take loss) are none, its value is its cost
    // price times what is left of its priced quantity.
    const auto positive = [&](const QString &column) {
        return QStringLiteral("(CASE WHEN %1 > 0 AND %2.%3 > 0 THEN %2.%3 ELSE 0 END)").arg(sign, row, column);
    };
    const QString ln = positive(QStringLiteral("Number")), lw = positive(QStringLiteral("weight"));
    const QString lv = QStringLiteral("(COALESCE(%1.cbprice, 0) * (CASE WHEN %1.Cjtype = '数量' THEN %2 ELSE %3 END))")
                           .arg(row, ln, lw);
    const auto net = [&](const QString &x) {
        return receiving ? QStringLiteral("0") : QStringLiteral("(CASE WHEN %1.ToDepot IS NULL THEN %2 ELSE 0 END)").arg(row, x);
    };
    return {QStringLiteral("COALESCE(%1.GoodsCode, '')").arg(row),
            QStringLiteral("COALESCE(%1.%2, '')").arg(row, receiving ? QStringLiteral("ToDepot") : QStringLiteral("DepotName")),
            QStringLiteral("COALESCE(%1, %2)").arg(dialect.monthStart(row + QStringLiteral(".AddDate")),
                                                   dialect.dateLiteral(kUndated)),
            one,
            receiving ? QStringLiteral("0") : QStringLiteral("(CASE WHEN %1.ToDepot IS NULL THEN 1 ELSE 0 END)").arg(row),
            in(one), out(one), n, w, v, p, in(n), in(w), in(v), out(n), out(w), out(v),
            ln, lw, lv, net(ln), net(lw), net(lv)};
}

QString sideCondition(const QString &row, bool receiving)
{
    return receiving ? row + QStringLiteral(".ToDepot IS NOT NULL") : QStringLiteral("1 = 1");
}

// Adds (factor 1) or takes away (factor -1) one side of `row` from its month.
QString addSide(const SqlDialect &dialect, const QString &row, bool receiving, int factor)
{
    const QStringList values = contribution(dialect, row, receiving);
    QStringList selected = values.first(3);
    for (qsizetype i = 3; i < values.size(); ++i)
        selected << (factor < 0 ? QStringLiteral("-") + values.at(i) : values.at(i));
    QStringList updates;
    for (const QString &column : figureColumns())
        updates << QStringLiteral("%1 = T_StockMonth.%1 + excluded.%1").arg(column);
    return QStringLiteral("INSERT INTO T_StockMonth (%1) SELECT %2 WHERE %3 ON CONFLICT (%4) DO UPDATE SET %5")
        .arg((kKeyColumns + figureColumns()).join(QStringLiteral(", ")), selected.join(QStringLiteral(", ")),
             sideCondition(row, receiving), kKeyColumns.join(QStringLiteral(", ")), updates.join(QStringLiteral(", ")));
}

// A month left without movements goes, so that an emptied month reads as one that never moved.
QString dropEmpty(const SqlDialect &dialect, const QString &row, bool receiving)
{
    const QStringList keys = contribution(dialect, row, receiving).first(3);
    return QStringLiteral("DELETE FROM T_StockMonth WHERE GoodsCode = %1 AND DepotName = %2 AND Month = %3 AND Moves <= 0")
        .arg(keys.at(0), keys.at(1), keys.at(2));
}

// The line columns whose change moves a line's figures to another month or changes them.
const QString kWatchedColumns = QStringLiteral("GoodsCode, Number, weight, cbprice, Cjtype, AddDate, sign, DepotName, ToDepot");

void dropUpkeep(Database &db)
{
    if (db.dialect().isSqlite()) {
        for (const char *name : {"TR_StockMonth_Insert", "TR_StockMonth_Delete", "TR_StockMonth_Update"})
            db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(name)));
    } else {
        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS TR_StockMonth ON T_BillDetail"));
    }
}

// The months of every line, summed afresh: key and figure columns named as in T_StockMonth.
QString linesByMonth(const SqlDialect &dialect)
{
    QStringList sides;
    for (const bool receiving : {false, true}) {
        const QStringList values = contribution(dialect, QStringLiteral("d"), receiving);
        const QStringList names = kKeyColumns + figureColumns();
        QStringList selected;
        for (qsizetype i = 0; i < values.size(); ++i)
            selected << values.at(i) + QStringLiteral(" AS ") + names.at(i);
        sides << QStringLiteral("SELECT %1 FROM T_BillDetail d WHERE %2")
                     .arg(selected.join(QStringLiteral(", ")), sideCondition(QStringLiteral("d"), receiving));
    }
    QStringList sums;
    for (const QString &column : figureColumns())
        sums << QStringLiteral("SUM(%1) AS %1").arg(column);
    return QStringLiteral("SELECT %1, %2 FROM (%3) x GROUP BY %1")
        .arg(kKeyColumns.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")),
             sides.join(QStringLiteral(" UNION ALL ")));
}

} // namespace

QDate undatedMonth()
{
    return kUndated;
}

void installUpkeep(Database &db)
{
    const SqlDialect &d = db.dialect();
    dropUpkeep(db);
    const QString oldLine = QStringLiteral("OLD"), newLine = QStringLiteral("NEW");
    const QStringList takeOld{addSide(d, oldLine, false, -1), addSide(d, oldLine, true, -1)};
    const QStringList addNew{addSide(d, newLine, false, 1), addSide(d, newLine, true, 1)};
    const QStringList dropOld{dropEmpty(d, oldLine, false), dropEmpty(d, oldLine, true)};
    const auto body = [](const QStringList &statements) { return statements.join(QStringLiteral("; ")) + QLatin1Char(';'); };
    if (d.isSqlite()) {
        db.exec(QStringLiteral("CREATE TRIGGER TR_StockMonth_Insert AFTER INSERT ON T_BillDetail BEGIN %1 END")
                    .arg(body(addNew)));
        db.exec(QStringLiteral("CREATE TRIGGER TR_StockMonth_Delete AFTER DELETE ON T_BillDetail BEGIN %1 END")
                    .arg(body(takeOld + dropOld)));
        db.exec(QStringLiteral("CREATE TRIGGER TR_StockMonth_Update AFTER UPDATE OF %1 ON T_BillDetail BEGIN %2 END")
                    .arg(kWatchedColumns, body(takeOld + addNew + dropOld)));
        return;
    }
    db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION kesvar_stock_month_upkeep() RETURNS trigger LANGUAGE plpgsql AS $body$"
                           " BEGIN"
                           " IF TG_OP <> 'INSERT' THEN %1 END IF;"
                           " IF TG_OP <> 'DELETE' THEN %2 END IF;"
                           " IF TG_OP <> 'INSERT' THEN %3 END IF;"
                           " RETURN NULL;"
                           " END $body$")
                .arg(body(takeOld), body(addNew), body(dropOld)));
    db.exec(QStringLiteral("CREATE TRIGGER TR_StockMonth AFTER INSERT OR DELETE OR UPDATE OF %1 ON T_BillDetail"
                           " FOR EACH ROW EXECUTE FUNCTION kesvar_stock_month_upkeep()").arg(kWatchedColumns));
}

Suspension::Suspension(Database &db) : m_db(db)
{
    dropUpkeep(m_db);
}

void Suspension::resume()
{
    rebuild(m_db);
    installUpkeep(m_db);
}

void rebuild(Database &db)
{
    db.exec(QStringLiteral("DELETE FROM T_StockMonth"));
    db.exec(QStringLiteral("INSERT INTO T_StockMonth (%1, %2) %3")
                .arg(kKeyColumns.join(QStringLiteral(", ")), figureColumns().join(QStringLiteral(", ")),
                     linesByMonth(db.dialect())));
    qCInfo(lcData) << "monthly movement sums rebuilt:" << db.scalar(QStringLiteral("SELECT COUNT(*) FROM T_StockMonth")).toLongLong()
                   << "months";
}

RowSet check(const Database &db)
{
    const QStringList figures = figureColumns();
    QStringList selected{QStringLiteral("COALESCE(s.GoodsCode, l.GoodsCode)"), QStringLiteral("COALESCE(s.DepotName, l.DepotName)"),
                         QStringLiteral("COALESCE(s.Month, l.Month)"), QStringLiteral("s.GoodsCode IS NULL"),
                         QStringLiteral("l.GoodsCode IS NULL")};
    QStringList differs{QStringLiteral("s.GoodsCode IS NULL"), QStringLiteral("l.GoodsCode IS NULL")};
    for (const QString &column : figures) {
        selected << QStringLiteral("s.") + column << QStringLiteral("l.") + column;
        differs << (kCountColumns.contains(column)
                        ? QStringLiteral("s.%1 <> l.%1").arg(column)
                        : QStringLiteral("ABS(s.%1 - l.%1) > %2 + %3 * ABS(l.%1)")
                              .arg(column, QString::number(kAbsoluteTolerance), QString::number(kRelativeTolerance)));
    }
    QSqlQuery query = db.read(QStringLiteral("SELECT %1 FROM T_StockMonth s FULL OUTER JOIN (%2) l ON l.GoodsCode = s.GoodsCode"
                                             " AND l.DepotName = s.DepotName AND l.Month = s.Month WHERE %3"
                                             " ORDER BY 1, 2, 3")
                                  .arg(selected.join(QStringLiteral(", ")), linesByMonth(db.dialect()),
                                       differs.join(QStringLiteral(" OR "))));
    RowSet differences = RowSet::withColumns({QStringLiteral("GoodsCode"), QStringLiteral("DepotName"),
                                              QStringLiteral("Month"), QStringLiteral("figure"),
                                              QStringLiteral("stored"), QStringLiteral("lines")});
    while (query.next()) {
        const QString month = query.value(2).toDate().toString(QStringLiteral("yyyy-MM"));
        const bool notStored = query.value(3).toBool(), notInLines = query.value(4).toBool();
        for (qsizetype i = 0; i < figures.size(); ++i) {
            const QVariant stored = notStored ? QVariant() : query.value(int(5 + 2 * i));
            const QVariant lines = notInLines ? QVariant() : query.value(int(6 + 2 * i));
            if (!notStored && !notInLines && sameSum(stored.toDouble(), lines.toDouble()))
                continue;
            differences.appendRow({query.value(0), query.value(1), month, figures.at(i), stored, lines});
        }
    }
    Database::requireAllRowsRead(query);
    if (!differences.isEmpty())
        qCWarning(lcData) << "monthly movement sums differ from the lines in" << differences.rowCount() << "figures";
    return differences;
}

namespace {

// A period cut into the whole months the sums serve and the days at its edges read from the lines.
struct Split
{
    bool months = false;  // whole months take part
    QDate monthsFrom;     // the first whole month (none: from the first)
    QDate monthsBefore;   // the month after the last whole one (none: up to the last)
    QList<std::pair<QDate, QDate>> edges;
};

QDate monthStart(const QDate &d) { return QDate(d.year(), d.month(), 1); }
bool isMonthEnd(const QDate &d) { return d.day() == d.daysInMonth(); }

Split splitOf(const QDate &from, const QDate &to)
{
    Split split;
    const QDate first = !from.isValid() ? QDate() : from.day() == 1 ? from : monthStart(from).addMonths(1);
    const QDate before = !to.isValid() ? QDate() : isMonthEnd(to) ? monthStart(to).addMonths(1) : monthStart(to);
    if (first.isValid() && before.isValid() && first >= before) {
        split.edges.append({from, to});
        return split;
    }
    split.months = true;
    split.monthsFrom = first;
    split.monthsBefore = before;
    if (from.isValid() && from.day() != 1)
        split.edges.append({from, first.addDays(-1)});
    if (to.isValid() && !isMonthEnd(to))
        split.edges.append({before, to});
    return split;
}

BoundSql wholeMonths(const SqlDialect &dialect, const MovementScope &scope, const QStringList &keys, const Split &split)
{
    static const QHash<int, QStringList> columnsByDirection{
        {0, {QStringLiteral("Number"), QStringLiteral("Weight"), QStringLiteral("Value")}},
        {1, {QStringLiteral("InNumber"), QStringLiteral("InWeight"), QStringLiteral("InValue")}},
        {-1, {QStringLiteral("OutNumber"), QStringLiteral("OutWeight"), QStringLiteral("OutValue")}}};
    const int direction = scope.direction > 0 ? 1 : scope.direction < 0 ? -1 : 0;
    const QStringList &columns = columnsByDirection.value(direction);
    const QString moves = direction > 0   ? QStringLiteral("InMoves")
                          : direction < 0 ? QStringLiteral("OutMoves")
                          : scope.withoutTransfers ? QStringLiteral("NetMoves")
                                                   : QStringLiteral("Moves");
    BoundSql cells;
    QStringList where;
    if (split.monthsFrom.isValid()) {
        where << QStringLiteral("c.Month >= ?") << QStringLiteral("c.Month < ?");
        cells.params << split.monthsFrom << kUndated;
    }
    if (split.monthsBefore.isValid()) {
        where << QStringLiteral("c.Month < ?");
        cells.params << split.monthsBefore;
    }
    if (!scope.warehouse.isEmpty()) {
        where << QStringLiteral("LOWER(c.DepotName) = LOWER(?)");
        cells.params << scope.warehouse;
    }
    StockMovements::addProductConditions(dialect, scope, QStringLiteral("c.GoodsCode"), where, cells.params,
                                         cells.goodsCodeAt);
    QStringList selected, grouped;
    for (const QString &key : keys) {
        const QString column = key == QLatin1String("goodscode") ? QStringLiteral("c.GoodsCode") : QStringLiteral("c.DepotName");
        selected << column + QStringLiteral(" AS ") + key;
        grouped << column;
    }
    // Through the key, in the order the table is written in: the layers' index also starts with the
    // product, but reading the sums through it would seek each row apart.
    cells.sql = QStringLiteral("SELECT %1, SUM(c.%2) AS n, SUM(c.%3) AS w, SUM(c.%4) AS v, SUM(c.%5) AS moves"
                               " FROM T_StockMonth c%6%7 GROUP BY %8")
                    .arg(selected.join(QStringLiteral(", ")), columns.at(0), columns.at(1), columns.at(2), moves,
                         dialect.indexedBy(QStringLiteral("UX_StockMonth_Key")),
                         where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
                         grouped.join(QStringLiteral(", ")));
    return cells;
}

bool servable(const MovementScope &scope, const QStringList &keys)
{
    for (const QString &key : keys)
        if (key != QLatin1String("goodscode") && key != QLatin1String("depotname"))
            return false;
    // Netted receipts or issues would need the transfers' sides apart by direction. A period with a
    // start reads its own lines through their date index; the sums serve the figures up to a date,
    // which would otherwise read every line since the first.
    return !scope.linesOnly && !scope.from.isValid() && scope.goodsCodeOf.isEmpty()
        && !(scope.withoutTransfers && scope.direction != 0);
}

} // namespace

BoundSql sums(const SqlDialect &dialect, const MovementScope &scope, const QStringList &keys, int count)
{
    if (!servable(scope, keys))
        return StockMovements::sums(dialect, scope, keys, StockMovements::netSums(count));
    const QString keyList = keys.join(QStringLiteral(", "));
    QList<BoundSql> pieces;
    const auto summed = [&](const BoundSql &part) {
        pieces << BoundSql{QStringLiteral("SELECT %1, %2, COUNT(*) AS moves FROM (%3) m GROUP BY %1")
                               .arg(keyList, StockMovements::netSums().join(QStringLiteral(", ")), part.sql),
                           part.params, part.goodsCodeAt};
    };
    if (const std::optional<BoundSql> opening = StockMovements::openingPart(dialect, scope))
        summed(*opening);
    const Split split = splitOf(scope.from, scope.to);
    for (const auto &[from, to] : split.edges) {
        MovementScope edge = scope;
        edge.from = from;
        edge.to = to;
        edge.withoutOpening = true;
        for (const BoundSql &part : StockMovements::parts(dialect, edge))
            summed(part);
    }
    if (split.months)
        pieces << wholeMonths(dialect, scope, keys, split);

    static const QStringList aliases{QStringLiteral("n"), QStringLiteral("w"), QStringLiteral("v")};
    QStringList outer = keys;
    for (const QString &alias : aliases.first(qBound(1, count, 3)))
        outer << QStringLiteral("SUM(%1) AS %1").arg(alias);
    BoundSql all;
    QStringList texts;
    for (const BoundSql &piece : pieces) {
        texts << piece.sql;
        for (int i : piece.goodsCodeAt)
            all.goodsCodeAt << int(all.params.size()) + i;
        all.params << piece.params;
    }
    all.sql = QStringLiteral("SELECT %1 FROM (%2) t GROUP BY %3 HAVING SUM(moves) > 0")
                  .arg(outer.join(QStringLiteral(", ")), texts.join(QStringLiteral(" UNION ALL ")), keyList);
    return all;
}

BoundSql layersByMonth(const SqlDialect &dialect, const MovementScope &scope, const QDate &before)
{
    const QString prefix = scope.warehouse.isEmpty() ? QStringLiteral("NetLayer") : QStringLiteral("Layer");
    BoundSql layers;
    QStringList where;
    StockMovements::addProductConditions(dialect, scope, QStringLiteral("c.GoodsCode"), where, layers.params,
                                         layers.goodsCodeAt);
    if (before.isValid()) {
        where << QStringLiteral("c.Month < ?");
        layers.params << before;
    }
    if (!scope.warehouse.isEmpty()) {
        where << QStringLiteral("LOWER(c.DepotName) = LOWER(?)");
        layers.params << scope.warehouse;
    }
    layers.sql = QStringLiteral("SELECT c.Month AS month, SUM(c.%1Number) AS n, SUM(c.%1Weight) AS w, SUM(c.%1Value) AS v"
                                " FROM T_StockMonth c WHERE %2 GROUP BY c.Month ORDER BY c.Month DESC")
                     .arg(prefix, where.join(QStringLiteral(" AND ")));
    return layers;
}

} // namespace kesvar::MonthlySums
