#include "TestDatabase.h"

#include "core/data/ParallelWork.h"
#include "core/data/QueryCancel.h"

#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <thread>

using namespace kesvar;

namespace {

using QueryCancelTest = test::DatabaseTest;

// Runs for minutes on either engine unless it is interrupted.
const QString kEndlessCount = QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c"
                                             " WHERE x < 2000000000) SELECT COUNT(*) FROM c");

} // namespace

TEST_F(QueryCancelTest, ACancelledConnectionRefusesEveryStatementUntilDetached)
{
    const auto cancel = std::make_shared<QueryCancel>();
    db().setQueryCancel(cancel);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 1")).toInt(), 1);
    cancel->cancel();
    EXPECT_THROW(db().scalar(QStringLiteral("SELECT 1")), QueryCancelled);
    QSqlQuery prepared;
    EXPECT_THROW(prepared = db().prepare(QStringLiteral("SELECT ?")), QueryCancelled);
    db().setQueryCancel(nullptr);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 2")).toInt(), 2);
}

// The statements already running are interrupted, on the caller's connection and on the
// connections the parallel parts opened for themselves.
TEST_F(QueryCancelTest, CancelInterruptsRunningStatementsOfEveryPart)
{
    const auto cancel = std::make_shared<QueryCancel>();
    db().setQueryCancel(cancel);
    constexpr int Parts = 2;
    QSemaphore started;
    std::atomic_bool ended{false};
    std::thread canceller([&] {
        started.acquire(Parts);
        // A cancel before a statement refuses it just the same; one that reaches the server just
        // before the statement does finds nothing to stop, so a loaded machine may need another.
        while (!ended) {
            QThread::msleep(200);
            cancel->cancel();
        }
    });
    QMutex lock;
    int cancelledParts = 0;
    EXPECT_THROW(ParallelWork::run(db(), Parts,
                                   [&](const Database &connection, int) {
                                       started.release();
                                       try {
                                           connection.scalar(kEndlessCount);
                                       } catch (const QueryCancelled &) {
                                           QMutexLocker locked(&lock);
                                           ++cancelledParts;
                                           throw;
                                       }
                                   }),
                 QueryCancelled);
    ended = true;
    canceller.join();
    EXPECT_EQ(cancelledParts, Parts);

    db().setQueryCancel(nullptr);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT 3")).toInt(), 3) << "the connection stays usable";
}

// Rows stopped by an interrupt are an error, never a shorter result. SQLite hands rows over as they
// are stepped; PostgreSQL's driver may hold them all already, so there the rows are whole.
TEST_F(QueryCancelTest, RowsCutShortByACancelAreAnErrorNotAShortResult)
{
    if (!db().dialect().isSqlite())
        GTEST_SKIP() << "the rows of a PostgreSQL statement may already be on the client";
    const auto cancel = std::make_shared<QueryCancel>();
    db().setQueryCancel(cancel);
    QSqlQuery rows = db().exec(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c"
                                              " WHERE x < 1000) SELECT x FROM c"));
    ASSERT_TRUE(rows.next());
    cancel->cancel();
    int read = 1;
    while (rows.next())
        ++read;
    EXPECT_LT(read, 1000);
    EXPECT_THROW(Database::requireAllRowsRead(rows), QueryCancelled);
}
