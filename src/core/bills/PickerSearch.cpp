/*
 * Reads suggestion lists through Database::comboItems: the T_Other entries of one Type, and the
 * T_DepotName warehouse entries, each in ID order.
 */
#include "core/bills/PickerSearch.h"

#include "core/data/Database.h"

namespace kesvar::PickerSearch {

QStringList dictionary(const Database &db, const QString &type)
{
    return db.comboItems(QStringLiteral("SELECT * FROM T_Other WHERE Type = ? ORDER BY ID"), {type});
}

QStringList warehouses(const Database &db)
{
    return db.comboItems(QStringLiteral("SELECT * FROM T_DepotName WHERE DictType = 'DepotName' ORDER BY ID"));
}

} // namespace kesvar::PickerSearch
