#pragma once

#include "core/data/ColumnSet.h"

namespace kesvar {

// The spreadsheet import's mapping list (grid "import"), declared once: which spreadsheet column
// fills which target field. Identifiers are the keys.
struct ImportMappingColumns : ColumnSet
{
    ImportMappingColumns() : ColumnSet(QStringLiteral("import")) { setGridOrder({FieldName, F_Field, S_Field}); }

    const Column ImportID = add(ColumnSpec::figure("ImportID", DecimalClass::None, "", 0));
    const Column FieldName = add(ColumnSpec::text("FieldName", "目标字段", 140));
    const Column F_Field = add(ColumnSpec::text("F_Field", "Excel列标题", 160));
    const Column S_Field = add(ColumnSpec::text("S_Field", "数据库字段", 110).hiddenByDefault());
};

} // namespace kesvar
