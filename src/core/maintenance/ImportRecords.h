#pragma once

#include <QString>

namespace kesvar {

struct Partner;
struct Product;

// Sets one column of a record from a sheet cell's displayed text: numbers plainly written (an empty
// cell: none), days as yyyy-MM-dd, texts as they stand. RuleError naming `label` (the column's
// caption) for a text of the wrong kind. Returns false for a column the record does not hold or an import may not write
// (the quick code is built from the name, the disabled flag starts cleared).
namespace ImportRecords {

bool setProductColumn(Product &product, const QString &column, const QString &text, const QString &label);
bool setPartnerColumn(Partner &partner, const QString &column, const QString &text, const QString &label);

} // namespace ImportRecords
} // namespace kesvar
