/*
 * Manages the warehouse rows of T_DepotName, always filtered by DictType. Bills, opening stock and
 * bill line copies refer to a warehouse by name. A rename carries the new name into all of them,
 * and deleting the last row of a name is refused while anything still names it. Renames and
 * deletes run inside one Transaction, committed after the last step. Names need not be unique, so
 * the name-based methods act on every row with that name. Each change is reported through
 * noteChange.
 */
#include "core/masterdata/Warehouses.h"

#include "core/data/BillLineCopies.h"
#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/data/TextLimits.h"
#include "core/data/Transaction.h"
#include "core/users/OperationLog.h"

namespace kesvar {

const QString Warehouses::DictType = QStringLiteral("DepotName");

namespace {

RuleError noSuchWarehouse(const QString &name)
{
    return RuleError(QStringLiteral("仓库\"%1\"不存在!").arg(name));
}

} // namespace

const QString Warehouses::InUseMessage = QStringLiteral("该仓库已有期初库存或单据，不能删除！");

// Three checks, stopping at the first hit: opening stock, the warehouse of any bill, and the
// receiving side of transfer bills (diaobo = TRUE).
void Warehouses::requireUnused(const QString &name) const
{
    // A deleted warehouse that opening stock or bills still name would keep its stock in the
    // company total but in no warehouse, and could no longer be chosen to issue it.
    if (m_db.hasRows(QStringLiteral("SELECT 1 FROM T_DepotStart WHERE DepotName = ?"), {name})
        || m_db.hasRows(QStringLiteral("SELECT 1 FROM T_Bill WHERE DepotName = ?"), {name})
        || m_db.hasRows(QStringLiteral("SELECT 1 FROM T_Bill WHERE CustName = ? AND diaobo = TRUE"), {name}))
        throw RuleError(InUseMessage);
}

RowSet Warehouses::list() const
{
    return m_db.select(QStringLiteral("SELECT ID, DictName FROM T_DepotName WHERE DictType = ? ORDER BY ID"),
                       {DictType}, {QStringLiteral("ID"), QStringLiteral("DictName")});
}

QStringList Warehouses::names() const
{
    return m_db.comboItems(QStringLiteral("SELECT ID, DictName FROM T_DepotName WHERE DictType = ? ORDER BY ID"),
                           {DictType});
}

int Warehouses::add(const QString &name)
{
    // The length check and the insert both use the trimmed name. No duplicate check is made, so
    // add can create a second row with an existing name.
    TextLimits::require(QStringLiteral("T_DepotName"), QStringLiteral("DictName"), name.trimmed());
    const int id = m_db.scalar(QStringLiteral("INSERT INTO T_DepotName (DictName, DictType) VALUES (?, ?) RETURNING ID"),
                               {name.trimmed(), DictType}).toInt();
    m_db.noteChange(DataKind::Warehouse, name.trimmed());
    return id;
}

void Warehouses::rename(int id, const QString &newName)
{
    TextLimits::require(QStringLiteral("T_DepotName"), QStringLiteral("DictName"), newName.trimmed());
    Transaction tx(m_db);
    const QVariant old = m_db.scalar(QStringLiteral("SELECT DictName FROM T_DepotName WHERE ID = ?"), {id});
    // An ID with no row gives an invalid QVariant; the error then shows the ID as its name.
    if (!old.isValid())
        throw noSuchWarehouse(QString::number(id));
    // DictType is written again with the name.
    m_db.exec(QStringLiteral("UPDATE T_DepotName SET DictName = ?, DictType = ? WHERE ID = ?"),
              {newName.trimmed(), DictType, id});
    // The old name is passed as stored, the new one trimmed, so a rename that only trims
    // whitespace still updates the references.
    carryRename(old.toString(), newName.trimmed());
    tx.commit();
}

void Warehouses::rename(const QString &oldName, const QString &newName)
{
    TextLimits::require(QStringLiteral("T_DepotName"), QStringLiteral("DictName"), newName.trimmed());
    Transaction tx(m_db);
    // The IDs only establish that the name exists; the UPDATE below matches by name and so renames
    // every row with it.
    const QList<int> ids = idsOf(oldName);
    if (ids.isEmpty())
        throw noSuchWarehouse(oldName);
    m_db.exec(QStringLiteral("UPDATE T_DepotName SET DictName = ? WHERE DictName = ? AND DictType = ?"),
              {newName.trimmed(), oldName, DictType});
    carryRename(oldName, newName.trimmed());
    tx.commit();
}

void Warehouses::carryRename(const QString &oldName, const QString &newName)
{
    // Both names are reported even when they are equal. A rename to the same name stops here, with
    // no log entry and no reference updates.
    m_db.noteChange(DataKind::Warehouse, oldName);
    m_db.noteChange(DataKind::Warehouse, newName);
    if (oldName == newName)
        return;
    OperationLog(m_db).write(OperationLog::Renamed, DataKind::Warehouse, newName,
                             QStringLiteral("%1 → %2").arg(oldName, newName));
    m_db.exec(QStringLiteral("UPDATE T_DepotStart SET DepotName = ? WHERE DepotName = ?"), {newName, oldName});
    m_db.exec(QStringLiteral("UPDATE T_Bill SET DepotName = ? WHERE DepotName = ?"), {newName, oldName});
    // Only a transfer keeps a warehouse in CustName (its receiving side); other bills keep a
    // partner there, which may happen to carry the same name.
    m_db.exec(QStringLiteral("UPDATE T_Bill SET CustName = ? WHERE CustName = ? AND diaobo = TRUE"), {newName, oldName});
    BillLineCopies::renameWarehouse(m_db, oldName, newName);
}

void Warehouses::remove(int id)
{
    Transaction tx(m_db);
    // When the ID has no row, no usage check runs, the DELETE removes nothing and no log is
    // written, yet the change is still reported and committed. With rows 1 and 2 both named "A",
    // removing 1 skips the check because row 2 still carries the name.
    const QVariant name = m_db.scalar(QStringLiteral("SELECT DictName FROM T_DepotName WHERE ID = ?"), {id});
    // Another row of the same name keeps the name usable, so only the last one is guarded.
    if (name.isValid()
        && !m_db.hasRows(QStringLiteral("SELECT 1 FROM T_DepotName WHERE DictName = ? AND DictType = ? AND ID <> ?"),
                         {name, DictType, id}))
        requireUnused(name.toString());
    m_db.exec(QStringLiteral("DELETE FROM T_DepotName WHERE ID = ?"), {id});
    if (name.isValid())
        OperationLog(m_db).write(OperationLog::Deleted, DataKind::Warehouse, name.toString());
    m_db.noteChange(DataKind::Warehouse);
    tx.commit();
}

void Warehouses::remove(const QString &name)
{
    Transaction tx(m_db);
    if (idsOf(name).isEmpty())
        throw noSuchWarehouse(name);
    // Every row of the name goes, so the usage check always applies here.
    requireUnused(name);
    m_db.exec(QStringLiteral("DELETE FROM T_DepotName WHERE DictName = ? AND DictType = ?"), {name, DictType});
    OperationLog(m_db).write(OperationLog::Deleted, DataKind::Warehouse, name);
    m_db.noteChange(DataKind::Warehouse, name);
    tx.commit();
}

QList<int> Warehouses::idsOf(const QString &name) const
{
    QList<int> ids;
    const RowSet rows = m_db.select(QStringLiteral("SELECT ID FROM T_DepotName WHERE DictName = ? AND DictType = ?"),
                                    {name, DictType});
    for (int r = 0; r < rows.rowCount(); ++r)
        ids << rows.value(r, QStringLiteral("ID")).toInt();
    return ids;
}

} // namespace kesvar
