#include "core/stock/MonthlySums.h"

#include "core/app/LogCategories.h"
#include "core/data/CachedSums.h"
#include "core/data/Database.h"
#include "core/data/SqlDialect.h"

namespace kesvar::MonthlySums {

namespace {

const QStringList kCountColumns{QStringLiteral("Moves"), QStringLiteral("NetMoves"), QStringLiteral("InMoves"),
                                QStringLiteral("OutMoves")};
// The figures the reports sum, then the layers, which only the months keep.
const QStringList kSumColumns{QStringLiteral("Number"),   QStringLiteral("Weight"),    QStringLiteral("Value"),
                              QStringLiteral("Priced"),   QStringLiteral("InNumber"),  QStringLiteral("InWeight"),
                              QStringLiteral("InValue"),  QStringLiteral("OutNumber"), QStringLiteral("OutWeight"),
                              QStringLiteral("OutValue"), QStringLiteral("LayerNumber"), QStringLiteral("LayerWeight"),
                              QStringLiteral("LayerValue"), QStringLiteral("NetLayerNumber"),
                              QStringLiteral("NetLayerWeight"), QStringLiteral("NetLayerValue")};
constexpr qsizetype kReportedSums = 10;

// A level of the sums: the months, and the years they add up to.
struct Level
{
    CachedSums::Table table;
    QDate undated; // the period of lines without a date: beyond every date bound, as such lines are
    bool years;
    QString productIndex; // what the reports read one product's sums through
    QString periodIndex;  // and all products' sums of some periods

    QString period() const { return table.keys.last(); }
    QString periodOf(const SqlDialect &dialect, const QString &date) const
    {
        return years ? dialect.yearStart(date) : dialect.monthStart(date);
    }
};

const Level kMonths{{QStringLiteral("T_StockMonth"),
                     {QStringLiteral("GoodsCode"), QStringLiteral("DepotName"), QStringLiteral("Month")},
                     QStringLiteral("yyyy-MM"), kCountColumns, kSumColumns},
                    QDate(9999, 12, 1), false, QStringLiteral("UX_StockMonth_Key"), QStringLiteral("IX_StockMonth_Period")};
const Level kYears{{QStringLiteral("T_StockYear"),
                    {QStringLiteral("GoodsCode"), QStringLiteral("DepotName"), QStringLiteral("Year")},
                    QStringLiteral("yyyy"), kCountColumns, kSumColumns.first(kReportedSums)},
                   QDate(9999, 1, 1), true, QStringLiteral("IX_StockYear_Figures"), QStringLiteral("IX_StockYear_Figures")};
const Level *const kLevels[] = {&kMonths, &kYears};

// What one side of the line `row` (a table alias, NEW or OLD) adds to its month or year: the three
// keys, then the level's figures in their order. The stored side moves by the line's sign in its
// bill's warehouse; the receiving side of a transfer is a receipt into the other warehouse.
QStringList contribution(const SqlDialect &dialect, const QString &row, bool receiving, const Level &level)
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
    const QStringList all{QStringLiteral("COALESCE(%1.GoodsCode, '')").arg(row),
                          QStringLiteral("COALESCE(%1.%2, '')").arg(row, receiving ? QStringLiteral("ToDepot") : QStringLiteral("DepotName")),
                          QStringLiteral("COALESCE(%1, %2)").arg(level.periodOf(dialect, row + QStringLiteral(".AddDate")),
                                                                 dialect.dateLiteral(level.undated)),
                          one,
                          receiving ? QStringLiteral("0") : QStringLiteral("(CASE WHEN %1.ToDepot IS NULL THEN 1 ELSE 0 END)").arg(row),
                          in(one), out(one), n, w, v, p, in(n), in(w), in(v), out(n), out(w), out(v),
                          ln, lw, lv, net(ln), net(lw), net(lv)};
    // The years keep a leading part of the months' figures.
    return all.first(level.table.keys.size() + level.table.figures().size());
}

QString sideCondition(const QString &row, bool receiving)
{
    return receiving ? row + QStringLiteral(".ToDepot IS NOT NULL") : QStringLiteral("1 = 1");
}

// Adds (factor 1) or takes away (factor -1) one side of `row` from its month or year.
QString addSide(const SqlDialect &dialect, const QString &row, bool receiving, int factor, const Level &level)
{
    const QStringList &keys = level.table.keys;
    const QStringList values = contribution(dialect, row, receiving, level);
    QStringList selected = values.first(keys.size());
    for (qsizetype i = keys.size(); i < values.size(); ++i)
        selected << (factor < 0 ? QStringLiteral("-") + values.at(i) : values.at(i));
    QStringList updates;
    for (const QString &column : level.table.figures())
        updates << QStringLiteral("%1 = %2.%1 + excluded.%1").arg(column, level.table.name);
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 WHERE %4 ON CONFLICT (%5) DO UPDATE SET %6")
        .arg(level.table.name, level.table.columns().join(QStringLiteral(", ")), selected.join(QStringLiteral(", ")),
             sideCondition(row, receiving), keys.join(QStringLiteral(", ")), updates.join(QStringLiteral(", ")));
}

// A month or year left without movements goes, so that it reads as one that never moved.
QString dropEmpty(const SqlDialect &dialect, const QString &row, bool receiving, const Level &level)
{
    const QStringList values = contribution(dialect, row, receiving, level);
    const QStringList &keys = level.table.keys;
    return QStringLiteral("DELETE FROM %1 WHERE %2 = %3 AND %4 = %5 AND %6 = %7 AND Moves <= 0")
        .arg(level.table.name, keys.at(0), values.at(0), keys.at(1), values.at(1), keys.at(2), values.at(2));
}

// The line columns whose change moves a line's figures to another month or changes them.
const QString kWatchedColumns = QStringLiteral("GoodsCode, Number, weight, cbprice, Cjtype, AddDate, sign, DepotName, ToDepot");

// Both levels are kept by the same triggers on the lines.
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
    const QStringList &keys = kMonths.table.keys;
    QStringList sides;
    for (const bool receiving : {false, true}) {
        const QStringList values = contribution(dialect, QStringLiteral("d"), receiving, kMonths);
        const QStringList names = kMonths.table.columns();
        QStringList selected;
        for (qsizetype i = 0; i < values.size(); ++i)
            selected << values.at(i) + QStringLiteral(" AS ") + names.at(i);
        sides << QStringLiteral("SELECT %1 FROM T_BillDetail d WHERE %2")
                     .arg(selected.join(QStringLiteral(", ")), sideCondition(QStringLiteral("d"), receiving));
    }
    QStringList sums;
    for (const QString &column : kMonths.table.figures())
        sums << QStringLiteral("SUM(%1) AS %1").arg(column);
    return QStringLiteral("SELECT %1, %2 FROM (%3) x GROUP BY %1")
        .arg(keys.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")), sides.join(QStringLiteral(" UNION ALL ")));
}

// The years of the months in `months` (a table with T_StockMonth's columns), named as in T_StockYear.
QString yearsOf(const SqlDialect &dialect, const QString &months)
{
    const QString year = dialect.yearStart(QStringLiteral("Month"));
    QStringList sums;
    for (const QString &column : kYears.table.figures())
        sums << QStringLiteral("SUM(%1) AS %1").arg(column);
    return QStringLiteral("SELECT GoodsCode, DepotName, %1 AS Year, %2 FROM %3 GROUP BY GoodsCode, DepotName, %1")
        .arg(year, sums.join(QStringLiteral(", ")), months);
}

} // namespace

QDate undatedMonth()
{
    return kMonths.undated;
}

void installUpkeep(Database &db)
{
    const SqlDialect &d = db.dialect();
    dropUpkeep(db);
    const QString oldLine = QStringLiteral("OLD"), newLine = QStringLiteral("NEW");
    QStringList takeOld, addNew, dropOld;
    for (const Level *level : kLevels) {
        for (const bool receiving : {false, true}) {
            takeOld << addSide(d, oldLine, receiving, -1, *level);
            addNew << addSide(d, newLine, receiving, 1, *level);
            dropOld << dropEmpty(d, oldLine, receiving, *level);
        }
    }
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

Suspension::Suspension(Database &db) : CachedSums::Suspension(db, dropUpkeep, rebuild, installUpkeep)
{
}

void rebuild(Database &db)
{
    CachedSums::refill(db, kMonths.table, linesByMonth(db.dialect()));
    CachedSums::refill(db, kYears.table, yearsOf(db.dialect(), kMonths.table.name));
    qCInfo(lcData) << "monthly movement sums rebuilt:" << db.scalar(QStringLiteral("SELECT COUNT(*) FROM T_StockMonth")).toLongLong()
                   << "months";
}

RowSet check(Database &db)
{
    const CachedSums::Comparison months(db, kMonths.table, linesByMonth(db.dialect()));
    const CachedSums::Comparison years(db, kYears.table, yearsOf(db.dialect(), months.computedTable()));
    const QString computed = QStringLiteral("lines");
    RowSet differences = months.differences(computed);
    const RowSet yearDifferences = years.differences(computed);
    for (int r = 0; r < yearDifferences.rowCount(); ++r)
        differences.appendRow(yearDifferences.row(r));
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

// The sums of one level over its periods from `from` up to before `before` (invalid: open), per
// `keys`; `sign` -1 gives them taken away.
BoundSql periodSums(const SqlDialect &dialect, const MovementScope &scope, const QStringList &keys, const Level &level,
                    const QDate &from, const QDate &before, int sign = 1)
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
    const QString period = QStringLiteral("c.") + level.period();
    BoundSql cells;
    QStringList where;
    if (from.isValid()) {
        // Lines without a date are after no start.
        where << period + QStringLiteral(" >= ?") << period + QStringLiteral(" < ?");
        cells.params << from << level.undated;
    }
    if (before.isValid()) {
        where << period + QStringLiteral(" < ?");
        cells.params << before;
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
    // SQLite's planner, left to itself, reads the months through their layers' index and seeks each
    // row apart.
    const bool oneProduct = !scope.goodsCode.isEmpty() || !scope.goodsCodeOf.isEmpty();
    const QString minus = sign < 0 ? QStringLiteral("-") : QString();
    cells.sql = QStringLiteral("SELECT %1, %2SUM(c.%3) AS n, %2SUM(c.%4) AS w, %2SUM(c.%5) AS v, %2SUM(c.%6) AS moves"
                               " FROM %7 c%8%9 GROUP BY %10")
                    .arg(selected.join(QStringLiteral(", ")), minus, columns.at(0), columns.at(1), columns.at(2), moves,
                         level.table.name, dialect.indexedBy(oneProduct ? level.productIndex : level.periodIndex),
                         where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
                         grouped.join(QStringLiteral(", ")));
    return cells;
}

// The split's whole months as whole years from the years' sums and the months around them from the
// months' sums: stock up to a date reads a row per year and a few months. Where the months of the
// last year up to the end are more than those after it, they are that year less the months after.
QList<BoundSql> wholeMonths(const SqlDialect &dialect, const MovementScope &scope, const QStringList &keys, const Split &split)
{
    const QDate &from = split.monthsFrom, &before = split.monthsBefore;
    const QDate firstYear = !from.isValid() ? QDate() : from.month() == 1 ? from : QDate(from.year() + 1, 1, 1);
    QDate yearsBefore = !before.isValid() ? QDate() : QDate(before.year(), 1, 1);
    if (firstYear.isValid() && yearsBefore.isValid() && firstYear >= yearsBefore)
        return {periodSums(dialect, scope, keys, kMonths, from, before)};
    QList<BoundSql> pieces;
    if (from.isValid() && from < firstYear)
        pieces << periodSums(dialect, scope, keys, kMonths, from, firstYear);
    if (before.isValid() && yearsBefore < before) {
        const QDate nextYear = yearsBefore.addYears(1);
        if (before.month() - 1 > 13 - before.month()) {
            pieces << periodSums(dialect, scope, keys, kMonths, before, nextYear, -1);
            yearsBefore = nextYear;
        } else {
            pieces << periodSums(dialect, scope, keys, kMonths, yearsBefore, before);
        }
    }
    pieces << periodSums(dialect, scope, keys, kYears, firstYear, yearsBefore);
    return pieces;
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
