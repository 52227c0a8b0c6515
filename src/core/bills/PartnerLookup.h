#pragma once

#include "core/data/RowSet.h"
#include "core/masterdata/Partners.h"

#include <QStringList>

namespace kesvar {

class Database;

// Finds the partner a clerk typed into a bill's partner field instead of picking it: by code,
// quick code or name, among the current partners a bill of that type deals with.
namespace PartnerLookup {

// Suppliers for purchase receipts and returns, customers for sales deliveries and returns, any
// partner for the other types.
PartnerKind kindFor(const QString &billType);

// The names of the partners whose code, quick code or name is the typed text (letter case and
// surrounding blanks aside).
QStringList exactMatches(const Database &db, const QString &typed, PartnerKind kind);

// The partners (every T_Custom column) whose code, quick code or name contains the typed text, by
// code: what the partner picker starts with.
RowSet containing(const Database &db, const QString &typed, PartnerKind kind);

} // namespace PartnerLookup
} // namespace kesvar
