#include "CliTestSupport.h"

#include "core/data/Database.h"
#include "core/data/Transaction.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <algorithm>
#include <iostream>
#include <vector>

using namespace kesvar;
using namespace kesvar::test;

// Saves killed with SIGKILL at random moments, as a power cut or a killed program would end them.
// After every kill the database must be sound and every unit of work either wholly there or
// wholly absent: a bill with all its lines and its price memory, a product with all its opening
// stock, a warehouse rename carried into every table that names the warehouse, a payment with its
// number and its operation log entry.

namespace {

constexpr int kBillLines = 50;
constexpr int kProductsOnBills = 10;
const QStringList kWarehouseNames = {QStringLiteral("甲库"), QStringLiteral("乙库")}; // renamed back and forth
const QString kPaymentLogKind = QStringLiteral("收付款单"); // what the operation log names a payment

class KillFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_home.run({"init"}).exitCode, 0);
        for (const char *name : {"一号库", "二号库", "甲库"})
            ASSERT_EQ(m_home.run({"warehouse", "add", name}).exitCode, 0);
        {
            // The partners the saves name (one per save, so that a price remembered without its bill shows).
            auto db = openDb();
            QSqlQuery partner = db->prepare(QStringLiteral("INSERT INTO T_Custom (CustCode, CustName, flag) VALUES (?, ?, FALSE)"));
            QStringList names{QStringLiteral("开户客户"), QStringLiteral("客户")};
            for (int serial = 1; serial <= 3000; ++serial)
                names << QStringLiteral("客户%1").arg(serial);
            kesvar::Transaction tx(*db);
            for (const QString &name : names)
                kesvar::Database::execPrepared(partner, {name, name});
            tx.commit();
        }
        for (int i = 0; i < kProductsOnBills; ++i)
            ASSERT_EQ(m_home.run({"product", "add", "-"}, productJson(QStringLiteral("G%1").arg(i), QStringLiteral("钢材%1").arg(i), 5)).exitCode, 0);
        ASSERT_EQ(m_home.run({"product", "add", "-"}, productJson(QStringLiteral("K1"), versionedName(0), 0)).exitCode, 0);
        // a bill in the warehouse that is renamed, so the rename has rows to carry
        QJsonObject bill = billJson(QStringLiteral("开户客户"));
        bill.insert("DepotName", kWarehouseNames.first());
        ASSERT_EQ(m_home.run({"bill", "save", "-"}, QJsonDocument(bill).toJson()).exitCode, 0);
    }

    static QString versionedName(int version) { return QStringLiteral("K1 第%1版").arg(version); }

    // A product with opening stock of `figure` in both numbered warehouses (the third gets zeros).
    static QByteArray productJson(const QString &code, const QString &name, int figure)
    {
        QJsonArray opening;
        for (const char *depot : {"一号库", "二号库"})
            opening.append(QJsonObject{{"DepotName", depot}, {"StartNum", figure}, {"startweight", figure * 2.5},
                                       {"StartPrice", 3000 + figure}, {"cjtype", "重量"}});
        return QJsonDocument(QJsonObject{{"GoodsCode", code}, {"GoodsName", name}, {"opening", opening}}).toJson();
    }

    static QJsonObject billJson(const QString &partner)
    {
        QJsonArray lines;
        for (int i = 0; i < kBillLines; ++i)
            lines.append(QJsonObject{{"GoodsCode", QStringLiteral("G%1").arg(i % kProductsOnBills)},
                                     {"Number", i + 1}, {"weight", (i + 1) * 1.5}, {"Price", 100 + i}});
        return {{"BillType", "采购入库"}, {"AddDate", "2026-03-05"}, {"CustName", partner}, {"DepotName", "一号库"},
                {"lines", lines}};
    }

    std::unique_ptr<Database> openDb() const
    {
        return Database::connect(AppHome(m_home.path()).databaseSettings(), m_home.path());
    }

    // Every finding that shows a unit of work half done (or a damaged file).
    QStringList partialResults() const
    {
        QStringList found;
        auto db = openDb();
        const QString integrity = db->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (integrity != QLatin1String("ok"))
            found << QStringLiteral("integrity_check: ") + integrity;
        auto count = [&](const char *sql, const QVariantList &params = {}) {
            return db->scalar(QString::fromLatin1(sql), params).toInt();
        };
        if (int n = count("SELECT COUNT(*) FROM T_BillDetail d WHERE NOT EXISTS"
                          " (SELECT 1 FROM T_Bill b WHERE b.BillCode = d.BillCode)"))
            found << QStringLiteral("%1 lines without their bill").arg(n);
        const RowSet bills = db->select(QStringLiteral(
            "SELECT b.BillCode, b.CustName, (SELECT COUNT(*) FROM T_BillDetail d WHERE d.BillCode = b.BillCode),"
            " (SELECT COUNT(*) FROM T_momeryprice m WHERE m.CustName = b.CustName) FROM T_Bill b"));
        for (int r = 0; r < bills.rowCount(); ++r) {
            if (bills.value(r, 2).toInt() != kBillLines || bills.value(r, 3).toInt() != kProductsOnBills)
                found << QStringLiteral("bill %1 with %2 lines and %3 remembered prices")
                             .arg(bills.value(r, 0).toString()).arg(bills.value(r, 2).toInt()).arg(bills.value(r, 3).toInt());
        }
        if (int n = count("SELECT COUNT(DISTINCT CustName) FROM T_momeryprice m WHERE NOT EXISTS"
                          " (SELECT 1 FROM T_Bill b WHERE b.CustName = m.CustName)"))
            found << QStringLiteral("%1 partners with remembered prices of no bill").arg(n);

        const int warehouses = count("SELECT COUNT(*) FROM T_DepotName");
        if (int n = count("SELECT COUNT(*) FROM T_DepotStart s WHERE NOT EXISTS"
                          " (SELECT 1 FROM T_Goods g WHERE g.GoodsCode = s.GoodsCode)"))
            found << QStringLiteral("%1 opening-stock rows without their product").arg(n);
        if (int n = count("SELECT COUNT(*) FROM T_Goods g WHERE (SELECT COUNT(*) FROM T_DepotStart s"
                          " WHERE s.GoodsCode = g.GoodsCode) <> ?", {warehouses}))
            found << QStringLiteral("%1 products without opening stock in every warehouse").arg(n);
        const QString k1Name = db->scalar(QStringLiteral("SELECT GoodsName FROM T_Goods WHERE GoodsCode = 'K1'")).toString();
        const int version = k1Name.section(QStringLiteral("第"), 1).section(QStringLiteral("版"), 0, 0).toInt();
        if (int n = count("SELECT COUNT(*) FROM T_DepotStart WHERE GoodsCode = 'K1' AND DepotName IN ('一号库', '二号库')"
                          " AND StartNum <> ?", {version}))
            found << QStringLiteral("product %1 with %2 opening figures of another version").arg(k1Name).arg(n);

        const QString current = currentWarehouseName(*db);
        if (current.isEmpty())
            found << QStringLiteral("the renamed warehouse is gone or there twice");
        const QString other = current == kWarehouseNames.at(0) ? kWarehouseNames.at(1) : kWarehouseNames.at(0);
        if (int n = count("SELECT (SELECT COUNT(*) FROM T_DepotStart WHERE DepotName = ?)"
                          " + (SELECT COUNT(*) FROM T_Bill WHERE DepotName = ?)", {other, other}))
            found << QStringLiteral("%1 rows still naming %2 after the rename").arg(n).arg(other);
        if (count("SELECT COUNT(*) FROM T_Bill WHERE DepotName = ?", {current}) != 1)
            found << QStringLiteral("the bill of the renamed warehouse lost its warehouse");

        // Each payment number once, with exactly the one log entry its save wrote, and no entry without it.
        const RowSet payments = db->select(QStringLiteral(
            "SELECT p.PayCode, (SELECT COUNT(*) FROM T_Payment q WHERE q.PayCode = p.PayCode),"
            " (SELECT COUNT(*) FROM T_OperationLog l WHERE l.ObjectKind = ? AND l.ObjectKey = p.PayCode)"
            " FROM T_Payment p"), {kPaymentLogKind});
        for (int r = 0; r < payments.rowCount(); ++r) {
            if (payments.value(r, 1).toInt() != 1 || payments.value(r, 2).toInt() != 1)
                found << QStringLiteral("payment %1 stored %2 times with %3 log entries")
                             .arg(payments.value(r, 0).toString()).arg(payments.value(r, 1).toInt())
                             .arg(payments.value(r, 2).toInt());
        }
        if (int n = count("SELECT COUNT(*) FROM T_OperationLog l WHERE l.ObjectKind = ? AND NOT EXISTS"
                          " (SELECT 1 FROM T_Payment p WHERE p.PayCode = l.ObjectKey)", {kPaymentLogKind}))
            found << QStringLiteral("%1 payment log entries without their payment").arg(n);
        return found;
    }

    static QString currentWarehouseName(const Database &db)
    {
        const RowSet rows = db.select(QStringLiteral("SELECT DictName FROM T_DepotName WHERE DictName IN (?, ?)"),
                                      {kWarehouseNames.at(0), kWarehouseNames.at(1)});
        return rows.rowCount() == 1 ? rows.value(0, 0).toString() : QString();
    }

    CliHome m_home;
};

// One save through kesvar-cli, with what it needs on standard input.
struct Save
{
    const char *what;
    QStringList args;
    QByteArray input;
};

// When to kill a run so the kills fall anywhere in its work. The window follows the runs that finish
// first: a first run measured on a cold or busy machine can take several times as long as the later
// ones, and a window sized by it alone lets nearly every run finish before its kill.
class KillMoment
{
public:
    explicit KillMoment(qint64 undisturbedMs) : m_runtimeMs(std::max<qint64>(undisturbedMs, 2)) {}

    // most of the first quarter is the program starting, before the database is opened
    int next(QRandomGenerator &random) const
    {
        return random.bounded(int(m_runtimeMs / 4), int(m_runtimeMs * 11 / 10) + 1);
    }

    void finishedAfter(qint64 ms)
    {
        // move halfway towards each finished run, so one slow outlier does not widen the window for long
        m_runtimeMs = std::max<qint64>((m_runtimeMs + std::max<qint64>(ms, 2)) / 2, 2);
    }

    qint64 runtimeMs() const { return m_runtimeMs; }

private:
    qint64 m_runtimeMs;
};

// Starts kesvar-cli on the test's home and kills it after `delayMs` unless it ended first.
// Returns whether it was killed.
bool runAndKillAfter(const QString &home, const QStringList &args, const QByteArray &input, int delayMs,
                     KillMoment &moment)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KESVAR_HOME"));
    // Backups without a named folder go to the user's documents: keep them beside the test's data.
    env.insert(QStringLiteral("HOME"), QFileInfo(home).absolutePath() + QStringLiteral("/user-home"));
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(KESVAR_CLI_PATH), QStringList{QStringLiteral("--home"), home} + args);
    process.write(input);
    process.closeWriteChannel();
    if (process.waitForFinished(delayMs)) {
        moment.finishedAfter(timer.elapsed());
        return false;
    }
    process.kill(); // SIGKILL: nothing of the program runs any more
    process.waitForFinished();
    return true;
}

} // namespace

TEST_F(KillFixture, KilledSavesLeaveEachUnitOfWorkWholeOrAbsent)
{
    QRandomGenerator random(20260305);
    int serial = 0;
    auto nextSave = [&](int kind) -> Save {
        ++serial;
        switch (kind) {
        case 0:
            return {"bill", {"bill", "save", "-"},
                    QJsonDocument(billJson(QStringLiteral("客户%1").arg(serial))).toJson()};
        case 1:
            return {"new product", {"product", "add", "-"},
                    productJson(QStringLiteral("N%1").arg(serial), QStringLiteral("新钢材%1").arg(serial), serial)};
        case 2: {
            QJsonObject edit = QJsonDocument::fromJson(productJson(QStringLiteral("K1"), versionedName(serial), serial)).object();
            edit.remove("GoodsCode");
            return {"product edit", {"product", "edit", "K1", "-"}, QJsonDocument(edit).toJson()};
        }
        case 3:
            return {"payment", {"payment", "save", "-"},
                    QJsonDocument(QJsonObject{{"Kind", serial % 2 ? "收款" : "付款"}, {"AddDate", "2026-03-05"},
                                              {"CustName", QStringLiteral("客户%1").arg(serial)}, {"Money", serial + 0.5},
                                              {"memo", "中断测试"}})
                        .toJson()};
        default: {
            const QString from = currentWarehouseName(*openDb());
            const QString to = from == kWarehouseNames.at(0) ? kWarehouseNames.at(1) : kWarehouseNames.at(0);
            return {"warehouse rename", {"warehouse", "rename", from, to}, {}};
        }
        }
    };
    constexpr int kKinds = 5;

    // How long each kind of save runs when left alone: the kills fall anywhere in that time.
    std::vector<KillMoment> moments;
    for (int kind = 0; kind < kKinds; ++kind) {
        const Save save = nextSave(kind);
        QElapsedTimer timer;
        timer.start();
        const CliResult result = m_home.run(save.args, save.input);
        ASSERT_EQ(result.exitCode, 0) << save.what << ": " << result.err.toStdString();
        moments.emplace_back(timer.elapsed());
    }
    ASSERT_EQ(partialResults(), QStringList());

    int kills = 0;
    int finished = 0;
    QStringList partials;
    QElapsedTimer clock;
    clock.start();
    while (kills < 120 && clock.elapsed() < 80000) {
        const int kind = random.bounded(kKinds);
        const Save save = nextSave(kind);
        const int delay = moments[kind].next(random);
        if (runAndKillAfter(m_home.path(), save.args, save.input, delay, moments[kind]))
            ++kills;
        else
            ++finished;
        for (const QString &finding : partialResults())
            partials << QStringLiteral("%1 killed after %2 ms: %3").arg(QLatin1String(save.what)).arg(delay).arg(finding);
    }
    EXPECT_GE(kills, 100);
    EXPECT_EQ(partials, QStringList());
    // the monthly movement sums kept by the killed saves still equal their lines
    const CliResult check = m_home.run({"check"});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    std::cout << "[ figures  ] " << kills << " kills (" << finished << " saves finished first), " << partials.size()
              << " partial results; runs left alone took about";
    for (const KillMoment &moment : moments)
        std::cout << ' ' << moment.runtimeMs();
    std::cout << " ms" << std::endl;
}

namespace {

// What a data initialisation of bills and products touches, counted.
struct ClearedTables
{
    int bills = 0, lines = 0, products = 0, openingRows = 0;
    bool operator==(const ClearedTables &) const = default;
    bool empty() const { return *this == ClearedTables{}; }
};

class ClearDataKillFixture : public KillFixture
{
protected:
    ClearedTables counts() const
    {
        auto db = openDb();
        auto count = [&](const char *table) {
            return db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
        };
        return {count("T_Bill"), count("T_BillDetail"), count("T_Goods"), count("T_DepotStart")};
    }

    // Products and a bill again after a finished initialisation emptied them.
    void refill()
    {
        for (int i = 0; i < kProductsOnBills; ++i)
            ASSERT_EQ(m_home.run({"product", "add", "-"}, productJson(QStringLiteral("G%1").arg(i), QStringLiteral("钢材%1").arg(i), 5)).exitCode, 0);
        ASSERT_EQ(m_home.run({"bill", "save", "-"}, QJsonDocument(billJson(QStringLiteral("客户"))).toJson()).exitCode, 0);
    }

    const QStringList m_clearArgs{QStringLiteral("cleardata"), QStringLiteral("业务单据"), QStringLiteral("钢材资料及期初库存")};
};

} // namespace

// The ticked actions of one initialisation run in one transaction: a kill leaves bills and products
// all there or all gone, never bills without products or lines without bills.
TEST_F(ClearDataKillFixture, KilledInitialisationClearsEverythingTickedOrNothing)
{
    QElapsedTimer timer;
    timer.start();
    const CliResult undisturbed = m_home.run(m_clearArgs);
    ASSERT_EQ(undisturbed.exitCode, 0) << undisturbed.err.toStdString();
    KillMoment moment(timer.elapsed());
    ASSERT_TRUE(counts().empty());

    QRandomGenerator random(20260306);
    int kills = 0;
    int finished = 0;
    QStringList partials;
    QElapsedTimer clock;
    clock.start();
    while (kills < 25 && clock.elapsed() < 30000) {
        if (counts().empty())
            refill();
        const ClearedTables before = counts();
        const int delay = moment.next(random);
        if (runAndKillAfter(m_home.path(), m_clearArgs, {}, delay, moment))
            ++kills;
        else
            ++finished;
        const ClearedTables after = counts();
        if (!(after == before) && !after.empty())
            partials << QStringLiteral("killed after %1 ms: %2 bills, %3 lines, %4 products, %5 opening rows")
                            .arg(delay).arg(after.bills).arg(after.lines).arg(after.products).arg(after.openingRows);
        const QString integrity = openDb()->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (integrity != QLatin1String("ok"))
            partials << QStringLiteral("integrity_check after %1 ms: %2").arg(delay).arg(integrity);
    }
    EXPECT_GE(kills, 10);
    EXPECT_EQ(partials, QStringList());
    const CliResult check = m_home.run({"check"});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    std::cout << "[ figures  ] " << kills << " initialisations killed (" << finished << " finished first), "
              << partials.size() << " partial results; one left alone took about " << moment.runtimeMs() << " ms" << std::endl;
}
