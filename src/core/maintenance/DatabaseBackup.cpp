/*
 * Backs up, checks, restores and compacts the program's database for both SQLite and PostgreSQL
 * connections. SQLite uses VACUUM INTO and file renames; PostgreSQL shells out to pg_dump and
 * pg_restore through runPostgresTool. Every dump is written first to a ".part" file with a unique
 * name and only then renamed to a free final name, so a visible backup is always complete. Restore
 * runs checkRestorable, then takes a safety copy of the current database, then swaps it: by
 * renaming the staged file into place on SQLite, or by a filtered pg_restore on PostgreSQL.
 * Failures are logged and rethrown as MaintenanceError carrying the user message and the
 * underlying reason.
 */
#include "core/maintenance/DatabaseBackup.h"

#include "core/app/DataFolder.h"
#include "core/app/LogCategories.h"
#include "core/app/TimedStep.h"
#include "core/data/ConfigIni.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/users/OperationLog.h"
#include "core/users/OperatorAuthority.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

namespace kesvar {

const QString DatabaseBackup::BackupSucceededMessage = QStringLiteral("备份成功,文件备份在:");
const QString DatabaseBackup::BackupFailedMessage = QStringLiteral("备份失败!");
const QString DatabaseBackup::NoFileChosenMessage = QStringLiteral("请选择一个恢复的数据库");
const QString DatabaseBackup::RestoreQuestion = QStringLiteral("注意,执行此操作会导致数据丢失,建议您先做好数据的备份!");
const QString DatabaseBackup::RestoreSucceededMessage = QStringLiteral("数据恢复成功!");
const QString DatabaseBackup::RestoreFailedMessage = QStringLiteral("数据恢复失败!");
const QString DatabaseBackup::CompactSucceededMessage = QStringLiteral("压缩数据库成功!");
const QString DatabaseBackup::CompactFailedMessage = QStringLiteral("压缩数据库失败!");

namespace {

// One counter serves both staging-file names and check-connection names. fetchAndAddRelaxed
// returns a distinct value per call even across threads, which is all these names need.
QAtomicInt g_checkCounter;

// The tables without which a file is not this program's database.
const char *const kRequiredTables[] = {"T_SchemaVersion", "T_Bill", "T_BillDetail", "T_Goods", "T_User",
                                       "T_UserAuthority"};

// Replaces `target` by `staged` in one step: a reader sees the old file or the new one, never a mix.
void renameInto(const QString &staged, const QString &target)
{
    // Unlike QFile::rename, std::filesystem::rename replaces an existing target, which is what
    // swapping in the restored file needs. The error_code overload reports failure without
    // throwing, and the failure is rethrown as SystemError.
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(staged.toStdU16String()),
                            std::filesystem::path(target.toStdU16String()), error);
    if (error)
        throw SystemError(QStringLiteral("cannot move %1 to %2: %3")
                          .arg(staged, target, QString::fromLocal8Bit(error.message().c_str())));
}

// A name beside `target` for writing before the rename; nothing may exist there (VACUUM INTO).
QString stagingPath(const QString &target)
{
    const QString path = target + QStringLiteral(".part");
    // A leftover from an earlier interrupted run would make VACUUM INTO fail, so it is deleted
    // first.
    QFile::remove(path);
    return path;
}

// Runs one of the PostgreSQL client tools against the connection's server.
QByteArray runPostgresTool(const DatabaseSettings &settings, const QString &tool, QStringList arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        throw SystemError(QStringLiteral("%1 not found: install the PostgreSQL client tools (postgresql-client)").arg(tool));
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The password goes through the environment rather than the command line. An empty password
    // leaves any inherited PGPASSWORD in place.
    if (!settings.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), settings.password);
    process.setProcessEnvironment(env);
    // This stops the tools from prompting, so a missing or wrong password fails at once instead of
    // waiting on input that never comes.
    arguments << QStringLiteral("--no-password");
    // pg_restore without --dbname only reads the archive file (as with --list or --file=-), so it
    // gets no connection arguments. Every other call connects to the configured server.
    if (tool != QLatin1String("pg_restore") || arguments.contains(QStringLiteral("--dbname"))) {
        arguments << QStringLiteral("--host") << settings.host << QStringLiteral("--port")
                  << QString::number(settings.port) << QStringLiteral("--username") << settings.user;
    }
    process.start(program, arguments);
    // There is no timeout. A crash, a non-zero exit or a failure to start all raise SystemError
    // with the tool's stderr, or with QProcess's own error text when stderr is empty.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString err = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        throw SystemError(QStringLiteral("%1 failed: %2").arg(tool, err.isEmpty() ? process.errorString() : err));
    }
    return process.readAllStandardOutput();
}

QString schemaOf(const DatabaseSettings &settings)
{
    // The schema is lowercased to match the lowercase table entries that checkRestorable searches
    // for in pg_restore's list.
    return settings.schema.isEmpty() ? QStringLiteral("public") : settings.schema.toLower();
}

} // namespace

QString DatabaseBackup::baseNameFor(const ConfigIni &config, const Database &db)
{
    // The configured DBName wins when it is not blank. Otherwise a SQLite file "shop.main.db"
    // gives "shop.main" (completeBaseName keeps all but the last suffix). Otherwise the server
    // database name is used.
    const QString configured = config.value(QStringLiteral("Config"), QStringLiteral("DBName")).toString().trimmed();
    if (!configured.isEmpty())
        return configured;
    if (db.dialect().isSqlite())
        return QFileInfo(db.sqliteFilePath()).completeBaseName();
    return db.settings().name;
}

QString DatabaseBackup::rememberedFolder(const ConfigIni &config)
{
    return config.value(QStringLiteral("config"), QStringLiteral("DirectoryList")).toString();
}

void DatabaseBackup::rememberFolder(ConfigIni &config, const QString &folder)
{
    config.setValue(QStringLiteral("config"), QStringLiteral("DirectoryList"), folder);
}

QString DatabaseBackup::defaultFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // If the platform reports no documents folder, the home directory is used, so the default is
    // never a relative path.
    if (documents.isEmpty())
        documents = QDir::homePath();
    return QDir(documents).filePath(QStringLiteral("Kesvar备份"));
}

QString DatabaseBackup::safetyFolder(const DataFolder &folder)
{
    return QDir(folder.databaseFolder()).filePath(QStringLiteral("Backup"));
}

QString DatabaseBackup::backupFolder(const ConfigIni &config)
{
    const QString remembered = rememberedFolder(config);
    // A whitespace-only remembered folder falls back to the default. A non-blank one is returned
    // untrimmed, exactly as stored.
    return remembered.trimmed().isEmpty() ? defaultFolder() : remembered;
}

QString DatabaseBackup::fileExtension() const
{
    if (!m_db.dialect().isSqlite())
        return QStringLiteral(".dump");
    const QString suffix = QFileInfo(m_db.sqliteFilePath()).suffix();
    // suffix() takes only the part after the last dot, so "data.sqlite" gives ".sqlite" and a file
    // without a dot gives ".db". PostgreSQL dumps always use ".dump".
    return suffix.isEmpty() ? QStringLiteral(".db") : QLatin1Char('.') + suffix;
}

namespace {

QString momentText(const QDateTime &moment)
{
    // This is date, underscore, then hours, minutes and seconds without separators, so names sort
    // lexically in time order and contain no characters that file systems refuse.
    return moment.toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
}

// `stem` + extension, else the first of `stem`_2, _3 … + extension that names no file.
QString firstFreeName(const QString &stem, const QString &extension)
{
    // n = 1 means no suffix, so the first numbered name tried is "_2". The loop only checks for
    // existence and reserves nothing, which is why dumpToFreshFile retries the rename.
    for (int n = 1;; ++n) {
        const QString path = n == 1 ? stem + extension : stem + QStringLiteral("_%1").arg(n) + extension;
        if (!QFileInfo::exists(path))
            return path;
    }
}

} // namespace

QString DatabaseBackup::backupFilePath(const QString &folder, const QDateTime &moment) const
{
    // This uses the same stem and numbering as backup, so it names the file that a backup at that
    // moment would get if no other file appeared in between.
    return firstFreeName(QDir(folder).filePath(m_baseName + QStringLiteral("_bak") + momentText(moment)),
                         fileExtension());
}

QList<BackupFile> DatabaseBackup::backupsIn(const QString &folder) const
{
    QList<BackupFile> files;
    // Only files ending in the current extension are listed, so staging ".part" files are
    // excluded. QDir::Time puts the most recently modified first.
    const QFileInfoList found = QDir(folder).entryInfoList({QLatin1Char('*') + fileExtension()}, QDir::Files,
                                                           QDir::Time);
    for (const QFileInfo &info : found)
        files.append({info.absoluteFilePath(), info.fileName(), info.lastModified(), info.size()});
    return files;
}

void DatabaseBackup::dumpTo(const QString &staged)
{
    if (m_db.dialect().isSqlite()) {
        // A read transaction of its own: a consistent copy while other workstations write.
        m_db.exec(QStringLiteral("VACUUM INTO ?"), {staged});
    } else {
        const DatabaseSettings s = m_db.settings();
        // The custom archive format is what pg_restore --list and --use-list read during restore.
        // --no-owner keeps the archive independent of the role that made it.
        QStringList args{QStringLiteral("--format=custom"), QStringLiteral("--no-owner"),
                         QStringLiteral("--file"), staged, QStringLiteral("--dbname"), s.name};
        if (!s.schema.isEmpty())
            args << QStringLiteral("--schema") << s.schema;
        runPostgresTool(s, QStringLiteral("pg_dump"), args);
    }
}

QString DatabaseBackup::dumpToFreshFile(const QString &stem)
{
    // A working name no other backup uses, even one started in the same second by another program.
    const QString staged = QStringLiteral("%1.%2-%3.part")
                               .arg(stem).arg(QCoreApplication::applicationPid()).arg(g_checkCounter.fetchAndAddRelaxed(1));
    QFile::remove(staged);
    try {
        dumpTo(staged);
        // Renaming refuses an existing target, so a name taken meanwhile moves on to the next suffix.
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const QString path = firstFreeName(stem, fileExtension());
            // QFile::rename refuses an existing target, so a name taken between the check and the
            // rename just fails this attempt.
            if (QFile::rename(staged, path))
                return path;
            // If the target still does not exist, the rename failed for another reason, such as
            // permissions or another volume, and retrying would not help.
            if (!QFileInfo::exists(path))
                throw SystemError(QStringLiteral("cannot move %1 to %2").arg(staged, path));
        }
        throw SystemError(QStringLiteral("no free backup name for %1").arg(stem));
    } catch (...) {
        QFile::remove(staged);
        throw;
    }
}

QString DatabaseBackup::backup(const QString &folder, const QDateTime &moment)
{
    // Data initialisation backs up through here too, so it needs this authority as well.
    OperatorAuthority::require(m_db, Permission::Backup);
    TimedStep step(lcMaintenance, QStringLiteral("backup into %1").arg(folder));
    try {
        // mkpath also succeeds when the folder already exists. A blank folder is refused because
        // it would otherwise resolve to the current directory.
        if (folder.trimmed().isEmpty() || !QDir().mkpath(folder))
            throw SystemError(QStringLiteral("cannot create the folder \"%1\"").arg(folder));
        // The stem is made absolute, so the returned and logged path does not depend on the
        // working directory.
        const QString file = dumpToFreshFile(QDir(QFileInfo(folder).absoluteFilePath())
                                                 .filePath(m_baseName + QStringLiteral("_bak") + momentText(moment)));
        qCInfo(lcMaintenance).noquote() << "backup written to" << file;
        return file;
    } catch (const Error &e) {
        qCWarning(lcMaintenance).noquote() << "backup into" << folder << "failed:" << e.logText();
        throw MaintenanceError(BackupFailedMessage, e.message());
    }
}

QString DatabaseBackup::safetyCopy(const QString &folder)
{
    // Unlike backup, there is no permission check and no wrapping into MaintenanceError here.
    // restore does both for its callers.
    if (!QDir().mkpath(folder))
        throw SystemError(QStringLiteral("cannot create the folder \"%1\"").arg(folder));
    // Never over an earlier safety copy: it may be the very file being restored.
    return dumpToFreshFile(QDir(folder).absoluteFilePath(m_baseName + QStringLiteral("_before_restore")
                                                         + momentText(QDateTime::currentDateTime())));
}

void DatabaseBackup::checkRestorable(const QString &file, const QString *sqliteCopyTarget)
{
    const QFileInfo info(file);
    // A missing path, a directory or a zero-length file is rejected before any database or tool
    // touches it.
    if (!info.isFile() || info.size() == 0)
        throw DbError(QStringLiteral("\"%1\" is not a database file").arg(file));

    if (!m_db.dialect().isSqlite()) {
        // The archive must hold this program's tables in the schema the connection works in.
        const QString list = QString::fromUtf8(
            runPostgresTool(m_db.settings(), QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}));
        const QString schema = schemaOf(m_db.settings());
        for (const char *table : kRequiredTables) {
            // For schema "public" and T_Bill the searched entry is " TABLE public t_bill ". The
            // spaces on both sides stop a longer table name from matching.
            const QString entry = QStringLiteral(" TABLE %1 %2 ").arg(schema, QString::fromLatin1(table).toLower());
            if (!list.contains(entry))
                throw DbError(QStringLiteral("the archive has no table %1 in schema %2").arg(table, schema));
        }
        const QString data = QString::fromUtf8(runPostgresTool(
            m_db.settings(), QStringLiteral("pg_restore"),
            {QStringLiteral("--data-only"), QStringLiteral("--table=t_schemaversion"), QStringLiteral("--file=-"), file}));
        // The version is taken from the first data line after the COPY header of t_schemaversion,
        // and that line must consist of digits only. No match gives 0, which the range check then
        // rejects.
        const QRegularExpression copy(QStringLiteral("COPY [^\\n]*t_schemaversion[^\\n]*\\n(\\d+)\\n"));
        const auto match = copy.match(data);
        const int version = match.hasMatch() ? match.captured(1).toInt() : 0;
        if (version < 1 || version > Schema::CurrentVersion)
            throw DbError(QStringLiteral("schema version %1 cannot be restored by this program").arg(version));
        return;
    }

    // Each check opens its own uniquely named connection, so it never replaces the program's
    // connection or another check that is running at the same time.
    const QString name = QStringLiteral("kesvar-restore-check-%1").arg(g_checkCounter.fetchAndAddRelaxed(1));
    QString failure;
    {
        QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        check.setDatabaseName(info.absoluteFilePath());
        // The check connection is read-only, so checking a chosen file can never change that file.
        check.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        auto scalar = [&](const QString &sql, const QVariantList &params = {}) -> QVariant {
            QSqlQuery q(check);
            q.prepare(sql);
            for (int i = 0; i < params.size(); ++i)
                q.bindValue(i, params.at(i));
            if (!q.exec())
                throw DbError(q.lastError().text());
            // The first column of the first row is returned, or an invalid QVariant when there is
            // no row. The table test below relies on that invalid value.
            return q.next() ? q.value(0) : QVariant();
        };
        try {
            if (!check.open())
                throw DbError(check.lastError().text());
            const QString integrity = scalar(QStringLiteral("PRAGMA quick_check")).toString();
            if (integrity != QLatin1String("ok"))
                throw DbError(QStringLiteral("damaged database: %1").arg(integrity));
            for (const char *table : kRequiredTables)
                if (!scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                            {QString::fromLatin1(table)}).isValid())
                    throw DbError(QStringLiteral("no table %1").arg(table));
            // On an empty T_SchemaVersion, MAX gives NULL, which reads as 0 and is rejected like
            // any version above what this program knows.
            const int version = scalar(QStringLiteral("SELECT MAX(Version) FROM T_SchemaVersion")).toInt();
            if (version < 1 || version > Schema::CurrentVersion)
                throw DbError(QStringLiteral("schema version %1 cannot be restored by this program").arg(version));
            // A clean single file of the chosen database, whatever journal it came with.
            if (sqliteCopyTarget)
                scalar(QStringLiteral("VACUUM INTO ?"), {*sqliteCopyTarget});
        } catch (const DbError &e) {
            // Failures are only recorded here and rethrown after removeDatabase, so the named
            // connection is always removed.
            failure = e.text();
        }
        check.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!failure.isEmpty())
        throw DbError(failure);
}

QString DatabaseBackup::restore(const QString &file, const QString &safetyFolder)
{
    OperatorAuthority::require(m_db, Permission::Restore);
    TimedStep step(lcMaintenance, QStringLiteral("restore from %1").arg(file));
    QString safety;
    try {
        if (m_db.dialect().isSqlite()) {
            const QString staged = stagingPath(m_db.sqliteFilePath() + QStringLiteral(".restore"));
            try {
                // The chosen file is checked and copied into the staging file before anything else
                // happens, so a bad file stops the restore before the safety copy is taken or the
                // live database is touched.
                checkRestorable(file, &staged);
                safety = safetyCopy(safetyFolder);
                restoreSqlite(staged);
            } catch (...) {
                // On any failure the staging copy is deleted, including when the live file could
                // not be replaced.
                QFile::remove(staged);
                throw;
            }
        } else {
            checkRestorable(file, nullptr);
            safety = safetyCopy(safetyFolder);
            try {
                // The safety copy is taken before pg_restore, so a failed restore can be undone by
                // restoring that copy. If that second restore also throws, its error is the one
                // that propagates.
                restorePostgres(file);
            } catch (const Error &) {
                // pg_restore runs in one transaction, but tables dropped before it are back only from
                // the safety copy.
                restorePostgres(safety);
                throw;
            }
        }
        // The log entry is written after the swap, so it lands in the restored database.
        OperationLog(m_db).write(OperationLog::Restored, QStringLiteral("数据库"), QFileInfo(file).fileName(),
                                 QStringLiteral("恢复前的数据库保存在 %1").arg(safety));
        qCInfo(lcMaintenance).noquote() << "restored; the database before it is kept in" << safety;
        return safety;
    } catch (const Error &e) {
        qCWarning(lcMaintenance).noquote() << "restore from" << file << "failed:" << e.logText();
        QString reason = e.message();
        // A failed step may have left the connection closed, for example after restoreSqlite's
        // close. Reopening is attempted so that the program keeps a working database.
        if (!m_db.isConnected()) {
            try {
                m_db.reopen();
            } catch (const Error &reopen) {
                // The program is now without its database: the user must learn that too.
                qCCritical(lcMaintenance).noquote() << "reopening the database after the failed restore failed:"
                                                    << reopen.logText();
                reason += QLatin1Char('\n') + reopen.message();
            }
        }
        throw MaintenanceError(RestoreFailedMessage, reason);
    }
}

void DatabaseBackup::restoreSqlite(const QString &staged)
{
    const QString live = m_db.sqliteFilePath();
    // Moves the write-ahead log into the file, so nothing of the old database is left beside the new one.
    m_db.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    m_db.close();
    // The last connection to close removes the write-ahead log: a log still there means another
    // workstation or program has the database open, and would go on writing into the replaced file.
    if (QFileInfo::exists(live + QStringLiteral("-wal"))) {
        // The connection is reopened before refusing, so the program keeps working on the
        // unchanged database. The caller deletes the staged file.
        m_db.reopen();
        throw DbError(QStringLiteral("the database is open in another program or workstation; close it there first"));
    }
    renameInto(staged, live);
    m_db.reopen();
}

void DatabaseBackup::restorePostgres(const QString &file)
{
    const DatabaseSettings s = m_db.settings();
    const QString list = QString::fromUtf8(runPostgresTool(s, QStringLiteral("pg_restore"), {QStringLiteral("--list"), file}));

    // Only the tables, their rows, indexes and views: the schema and the extensions stay as they are.
    QStringList kept;
    QSet<QString> archivedTables;
    // SCHEMA, EXTENSION and extension-comment entries are removed from the list, so --clean does
    // not drop and recreate the schema or the extensions.
    const QRegularExpression skipped(QStringLiteral("^\\d+; \\d+ \\d+ (SCHEMA|EXTENSION|COMMENT - EXTENSION) "));
    // A line such as "…; … … TABLE public t_bill owner" yields "t_bill". That captured name is
    // what is later compared against the lowercased schema table names.
    const QRegularExpression table(QStringLiteral("^\\d+; \\d+ \\d+ TABLE \\S+ (\\S+) "));
    for (const QString &line : list.split(QLatin1Char('\n'))) {
        if (skipped.match(line).hasMatch())
            continue;
        const auto match = table.match(line);
        if (match.hasMatch())
            archivedTables.insert(match.captured(1));
        kept << line;
    }
    QTemporaryFile listFile;
    if (!listFile.open())
        throw SystemError(QStringLiteral("cannot write a temporary file"));
    listFile.write(kept.join(QLatin1Char('\n')).toUtf8());
    // Flushing makes the whole list visible to pg_restore, which reads the file by name while it
    // is still open here. The temporary file is deleted when listFile goes out of scope.
    listFile.flush();

    // Tables newer than the archive would stand in the way of the schema upgrade after it.
    for (const TableDef &t : Schema::tables())
        if (!archivedTables.contains(t.name.toLower()))
            m_db.exec(QStringLiteral("DROP TABLE IF EXISTS %1 CASCADE").arg(t.name));

    // --clean --if-exists drops each listed object before recreating it and tolerates missing
    // ones. --use-list limits the restore to the filtered entries. --single-transaction makes
    // pg_restore apply everything or nothing.
    QStringList args{QStringLiteral("--clean"), QStringLiteral("--if-exists"), QStringLiteral("--single-transaction"),
                     QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                     QStringLiteral("--use-list"), listFile.fileName(), QStringLiteral("--dbname"), s.name, file};
    runPostgresTool(s, QStringLiteral("pg_restore"), args);
    m_db.reopen();
}

void DatabaseBackup::compact()
{
    TimedStep step(lcMaintenance, QStringLiteral("compaction"));
    try {
        if (m_db.dialect().isSqlite()) {
            // VACUUM rewrites the file without free pages. ANALYZE then refreshes the planner's
            // statistics for the rewritten tables.
            m_db.exec(QStringLiteral("VACUUM"));
            m_db.exec(QStringLiteral("ANALYZE"));
        } else {
            // This system's tables only: the server's database may hold other companies' schemas.
            // Vacuuming also refreshes the visibility map, without which the reports' index-only
            // scans go back to the table rows.
            QStringList tables;
            for (const TableDef &t : Schema::tables())
                tables << t.name;
            // The table names come from Schema::tables() and are joined without quoting, as one
            // VACUUM ANALYZE statement.
            m_db.exec(QStringLiteral("VACUUM ANALYZE ") + tables.join(QStringLiteral(", ")));
        }
    } catch (const DbError &e) {
        qCWarning(lcMaintenance).noquote() << "compaction failed:" << e.logText();
        throw MaintenanceError(CompactFailedMessage, e.message());
    }
}

} // namespace kesvar
