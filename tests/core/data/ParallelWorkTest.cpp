/*
 * Tests ParallelWork::run on the test database. Each part receives a connection and its own index.
 * The helper records what each part counted under that index. The tests require committed rows and
 * rows of the caller's open transaction to be visible to every part, and a failing part's DbError
 * to reach the caller only after the other parts have ended.
 */
#include "TestDatabase.h"

#include "core/data/DbError.h"
#include "core/data/ParallelWork.h"
#include "core/data/Transaction.h"

#include <QMutex>
#include <QSet>

using namespace kesvar;

namespace {

using ParallelWorkTest = test::DatabaseTest;

// What every part counted of T_Goods, by part.
QList<int> goodsSeenByEachPart(const Database &db, int parts)
{
    // Starting at -1 makes a part that never ran show up as a mismatch rather than as a count.
    QList<int> seen(parts, -1);
    QMutex lock;
    ParallelWork::run(db, parts, [&](const Database &connection, int part) {
        const int count = connection.scalar(QStringLiteral("SELECT COUNT(*) FROM T_Goods")).toInt();
        // The parts write into one shared list from their own calls, so each write is serialised
        // by the mutex.
        QMutexLocker locked(&lock);
        seen[part] = count;
    });
    return seen;
}

} // namespace

TEST_F(ParallelWorkTest, EveryPartRunsAndSeesTheCommittedRows)
{
    db().exec("INSERT INTO T_Goods (GoodsCode, GoodsName) VALUES ('G1', '螺纹钢')");
    EXPECT_EQ(goodsSeenByEachPart(db(), 3), QList<int>({1, 1, 1}));
}

TEST_F(ParallelWorkTest, InsideATransactionEveryPartSeesItsChanges)
{
    Transaction tx(db());
    db().exec("INSERT INTO T_Goods (GoodsCode, GoodsName) VALUES ('G1', '螺纹钢')");
    EXPECT_EQ(goodsSeenByEachPart(db(), 3), QList<int>({1, 1, 1}));
    tx.rollback();
}

TEST_F(ParallelWorkTest, AFailingPartIsReportedAfterTheOthersEnded)
{
    // The failing part is tried first and then last, so the order of the parts cannot hide the
    // rule.
    for (const int failing : {0, 2}) {
        QSet<int> ended;
        QMutex lock;
        EXPECT_THROW(ParallelWork::run(db(), 3,
                                       [&](const Database &connection, int part) {
                                           connection.read(part == failing ? QStringLiteral("SELECT * FROM no_such_table")
                                                                           : QStringLiteral("SELECT 1"));
                                           QMutexLocker locked(&lock);
                                           ended.insert(part);
                                       }),
                     DbError)
            << failing;
        // The failing part throws in read() before it inserts itself, so exactly the other two
        // must be recorded once run returns.
        EXPECT_EQ(ended.size(), 2) << failing;
    }
}
