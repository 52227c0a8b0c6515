/*
 * Runs a master-record save inside Transaction::run and turns the store's failures into user
 * messages. A unique-key violation becomes the duplicate-code ValidationError on the given column.
 * Any other DbError is logged and rethrown with a fixed message that keeps the engine's native
 * code. Other exceptions from the work, such as ValidationError or RuleError, are not caught here
 * and pass through unchanged.
 */
#include "core/masterdata/MasterSave.h"

#include "core/app/LogCategories.h"
#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/data/Transaction.h"
#include "core/masterdata/ValidationError.h"

namespace kesvar::MasterSave {

const QString SaveFailedMessage = QStringLiteral("数据出错,数据不能保存!");

void run(Database &db, const QString &duplicateMessage, const QString &codeColumn, const std::function<void()> &work)
{
    try {
        Transaction::run(db, work);
    } catch (const DbError &e) {
        if (db.dialect().isUniqueViolation(e))
            throw ValidationError::duplicate(duplicateMessage, codeColumn);
        // The user reads the system's message; the engine's own words go to the log.
        qCWarning(lcMasterData).noquote() << "save refused by the engine, code" << e.nativeCode() << ":" << e.text();
        throw DbError(SaveFailedMessage, e.nativeCode());
    }
}

} // namespace kesvar::MasterSave
