#include "core/data/RowSet.h"
#include "core/grid/GridDefaults.h"
#include "core/stock/StockReportColumns.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace kesvar;

// A key seeded twice, or a field twice in one layout, would give a grid two rows for one column.
TEST(GridDefaults, EveryKeyHasOneLayoutWithEachFieldOnce)
{
    QSet<QString> keys;
    for (const GridLayout &layout : GridDefaults::all()) {
        EXPECT_FALSE(layout.key.isEmpty());
        EXPECT_FALSE(keys.contains(layout.key.toCaseFolded())) << layout.key.toStdString();
        keys.insert(layout.key.toCaseFolded());
        QSet<QString> fields;
        for (const GridColumn &column : layout.columns()) {
            EXPECT_FALSE(fields.contains(column.field.toCaseFolded())) << layout.key.toStdString() << " " << column.field.toStdString();
            fields.insert(column.field.toCaseFolded());
        }
    }
    for (const char *key : {"viewdepot", "depotwarn", "depotdetail", "DepotCount", "R_BillDetail", "saleph", "R_GoodsCountQB", "goods"})
        EXPECT_TRUE(keys.contains(QString::fromLatin1(key).toCaseFolded())) << key;
}

// Rows are read by a declared column whether they were built from its declaration, from another
// one or from a plain statement whose engine folded the names.
TEST(GridDefaults, DeclaredColumnsReadAnyRowsByTheirKey)
{
    const auto &alarm = declared<AlarmColumns>();
    RowSet declaredRows(alarm);
    RowValues row(alarm);
    row[alarm.depotnum] = 5.0;
    declaredRows.appendRow(std::move(row));
    EXPECT_EQ(declaredRows.columns(), alarm.keys());
    EXPECT_EQ(declaredRows.value(0, alarm.depotnum), QVariant(5.0));
    EXPECT_TRUE(declaredRows.value(0, alarm.goodscode).isNull());

    RowSet folded = RowSet::withColumns({QStringLiteral("depotweight"), QStringLiteral("upnum")});
    folded.appendRow({1.5, 7});
    EXPECT_EQ(folded.value(0, alarm.Upnum), QVariant(7));
    EXPECT_EQ(folded.value(0, declared<StockQueryColumns>().depotweight), QVariant(1.5));
    EXPECT_TRUE(folded.value(0, alarm.depotnum).isNull());
}
