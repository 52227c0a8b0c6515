#pragma once

#include <QString>

namespace kesvar {

class Database;

// Each bill line carries copies of its bill's AddDate, sign and DepotName, and for a transfer the
// receiving warehouse as ToDepot (NULL on other bills). Whatever changes a bill's header, or adds
// lines to it, refreshes the copies in the same transaction.
namespace BillLineCopies {

// The lines of one bill.
void refresh(Database &db, const QString &billCode);

// Every line (when the copies are introduced into an older database).
void refreshAll(Database &db);

// A warehouse renamed from `oldName` to `newName`, in the same way as the bills' headers.
void renameWarehouse(Database &db, const QString &oldName, const QString &newName);

} // namespace BillLineCopies
} // namespace kesvar
