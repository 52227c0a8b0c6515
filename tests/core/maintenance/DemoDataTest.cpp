/*
 * Checks that generating demo data leaves every schema index in place, whether the load is
 * cancelled or completed. It also checks that a cancelled load writes no bill lines. indexNames
 * reads index names from the catalogue of whichever database engine is in use. It lower-cases
 * them, so they compare with the schema's names whatever case the engine stores.
 */
#include "TestDatabase.h"

#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/maintenance/DemoData.h"
#include "core/stock/MonthlySums.h"

#include <QSet>

using namespace kesvar;
using kesvar::test::DatabaseTest;

namespace {

QSet<QString> indexNames(const Database &db)
{
    const RowSet rows = db.select(db.dialect().isSqlite()
                                      ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'")
                                      : QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()"));
    QSet<QString> names;
    for (int r = 0; r < rows.rowCount(); ++r)
        names.insert(rows.value(r, 0).toString().toLower());
    return names;
}

// The load drops the bills' and lines' look-up indexes and builds them again at its end; a load that
// is cancelled half way keeps nothing of it, its dropped indexes neither.
TEST_F(DatabaseTest, DemoDataLeavesEveryIndexInPlace)
{
    DemoData::Settings settings;
    settings.products = 40;
    settings.partners = 6;
    settings.warehouses = 3;
    settings.bills = 120;
    settings.linesPerBill = 5;
    settings.days = 90;
    settings.lastDay = QDate(2026, 12, 11);
    for (const bool cancel : {true, false}) {
        // When cancelling, the progress callback returns false once 50 bills are done, which stops
        // the load. The cancelled pass runs first, then a full load on the same database.
        const bool done = DemoData(db()).generate(settings, [&](int billsDone, int) { return !cancel || billsDone < 50; });
        EXPECT_EQ(done, !cancel);
        const QSet<QString> present = indexNames(db());
        for (const IndexDef &index : Schema::indexes()) {
            if (Schema::existsAt(index, Schema::CurrentVersion)) {
                EXPECT_TRUE(present.contains(index.name.toLower())) << index.name.toStdString() << (cancel ? " cancelled" : "");
            }
        }
        // A full load writes bills times lines per bill, 120 × 5 = 600 detail lines; a cancelled
        // one leaves none.
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T_BillDetail").toInt(), cancel ? 0 : 600);
    }
    // After both passes, the monthly sums check must report nothing.
    EXPECT_TRUE(MonthlySums::check(db()).isEmpty());
}

} // namespace
