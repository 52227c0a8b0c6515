/*
 * Tests that remembered prices keep one row per partner, product and bill type. One test has two
 * connections save the same key at once and checks the later commit's price is kept. The other
 * builds a version-4 schema holding duplicate keys, then opens it, and checks each key keeps only
 * the row with the newest date. A transfer's key has no partner: a null partner and an empty one
 * count as the same key.
 */
#include "TestDatabase.h"

#include "core/bills/PriceMemory.h"
#include "core/data/Database.h"
#include "core/data/SchemaBuilder.h"
#include "core/data/Transaction.h"

#include <QDate>
#include <QThread>
#include <thread>

using namespace kesvar;

namespace {

// Counts every row of the remembered-price table, whatever its key.
int rememberedRows(Database &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM T_momeryprice")).toInt();
}

} // namespace

// Two workstations saving the first bill of the same partner and product at once: the second
// waits for the first and updates its row instead of adding another.
TEST(PriceMemoryKey, TwoFirstSavesAtOnceLeaveOneRowWithTheLaterPrice)
{
    KESVAR_SKIP_WITHOUT_ENGINE();
    test::TestDatabase testDb;
    auto first = testDb.open();
    {
        Transaction tx(*first);
        PriceMemory::RememberLinePrice(*first, QStringLiteral("华东钢贸"), QStringLiteral("LW-18"),
                                       QStringLiteral("销售出库"), 4100, QStringLiteral("重量"), QDate(2026, 3, 5));
        // The second save runs on its own connection and thread, so it is a separate transaction
        // that must wait for the first's uncommitted row.
        std::thread second([&testDb] {
            auto db = testDb.open();
            Transaction tx(*db);
            PriceMemory::RememberLinePrice(*db, QStringLiteral("华东钢贸"), QStringLiteral("LW-18"),
                                           QStringLiteral("销售出库"), 4200, QStringLiteral("重量"), QDate(2026, 3, 5));
            tx.commit();
        });
        QThread::msleep(300); // the second save is waiting for this one now
        // The first commits while the second is still waiting, so the second writes last and its
        // 4200 is the remembered price.
        tx.commit();
        second.join();
    }
    EXPECT_EQ(rememberedRows(*first), 1);
    const auto price = PriceMemory::lastPrice(*first, QStringLiteral("华东钢贸"), QStringLiteral("LW-18"),
                                              QStringLiteral("销售出库"));
    ASSERT_TRUE(price.has_value());
    EXPECT_DOUBLE_EQ(price->price, 4200);

    // A transfer's price, remembered without a partner, is one row too and is found again.
    for (double p : {10.0, 11.0})
        PriceMemory::RememberLinePrice(*first, QString(), QStringLiteral("LW-18"), QStringLiteral("仓库调拨"), p,
                                       QStringLiteral("数量"), QDate(2026, 3, 6));
    EXPECT_EQ(rememberedRows(*first), 2);
    EXPECT_DOUBLE_EQ(PriceMemory::lastPrice(*first, QString(), QStringLiteral("LW-18"), QStringLiteral("仓库调拨"))->price, 11);
}

TEST(PriceMemoryKey, UpgradeMergesDuplicatesKeepingTheNewest)
{
    KESVAR_SKIP_WITHOUT_ENGINE();
    test::TestDatabase testDb;
    {
        // connectOnly gives a connection on which the schema is built by hand at version 4; the
        // open() further down then brings it up to date.
        auto old = testDb.connectOnly();
        SchemaBuilder(*old).createAt(4);
        const char *insert = "INSERT INTO T_momeryprice (CustName, GoodsCode, Sort, lastprice, lastdate) VALUES (?, ?, ?, ?, ?)";
        // Four rows share one key, and one of them has a null date. The row kept is 4300, dated 1
        // March, so a null date never counts as newest.
        const struct { const char *partner; double price; QDate date; } rows[] = {
            {"华东钢贸", 4000, QDate(2026, 1, 5)},
            {"华东钢贸", 4300, QDate(2026, 3, 1)}, // the newest of its key
            {"华东钢贸", 4100, QDate(2026, 2, 1)},
            {"华东钢贸", 3900, QDate()},
            {"沙钢", 3800, QDate(2026, 1, 1)},
        };
        for (const auto &r : rows)
            old->exec(QString::fromLatin1(insert), {QString::fromUtf8(r.partner), QStringLiteral("LW-18"),
                                                    QStringLiteral("销售出库"), r.price,
                                                    r.date.isValid() ? QVariant(r.date) : QVariant(QMetaType(QMetaType::QDate))});
        // Rows without a partner (transfers) with the same product and type are duplicates as well.
        old->exec(QString::fromLatin1(insert), {QVariant(QMetaType(QMetaType::QString)), QStringLiteral("LW-18"),
                                                QStringLiteral("仓库调拨"), 5, QDate(2026, 1, 1)});
        old->exec(QString::fromLatin1(insert), {QStringLiteral(""), QStringLiteral("LW-18"), QStringLiteral("仓库调拨"),
                                                6, QDate(2026, 1, 2)});
    }
    auto db = testDb.open();
    // Three keys remain: 华东钢贸 sales, 沙钢 sales, and the merged transfer.
    EXPECT_EQ(rememberedRows(*db), 3);
    const auto price = [&](const QString &partner, const QString &type) {
        return PriceMemory::lastPrice(*db, partner, QStringLiteral("LW-18"), type)->price;
    };
    EXPECT_DOUBLE_EQ(price(QStringLiteral("华东钢贸"), QStringLiteral("销售出库")), 4300);
    EXPECT_DOUBLE_EQ(price(QStringLiteral("沙钢"), QStringLiteral("销售出库")), 3800);
    // The transfer rows with a null partner and with an empty partner merged into one. It keeps 6,
    // dated 2 January, the newer of the two.
    EXPECT_DOUBLE_EQ(price(QString(), QStringLiteral("仓库调拨")), 6);
}
