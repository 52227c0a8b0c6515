#pragma once

namespace kesvar::gui {

class DataGrid;

// Bill numbers and names are read whole: the first rows a grid shows widen the columns holding
// them (BillCode and the fields ending in "Name") to their content. Widths are never narrowed,
// and later rows leave the columns as the user has them.
void fitNameColumnsOnFirstRows(DataGrid *grid);

} // namespace kesvar::gui
