#pragma once

#include "core/bills/BillLine.h"
#include "core/data/RowSet.h"

#include <QList>

namespace kesvar {

class Database;

// The bill lines as the line grid shows them (the T_BillDetail fields plus the calculated amount
// `Cmoney`), and a cell edit carried back into the line under the amount rule.
namespace BillLineRows {

RowSet toRows(const QList<BillLine> &lines);

// Applies the user's edit of `field` ("Number", "weight", "Price", "Cjtype", "memo") to the line.
// A count or weight keeps the other in step (BillLine::enterNumber / enterWeight, computed figures
// rounded to `quantityPlaces`); a basis change loads the product's list price. Returns false, with
// the line unchanged, for a field that is not editable or a figure that is not a number (an empty
// figure is 0).
bool applyEdit(const Database &db, BillLine &line, const QString &field, const QVariant &value,
               int quantityPlaces);

// The cells the clerk types into, left to right: the product code, then the fields applyEdit takes.
QStringList editableFields();
// The figures among them.
bool isFigure(const QString &field);

} // namespace BillLineRows
} // namespace kesvar
