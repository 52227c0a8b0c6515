#pragma once

#include <QString>

namespace kesvar {

class Database;

// Each bill line carries copies of its bill's AddDate, sign and DepotName, and for a transfer the
// receiving warehouse as ToDepot (NULL on other bills). A bill's save writes them with its lines (so
// each line is written once); whatever else changes headers refreshes them here, in the same
// transaction.
namespace BillLineCopies {

// Every line (when the copies are introduced into an older database).
void refreshAll(Database &db);

// A warehouse renamed from `oldName` to `newName`, in the same way as the bills' headers.
void renameWarehouse(Database &db, const QString &oldName, const QString &newName);

} // namespace BillLineCopies
} // namespace kesvar
