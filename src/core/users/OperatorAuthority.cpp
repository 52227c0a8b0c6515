/*
 * Answers permission questions by Code. The Code is turned into its row among the authority items,
 * and the flags are asked about that row. The Database form reloads the operator's flags on every
 * call and skips the check when no operator is set.
 */
#include "core/users/OperatorAuthority.h"

#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/users/AuthorityItems.h"
#include "core/users/AuthorityLoader.h"

namespace kesvar {

bool OperatorAuthority::allows(const AuthorityFlags &flags, const QString &code)
{
    return flags.isAllowed(AuthorityItems::rowOf(code));
}

QString OperatorAuthority::refusalMessage(const QString &code)
{
    const int row = AuthorityItems::rowOf(code);
    // Rows count from 1, so row 3 is read at index 2; a row of 0 or less puts the Code itself in
    // the message.
    const QString name = row > 0 ? AuthorityItems::all().at(size_t(row - 1)).functionName : code;
    return QStringLiteral("您没有【%1】的权限！").arg(name);
}

void OperatorAuthority::require(const AuthorityFlags &flags, const QString &code)
{
    if (!allows(flags, code))
        throw RuleError(refusalMessage(code));
}

void OperatorAuthority::require(Database &db, const QString &code)
{
    if (db.operatorName().isEmpty())
        return;
    require(AuthorityLoader(db).load(db.operatorName()), code);
}

} // namespace kesvar
