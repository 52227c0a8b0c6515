/*
 * Rebuilds stored quick codes that still contain a Chinese character. For each table it reads
 * every row, computes new codes from the names, then writes them through one prepared UPDATE.
 * rebuild runs this for products and partners and adds up the counts.
 */
#include "core/masterdata/StaleQuickCodes.h"

#include "core/data/Database.h"
#include "core/data/TextLimits.h"
#include "core/masterdata/QuickCode.h"

#include <QList>
#include <QPair>

namespace kesvar::StaleQuickCodes {

namespace {

int rebuildTable(Database &db, const QString &table, const QString &id, const QString &name, const QString &code)
{
    // The rebuilt code is cut to the column's character limit, so the UPDATE never stores more
    // than the column holds.
    const int limit = TextLimits::maxChars(table, code);
    QList<QPair<QVariant, QString>> stale;
    QSqlQuery rows = db.read(QStringLiteral("SELECT %1, %2, %3 FROM %4").arg(id, name, code, table));
    // Every row is collected before any update runs, so no UPDATE is issued while this SELECT is
    // still being read.
    while (rows.next())
        if (HasChineseCharacter(rows.value(2).toString()))
            stale.append({rows.value(0), TextLimits::cut(QuickCode(rows.value(1).toString()), limit)});
    Database::requireAllRowsRead(rows);

    QSqlQuery update = db.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, code, id));
    for (const auto &[rowId, newCode] : stale)
        Database::execPrepared(update, {newCode, rowId});
    // Only rows whose code held a Chinese character are counted and rewritten; the others keep
    // their stored code.
    return int(stale.size());
}

} // namespace

int rebuild(Database &db)
{
    return rebuildTable(db, QStringLiteral("T_Goods"), QStringLiteral("GoodsID"), QStringLiteral("GoodsName"),
                        QStringLiteral("barcode"))
        + rebuildTable(db, QStringLiteral("T_Custom"), QStringLiteral("CustID"), QStringLiteral("CustName"),
                       QStringLiteral("barCode"));
}

} // namespace kesvar::StaleQuickCodes
