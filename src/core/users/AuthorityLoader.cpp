/*
 * Reads an operator's authority rows and sets one flag per recognised Code, looking rows up in a
 * map built from AuthorityItems instead of searching the list each time.
 */
#include "core/users/AuthorityLoader.h"

#include "core/data/Database.h"

#include <QHash>
#include <QSet>

namespace kesvar {

namespace {
const QHash<QString, int> &rowsByCode()
{
    // Built once on first use; it yields the same rows as AuthorityItems::rowOf.
    static const QHash<QString, int> rows = [] {
        QHash<QString, int> byCode;
        const auto &items = AuthorityItems::all();
        for (int i = 0; i < int(items.size()); ++i)
            byCode.insert(items[size_t(i)].code, i + 1);
        return byCode;
    }();
    return rows;
}
} // namespace

AuthorityFlags AuthorityLoader::load(const QString &operatorName) const
{
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT Code, Authority FROM T_UserAuthority WHERE UserName = ? ORDER BY UserAuthorityID"),
        {operatorName});
    AuthorityFlags flags;
    QSet<int> seen; // a duplicated code counts once, by its first row
    for (int r = 0; r < rows.rowCount(); ++r) {
        // Codes are trimmed before lookup; an unknown code yields 0 and its row is skipped.
        const int row = rowsByCode().value(rows.value(r, QStringLiteral("Code")).toString().trimmed(), 0);
        if (row == 0 || seen.contains(row))
            continue;
        seen.insert(row);
        flags.set(row, rows.value(r, QStringLiteral("Authority")).toBool());
    }
    return flags;
}

} // namespace kesvar
