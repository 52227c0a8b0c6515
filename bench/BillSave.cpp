// Saving a 20-line bill into a SQLite database that already holds one million bill lines.
// The large database is generated once and cached in the temporary folder; each run works on a copy.

#include "BenchDatabases.h"
#include "QtBenchmarkMain.h"

#include "core/bills/BillActions.h"
#include "core/bills/BillEntry.h"
#include "core/bills/BillNumbering.h"
#include "core/bills/BillTypes.h"
#include "core/data/Database.h"
#include "core/data/DatabaseSettings.h"
#include "core/data/Transaction.h"
#include "core/stock/MonthlySums.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace kesvar;

namespace {

// 500 products and 50,000 bills of 20 lines; kLastDay is the newest day a generated bill can
// carry, and the save benchmarks work on days after it.
constexpr int kProducts = 500;
constexpr int kLinesPerBill = 20;
constexpr int kBills = 50000; // one million lines
const QDate kLastDay(2026, 12, 11);

const QString kCacheFolder = benchCacheFolder(QStringLiteral("kesvar-bench-bills-1m"));
const QString kWorkFolder = QDir::tempPath() + QStringLiteral("/kesvar-bench-bills-work");

// Fills an empty database through three prepared statements that are reused for every row; the
// seed 7 makes each generation produce the same bills, dates and products.
void generate(Database &db)
{
    // One transaction around every insert, committed once after the last of the million lines.
    Transaction tx(db);
    QSqlQuery product = db.prepare(QStringLiteral(
        "INSERT INTO T_Goods (GoodsCode, GoodsName, GoodsUnit, Units, goodstype, goodscz, goodscd, Dprice, Gprice, hxl,"
        " flag) VALUES (?, ?, ?, '支', 'HRB400', '热轧带肋钢筋', '沙钢', ?, ?, ?, FALSE)"));
    for (int i = 0; i < kProducts; ++i)
        Database::execPrepared(product, {benchProductCode(i), QStringLiteral("螺纹钢"), QStringLiteral("Φ%1").arg(10 + i % 30),
                                         3700.0 + i, 80.0 + i % 50, 0.02 + (i % 40) * 0.001});

    QSqlQuery header = db.prepare(QStringLiteral(
        "INSERT INTO T_Bill (BillCode, DepotName, CustName, BillType, AddDate, InOrOut, Maker, sign, F_Flag, diaobo)"
        " VALUES (?, '一号库', ?, ?, ?, ?, 'Admin', ?, FALSE, FALSE)"));
    QSqlQuery line = db.prepare(QStringLiteral(
        "INSERT INTO T_BillDetail (BillCode, GoodsCode, GoodsName, GoodsUnit, Units, Number, Price, Money, weight,"
        " Cjtype, hxl, cbprice, AddDate, sign, DepotName)"
        " VALUES (?, ?, '螺纹钢', 'Φ18', '支', ?, ?, ?, ?, '重量', 0.024, ?, ?, ?, '一号库')"));
    QRandomGenerator random(7);
    QHash<QString, int> sequence;
    const QString purchase = BillTypes::PurchaseReceipt, sales = BillTypes::SalesDelivery;
    for (int b = 0; b < kBills; ++b) {
        // b % 5 of 2, 3 or 4 makes a sale and 0 or 1 a purchase, so three bills in five are
        // deliveries.
        const bool isSale = b % 5 >= 2;
        // A day up to 3,649 days before kLastDay, which spreads the bills over ten years.
        const QDate date = kLastDay.addDays(-int(random.bounded(3650)));
        const QString stem = BillNumbering::stem(isSale ? QStringLiteral("XC") : QStringLiteral("CR"), date);
        // Sequences count separately for each stem: the third bill sharing a stem gets sequence 3,
        // padded by PadSequence.
        const QString code = stem + QLatin1Char('-') + BillNumbering::PadSequence(QString::number(++sequence[stem]));
        // Customers cycle through 客户0 to 客户99 by b % 100; sign is -1 on sales and 1 on purchases.
        Database::execPrepared(header, {code, QStringLiteral("客户%1").arg(b % 100), isSale ? sales : purchase, date,
                                        isSale ? BillTypes::Issue : BillTypes::Receipt, isSale ? -1 : 1});
        for (int l = 0; l < kLinesPerBill; ++l) {
            const double weight = 1 + random.bounded(20);
            const double price = 3700 + random.bounded(400);
            // Number is the weight over 0.024, rounded (weight 12 gives 500); Money is price times
            // weight, and cbprice repeats the price.
            Database::execPrepared(line, {code, benchProductCode(int(random.bounded(kProducts))), std::round(weight / 0.024),
                                          price, price * weight, weight, price, date, isSale ? -1 : 1});
        }
    }
    tx.commit();
}

// A fresh copy of the cached million-line database, generated first when missing.
std::unique_ptr<Database> openWorkingCopy()
{
    // Generation runs only when the cached file is missing, and the folder is emptied first so
    // that no file left in it is reused.
    const QString cacheFile = benchSqliteSettings().sqliteFilePath(kCacheFolder);
    if (!QFile::exists(cacheFile)) {
        std::fprintf(stderr, "generating %d bill lines in %s ...\n", kBills * kLinesPerBill, qPrintable(cacheFile));
        QDir(kCacheFolder).removeRecursively();
        {
            auto db = Database::open(benchSqliteSettings(), kCacheFolder);
            generate(*db);
            // The checkpoint moves the write-ahead log into the main file, so copying that file
            // alone carries every row; the enclosing block closes the connection before the copy.
            db->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        }
    }
    // Each process starts from a new copy, so bills saved by earlier runs never pile up in the
    // measured database; QFile::copy neither overwrites nor creates folders, hence the removal and
    // the mkpath.
    QDir(kWorkFolder).removeRecursively();
    QDir().mkpath(kWorkFolder + QStringLiteral("/DataBase"));
    QFile::copy(cacheFile, benchSqliteSettings().sqliteFilePath(kWorkFolder));
    auto db = Database::open(benchSqliteSettings(), kWorkFolder);
    // A save refuses a warehouse or partner that is not stored.
    db->exec(QStringLiteral("INSERT INTO T_DepotName (DictName, DictType) VALUES ('一号库', 'DepotName')"));
    // The supplier the save benchmark names, plus the 100 customers of the generated bills that
    // the entry benchmark also uses; CustCode repeats the name.
    QStringList partners{QStringLiteral("江苏沙钢物资贸易有限公司")};
    for (int i = 0; i < 100; ++i)
        partners << QStringLiteral("客户%1").arg(i);
    for (const QString &name : partners)
        db->exec(QStringLiteral("INSERT INTO T_Custom (CustCode, CustName, gys, kh, flag) VALUES (?, ?, TRUE, TRUE, FALSE)"),
                 {name, name});
    return db;
}

Database &workingDatabase()
{
    // Static: the copy is made once per process and shared by both benchmarks, so bills saved by
    // one are still in the database when the next runs.
    static std::unique_ptr<Database> db = openWorkingCopy();
    return *db;
}

// What the bill window hands to the save: number issued at Add, lines already completed.
// Argument 1: as the program saves; 0: the reference, the monthly sums' triggers dropped.
void BM_SaveBillOf20Lines(benchmark::State &state)
{
    Database &db = workingDatabase();
    if (state.range(0) == 0)
        MonthlySums::Suspension suspended(db);
    else
        MonthlySums::installUpkeep(db);
    BillActions actions(db, 2, 3);
    QDate day = kLastDay.addDays(1);
    int onThisDay = 0;
    for (auto _ : state) {
        if (++onThisDay > 5000) { // stay below the daily limit of numbers
            // After 5,000 saves on one day the day moves on and the count restarts at 1.
            day = day.addDays(1);
            onThisDay = 1;
        }
        Bill bill;
        bill.header.billType = BillTypes::PurchaseReceipt;
        bill.header.inOrOut = BillTypes::Receipt;
        bill.header.addDate = day;
        bill.header.custName = QStringLiteral("江苏沙钢物资贸易有限公司");
        bill.header.depotName = QStringLiteral("一号库");
        bill.header.maker = QStringLiteral("Admin");
        for (int l = 0; l < kLinesPerBill; ++l) {
            BillLine line;
            // Spreads the lines over products: on the first bill of a day the lines take products
            // 37 to 56, and a count of 14 gives (518 + l) % 500, starting at 18.
            line.goodsCode = benchProductCode((onThisDay * 37 + l) % kProducts);
            line.goodsName = QStringLiteral("螺纹钢");
            line.setStoredValues(BillLine::ByWeight, 100 + l, 2.4 + l, 3712.345, 0);
            line.setPrice(3712.345);
            // The cost price is set to the line's price.
            line.cbprice = line.price();
            bill.lines.append(line);
        }
        // The number is drawn just before the save, so the numbering query is timed together with
        // it.
        bill.header.billCode = BillNumbering::NewBillCode(db, QStringLiteral("CR"), day);
        benchmark::DoNotOptimize(actions.save(bill, true));
    }
}
// Five repetitions of exactly 100 saves for each argument, timed on the wall clock; all of them
// land in the same working copy.
BENCHMARK(BM_SaveBillOf20Lines)->ArgName("sums")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(5)->UseRealTime();

// The same through the entry path of the command line: each sales line looks up its product, its
// remembered price and its stock cost over the product's movements.
void BM_EnterSalesBillOf20Lines(benchmark::State &state)
{
    Database &db = workingDatabase();
    BillEntry entry(db, 2, 3);
    int n = 0;
    for (auto _ : state) {
        ++n;
        BillRequest request;
        request.header.billType = BillTypes::SalesDelivery;
        // The day moves forward by one every 5,000 entries and stays 400 days past kLastDay, after
        // every generated bill.
        request.header.addDate = kLastDay.addDays(400 + n / 5000);
        // Customers cycle over the 100 stored ones; products step by 53, so n = 10 takes products
        // 30 to 49.
        request.header.custName = QStringLiteral("客户%1").arg(n % 100);
        request.header.depotName = QStringLiteral("一号库");
        for (int l = 0; l < kLinesPerBill; ++l) {
            LineRequest line;
            line.goodsCode = benchProductCode((n * 53 + l) % kProducts);
            line.cjtype = BillLine::ByWeight;
            // Only product, kind and weight are given; the entry fills in the rest.
            line.weight = 1.5;
            request.lines.append(line);
        }
        benchmark::DoNotOptimize(entry.save(request, request.header.addDate));
    }
}
// 50 entries per repetition, five repetitions.
BENCHMARK(BM_EnterSalesBillOf20Lines)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5)->UseRealTime();

} // namespace

KESVAR_QT_BENCHMARK_MAIN()
