#include "TestDatabase.h"

#include "core/bills/BillListColumns.h"
#include "core/masterdata/MasterListColumns.h"
#include "core/masterdata/Partners.h"
#include "core/masterdata/Products.h"

#include <functional>

using namespace kesvar;
using kesvar::test::DatabaseTest;

// The master-data lists hold their table's columns, not rows built from the grid's declaration: a
// declared column the rows lack would show an empty column in the grid and the export.
TEST_F(DatabaseTest, MasterListsHoldEveryColumnTheirGridsShow)
{
    struct Case
    {
        const ColumnSet &grid;
        std::function<RowSet()> rows;
    };
    const Case cases[] = {
        {declared<ProductListColumns>(), [&] { return Products(db()).list(); }},
        {declared<ProductPickerColumns>(), [&] { return Products(db()).list(); }},
        {declared<PartnerListColumns>(), [&] { return Partners(db()).list(); }},
        {declared<PartnerPickerColumns>(), [&] { return Partners(db()).list(); }},
    };
    for (const Case &c : cases) {
        const RowSet rows = c.rows();
        for (const Column &column : c.grid.gridOrder())
            EXPECT_GE(rows.columnIndex(column), 0) << c.grid.gridKey().toStdString() << " " << column.key().toStdString();
    }
}

// A partner's opening balance and credit limit are amounts in both partner grids; the list's footer
// adds up the opening balances (a credit limit is no sum of anything). A stored layout from before
// gains them after the user's own columns, which stay as the user left them.
TEST(ListColumns, PartnerGridsGainTheAccountFigures)
{
    KESVAR_SKIP_WITHOUT_ENGINE();
    const auto &partners = declared<PartnerListColumns>();
    const QVariantList accountFields{partners.OpenBalance.key(), partners.CreditLimit.key()};
    const QStringList grids{partners.gridKey(), declared<PartnerPickerColumns>().gridKey()};
    test::TestDatabase testDb;
    {
        auto old = testDb.open();
        for (const QString &grid : grids) {
            old->exec("DELETE FROM T_FieldShow WHERE TableName = ? AND Field IN (?, ?)", QVariantList{grid} + accountFields);
            old->exec("UPDATE T_FieldShow SET Width = 33 WHERE TableName = ? AND ShowID = 0", {grid});
        }
    }
    auto upgraded = testDb.open();
    for (const QString &grid : grids) {
        const RowSet rows = upgraded->select(
            "SELECT Field, Name, Width, DotSize, SumField, show FROM T_FieldShow WHERE TableName = ? ORDER BY ShowID",
            {grid}, {"Field", "Name", "Width", "DotSize", "SumField", "show"});
        const int n = rows.rowCount();
        ASSERT_GE(n, 3) << grid.toStdString();
        EXPECT_EQ(rows.value(0, QStringLiteral("Width")).toInt(), 33) << grid.toStdString();
        const struct
        {
            int row;
            QString field;
            const char *title;
            bool sum;
        } expected[] = {{n - 2, partners.OpenBalance.key(), "期初余额", true},
                        {n - 1, partners.CreditLimit.key(), "信用额度", false}};
        for (const auto &e : expected) {
            EXPECT_EQ(rows.value(e.row, QStringLiteral("Field")).toString(), e.field) << grid.toStdString();
            EXPECT_EQ(rows.value(e.row, QStringLiteral("Name")).toString(), QString::fromUtf8(e.title));
            EXPECT_EQ(rows.value(e.row, QStringLiteral("DotSize")).toInt(), int(DecimalClass::Amount));
            EXPECT_EQ(rows.value(e.row, QStringLiteral("SumField")).toInt() == 1, e.sum);
            EXPECT_TRUE(rows.value(e.row, QStringLiteral("show")).toBool());
        }
    }
}
