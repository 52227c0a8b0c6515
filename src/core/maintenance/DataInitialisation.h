#pragma once

#include <QString>
#include <QStringList>

namespace kesvar {

class Database;
class DatabaseBackup;

// Empties chosen kinds of business data, as the actions of Dict_ClearData describe them: each
// action's SQL is cut at every ";", each piece before a ";" is one statement, the text after the
// last ";" is not run. All ticked actions run in one transaction, after a backup of the whole
// database, so one failing statement leaves everything as it was and a wrong click has a way back.
class DataInitialisation
{
public:
    explicit DataInitialisation(Database &db) : m_db(db) {}

    static const QString Warning;         // the dialog's red warning
    static const QString Question;        // "提醒,执行本操作您将丢失所有的数据,您确定要数据初始化吗?"
    static const QString NothingChosenMessage; // "请至少选择一项要清除的数据！"
    // The question before a run, naming the kinds of data that `actions` clear.
    static QString questionFor(const QStringList &actions);
    static const QString SucceededMessage; // "数据初始化成功,数据已成功删除!"
    static const QString FailedMessage;    // "数据初始化时有的项目失败,请再尝试一次!"

    // The captions of the offered actions (F_Flag true), in id order.
    QStringList offeredActions() const;

    // The statements an action's SQL text runs, in order.
    static QStringList statementsOf(const QString &sql);

    // Backs the database up into `backupFolder` (MaintenanceError "备份失败!" stops everything),
    // then runs the named actions in one transaction and records the run in the operation log,
    // after the clearing so the record survives it. A name without an action row is skipped.
    // Returns the backup's path. Throws RuleError(FailedMessage) when a statement fails.
    QString run(const QStringList &actions, DatabaseBackup &backup, const QString &backupFolder);

private:
    Database &m_db;
};

} // namespace kesvar
