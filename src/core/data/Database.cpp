#include "core/data/Database.h"

#include "core/data/DbError.h"
#include "core/data/QueryCancel.h"
#include "core/data/SchemaBuilder.h"
#include "core/data/Transaction.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QSysInfo>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace kesvar {

namespace {

QAtomicInt g_connectionCounter;

QString engineText(const QSqlError &error)
{
    QString text = error.text().trimmed();
    if (!error.nativeErrorCode().isEmpty() && !text.contains(error.nativeErrorCode()))
        text += QStringLiteral(" (%1)").arg(error.nativeErrorCode());
    return text.isEmpty() ? QStringLiteral("unknown database error") : text;
}

// SQLite's primary result codes for a file that cannot be used as it is.
enum SqliteFileCode { ReadOnly = 8, IoError = 10, Corrupt = 11, Full = 13, CantOpen = 14, NotADatabase = 26 };

// What a failure of the SQLite file itself means, in one sentence naming the file; empty when the
// error lies in the statement, not in the file.
QString sqliteFileProblem(const QSqlError &error, const QString &file)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    if (!ok)
        return {};
    switch (code) {
    case Corrupt:
    case NotADatabase: return Database::damagedFileMessage(file);
    case Full:
    case IoError: return QStringLiteral("数据库文件写入失败(磁盘已满或出错),数据没有保存: %1").arg(file);
    case ReadOnly: return QStringLiteral("数据库文件或其文件夹不可写,数据没有保存: %1").arg(file);
    case CantOpen: return QStringLiteral("无法打开数据库文件(文件或其文件夹不可读写): %1").arg(file);
    default: return {};
    }
}

// A file the program would otherwise take for a database: refused when it is no SQLite file or is
// shorter than its header says (without a write-ahead log to recover from, a sound file holds
// every page its header counts). An empty file holds nothing to lose: a first start that ended
// before anything was written leaves one.
void requireSoundSqliteFile(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("无法打开数据库文件(文件或其文件夹不可读写): %1").arg(file));
    if (in.size() == 0)
        return;
    const QByteArray header = in.read(100);
    if (header.size() < 100 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        throw DbError(Database::damagedFileMessage(file));
    auto bigEndian = [&header](int offset, int bytes) {
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | quint8(header.at(offset + i));
        return value;
    };
    const quint64 pageSize = bigEndian(16, 2) == 1 ? 65536 : bigEndian(16, 2);
    const quint64 pageCount = bigEndian(28, 4);
    const bool countIsValid = bigEndian(24, 4) == bigEndian(92, 4);
    if (QFileInfo(file + QStringLiteral("-wal")).size() > 0 || !countIsValid)
        return;
    if (pageSize * pageCount > quint64(in.size()))
        throw DbError(Database::damagedFileMessage(file));
}

DbError engineError(const QSqlError &error)
{
    return DbError(engineText(error), error.nativeErrorCode());
}

void bindAll(QSqlQuery &query, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i)
        query.bindValue(i, params.at(i));
}

// PostgreSQL refuses every statement after a failed one until the transaction (or savepoint) is
// rolled back, the driver's clean-up of the failed prepared statement included: when the query
// object went away at once, that clean-up would fail with "current transaction is aborted" on
// standard error and leave the statement behind on the server. A failed statement is therefore
// kept until the rollback that ends the failure. The registry finds a statement's Database from
// its driver, since prepared statements are run without one at hand.
QMutex g_registryMutex;
QHash<const QSqlDriver *, Database *> g_databases;

} // namespace

void Database::keepFailedStatement(const QSqlQuery &query)
{
    QMutexLocker lock(&g_registryMutex);
    Database *db = g_databases.value(query.driver());
    if (db && db->inTransaction() && !db->dialect().isSqlite())
        db->m_failedStatements.append(query);
}

const Database *Database::ownerOf(const QSqlQuery &query)
{
    QMutexLocker lock(&g_registryMutex);
    return g_databases.value(query.driver());
}

void Database::throwFailed(const QSqlQuery &query)
{
    keepFailedStatement(query);
    const Database *db = ownerOf(query);
    // an interrupted statement fails with the engine's own words for it; say why it was interrupted
    if (db)
        db->refuseWhenCancelled();
    const QString file = db ? db->m_sqliteFile : QString();
    const QString problem = file.isEmpty() ? QString() : sqliteFileProblem(query.lastError(), file);
    throw problem.isEmpty() ? engineError(query.lastError()) : DbError(problem, query.lastError().nativeErrorCode());
}

QString Database::damagedFileMessage(const QString &file)
{
    return QStringLiteral("数据库文件已损坏或不是本系统的数据库,不能打开: %1").arg(file);
}

Database::Database(const DatabaseSettings &settings, const QString &dataFolder)
    : m_settings(settings)
    , m_dialect(settings.engine)
    , m_connectionName(QStringLiteral("kesvar-%1").arg(g_connectionCounter.fetchAndAddRelaxed(1)))
    , m_workstation(QSysInfo::machineHostName())
{
    if (settings.engine == DbEngine::Sqlite)
        m_sqliteFile = settings.sqliteFilePath(dataFolder);
}

Database::~Database()
{
    releaseEngineHandles();
    releaseFailedStatements();
    {
        QMutexLocker lock(&g_registryMutex);
        g_databases.remove(g_databases.key(this));
    }
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

void Database::openConnection(bool refuseForeignFile)
{
    QSqlDatabase db;
    if (m_settings.engine == DbEngine::Sqlite) {
        // Memory statistics take one lock shared by every connection on each allocation, which makes
        // reports read in parallel wait on each other; nothing here reads them. Possible only
        // before the library's first use, hence once and first.
        static const bool statisticsOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
        Q_UNUSED(statisticsOff);
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(m_sqliteFile);
        // Two program instances (or the program and kesvar-cli) on one file wait for each other.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
        db.setHostName(m_settings.host);
        db.setPort(m_settings.port);
        db.setDatabaseName(m_settings.name);
        db.setUserName(m_settings.user);
        db.setPassword(m_settings.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=5"));
    }
    if (!db.open()) {
        const QString problem = m_sqliteFile.isEmpty() ? QString() : sqliteFileProblem(db.lastError(), m_sqliteFile);
        throw problem.isEmpty() ? engineError(db.lastError()) : DbError(problem, db.lastError().nativeErrorCode());
    }
    {
        QMutexLocker lock(&g_registryMutex);
        g_databases.insert(db.driver(), this);
    }

    // A file with tables but not this system's is someone else's: never build ours into it (and
    // look before the journal mode below rewrites its header).
    if (refuseForeignFile && !hasRows(m_dialect.tableExistsQuery(), {QStringLiteral("T_SchemaVersion")})
        && hasRows(QStringLiteral("SELECT 1 FROM sqlite_master")))
        throw DbError(damagedFileMessage(m_sqliteFile));

    if (m_settings.engine == DbEngine::Sqlite) {
        // WAL with full synchronisation keeps every committed transaction across a crash or power
        // loss and lets readers go on while one workstation writes.
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
        // Reports read hundreds of megabytes of index pages on ten years of bills: a larger cache keeps
        // what a report reads again. Pages are read, not mapped: a report runs on one connection per
        // core, and every connection's mapped pages of a file of gigabytes count again in the
        // process's resident memory, where the cache stays within its size per connection.
        exec(QStringLiteral("PRAGMA mmap_size=0"));
        exec(QStringLiteral("PRAGMA cache_size=-65536"));
        // Extended result codes tell a violated unique index (2067) from the other constraint
        // failures, which all share the primary code 19.
        const QVariant handle = db.driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
            if (sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.constData())) {
                sqlite3_extended_result_codes(connection, 1);
                // The engine asks, every thousand steps, whether to go on. Unlike an interrupt from
                // another thread, this also stops a statement that starts just after the cancel.
                sqlite3_progress_handler(connection, 1000, &Database::stopWhenCancelled, this);
            }
    } else {
        // the driver names the handle by libpq's struct, not by its typedef PGconn
        const QVariant handle = db.driver()->handle();
        if (handle.isValid() && qstrcmp(handle.typeName(), "pg_conn*") == 0)
            if (PGconn *connection = *static_cast<PGconn *const *>(handle.constData()))
                m_pgCancel = PQgetCancel(connection);
        exec(QStringLiteral("SET client_min_messages TO WARNING"));
        if (!m_settings.schema.isEmpty()) {
            exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(m_settings.schema));
            exec(QStringLiteral("SET search_path TO %1, public").arg(m_settings.schema));
        }
    }
    attachToCancel();
}

void Database::setQueryCancel(std::shared_ptr<QueryCancel> cancel)
{
    detachFromCancel();
    m_cancel = std::move(cancel);
    attachToCancel();
}

void Database::attachToCancel()
{
    if (m_cancel && isConnected())
        m_cancel->attach(this);
}

void Database::detachFromCancel()
{
    if (m_cancel)
        m_cancel->detach(this);
}

// Only once detached: interrupt() may be running in another thread until detach() returns.
void Database::releaseEngineHandles()
{
    detachFromCancel();
    if (m_pgCancel) {
        PQfreeCancel(m_pgCancel);
        m_pgCancel = nullptr;
    }
}

int Database::stopWhenCancelled(void *db)
{
    const auto *self = static_cast<const Database *>(db);
    return self->m_cancel && self->m_cancel->isCancelled() ? 1 : 0;
}

void Database::interrupt()
{
    // SQLite stops by itself through stopWhenCancelled()
    if (m_pgCancel) {
        char error[256];
        PQcancel(m_pgCancel, error, int(sizeof error)); // a failed request leaves the statement to end by itself
    }
}

void Database::refuseWhenCancelled() const
{
    if (m_cancel && m_cancel->isCancelled())
        throw QueryCancelled();
}

std::unique_ptr<Database> Database::connect(const DatabaseSettings &settings, const QString &dataFolder)
{
    std::unique_ptr<Database> db(new Database(settings, dataFolder));
    if (settings.engine == DbEngine::Sqlite && !QFileInfo::exists(db->m_sqliteFile))
        throw DbError(QStringLiteral("database file not found: %1").arg(db->m_sqliteFile));
    db->openConnection();
    return db;
}

DatabaseSettings Database::settingsOfThisDatabase() const
{
    DatabaseSettings settings = m_settings;
    if (settings.engine == DbEngine::Sqlite)
        settings.file = m_sqliteFile;
    return settings;
}

std::unique_ptr<Database> Database::open(const DatabaseSettings &settings, const QString &dataFolder)
{
    std::unique_ptr<Database> db(new Database(settings, dataFolder));
    const bool existingFile = settings.engine == DbEngine::Sqlite && QFileInfo::exists(db->m_sqliteFile);
    if (existingFile)
        requireSoundSqliteFile(db->m_sqliteFile);
    else if (settings.engine == DbEngine::Sqlite)
        QDir().mkpath(QFileInfo(db->m_sqliteFile).absolutePath());
    db->openConnection(existingFile);
    SchemaBuilder(*db).prepare();
    return db;
}

bool Database::exists(const DatabaseSettings &settings, const QString &dataFolder)
{
    if (settings.engine == DbEngine::Sqlite)
        return QFileInfo::exists(settings.sqliteFilePath(dataFolder));
    try {
        auto db = connect(settings, dataFolder);
        return SchemaBuilder(*db).installedVersion() > 0;
    } catch (const DbError &) {
        return false;
    }
}

void Database::close()
{
    if (inTransaction())
        throw DbError(QStringLiteral("the connection cannot be closed inside a transaction"));
    releaseEngineHandles();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

void Database::reopen()
{
    close();
    openConnection();
    SchemaBuilder(*this).prepare();
}

bool Database::isConnected() const
{
    return QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QSqlQuery Database::prepare(const QString &sql)
{
    refuseWhenCancelled();
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throwFailed(query);
    return query;
}

void Database::execPrepared(QSqlQuery &query, const QVariantList &params)
{
    if (const Database *db = ownerOf(query))
        db->refuseWhenCancelled();
    bindAll(query, params);
    if (!query.exec())
        throwFailed(query);
}

QSqlQuery Database::exec(const QString &sql, const QVariantList &params)
{
    return read(sql, params);
}

QSqlQuery Database::read(const QString &sql, const QVariantList &params) const
{
    refuseWhenCancelled();
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (params.isEmpty()) {
        if (!query.exec(sql))
            throwFailed(query);
        return query;
    }
    if (!query.prepare(sql))
        throwFailed(query);
    execPrepared(query, params);
    return query;
}

void Database::releaseFailedStatements()
{
    QList<QSqlQuery> released;
    {
        QMutexLocker lock(&g_registryMutex);
        released.swap(m_failedStatements);
    }
    // The driver frees them as `released` goes out of scope, now that the engine accepts statements.
}

RowSet Database::select(const QString &sql, const QVariantList &params, const QStringList &names) const
{
    QSqlQuery query = read(sql, params);
    RowSet rows = RowSet::fromQuery(query, names);
    requireAllRowsRead(query);
    return rows;
}

RowSet Database::select(const QString &sql, const QVariantList &params, const ColumnSet &columns) const
{
    QSqlQuery query = read(sql, params);
    RowSet rows = RowSet::fromQuery(query, columns);
    requireAllRowsRead(query);
    return rows;
}

void Database::requireAllRowsRead(const QSqlQuery &query)
{
    if (query.lastError().type() != QSqlError::NoError)
        throwFailed(query);
}

QVariant Database::scalar(const QString &sql, const QVariantList &params) const
{
    QSqlQuery query = read(sql, params);
    if (query.next())
        return query.value(0);
    requireAllRowsRead(query);
    return {};
}

bool Database::hasRows(const QString &sql, const QVariantList &params) const
{
    QSqlQuery query = read(sql, params);
    if (query.next())
        return true;
    requireAllRowsRead(query);
    return false;
}

QStringList Database::comboItems(const QString &sql, const QVariantList &params) const
{
    QSqlQuery query = read(sql, params);
    QStringList items;
    while (query.next())
        items << query.value(1).toString().trimmed();
    requireAllRowsRead(query);
    return items;
}

void Database::noteChange(DataKind kind, const QString &key)
{
    if (inTransaction())
        m_pendingChanges.append({kind, key});
    else
        emit m_notices.changed(kind, key);
}

int Database::schemaVersion() const
{
    return SchemaBuilder(const_cast<Database &>(*this)).installedVersion();
}

} // namespace kesvar
