/*
 * Widens a grid's columns holding bill codes or names to fit their content once the grid's model
 * has data. The fit is tried at once; if the model is still empty, a helper object owned by the
 * grid listens for model resets and retries the fit on each one, deleting itself after the first
 * fit that succeeds.
 */
#include "gui/grid/NameColumnFit.h"

#include "gui/grid/DataGrid.h"
#include "gui/grid/GridTableModel.h"


namespace kesvar::gui {

namespace {

// Returns false only when the model has no rows or no columns, which tells the caller to keep
// waiting; hidden columns are skipped.
bool fitNameColumns(DataGrid *grid)
{
    const GridTableModel *model = grid->tableModel();
    if (model->rowCount() == 0 || model->columnCount() == 0)
        return false;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString field = model->columns().at(c).field;
        const bool holdsName = field.compare(QLatin1String("BillCode"), Qt::CaseInsensitive) == 0
            || field.endsWith(QLatin1String("Name"), Qt::CaseInsensitive);
        if (!holdsName || grid->isColumnHidden(c))
            continue;
        // The width is read before the fit so that shorter content cannot shrink the column; for
        // example, 40 px of text in a 120 px column ends back at 120.
        const int width = grid->columnWidth(c);
        grid->resizeColumnToContents(c);
        if (grid->columnWidth(c) < width)
            grid->setColumnWidth(c, width);
    }
    return true;
}

} // namespace

void fitNameColumnsOnFirstRows(DataGrid *grid)
{
    if (fitNameColumns(grid))
        return;
    // Waits, as a child of the grid, for the first rows; gone once they came.
    auto *waiter = new QObject(grid);
    QObject::connect(grid->tableModel(), &QAbstractItemModel::modelReset, waiter, [grid, waiter] {
        if (fitNameColumns(grid))
            waiter->deleteLater();
    });
}

} // namespace kesvar::gui
