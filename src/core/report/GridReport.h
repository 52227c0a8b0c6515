#pragma once

#include "core/data/RowSet.h"
#include "core/grid/GridColumn.h"
#include "core/report/ReportJob.h"

#include <QList>

namespace kesvar::report {

// The grid printer: a report laid out from what a grid shows instead of from a template. One title
// row (two where columns share a group title "group|own"), one row per data row, the footer sums of
// the summing columns on the last page and the page number on every page. Column widths follow the
// grid's, shrunk together when they do not fit; wide grids print across (landscape).
namespace GridReport {

// The dataset name the rows are bound under.
inline const QString Dataset = QStringLiteral("D");

// `columns` left to right with their current widths in pixels; `decimals` per column (-1 prints the
// value as it is); `rows` in the order they are shown.
ReportJob job(const RowSet &rows, const QList<GridColumn> &columns, const QList<int> &decimals);

} // namespace GridReport
} // namespace kesvar::report
