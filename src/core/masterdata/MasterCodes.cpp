/*
 * Checks and changes a master table's rows by their code, for whatever table and code column the
 * constructor is given. The table and column names are spliced into the SQL text, while the codes
 * are bound as parameters. taken() and requireExisting() only read. setDisabled() and remove()
 * write and then announce the change under the stored kind; remove() also writes its operation-log
 * entry inside the same transaction.
 */
#include "core/masterdata/MasterCodes.h"

#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/data/SqlDialect.h"
#include "core/data/Transaction.h"
#include "core/users/OperationLog.h"

#include <QSqlQuery>

namespace kesvar {

MasterCodes::MasterCodes(Database &db, DataKind kind, QString table, QString codeColumn, QString missingMessage)
    : m_db(db)
    , m_kind(kind)
    , m_table(std::move(table))
    , m_column(std::move(codeColumn))
    , m_missingMessage(std::move(missingMessage))
{
}

bool MasterCodes::taken(const QString &code, const QString &except) const
{
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 %3 ?%4")
                      .arg(m_table, m_column, m_db.dialect().likeOperator(), m_db.dialect().likeEscape());
    // No wildcard is added around the escaped code, so the match covers the whole trimmed value
    // rather than a part of it.
    QVariantList params = {escapeLike(code.trimmed())};
    if (!except.isEmpty()) {
        // The record's own row is left out by its exact old code, so a record that keeps its code
        // is not reported as taken.
        sql += QStringLiteral(" AND %1 <> ?").arg(m_column);
        params << except.trimmed();
    }
    return m_db.hasRows(sql, params);
}

void MasterCodes::requireExisting(const QString &code) const
{
    if (!m_db.hasRows(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(m_table, m_column), {code.trimmed()}))
        throw RuleError(m_missingMessage.arg(code));
}

void MasterCodes::requireUpdated(const QSqlQuery &update, const QString &code) const
{
    // numRowsAffected() also gives -1 when the driver cannot tell, and that case fails here too.
    if (update.numRowsAffected() < 1)
        throw DbError(QStringLiteral("%1: no row with %2 '%3'").arg(m_table, m_column, code));
}

void MasterCodes::setDisabled(const QString &code, bool disabled)
{
    requireExisting(code);
    m_db.exec(QStringLiteral("UPDATE %1 SET flag = ? WHERE %2 = ?").arg(m_table, m_column), {disabled, code.trimmed()});
    m_db.noteChange(m_kind, code.trimmed());
}

void MasterCodes::remove(const QString &code)
{
    // The transaction opens before the existence check, so the check, the delete, the log entry
    // and the change notice commit together or not at all.
    Transaction tx(m_db);
    requireExisting(code);
    m_db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(m_table, m_column), {code.trimmed()});
    OperationLog(m_db).write(OperationLog::Deleted, m_kind, code.trimmed());
    m_db.noteChange(m_kind, code.trimmed());
    tx.commit();
}

} // namespace kesvar
