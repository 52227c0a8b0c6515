/*
 * Clears chosen kinds of data by running the SQL stored in Dict_ClearData for each named action.
 * run first checks the ClearData permission and takes a full backup through DatabaseBackup. It
 * then executes every statement of the matching actions, plus an operation-log entry, inside one
 * Transaction. Only after a commit does it tell the database that bills, products, partners,
 * warehouses and dictionaries changed. statementsOf is the shared rule for splitting an action's
 * SQL into statements.
 */
#include "core/maintenance/DataInitialisation.h"

#include "core/app/LogCategories.h"
#include "core/app/TimedStep.h"
#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/data/Transaction.h"
#include "core/maintenance/DatabaseBackup.h"
#include "core/users/OperationLog.h"
#include "core/users/OperatorAuthority.h"

namespace kesvar {

const QString DataInitialisation::Warning =
    QStringLiteral("注意,此操作将把本软件里的所有数据都删除掉,如果您有重要数据,我们建议您先\n备份一下数据库.");
const QString DataInitialisation::Question = QStringLiteral("提醒,执行本操作您将丢失所有的数据,您确定要数据初始化吗?");
const QString DataInitialisation::NothingChosenMessage = QStringLiteral("请至少选择一项要清除的数据！");

QString DataInitialisation::questionFor(const QStringList &actions)
{
    // The captions are joined with the Chinese enumeration comma, in the order given.
    return QStringLiteral("提醒,执行本操作您将丢失以下数据：%1。您确定要数据初始化吗?").arg(actions.join(QStringLiteral("、")));
}
const QString DataInitialisation::SucceededMessage = QStringLiteral("数据初始化成功,数据已成功删除!");
const QString DataInitialisation::FailedMessage = QStringLiteral("数据初始化时有的项目失败,请再尝试一次!");

QStringList DataInitialisation::offeredActions() const
{
    QStringList actions;
    // The F_Flag filter applies only to what is offered. run reads every action row, so a caption
    // that is named but not offered still runs.
    const RowSet rows = m_db.select(QStringLiteral("SELECT Action FROM Dict_ClearData WHERE F_Flag = TRUE ORDER BY id"));
    for (int r = 0; r < rows.rowCount(); ++r)
        actions << rows.value(r, QStringLiteral("Action")).toString();
    return actions;
}

QStringList DataInitialisation::statementsOf(const QString &sql)
{
    QStringList pieces = sql.split(QLatin1Char(';'));
    // "DELETE FROM A; DELETE FROM B;" splits into "DELETE FROM A" and " DELETE FROM B". Text with
    // no ";", including the empty string, yields no statement at all.
    pieces.removeLast(); // the text after the last ";" (all of it when there is none) is not a statement
    return pieces;
}

QString DataInitialisation::run(const QStringList &actions, DatabaseBackup &backup, const QString &backupFolder)
{
    OperatorAuthority::require(m_db, Permission::ClearData);
    TimedStep step(lcMaintenance, QStringLiteral("data initialisation (%1)").arg(actions.join(QStringLiteral(", "))));
    // The backup is taken before the transaction and outside the try, so a failed backup
    // propagates as its own error and nothing is cleared.
    const QString backupPath = backup.backup(backupFolder);
    try {
        Transaction tx(m_db);
        const RowSet rows = m_db.select(QStringLiteral("SELECT Action, SQL FROM Dict_ClearData ORDER BY id"));
        QStringList done;
        // Actions run in the caller's order, not in id order. Each uses the first row with an
        // equal caption, so a caption listed twice runs twice and is logged twice.
        for (const QString &action : actions) {
            for (int r = 0; r < rows.rowCount(); ++r) {
                if (rows.value(r, QStringLiteral("Action")).toString() != action)
                    continue;
                for (const QString &statement : statementsOf(rows.value(r, QStringLiteral("SQL")).toString()))
                    m_db.exec(statement);
                done << action;
                break;
            }
        }
        // The log entry is written inside the same transaction, so it is committed together with
        // the clearing or not at all.
        OperationLog(m_db).write(OperationLog::Initialised, QStringLiteral("数据库"), done.join(QStringLiteral("、")),
                                 QStringLiteral("初始化前的备份: %1").arg(backupPath));
        tx.commit();
    } catch (const DbError &e) {
        qCWarning(lcMaintenance).noquote() << "data initialisation failed, nothing cleared:" << e.logText();
        throw RuleError(FailedMessage, e.message());
    }
    // Windows showing cleared data refresh as they would after any other committed change.
    for (DataKind kind : {DataKind::Bill, DataKind::Product, DataKind::Partner, DataKind::Warehouse,
                          DataKind::Dictionary})
        m_db.noteChange(kind);
    return backupPath;
}

} // namespace kesvar
