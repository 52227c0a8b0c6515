#pragma once

#include "core/data/DbError.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kesvar {

class ConfigIni;
class Database;
class DataFolder;

// A backup, restore or compaction that did not happen. message() is the window's text
// ("备份失败!", "数据恢复失败!", "压缩数据库失败!"); detail() says why, for whoever looks closer.
class MaintenanceError : public RuleError
{
public:
    MaintenanceError(const QString &message, QString reason) : RuleError(message, std::move(reason)) {}
};

// Whole-database backup, restore and compaction while the program keeps its connection.
//
// A backup never replaces a file: its name carries the moment it was taken, and a name already
// taken gets a numbered suffix. SQLite: a backup is a consistent snapshot taken with VACUUM INTO
// while other workstations go on working, written under a name of its own and moved to its final
// name only when complete. A restore first checks that the chosen file is a database of
// this program, keeps a safety copy of the current one, writes the chosen database beside the live
// file, closes the connection, renames it into place and reopens (upgrading an older schema).
// PostgreSQL: the same through pg_dump / pg_restore in their custom format, refused with a clear
// reason where those tools are missing.
// One file in a backup folder, as the backup window lists it.
struct BackupFile
{
    QString path;
    QString fileName;
    QDateTime modified;
    qint64 size = 0;
};

class DatabaseBackup
{
public:
    DatabaseBackup(Database &db, QString baseName) : m_db(db), m_baseName(std::move(baseName)) {}

    static const QString BackupSucceededMessage;  // "备份成功,文件备份在:" (followed by the path)
    static const QString BackupFailedMessage;     // "备份失败!"
    static const QString NoFileChosenMessage;     // "请选择一个恢复的数据库"
    static const QString RestoreQuestion;         // "注意,执行此操作会导致数据丢失,建议您先做好数据的备份!"
    static const QString RestoreSucceededMessage; // "数据恢复成功!"
    static const QString RestoreFailedMessage;    // "数据恢复失败!"
    static const QString CompactSucceededMessage; // "压缩数据库成功!"
    static const QString CompactFailedMessage;    // "压缩数据库失败!"

    // DBName of Config.ini [Config], else the database file's (or server database's) own name.
    static QString baseNameFor(const ConfigIni &config, const Database &db);
    // The folder last chosen for backups ([config] DirectoryList), empty when none.
    static QString rememberedFolder(const ConfigIni &config);
    static void rememberFolder(ConfigIni &config, const QString &folder);
    // Where backups go when nobody chose a folder yet: "Kesvar备份" in the user's documents folder,
    // away from the data folder, so losing that folder does not take the backups with it.
    static QString defaultFolder();
    // Where a restore keeps its safety copy of the replaced database: DataBase/Backup in the data folder.
    static QString safetyFolder(const DataFolder &folder);
    // The remembered folder, else the default one.
    static QString backupFolder(const ConfigIni &config);

    // ".db" for a SQLite file, ".dump" for a PostgreSQL archive: what the file lists offer.
    QString fileExtension() const;
    // folder + DBName + "_bak" + moment "yyyy-MM-dd_HHmmss" + extension; when a file of that name
    // exists, "_2", "_3" … before the extension.
    QString backupFilePath(const QString &folder, const QDateTime &moment = QDateTime::currentDateTime()) const;
    // The files of this engine's backup kind in `folder`, newest first.
    QList<BackupFile> backupsIn(const QString &folder) const;

    // Writes the backup into `folder` (created when missing) and returns its path. Throws
    // MaintenanceError(BackupFailedMessage).
    QString backup(const QString &folder, const QDateTime &moment = QDateTime::currentDateTime());

    // Replaces the database by the one in `file` after keeping a safety copy of the current one in
    // `safetyFolder`; returns the safety copy's path. The connection is open again afterwards, on
    // the restored data. Throws MaintenanceError(RestoreFailedMessage) and leaves the database as
    // it was when the file is not a database of this program or anything else goes wrong.
    QString restore(const QString &file, const QString &safetyFolder);

    // VACUUM and ANALYZE (PostgreSQL: VACUUM ANALYZE of this system's tables). Throws
    // MaintenanceError(CompactFailedMessage).
    void compact();

private:
    // Writes the database to a fresh file named after `stem` and returns its path; never over a file.
    QString dumpToFreshFile(const QString &stem);
    void dumpTo(const QString &staged);
    void checkRestorable(const QString &file, const QString *sqliteCopyTarget);
    void restoreSqlite(const QString &file);
    void restorePostgres(const QString &file);
    QString safetyCopy(const QString &folder);

    Database &m_db;
    QString m_baseName;
};

} // namespace kesvar
