#pragma once

#include "data/DbError.h"

#include <QDate>
#include <QString>

namespace kesvar {

class ConfigIni;
class Database;
class DataFolder;

// A backup, restore or compaction that did not happen. message() is the window's text
// ("备份失败!", "数据恢复失败!", "压缩数据库失败!"); reason() says why, for whoever looks closer.
class MaintenanceError : public RuleError
{
public:
    MaintenanceError(const QString &message, QString reason) : RuleError(message), m_reason(std::move(reason)) {}
    QString reason() const { return m_reason; }

private:
    QString m_reason;
};

// Whole-database backup, restore and compaction while the program keeps its connection.
//
// SQLite: a backup is a consistent snapshot taken with VACUUM INTO while other workstations go on
// working, written beside the target and renamed into place, so an older backup of the same name is
// replaced only by a complete one. A restore first checks that the chosen file is a database of
// this program, keeps a safety copy of the current one, writes the chosen database beside the live
// file, closes the connection, renames it into place and reopens (upgrading an older schema).
// PostgreSQL: the same through pg_dump / pg_restore in their custom format, refused with a clear
// reason where those tools are missing.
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
    // Where backups go when nobody chose a folder yet, and where a restore keeps its safety copy:
    // DataBase/Backup in the data folder.
    static QString defaultFolder(const DataFolder &folder);
    // The remembered folder, else the default one.
    static QString backupFolder(const ConfigIni &config, const DataFolder &folder);

    // ".db" for a SQLite file, ".dump" for a PostgreSQL archive: what the file lists offer.
    QString fileExtension() const;
    // folder + DBName + "_bak" + date "yyyy-MM-dd" + extension.
    QString backupFilePath(const QString &folder, const QDate &date = QDate::currentDate()) const;

    // Writes the backup into `folder` (created when missing) and returns its path. Throws
    // MaintenanceError(BackupFailedMessage).
    QString backup(const QString &folder, const QDate &date = QDate::currentDate());

    // Replaces the database by the one in `file` after keeping a safety copy of the current one in
    // `safetyFolder`; returns the safety copy's path. The connection is open again afterwards, on
    // the restored data. Throws MaintenanceError(RestoreFailedMessage) and leaves the database as
    // it was when the file is not a database of this program or anything else goes wrong.
    QString restore(const QString &file, const QString &safetyFolder);

    // VACUUM and ANALYZE (PostgreSQL: VACUUM ANALYZE of this system's tables). Throws
    // MaintenanceError(CompactFailedMessage).
    void compact();

private:
    void dumpTo(const QString &path);
    void checkRestorable(const QString &file, const QString *sqliteCopyTarget);
    void restoreSqlite(const QString &file);
    void restorePostgres(const QString &file);
    QString safetyCopy(const QString &folder);

    Database &m_db;
    QString m_baseName;
};

} // namespace kesvar
