/*
 * Builds the default grid layouts from the declared column sets. layout walks a declaration's grid
 * order; each entry receives its position as ShowID and keeps its former title. column copies a
 * ColumnSpec onto a GridColumn. shownColumns filters a layout down to its visible columns, and all
 * applies layout to every declaration listed by declaredGrids.
 */
#include "core/grid/GridDefaults.h"

#include "core/accounts/AccountColumns.h"
#include "core/bills/BillListColumns.h"
#include "core/maintenance/ImportMappingColumns.h"
#include "core/masterdata/MasterListColumns.h"
#include "core/stats/StatsColumns.h"
#include "core/stock/StockReportColumns.h"
#include "core/users/OperationLogColumns.h"

namespace kesvar {

// The columns in entry order, without their former titles.
QList<GridColumn> GridLayout::columns() const
{
    QList<GridColumn> columns;
    columns.reserve(entries.size());
    for (const Entry &entry : entries)
        columns << entry.column;
    return columns;
}

namespace {

// The declared reports and lists that a stored grid shows.
QList<const ColumnSet *> declaredGrids()
{
    // This order becomes the order of all(). The loop below adds the nine business-summary sets,
    // one for each pairing of three subjects with three modes.
    QList<const ColumnSet *> grids{&declared<StockQueryColumns>(), &declared<AlarmColumns>(), &declared<LedgerColumns>(),
                                   &declared<StockSummaryColumns>(), &declared<BusinessDetailColumns>(),
                                   &declared<SalesRankingColumns>(), &declared<BalanceColumns>(),
                                   &declared<StatementColumns>(), &declared<AgeingColumns>(), &declared<PaymentColumns>()};
    for (const SummarySubject subject : {SummarySubject::Partner, SummarySubject::Product, SummarySubject::Salesperson})
        for (const StatsMode mode : {StatsMode::Purchase, StatsMode::Sales, StatsMode::All})
            grids << &businessSummaryColumns(subject, mode);
    grids << &declared<BillListColumns>() << &declared<BillDetailColumns>() << &declared<BillFormColumns>()
          << &declared<PartnerListColumns>() << &declared<OpeningStockColumns>() << &declared<OperationLogColumns>()
          << &declared<PartnerPickerColumns>() << &declared<ProductPickerColumns>() << &declared<ProductListColumns>()
          << &declared<ImportMappingColumns>();
    return grids;
}

} // namespace

namespace GridDefaults {

GridColumn column(const ColumnSpec &spec, int position)
{
    GridColumn c;
    c.field = spec.key;
    c.title = spec.title;
    c.showId = position;
    c.width = spec.width;
    // A column is shown unless its spec marks it hidden.
    c.shown = !spec.hidden;
    c.sumField = spec.sum;
    c.dotSize = int(spec.decimals);
    c.showButton = spec.button;
    // A column becomes a combo exactly when its spec names a pick list, and that list name is
    // stored as comTable.
    c.combo = !spec.pickList.isEmpty();
    c.comTable = spec.pickList;
    return c;
}

GridLayout layout(const ColumnSet &declaration)
{
    GridLayout layout;
    layout.key = declaration.gridKey();
    for (const Column &c : declaration.gridOrder())
        layout.entries.append({column(c.spec(), int(layout.entries.size())), c.spec().formerTitle});
    return layout;
}

QList<GridColumn> shownColumns(const ColumnSet &declaration)
{
    QList<GridColumn> shown;
    // The full default layout is built on each call and then filtered, keeping left-to-right
    // order.
    for (const GridColumn &c : layout(declaration).columns())
        if (c.shown)
            shown << c;
    return shown;
}

QList<GridLayout> all()
{
    QList<GridLayout> layouts;
    for (const ColumnSet *declaration : declaredGrids())
        layouts << layout(*declaration);
    return layouts;
}

} // namespace GridDefaults
} // namespace kesvar
