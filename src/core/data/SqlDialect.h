#pragma once

#include <QDate>
#include <QString>

namespace kesvar {

class DbError;

enum class DbEngine { Sqlite, Postgres };

// The few places where SQLite and PostgreSQL need different SQL text. Everything else the core
// writes is plain SQL that both engines accept, with every value bound.
class SqlDialect
{
public:
    explicit SqlDialect(DbEngine engine) : m_engine(engine) {}

    DbEngine engine() const { return m_engine; }
    bool isSqlite() const { return m_engine == DbEngine::Sqlite; }
    // PostgreSQL spreads one large statement over several processes itself; SQLite runs each
    // statement on one core, so large reads are worth cutting into parts run at the same time.
    bool parallelisesStatements() const { return m_engine == DbEngine::Postgres; }

    // Column types for the schema.
    QString autoIdColumn() const;
    QString textType(int size) const;
    QString caseInsensitiveTextType(int size) const;
    QString memoType() const;
    QString doubleType() const;
    QString integerType() const;
    QString boolType() const;
    QString dateType() const;
    // A moment in time; values are bound in UTC so every workstation reads the same instant.
    QString dateTimeType() const;

    // A constant date inside view text (never for user values, which are bound).
    QString dateLiteral(const QDate &date) const;
    // The first day of the month of the date expression `date` (NULL stays NULL).
    QString monthStart(const QString &date) const;
    // The first day of the year of the date expression `date` (NULL stays NULL).
    QString yearStart(const QString &date) const;

    // PostgreSQL only: a one-column table `code` of the texts bound as one value made by
    // textList(), so that one statement can take a list of any length.
    QString textListTable() const { return QStringLiteral("unnest(CAST(? AS text[]))"); }
    static QString textList(const QStringList &texts);

    // Case-insensitive LIKE with '\' as escape character; pair with containsPattern().
    QString likeOperator() const;
    QString likeEscape() const { return QStringLiteral(" ESCAPE '\\'"); }
    // Put after a table name: SQLite reads the table through `index` whatever its statistics say;
    // PostgreSQL takes no such hint (empty).
    QString indexedBy(const QString &index) const { return isSqlite() ? QStringLiteral(" INDEXED BY ") + index : QString(); }

    // Statements for the unit of work. SQLite takes the write lock at BEGIN so that two writers wait
    // for each other (busy timeout) instead of failing when a reader upgrades to a writer.
    QString beginTransaction() const;
    static QString savepoint(int level);
    static QString releaseSavepoint(int level);
    static QString rollbackToSavepoint(int level);

    // An insert that updates the row instead when one with the same `keyColumns` exists (those columns
    // must carry a unique index). The values are bound in the order of `keyColumns`, then `valueColumns`.
    QString upsert(const QString &table, const QStringList &keyColumns, const QStringList &valueColumns) const;
    // The hidden column that tells two otherwise equal rows of a table apart (a table without a key).
    QString physicalRowId() const;

    // A query with one bound parameter (the table name) that returns a row when the table exists.
    QString tableExistsQuery() const;

    // True when the engine's error code reports a violated unique index.
    bool isUniqueViolation(const DbError &error) const;
    // True when the engine gave up on a transaction because of another connection and the same work
    // may succeed when run again: SQLite busy or locked, PostgreSQL serialization failure or deadlock.
    bool asksToRetry(const DbError &error) const;

private:
    DbEngine m_engine;
};

// A search text made into a LIKE pattern that matches it anywhere, with the user's own '%', '_'
// and '\' matching themselves. Use with SqlDialect::likeOperator() and likeEscape().
QString containsPattern(const QString &text);
QString startsWithPattern(const QString &text);
QString escapeLike(const QString &text);

} // namespace kesvar
