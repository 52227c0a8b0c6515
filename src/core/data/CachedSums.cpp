/*
 * Checks and reloads sum tables that triggers keep, against the same sums computed afresh. refill
 * swaps a table's rows for those of a statement. Comparison puts the fresh sums in a temporary
 * table named Computed_ plus the table's name, which lives as long as the object; differences()
 * joins it with the stored table both ways and lists every figure that disagrees beyond sameSum's
 * tolerance. Suspension drops a cache's triggers when constructed; the caller must call resume()
 * to rebuild the sums and reinstall the triggers before committing.
 */
#include "core/data/CachedSums.h"

#include "core/app/LogCategories.h"
#include "core/app/TimedStep.h"
#include "core/data/Database.h"
#include "core/data/DbError.h"

#include <cmath>

namespace kesvar::CachedSums {

namespace {

// Allowed gap = 1e-6 + 1e-12 × |computed|; for a computed 1,000,000 that is 1e-6 + 1e-6 = 2e-6.
constexpr double kAbsoluteTolerance = 1e-6;
constexpr double kRelativeTolerance = 1e-12;

// Builds a join condition: keys {Code, Month} with left c and right s give "c.Code = s.Code AND
// c.Month = s.Month".
QString keysEqual(const QStringList &keys, const QString &left, const QString &right)
{
    QStringList equal;
    for (const QString &key : keys)
        equal << QStringLiteral("%1.%3 = %2.%3").arg(left, right, key);
    return equal.join(QStringLiteral(" AND "));
}

QStringList prefixed(const QString &alias, const QStringList &columns)
{
    QStringList all;
    for (const QString &column : columns)
        all << alias + QLatin1Char('.') + column;
    return all;
}

} // namespace

bool sameSum(double stored, double computed)
{
    return std::abs(stored - computed) <= kAbsoluteTolerance + kRelativeTolerance * std::abs(computed);
}

void refill(Database &db, const Table &table, const QString &computed)
{
    db.exec(QStringLiteral("DELETE FROM %1").arg(table.name));
    // The columns are named explicitly, so `computed` must select the keys, then the counts, then
    // the sums, in that order.
    db.exec(QStringLiteral("INSERT INTO %1 (%2) %3").arg(table.name, table.columns().join(QStringLiteral(", ")), computed));
}

Comparison::Comparison(Database &db, Table table, const QString &computed)
    : m_db(db), m_table(std::move(table)), m_computed(QStringLiteral("Computed_") + m_table.name)
{
    TimedStep step(lcData, QStringLiteral("summing %1 afresh").arg(m_table.name));
    // A table left behind on this connection, for instance when a destructor's drop failed, would
    // otherwise make the CREATE below fail.
    m_db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(m_computed));
    // Made from the stored table, so that both compare their keys with the same types: SQLite would
    // not look a date up through the index of a column without its type.
    m_db.exec(QStringLiteral("CREATE TEMPORARY TABLE %1 AS SELECT * FROM %2 WHERE 1 = 0").arg(m_computed, m_table.name));
    m_db.exec(QStringLiteral("INSERT INTO %1 (%2) %3")
                  .arg(m_computed, m_table.columns().join(QStringLiteral(", ")), computed));
    // The unique index both serves the joins in differences() and makes duplicate keys in the
    // computed sums fail here rather than match twice.
    m_db.exec(QStringLiteral("CREATE UNIQUE INDEX %1_Key ON %1 (%2)").arg(m_computed, m_table.keys.join(QStringLiteral(", "))));
    // PostgreSQL plans the joins below from statistics, which a temporary table only has once asked.
    if (!m_db.dialect().isSqlite())
        m_db.exec(QStringLiteral("ANALYZE %1").arg(m_computed));
}

Comparison::~Comparison()
{
    try {
        // Destructors must not throw, so a failed drop is only logged.
        m_db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(m_computed));
    } catch (const DbError &e) {
        // The table is the connection's own and goes with it.
        qCWarning(lcData).noquote() << "could not drop" << m_computed << e.logText();
    }
}

RowSet Comparison::differences(const QString &computedColumn) const
{
    const QStringList &keys = m_table.keys;
    const QStringList figures = m_table.figures();
    // A stored row with no computed partner shows as a NULL first key, which relies on the
    // computed keys never being NULL.
    QStringList differs{QStringLiteral("c.%1 IS NULL").arg(keys.first())};
    for (const QString &column : m_table.counts)
        differs << QStringLiteral("s.%1 <> c.%1").arg(column);
    for (const QString &column : m_table.sums)
        differs << QStringLiteral("ABS(s.%1 - c.%1) > %2 + %3 * ABS(c.%1)")
                       .arg(column, QString::number(kAbsoluteTolerance), QString::number(kRelativeTolerance));
    QStringList nothing;
    for (qsizetype i = 0; i < figures.size(); ++i)
        nothing << QStringLiteral("NULL");
    // The stored rows through the computed key, then the computed rows without a stored one.
    const QString stored = QStringLiteral("SELECT %1, 0, CASE WHEN c.%2 IS NULL THEN 1 ELSE 0 END, %3, %4"
                                          " FROM %5 s LEFT JOIN %6 c ON %7 WHERE %8")
                               .arg(prefixed(QStringLiteral("s"), keys).join(QStringLiteral(", ")), keys.first(),
                                    prefixed(QStringLiteral("s"), figures).join(QStringLiteral(", ")),
                                    prefixed(QStringLiteral("c"), figures).join(QStringLiteral(", ")), m_table.name,
                                    m_computed, keysEqual(keys, QStringLiteral("c"), QStringLiteral("s")),
                                    differs.join(QStringLiteral(" OR ")));
    const QString unstored = QStringLiteral("SELECT %1, 1, 0, %2, %3 FROM %4 c"
                                            " WHERE NOT EXISTS (SELECT 1 FROM %5 s WHERE %6)")
                                 .arg(prefixed(QStringLiteral("c"), keys).join(QStringLiteral(", ")),
                                      nothing.join(QStringLiteral(", ")),
                                      prefixed(QStringLiteral("c"), figures).join(QStringLiteral(", ")), m_computed,
                                      m_table.name, keysEqual(keys, QStringLiteral("s"), QStringLiteral("c")));
    QStringList order;
    // Orders by column positions 1 to keys.size(), so both branches of the UNION sort together by
    // key.
    for (qsizetype i = 1; i <= keys.size(); ++i)
        order << QString::number(i);
    QSqlQuery query = m_db.read(QStringLiteral("%1 UNION ALL %2 ORDER BY %3").arg(stored, unstored, order.join(QStringLiteral(", "))));

    RowSet differences = RowSet::withColumns(keys + QStringList{QStringLiteral("figure"), QStringLiteral("stored"), computedColumn});
    const int keyCount = int(keys.size()), figureCount = int(figures.size());
    while (query.next()) {
        QVariantList key;
        for (int k = 0; k < keyCount; ++k)
            key << query.value(k);
        // The last key is the period date, shown through periodFormat, so a month shows as its
        // year and month only.
        key.last() = key.last().toDate().toString(m_table.periodFormat);
        const bool notStored = query.value(keyCount).toBool(), notComputed = query.value(keyCount + 1).toBool();
        for (int i = 0; i < figureCount; ++i) {
            const QVariant storedValue = notStored ? QVariant() : query.value(keyCount + 2 + i);
            const QVariant computedValue = notComputed ? QVariant() : query.value(keyCount + 2 + figureCount + i);
            // The SQL picks a row when any one figure differs; this check keeps, for a key present
            // on both sides, only the figures that differ themselves.
            if (!notStored && !notComputed && sameSum(storedValue.toDouble(), computedValue.toDouble()))
                continue;
            differences.appendRow(key + QVariantList{figures.at(i), storedValue, computedValue});
        }
    }
    Database::requireAllRowsRead(query);
    if (!differences.isEmpty())
        qCWarning(lcData) << m_table.name << "differs from its figures computed afresh in" << differences.rowCount()
                          << "figures";
    return differences;
}

// dropUpkeep runs at once; rebuild and installUpkeep run only in resume(), and there is no
// destructor, so the triggers stay dropped until resume() or the rollback.
Suspension::Suspension(Database &db, Step dropUpkeep, Step rebuild, Step installUpkeep)
    : m_db(db), m_rebuild(rebuild), m_installUpkeep(installUpkeep)
{
    dropUpkeep(m_db);
}

void Suspension::resume()
{
    m_rebuild(m_db);
    m_installUpkeep(m_db);
}

} // namespace kesvar::CachedSums
