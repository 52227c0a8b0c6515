/*
 * Runs the command-line program against each engine from cliEngines(), in a CliHome that is first
 * seeded with two warehouses, three partners and ten products. Four writer threads and one reader
 * thread then share that home, and every result is recorded under one mutex. After all threads are
 * joined, the test checks that there are no failures, the bill count, that every bill number is
 * distinct, and that each number has a stored bill with detail lines. It then prints the elapsed
 * time and the number of reads.
 */
#include "CliTestSupport.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>
#include <atomic>
#include <iostream>
#include <mutex>
#include <thread>

using namespace kesvar::test;

// Several workstations at once: four command-line clerks each save 50 bills of random types on the
// same day while a fifth keeps reading reports. Every bill is saved under a number of its own, no
// clash between the connections reaches a user (the core runs a refused unit of work again where
// the engine asks for it), and every report run succeeds.

namespace {

constexpr int kWriters = 4;
constexpr int kBillsPerWriter = 50;
const QStringList kBillTypes = {"采购入库", "采购退货", "销售出库", "销售退货", "其它入库", "其它出库", "仓库调拨", "仓库盘点"};

QByteArray randomBill(QRandomGenerator &random, int writer)
{
    // Each call picks one of the eight types uniformly, then 1 to 5 lines on goods G0..G9, which
    // matches the ten seeded products.
    const QString type = kBillTypes.at(random.bounded(int(kBillTypes.size())));
    QJsonArray lines;
    for (int i = 0, n = random.bounded(1, 6); i < n; ++i)
        lines.append(QJsonObject{{"GoodsCode", QStringLiteral("G%1").arg(random.bounded(10))},
                                 {"Number", random.bounded(1, 20)}, {"weight", random.bounded(1, 100) / 4.0}});
    const bool transfer = type == QStringLiteral("仓库调拨");
    return QJsonDocument(QJsonObject{
        {"BillType", type}, {"AddDate", "2026-03-05"}, {"DepotName", "一号库"},
        {"CustName", transfer ? QStringLiteral("二号库") : QStringLiteral("客户%1").arg(random.bounded(3))},
        {"UserName", QStringLiteral("业务员%1").arg(writer)}, {"lines", lines}}).toJson();
}

// Engine texts that must never reach a user: a clash the core should have waited out or retried.
bool showsAClash(const QString &err)
{
    // Each text is matched case-insensitively as a substring. "40001" and "40P01" are the SQLSTATE
    // codes for a serialization failure and a deadlock, and any "ERROR" text counts too.
    for (const char *text : {"locked", "busy", "serializ", "deadlock", "40001", "40P01", "ERROR"})
        if (err.contains(QLatin1String(text), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

TEST(ConcurrentLoad, FourClerksSaveTwoHundredBillsWhileReportsRun)
{
    for (const auto &[engine, connInfo] : cliEngines()) {
        SCOPED_TRACE(engine.toStdString());
        CliHome home(connInfo);
        // Every engine gets a fresh home and its own init, so the counts from one engine never
        // carry into the next.
        ASSERT_EQ(home.run({"init"}).exitCode, 0);
        for (const char *name : {"一号库", "二号库"})
            ASSERT_EQ(home.run({"warehouse", "add", name}).exitCode, 0);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(home.run({"partner", "add", "-"}, QJsonDocument(QJsonObject{{"CustCode", QStringLiteral("K%1").arg(i)},
                                                                                  {"CustName", QStringLiteral("客户%1").arg(i)}}).toJson()).exitCode, 0);
        for (int i = 0; i < 10; ++i)
            ASSERT_EQ(home.run({"product", "add", "-"},
                               QJsonDocument(QJsonObject{{"GoodsCode", QStringLiteral("G%1").arg(i)},
                                                         {"GoodsName", QStringLiteral("钢材%1").arg(i)},
                                                         {"Dprice", 4000}, {"Gprice", 50}}).toJson()).exitCode, 0);
        // A bill saved before the threads start gives the reader a number to show. It is not added
        // to codes, so it is not counted in the totals.
        const CliResult first = home.run({"bill", "save", "-"}, randomBill(*QRandomGenerator::global(), 0));
        ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
        const QString firstCode = first.out.trimmed();

        // What the reader runs: the stock report when it is there, else a bill and the product list.
        QList<QStringList> reads{{"bill", "show", firstCode}, {"product", "list"}, {"partner", "list"}};
        // Running "report" with no subcommand is only a probe: if its error text names stock, the
        // stock report becomes the first read.
        if (home.run({"report"}).err.contains(QLatin1String("stock")))
            reads.prepend({"report", "stock"});

        std::mutex mutex;
        QStringList codes;
        QStringList failures;
        std::atomic<int> writersLeft{kWriters};
        std::atomic<int> reportRuns{0};
        QElapsedTimer wall;
        wall.start();
        std::vector<std::thread> threads;
        for (int w = 0; w < kWriters; ++w) {
            // w is captured by value because the loop variable moves on. The rest is captured by
            // reference, which stays valid because every thread is joined before this scope ends.
            threads.emplace_back([&, w] {
                // A fixed seed per writer makes each clerk's sequence of bills the same on every
                // run.
                QRandomGenerator random(1000 + w);
                for (int b = 0; b < kBillsPerWriter; ++b) {
                    const CliResult saved = home.run({"bill", "save", "-"}, randomBill(random, w));
                    std::lock_guard lock(mutex);
                    if (saved.exitCode != 0 || showsAClash(saved.err))
                        failures << QStringLiteral("clerk %1, bill %2: exit %3: %4").arg(w).arg(b).arg(saved.exitCode).arg(saved.err);
                    else
                        codes << saved.out.trimmed();
                }
                // The reader checks this counter, so it keeps running until the last writer has
                // saved all its bills.
                --writersLeft;
            });
        }
        threads.emplace_back([&] {
            for (int i = 0; writersLeft > 0; ++i) {
                // The reader cycles through the reads in order, for example with four reads, run i
                // uses i % 4.
                const QStringList &args = reads.at(i % reads.size());
                const CliResult result = home.run(args);
                ++reportRuns;
                if (result.exitCode != 0 || showsAClash(result.err)) {
                    std::lock_guard lock(mutex);
                    failures << QStringLiteral("%1: exit %2: %3").arg(args.join(' ')).arg(result.exitCode).arg(result.err);
                }
            }
        });
        for (std::thread &t : threads)
            t.join();
        const qint64 wallMs = wall.elapsed();

        EXPECT_EQ(failures, QStringList());
        EXPECT_EQ(codes.size(), kWriters * kBillsPerWriter);
        EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), codes.size()) << "a number was given twice";
        EXPECT_GT(reportRuns.load(), 0);
        // Every bill is stored with its lines under the number it reported.
        int stored = 0;
        // The database is opened directly only after every thread has joined, so nothing else is
        // writing to it.
        auto db = kesvar::AppHome(home.path()).openDatabase();
        for (const QString &code : codes)
            stored += db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_Bill b WHERE BillCode = ? AND EXISTS"
                                                " (SELECT 1 FROM T_BillDetail d WHERE d.BillCode = b.BillCode)"), {code}).toInt();
        EXPECT_EQ(stored, codes.size());
        std::cout << "[ figures  ] " << engine.toStdString() << ": " << codes.size() << " bills from " << kWriters
                  << " clerks in " << wallMs << " ms wall time, " << reportRuns.load() << " report runs alongside"
                  << std::endl;
    }
}
