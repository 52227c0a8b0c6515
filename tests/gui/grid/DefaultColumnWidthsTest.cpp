/*
 * Checks that the column widths seeded for the demo company show long, realistic values whole.
 * Five grids built from demo data and one long bill line are shown at 1200 by 400, and each
 * visible column's width is compared with what its cells and title need.
 */
#include "TestDatabase.h"

#include "core/app/Session.h"
#include "core/bills/BillLine.h"
#include "core/bills/BillLineRows.h"
#include "core/bills/BillProduct.h"
#include "core/maintenance/DemoCompany.h"
#include "core/masterdata/Partners.h"
#include "core/masterdata/Products.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridTableModel.h"

#include <QApplication>
#include <QHeaderView>

using namespace kesvar;
using namespace kesvar::gui;

namespace {

// The shown columns whose cells or titles need more room than the column has.
QStringList tooNarrow(DataGrid &grid)
{
    QStringList narrow;
    const QFontMetrics titles(grid.horizontalHeader()->font());
    for (int c = 0; c < grid.model()->columnCount(); ++c) {
        if (grid.isColumnHidden(c))
            continue;
        const GridColumn &column = grid.tableModel()->columns().at(c);
        // sizeHintForColumn is cast through QAbstractItemView to call its public declaration,
        // which still dispatches to the table view's override. The title needs its text advance
        // plus 12.
        const int needed = std::max(static_cast<QAbstractItemView &>(grid).sizeHintForColumn(c), titles.horizontalAdvance(column.title) + 12);
        if (needed > grid.columnWidth(c))
            narrow << QStringLiteral("%1 %2 < %3").arg(column.field).arg(grid.columnWidth(c)).arg(needed);
    }
    return narrow;
}

} // namespace

// The seeded widths show the sample company's longest usual values whole.
TEST(DefaultColumnWidths, FitTheLongestUsualValues)
{
    test::TestDatabase testDb;
    auto db = testDb.open();
    DemoCompany(*db).fill();
    Session session;
    session.db = db.get();
    session.options.dotPrice = 2;
    session.options.dotNum = 3;
    session.options.dotMon = 2;

    // A bill line with the longest values: codes, "低合金高强度钢", counts up to 99,999.999.
    BillLine line = BillLine::forProduct(*BillProducts::find(*db, QStringLiteral("GB-20")));
    line.goodsCode = QStringLiteral("GZG-20");
    line.goodsCz = QStringLiteral("低合金高强度钢");
    line.setStoredValues(QStringLiteral("重量"), 99999.999, 99999.999, 4450.5, 9999999.99);
    line.hxl = 3.454;
    line.cbprice = 4450.5;
    line.memo = QStringLiteral("加急送货");

    struct Grid { const char *key; RowSet rows; };
    // Each entry pairs a grid key with the rows that grid would show; BillForm gets the single
    // long bill line, the others demo master data.
    const Grid grids[] = {
        {"BillForm", BillLineRows::toRows({line})},
        {"goods", Products(*db).list()},
        {"Custom", Partners(*db).list()},
        {"SelectGoods", Products(*db).list()},
        {"SelectCust", Partners(*db).all()},
    };
    for (const Grid &g : grids) {
        DataGrid grid(session);
        grid.resize(1200, 400);
        grid.setRows(g.rows);
        grid.setupGrid(QString::fromLatin1(g.key));
        grid.show();
        // The grid is shown and events processed so cells are measured after layout with real
        // fonts.
        QApplication::processEvents();
        // On failure the message lists each offender as field, width and needed width.
        EXPECT_TRUE(tooNarrow(grid).isEmpty()) << g.key << ": " << tooNarrow(grid).join("; ").toStdString();
    }
}
