// The business summaries and the sales ranking over one month and over one year of a SQLite
// database holding one million bill lines over ten years, beside a reference: one plain pass that
// sums the same period's purchase and sales lines. The database is generated once and cached in the
// temporary folder; the statistics only read it.
//
// With KESVAR_BENCH_LINES set (ten million, say) they read the demo database of that many lines that
// the stock benchmarks generate and cache instead: its partners and salespeople are in their lists.

#include "BenchDatabases.h"
#include "QtBenchmarkMain.h"

#include "core/bills/BillNumbering.h"
#include "core/bills/BillTypes.h"
#include "core/data/Database.h"
#include "core/data/DatabaseSettings.h"
#include "core/data/Transaction.h"
#include "core/stats/BusinessStats.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <memory>

using namespace kesvar;

namespace {

constexpr int kProducts = 500;
constexpr int kPartners = 300;
constexpr int kLinesPerBill = 20;
constexpr int kBills = 50000; // one million lines
const QDate kLastDay(2026, 12, 11);
const QStringList kWarehouses = {QStringLiteral("一号库"), QStringLiteral("二号库"), QStringLiteral("三号库")};
const QStringList kSalespersons = {QStringLiteral("张伟"), QStringLiteral("李娜"), QStringLiteral("王强"),
                                   QStringLiteral("刘洋"), QStringLiteral("陈静")};

const QString kCacheFolder = benchCacheFolder(QStringLiteral("kesvar-bench-stats-1m"));

QString partnerName(int i) { return QStringLiteral("钢贸公司%1").arg(i, 3, 10, QLatin1Char('0')); }

// Bills of the four trading types (most of them deliveries and receipts), plus some other receipts
// and transfers that the statistics must pass over.
void generate(Database &db)
{
    Transaction tx(db);
    QSqlQuery product = db.prepare(QStringLiteral(
        "INSERT INTO T_Goods (GoodsCode, GoodsName, GoodsUnit, Units, goodstype, goodscz, goodscd, hxl, flag)"
        " VALUES (?, ?, ?, '支', 'HRB400', '热轧带肋钢筋', '沙钢', 0.024, FALSE)"));
    for (int i = 0; i < kProducts; ++i)
        Database::execPrepared(product, {benchProductCode(i), i % 2 ? QStringLiteral("螺纹钢") : QStringLiteral("圆钢"),
                                         QStringLiteral("Φ%1").arg(10 + i % 30)});
    QSqlQuery partner = db.prepare(QStringLiteral(
        "INSERT INTO T_Custom (CustCode, CustName, gys, kh, flag) VALUES (?, ?, TRUE, TRUE, FALSE)"));
    for (int i = 0; i < kPartners; ++i)
        Database::execPrepared(partner, {QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')), partnerName(i)});
    for (const QString &name : kSalespersons)
        db.exec(QStringLiteral("INSERT INTO T_Other (Name, Type) VALUES (?, 'worker')"), {name});

    const QString types[] = {BillTypes::PurchaseReceipt, BillTypes::SalesDelivery, BillTypes::SalesDelivery,
                             BillTypes::SalesDelivery,   BillTypes::PurchaseReceipt, BillTypes::SalesReturn,
                             BillTypes::PurchaseReturn,  BillTypes::SalesDelivery, BillTypes::OtherReceipt,
                             BillTypes::Transfer};
    QSqlQuery header = db.prepare(QStringLiteral(
        "INSERT INTO T_Bill (BillCode, DepotName, CustName, BillType, AddDate, InOrOut, UserName, Maker, sign, F_Flag,"
        " diaobo) VALUES (?, ?, ?, ?, ?, ?, ?, 'Admin', ?, FALSE, ?)"));
    QSqlQuery line = db.prepare(QStringLiteral(
        "INSERT INTO T_BillDetail (BillCode, GoodsCode, GoodsName, GoodsUnit, Units, Number, Price, Money, weight,"
        " Cjtype, hxl, cbprice) VALUES (?, ?, '螺纹钢', 'Φ18', '支', ?, ?, ?, ?, '重量', 0.024, ?)"));
    QRandomGenerator random(11);
    QHash<QString, int> sequence;
    for (int b = 0; b < kBills; ++b) {
        const BillTypeInfo &type = *BillTypes::find(types[b % 10]);
        const QDate date = kLastDay.addDays(-int(random.bounded(3650)));
        const QString stem = BillNumbering::stem(QStringLiteral("B%1").arg(b % 10), date);
        const QString code = stem + QLatin1Char('-') + BillNumbering::PadSequence(QString::number(++sequence[stem]));
        Database::execPrepared(header, {code, kWarehouses.at(b % 3),
                                        type.isTransfer() ? kWarehouses.at((b + 1) % 3) : partnerName(int(random.bounded(kPartners))),
                                        type.name, date, type.direction, kSalespersons.at(b % kSalespersons.size()),
                                        type.sign(), type.isTransfer()});
        for (int l = 0; l < kLinesPerBill; ++l) {
            const double weight = 1 + random.bounded(20);
            const double price = 3700 + random.bounded(400);
            Database::execPrepared(line, {code, benchProductCode(int(random.bounded(kProducts))), std::round(weight / 0.024),
                                          price, price * weight, weight, price});
        }
    }
    tx.commit();
}

Database &database()
{
    return benchDatabase([]() -> std::unique_ptr<Database> {
        if (qEnvironmentVariableIsSet("KESVAR_BENCH_LINES"))
            return openStockDemoDatabase(benchLineCount(), kLastDay);
        const QString file = benchSqliteSettings().sqliteFilePath(kCacheFolder);
        if (!QFile::exists(file)) {
            std::fprintf(stderr, "generating %d bill lines in %s ...\n", kBills * kLinesPerBill, qPrintable(file));
            QDir(kCacheFolder).removeRecursively();
            auto fresh = Database::open(benchSqliteSettings(), kCacheFolder);
            generate(*fresh);
            fresh->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            fresh->exec(QStringLiteral("ANALYZE"));
        }
        return Database::open(benchSqliteSettings(), kCacheFolder);
    });
}

// Argument 0: the last month of the data; 1: its last year.
QDate periodStart(const benchmark::State &state)
{
    return state.range(0) == 0 ? QDate(kLastDay.year(), kLastDay.month(), 1) : kLastDay.addDays(-364);
}

void setLabel(benchmark::State &state, int rows)
{
    state.SetLabel(QStringLiteral("%1, %2 rows").arg(state.range(0) == 0 ? "month" : "year").arg(rows).toStdString());
}

void BM_Summary(benchmark::State &state, SummarySubject subject)
{
    BusinessStats stats(database());
    const SummaryFilter filter{periodStart(state), kLastDay, {}, {}};
    int rows = 0;
    for (auto _ : state)
        rows = stats.summary(subject, StatsMode::All, filter).rowCount();
    setLabel(state, rows);
}
BENCHMARK_CAPTURE(BM_Summary, partners, SummarySubject::Partner)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Summary, products, SummarySubject::Product)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Summary, salespersons, SummarySubject::Salesperson)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Ranking(benchmark::State &state)
{
    BusinessStats stats(database());
    const RankingFilter filter{periodStart(state), kLastDay, {}, {}};
    int rows = 0;
    for (auto _ : state)
        rows = stats.ranking(filter).rowCount();
    setLabel(state, rows);
}
BENCHMARK(BM_Ranking)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reference: the least any of them must do, one pass summing the period's trading lines.
void BM_ReferencePlainSum(benchmark::State &state)
{
    Database &db = database();
    const QVariantList values{periodStart(state), kLastDay};
    for (auto _ : state)
        benchmark::DoNotOptimize(db.select(QStringLiteral(
            "SELECT SUM(d.Number * b.sign), SUM(d.weight * b.sign), SUM(d.Money * b.sign)"
            " FROM T_Bill b JOIN T_BillDetail d ON d.BillCode = b.BillCode"
            " WHERE b.AddDate >= ? AND b.AddDate <= ? AND b.BillType IN ('采购入库', '采购退货', '销售出库', '销售退货')"),
            values));
    setLabel(state, 1);
}
BENCHMARK(BM_ReferencePlainSum)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

KESVAR_QT_BENCHMARK_MAIN()
