#pragma once

#include "core/data/ChangeNotices.h"
#include "core/data/DatabaseSettings.h"
#include "core/data/RowSet.h"
#include "core/data/SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

struct pg_cancel;

namespace kesvar {

class QueryCancel;

// The one connection of a program run (the data module). Every statement goes through the helpers
// below with its values bound; an engine error is thrown as DbError with the engine's text and
// leaves the connection usable.
class Database
{
public:
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Connects as the settings say. A SQLite file that does not exist yet is created together with
    // its folder, schema and seed rows; an existing database is brought up to the current schema.
    // Throws DbError when the connection or the set-up fails, and, without writing anything, when an
    // existing SQLite file is damaged or holds no database of this system.
    static std::unique_ptr<Database> open(const DatabaseSettings &settings, const QString &dataFolder);

    // Connects without creating anything; throws DbError when that fails.
    static std::unique_ptr<Database> connect(const DatabaseSettings &settings, const QString &dataFolder);

    // Settings that connect() to this same database from anywhere (the SQLite file named with its
    // full path), for work in another thread: a connection belongs to the thread that opened it.
    DatabaseSettings settingsOfThisDatabase() const;

    // True when the settings name a database that already holds this system's tables.
    static bool exists(const DatabaseSettings &settings, const QString &dataFolder);

    bool isConnected() const;
    const SqlDialect &dialect() const { return m_dialect; }
    QSqlDatabase connection() const;
    DatabaseSettings settings() const { return m_settings; }
    QString sqliteFilePath() const { return m_sqliteFile; }

    // Runs a statement with positional '?' parameters and returns the executed query. Writing takes
    // a non-const Database; reads go through read() and the helpers below.
    QSqlQuery exec(const QString &sql, const QVariantList &params = {});
    // Runs a reading statement and returns the cursor over its rows (results too large for a RowSet).
    QSqlQuery read(const QString &sql, const QVariantList &params = {}) const;
    // Runs a query and reads all of its rows; `names` renames the result columns in order.
    RowSet select(const QString &sql, const QVariantList &params = {}, const QStringList &names = {}) const;
    // The rows of a statement that selects a declaration's columns in their order.
    RowSet select(const QString &sql, const QVariantList &params, const ColumnSet &columns) const;
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {}) const;
    bool hasRows(const QString &sql, const QVariantList &params = {}) const;
    // The second column of every row, as text trimmed on both sides (what a drop-down offers).
    QStringList comboItems(const QString &sql, const QVariantList &params = {}) const;

    // A prepared statement for repeated execution with different values (bulk writes).
    QSqlQuery prepare(const QString &sql);
    static void execPrepared(QSqlQuery &query, const QVariantList &params);
    // Call when next() returned false: throws DbError when the rows ended on an engine error (an
    // interrupt, a damaged page) rather than at their end, so a result is never silently cut short.
    static void requireAllRowsRead(const QSqlQuery &query);

    // Lets `cancel` stop the statements of this connection (see QueryCancel); null detaches.
    void setQueryCancel(std::shared_ptr<QueryCancel> cancel);
    std::shared_ptr<QueryCancel> queryCancel() const { return m_cancel; }

    int schemaVersion() const;

    // "数据库文件已损坏或不是本系统的数据库,不能打开: <file>"; failures of the SQLite file itself
    // (damaged, full disk, read-only or unreadable) are reported in such one sentence, not the
    // engine's text.
    static QString damagedFileMessage(const QString &file);
    bool inTransaction() const { return m_transactionDepth > 0; }

    // Closes the connection so the database underneath can be replaced (restore), then connects
    // again and brings the schema up to date. Throws DbError while a transaction is open, or when
    // the reopened database cannot be prepared.
    void close();
    void reopen();

    // Who works through this connection, as the operation log records it: the logged-in operator
    // (empty until a login) and the workstation, by default this computer's name.
    void setOperatorName(const QString &name) { m_operatorName = name; }
    QString operatorName() const { return m_operatorName; }
    void setWorkstation(const QString &name) { m_workstation = name; }
    QString workstation() const { return m_workstation; }

    // Committed changes of this connection (see ChangeNotices). Core writers call noteChange()
    // for what they changed; inside a transaction it is announced at the outermost commit.
    ChangeNotices &notices() { return m_notices; }
    void noteChange(DataKind kind, const QString &key = {});

private:
    friend class Transaction;
    friend class QueryCancel;
    Database(const DatabaseSettings &settings, const QString &dataFolder);
    void openConnection(bool refuseForeignFile = false);
    // Frees the statements that failed inside the transaction just rolled back.
    void releaseFailedStatements();
    static void keepFailedStatement(const QSqlQuery &query);
    [[noreturn]] static void throwFailed(const QSqlQuery &query);
    // Throws QueryCancelled once the attached QueryCancel was cancelled.
    void refuseWhenCancelled() const;
    static const Database *ownerOf(const QSqlQuery &query);
    // Interrupts the running statement; safe from any thread while attached to a QueryCancel.
    void interrupt();
    // SQLite's progress handler: non-zero stops the running statement once its work is cancelled.
    static int stopWhenCancelled(void *db);
    void attachToCancel();
    void detachFromCancel();
    void releaseEngineHandles();

    DatabaseSettings m_settings;
    SqlDialect m_dialect;
    QString m_connectionName;
    QString m_sqliteFile;
    int m_transactionDepth = 0;
    QString m_operatorName;
    QString m_workstation;
    ChangeNotices m_notices;
    QList<std::pair<DataKind, QString>> m_pendingChanges; // noted inside the open transaction
    QList<QSqlQuery> m_failedStatements; // failed inside the open transaction, freed at its rollback
    std::shared_ptr<QueryCancel> m_cancel;
    // libpq's cancel request for interrupt(), taken in the connection's own thread at opening.
    pg_cancel *m_pgCancel = nullptr;
};

} // namespace kesvar
