/*
 * Holds the SQL text that differs between SQLite and PostgreSQL: members that differ test
 * isSqlite() and return one of two forms, covering column types, literals, date truncation,
 * transaction and savepoint statements, lookup queries and error codes. monthStart and yearStart
 * take an SQL expression and return one. The free functions build LIKE patterns with backslash
 * escaping, and textList builds an array literal.
 */
#include "core/data/SqlDialect.h"

#include "core/data/DbError.h"

namespace kesvar {

QString SqlDialect::autoIdColumn() const
{
    // SQLite's AUTOINCREMENT keeps ids of deleted rows from being reused; PostgreSQL's SERIAL
    // creates a sequence, which insertUsersAndAuthority advances with setval.
    return isSqlite() ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                      : QStringLiteral("SERIAL PRIMARY KEY");
}

QString SqlDialect::textType(int size) const
{
    return QStringLiteral("VARCHAR(%1)").arg(size);
}

QString SqlDialect::caseInsensitiveTextType(int size) const
{
    // citext has no length modifier; the size is kept by the editors.
    return isSqlite() ? QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(size) : QStringLiteral("CITEXT");
}

QString SqlDialect::memoType() const { return QStringLiteral("TEXT"); }
QString SqlDialect::doubleType() const { return isSqlite() ? QStringLiteral("REAL") : QStringLiteral("DOUBLE PRECISION"); }
QString SqlDialect::integerType() const { return QStringLiteral("INTEGER"); }
QString SqlDialect::boolType() const { return QStringLiteral("BOOLEAN"); }
QString SqlDialect::dateType() const { return QStringLiteral("DATE"); }
QString SqlDialect::dateTimeType() const
{
    return isSqlite() ? QStringLiteral("DATETIME") : QStringLiteral("TIMESTAMP WITH TIME ZONE");
}

// The date is formatted as yyyy-MM-dd, quoted as text on SQLite, where dates compare as text, and
// typed with DATE on PostgreSQL.
QString SqlDialect::dateLiteral(const QDate &date) const
{
    const QString text = date.toString(QStringLiteral("yyyy-MM-dd"));
    return isSqlite() ? QStringLiteral("'%1'").arg(text) : QStringLiteral("DATE '%1'").arg(text);
}

// On SQLite the date is yyyy-MM-dd text, so its first eight characters "yyyy-MM-" plus "01" give
// the month's first day.
QString SqlDialect::monthStart(const QString &date) const
{
    return isSqlite() ? QStringLiteral("(substr(%1, 1, 8) || '01')").arg(date)
                      : QStringLiteral("CAST(date_trunc('month', %1) AS DATE)").arg(date);
}

// Keeps "yyyy-" and appends "01-01".
QString SqlDialect::yearStart(const QString &date) const
{
    return isSqlite() ? QStringLiteral("(substr(%1, 1, 5) || '01-01')").arg(date)
                      : QStringLiteral("CAST(date_trunc('year', %1) AS DATE)").arg(date);
}

QString SqlDialect::likeOperator() const
{
    // ILIKE makes PostgreSQL match regardless of case; SQLite's LIKE already ignores ASCII case.
    return isSqlite() ? QStringLiteral("LIKE") : QStringLiteral("ILIKE");
}

QString SqlDialect::beginTransaction() const
{
    // BEGIN IMMEDIATE takes SQLite's write lock at once, so a transaction cannot fail later when
    // its read lock would have to become a write lock.
    return isSqlite() ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

// Names carry the level, so each nesting level has its own savepoint.
QString SqlDialect::savepoint(int level) { return QStringLiteral("SAVEPOINT kesvar_sp%1").arg(level); }
QString SqlDialect::releaseSavepoint(int level) { return QStringLiteral("RELEASE SAVEPOINT kesvar_sp%1").arg(level); }
QString SqlDialect::rollbackToSavepoint(int level) { return QStringLiteral("ROLLBACK TO SAVEPOINT kesvar_sp%1").arg(level); }

// PostgreSQL stores unquoted names in lower case, hence lower(?) against information_schema within
// the current schema.
QString SqlDialect::tableExistsQuery() const
{
    return isSqlite()
        ? QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)")
        : QStringLiteral("SELECT 1 FROM information_schema.tables"
                         " WHERE table_schema = current_schema() AND table_name = lower(?)");
}

// Builds INSERT … ON CONFLICT (keys) DO UPDATE with one placeholder per key and value column; keys
// (a) with values (b, c) give three placeholders and SET b = excluded.b, c = excluded.c. ON
// CONFLICT needs a unique constraint over exactly the key columns.
QString SqlDialect::upsert(const QString &table, const QStringList &keyColumns, const QStringList &valueColumns) const
{
    // SQLite (3.24 and later) and PostgreSQL share the ON CONFLICT form; "excluded" is the row offered.
    QStringList assignments;
    for (const QString &column : valueColumns)
        assignments << QStringLiteral("%1 = excluded.%1").arg(column);
    const QStringList columns = keyColumns + valueColumns;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO UPDATE SET %5")
        .arg(table, columns.join(QStringLiteral(", ")),
             QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")),
             keyColumns.join(QStringLiteral(", ")), assignments.join(QStringLiteral(", ")));
}

QString SqlDialect::physicalRowId() const
{
    // The row's physical address, which tells apart rows whose values are equal.
    return isSqlite() ? QStringLiteral("rowid") : QStringLiteral("ctid");
}

bool SqlDialect::isUniqueViolation(const DbError &error) const
{
    // SQLITE_CONSTRAINT_UNIQUE and SQLITE_CONSTRAINT_PRIMARYKEY; SQLSTATE unique_violation.
    if (isSqlite())
        return error.nativeCode() == QLatin1String("2067") || error.nativeCode() == QLatin1String("1555");
    return error.nativeCode() == QLatin1String("23505");
}

bool SqlDialect::asksToRetry(const DbError &error) const
{
    // SQLITE_BUSY and SQLITE_LOCKED with their extended codes; SQLSTATE serialization_failure and
    // deadlock_detected.
    if (isSqlite()) {
        bool ok = false;
        // The low byte of an extended SQLite code is its primary code, so every extended BUSY or
        // LOCKED variant matches; a non-numeric code gives false.
        const int primary = error.nativeCode().toInt(&ok) & 0xff;
        return ok && (primary == 5 || primary == 6);
    }
    return error.nativeCode() == QLatin1String("40001") || error.nativeCode() == QLatin1String("40P01");
}

// Puts a backslash before backslash, percent and underscore, so they match literally where the
// LIKE treats backslash as its escape character.
QString escapeLike(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

QString containsPattern(const QString &text)
{
    // For example, 50%_x gives %50\%\_x%.
    return QLatin1Char('%') + escapeLike(text) + QLatin1Char('%');
}

QString startsWithPattern(const QString &text)
{
    return escapeLike(text) + QLatin1Char('%');
}

// Builds a PostgreSQL array literal, e.g. a"b and c\d give {"a\"b","c\\d"}, and an empty list
// gives {}. Backslashes are doubled before quotes are escaped, so the backslash added for a quote
// is not doubled again.
QString SqlDialect::textList(const QStringList &texts)
{
    // An array literal with every element quoted, backslashes and quotes escaped.
    QStringList quoted;
    for (QString text : texts)
        quoted << QLatin1Char('"') + text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""))
                + QLatin1Char('"');
    return QLatin1Char('{') + quoted.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace kesvar
