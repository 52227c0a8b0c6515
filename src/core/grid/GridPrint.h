#pragma once

#include "data/RowSet.h"
#include "grid/GridColumn.h"
#include "report/ReportJob.h"

#include <QList>
#include <QString>

namespace kesvar::GridPrint {

// The print of a list grid as it is shown (PrintDBGridEh): the title line, the shown columns left to
// right with their titles and formats, every row in the shown order, and the footer sums. Columns
// share the page width in proportion to their widths on screen; wide grids print landscape.
// `decimals` holds each column's decimals (-1 for none), as the grid shows them.
report::ReportJob job(const QString &title, const QList<GridColumn> &columns, const QList<int> &decimals,
                      RowSet rows);

} // namespace kesvar::GridPrint
