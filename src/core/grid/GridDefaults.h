#pragma once

#include "core/data/ColumnSet.h"
#include "core/grid/GridColumn.h"

#include <QList>
#include <QString>

namespace kesvar {

// The default layout of a grid: the T_FieldShow rows a database receives for a grid key.
struct GridLayout
{
    struct Entry
    {
        GridColumn column;
        QString formerTitle; // a title an earlier default gave the column, renamed in stored grids
    };
    QString key;
    QList<Entry> entries; // left to right

    QList<GridColumn> columns() const;
};

namespace GridDefaults {

// A declared column as a grid column at `position` (its ShowID).
GridColumn column(const ColumnSpec &spec, int position);

// The default layout of a declared report or list: its grid order, each column with its declared
// title, width, number format class, footer sum and visibility.
GridLayout layout(const ColumnSet &declaration);

// The shown columns of a declaration's default layout, left to right: how rows are shown or
// exported when no stored layout exists (columns that depend on the data, such as warehouses).
QList<GridColumn> shownColumns(const ColumnSet &declaration);

// Every grid key's default layout: the declared reports' and lists'.
QList<GridLayout> all();

} // namespace GridDefaults
} // namespace kesvar
