/*
 * Keeps the bill-header copies on bill lines in step with T_Bill: refreshAll recomputes all four
 * copied columns with one correlated UPDATE, and renameWarehouse carries a warehouse rename into
 * both warehouse columns.
 */
#include "core/data/BillLineCopies.h"

#include "core/data/Database.h"

namespace kesvar::BillLineCopies {

// One statement for both engines: a correlated look-up per copied column.
void refreshAll(Database &db)
{
    // Closes each scalar subquery, so a line whose BillCode matches no bill gets NULL in every
    // copy.
    const QString header = QStringLiteral(" FROM T_Bill b WHERE b.BillCode = T_BillDetail.BillCode)");
    // The CASE has no ELSE, so ToDepot stays NULL unless diaobo is TRUE.
    db.exec(QStringLiteral("UPDATE T_BillDetail SET AddDate = (SELECT b.AddDate") + header
            + QStringLiteral(", sign = (SELECT b.sign") + header + QStringLiteral(", DepotName = (SELECT b.DepotName") + header
            + QStringLiteral(", ToDepot = (SELECT CASE WHEN b.diaobo = TRUE THEN COALESCE(b.CustName, '') END") + header);
}

void renameWarehouse(Database &db, const QString &oldName, const QString &newName)
{
    db.exec(QStringLiteral("UPDATE T_BillDetail SET DepotName = ? WHERE DepotName = ?"), {newName, oldName});
    db.exec(QStringLiteral("UPDATE T_BillDetail SET ToDepot = ? WHERE ToDepot = ?"), {newName, oldName});
}

} // namespace kesvar::BillLineCopies
