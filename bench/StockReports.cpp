// The five stock reports on ten years of business, each beside two references: the same report
// with every figure summed from the bill lines (no monthly sums), and the statements the reports
// were first specified with (through the movement view; first in, first out through work tables
// with a correlated running-total sub-select). The latter live only here.
//
// Size and engine from the environment:
//   KESVAR_BENCH_LINES  bill lines (default 100000; 20 per bill, 2,000 products, 10 warehouses)
//   KESVAR_BENCH_PG     "host=... dbname=... user=... password=..." to run on PostgreSQL
// Each database is generated once (SQLite: a file under the temporary folder; PostgreSQL: a schema)
// and reused by later runs.

#include "BenchDatabases.h"
#include "QtBenchmarkMain.h"

#include "core/data/Database.h"
#include "core/data/DatabaseSettings.h"
#include "core/maintenance/DemoData.h"
#include "core/stock/StockReports.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace kesvar;

namespace {

// kLastDay is the day the demo data runs up to; November 2026 is the month that the one-month
// ledger and summary, and their references, cover.
const QDate kLastDay(2026, 12, 11);
const QDate kMonthStart(2026, 11, 1);
const QDate kMonthEnd(2026, 11, 30);

// name keys both the cache folder or schema and the map of open databases; products and bills go
// to DemoData.
struct Size
{
    QString name;
    int products;
    int bills;
};

// Open databases by size name, held for the whole process, so a report and its reference of one
// size share a connection and each database is opened, and if needed generated, once.
QHash<QString, std::shared_ptr<Database>> &openDatabases()
{
    static QHash<QString, std::shared_ptr<Database>> open;
    return open;
}

// Connections close while the application object still exists.
void closeDatabases() { openDatabases().clear(); }

// A fresh or cached database of that size.
Database &database(const Size &size)
{
    QHash<QString, std::shared_ptr<Database>> &open = openDatabases();
    // The clean-up is registered on the first call only, because the map is never empty again
    // after the insertion below.
    if (open.isEmpty())
        qAddPostRoutine(closeDatabases);
    // A size that is already open returns at once.
    if (auto db = open.value(size.name))
        return *db;
    DatabaseSettings settings;
    const QString pg = qEnvironmentVariable("KESVAR_BENCH_PG");
    const QString folder = benchCacheFolder(QStringLiteral("kesvar-bench-stock-") + size.name);
    bool exists = false;
    // Without KESVAR_BENCH_PG the engine is SQLite, and the database counts as existing when its
    // file does.
    if (pg.isEmpty()) {
        settings.engine = DbEngine::Sqlite;
        exists = QFile::exists(settings.sqliteFilePath(folder));
    } else {
        settings = DatabaseSettings::fromPostgresConnInfo(pg);
        // Unquoted PostgreSQL identifiers take no hyphen, hence the replacement in the schema
        // name.
        settings.schema = benchCacheName(QStringLiteral("bench_stock_") + size.name).replace(QLatin1Char('-'), QLatin1Char('_'));
        exists = Database::exists(settings, folder);
    }
    // Existence is decided before opening, because opening creates the empty database that the
    // generation then fills.
    std::shared_ptr<Database> db = Database::open(settings, folder);
    if (!exists) {
        // The message assumes 20 lines per bill: 5,000 bills print 100000.
        std::fprintf(stderr, "generating %d bill lines (%s) ...\n", size.bills * 20, qPrintable(size.name));
        DemoData::Settings demo;
        demo.products = size.products;
        demo.bills = size.bills;
        demo.lastDay = kLastDay;
        DemoData(*db).generate(demo);
        // As a database in use stands after its maintenance (on PostgreSQL, the automatic vacuum
        // marks the pages that index-only scans may skip).
        if (settings.engine == DbEngine::Sqlite)
            db->exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        // Fresh planner statistics, so the reports run with the plans that a maintained database
        // would get.
        db->exec(settings.engine == DbEngine::Sqlite ? QStringLiteral("ANALYZE") : QStringLiteral("VACUUM ANALYZE"));
    }
    open.insert(size.name, db);
    return *db;
}

// KESVAR_BENCH_LINES, or 100000 when unset, gives the size: 100000 lines give the name 100000,
// 2,000 products and 5,000 bills; a value that does not parse reads as 0.
Size reportSize()
{
    const int lines = qEnvironmentVariableIsSet("KESVAR_BENCH_LINES") ? qEnvironmentVariableIntValue("KESVAR_BENCH_LINES")
                                                                      : 100000;
    return {QString::number(lines), 2000, lines / 20};
}

// 200 products with about 300 receipt lines each, for the first-in-first-out comparison.
Size fifoSize() { return {QStringLiteral("fifo300"), 200, 6700}; }

// Stock as of the last day: only the date is set.
StockFilter asOfLastDay()
{
    StockFilter f;
    f.date = kLastDay;
    return f;
}

// November 2026 as a from-to range.
StockFilter lastMonth()
{
    StockFilter f;
    f.from = kMonthStart;
    f.to = kMonthEnd;
    return f;
}

// Opens, and on first use generates, the database before the timed loop, so generation never
// enters the timing; the counter shows the row count of the last iteration.
template<typename Run>
void measure(benchmark::State &state, const Size &size, Run run)
{
    Database &db = database(size);
    int rows = 0;
    for (auto _ : state)
        rows = run(db);
    state.counters["rows"] = rows;
}

// --- The references: the first statements, translated to the engines' SQL --------------------------

const QString kQ = QStringLiteral("(CASE WHEN cjtype = '数量' THEN number ELSE weight END)");

// Per product, sums up to kLastDay of signed number, weight and price times the kQ quantity; the
// average price divides that money by the signed kQ quantity and is 0 when the quantity sums to 0.
// The left join keeps products that have lines but no T_Goods row.
int referenceStockAverage(Database &db)
{
    return db.select(QStringLiteral(
        "select s.Goodscode,g.GoodsName,g.GoodsUnit,g.Units,g.goodstype,depotmoney,depotnum,avgprice,g.goodscd,"
        "g.goodscz,g.goodwz,depotweight from (select goodscode,sum(number*sign) as depotnum,sum(weight*sign) as"
        " depotweight, sum(price*sign*%1) as depotmoney, CASE WHEN sum(sign*%1)=0 THEN 0 ELSE sum(price*%1*sign)/"
        "sum(sign*%1) END as avgprice from S_StartDetail where adddate <= ? group by goodscode) s left join T_Goods g"
        " on g.goodscode=s.goodscode").arg(kQ), {kLastDay}).rowCount();
}

// Work tables and the six statements; the running totals by the correlated sub-select. The work
// tables get an index on (goodscode, id), without which the sub-select does not finish at all.
int referenceFifo(Database &db)
{
    // created is static, so the work tables are dropped and built once per process; only the
    // fifo300 database calls this.
    const SqlDialect &d = db.dialect();
    static bool created = false;
    if (!created) {
        for (const char *table : {"tTempIn", "tTempOut", "tTempCount", "tCount", "tSCount"})
            db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QString::fromLatin1(table)));
        db.exec(QStringLiteral("CREATE TABLE tTempIn (id %1, goodscode VARCHAR(50), number %2, price %2, weight %2)")
                    .arg(d.autoIdColumn(), d.doubleType()));
        db.exec(QStringLiteral("CREATE INDEX IX_tTempIn ON tTempIn (goodscode, id)"));
        db.exec(QStringLiteral("CREATE TABLE tTempOut (goodscode VARCHAR(50), totalnumber %1, totalweight %1)").arg(d.doubleType()));
        db.exec(QStringLiteral("CREATE TABLE tTempCount (goodscode VARCHAR(50), number %1, price %1, totalnumber %1,"
                               " weight %1, totalweight %1)").arg(d.doubleType()));
        db.exec(QStringLiteral("CREATE TABLE tCount (goodscode VARCHAR(50), number %1, depotnumber %1, price %1,"
                               " weight %1, depotweight %1)").arg(d.doubleType()));
        db.exec(QStringLiteral("CREATE TABLE tSCount (goodscode VARCHAR(50), depotnum %1, depotweight %1,"
                               " depotmoney %1, AVGPrice %1)").arg(d.doubleType()));
        created = true;
    }
    // Every call empties the tables, so each iteration times the full refill.
    for (const char *table : {"tTempCount", "tTempIn", "tTempOut", "tCount", "tSCount"})
        db.exec(QStringLiteral("delete from %1").arg(QString::fromLatin1(table)));
    // Ordered by goodscode then adddate, the auto ids rise in date order within each product,
    // which the running totals below rely on; tTempIn takes the lines of one InorOut value, and
    // tTempOut totals the other value per product.
    db.exec(QStringLiteral("insert into tTempIn (goodscode,number,price,weight) select goodscode,number,price,weight"
                           " from S_StartDetail where InorOut = '入库' order by goodscode,adddate"));
    db.exec(QStringLiteral("insert into tTempOut (goodscode,totalnumber,totalweight) select goodscode,sum(number) as"
                           " totalnumber,sum(weight) as totalweight from S_StartDetail where InorOut = '出库' group by goodscode"));
    // Running totals for each tTempIn row, over the rows of the same product whose id is at most
    // its own: quantities 10, 20 and 30 give 10, 30 and 60.
    db.exec(QStringLiteral("insert into tTempCount (goodscode,number,price,totalnumber,weight,totalweight) SELECT"
                           " a.goodscode, a.number, a.price, (select sum(number) from tTempIn where id <=a.id and"
                           " goodscode = a.goodscode),a.weight,(select sum(weight) from tTempIn where id <=a.id and"
                           " goodscode = a.goodscode) FROM tTempIn AS a"));
    // What is left of each row once the out total is taken from the oldest rows first. With an out
    // total of 25 and the rows above: the 10 is wholly taken and the where drops it; 30 - 25 - 20
    // is not above 0, so 5 remain; 60 - 25 - 30 = 5 is above 0, so all 30 remain, 35 in stock. A
    // product without out lines keeps every row whole.
    db.exec(QStringLiteral(
        "insert into tCount (goodscode,number,depotnumber,price,weight,depotweight) select a.goodscode,a.number,"
        "CASE WHEN a.totalnumber-COALESCE(b.tNum,0)-a.number>0 THEN a.number ELSE a.totalnumber-COALESCE(b.tNum,0) END,"
        "a.price,a.weight,CASE WHEN a.totalweight-COALESCE(b.tWeight,0)-a.weight>0 THEN a.weight ELSE"
        " a.totalweight-COALESCE(b.tWeight,0) END from tTempCount a left join (select goodscode,COALESCE(totalnumber,0)"
        " as tNum,COALESCE(totalweight,0) as tWeight from tTempOut) b on b.goodscode = a.goodscode"
        " where a.totalnumber > COALESCE(b.tNum,0)"));
    // Per product, the remaining quantity and weight, money as each remaining quantity times its
    // row's price, and the average price from these: 5 at 100 and 30 at 110 make 3,800 and about
    // 108.57.
    db.exec(QStringLiteral("insert into tSCount (goodscode,depotnum,depotweight,depotmoney,AVGPrice) select goodscode,"
                           "sum(depotnumber),sum(depotweight),sum(depotnumber*price),sum(depotnumber*price)/sum(depotnumber)"
                           " from tCount group by goodscode"));
    // The inner join keeps only products that are present in T_Goods.
    return db.select(QStringLiteral(
        "select s.goodscode,g.GoodsName,g.GoodsUnit,g.Units,g.goodstype,depotmoney,depotnum,avgprice,g.goodscd,g.goodscz,"
        "g.goodwz,depotweight from T_Goods g join tSCount s on s.goodscode=g.goodscode")).rowCount();
}

// Per product stock over every line (where 1=1 filters nothing), beside Upnum and downnum from
// T_Goods.
int referenceAlarm(Database &db)
{
    return db.select(QStringLiteral(
        "select s.goodscode,g.goodsname,g.goodsunit,g.goodscz,g.goodscd,g.units,depotnum,depotweight,g.Upnum,g.downnum"
        " from (select goodscode,sum(number*sign) as depotnum,sum(weight*sign) as depotweight from S_StartDetail"
        " where 1=1 group by goodscode) s left join T_Goods g on g.goodscode=s.goodscode")).rowCount();
}

// Four parts are united and sorted by product (showid), then by rank: 0 opening balance, 1 the
// month's movements, 2 closing balance, 3 a blank separator row.
int referenceLedger(Database &db)
{
    const QString opening = QStringLiteral(
        "select goodscode as showid,0 as rank,goodscode,goodsname,goodsunit,units,goodstype,'' as depotname,"
        "'期初结存' as billtype,'' as adddate,'' as billcode,'' as custname,'' as username,'' as cjtype,"
        "COALESCE(sum(number*sign),0) as S_num,COALESCE(sum(weight*sign),0) as S_weight,sum(price*number*sign) as S_Money,"
        "CASE WHEN sum(sign*%1)=0 THEN 0 ELSE ROUND(CAST(CASE WHEN sum(number*weight*sign)=0 THEN 0 ELSE"
        " sum(price*sign*%1)/NULLIF(sum(sign*number),0) END AS NUMERIC),4) END as S_price from (select goodscode,goodsname,"
        "goodsunit,units,goodstype,cjtype,price,number,weight,sign,hxl from S_StartDetail where adddate<=? union"
        " select goodscode,goodsname,goodsunit,units,goodstype,'数量',0,0,0,0,hxl from S_StartDetail where adddate<=?) o"
        " group by goodscode,goodsname,goodsunit,units,goodstype").arg(kQ);
    const QString movements = QStringLiteral(
        "select goodscode as showid,1 as rank,goodscode,goodsname,goodsunit,units,goodstype,depotname,billtype,"
        "CAST(adddate AS VARCHAR(20)),billcode,Custname,username,cjtype,number*sign,weight*sign,Smoney,price"
        " from S_StartDetail where adddate<=? and adddate>=?");
    const QString closing = QStringLiteral(
        "select goodscode as showid,2 as rank,goodscode,goodsname,goodsunit,units,goodstype,'','期末结存','','','','','',"
        "COALESCE(sum(number*sign),0),COALESCE(sum(weight*sign),0),sum(price*sign*%1),CASE WHEN sum(sign*%1)=0 THEN 0"
        " ELSE ROUND(CAST(CASE WHEN sum(number*weight*sign)=0 THEN 0 ELSE sum(price*%1*sign)/NULLIF(sum(sign*number),0)"
        " END AS NUMERIC),4) END from S_StartDetail where adddate<=? group by goodscode,goodsname,goodsunit,units,goodstype")
                                .arg(kQ);
    // One blank row per product with rank 3, which closes each product's block.
    const QString separator = QStringLiteral(
        "select goodscode as showid,3 as rank,'','','','','','','','','','','','',0,0,0,0 from S_StartDetail"
        " where adddate<=? group by goodscode,goodsname,goodsunit,units,goodstype");
    // Parameters bind in text order: the opening's two dates, the movements' upper then lower
    // bound, then the closing's and the separator's.
    return db.select(QStringLiteral("select * from (%1 union %2 union %3 union %4) l order by showid,rank,adddate")
                         .arg(opening, movements, closing, separator),
                     {kMonthStart, kMonthEnd, kMonthEnd, kMonthStart, kMonthEnd, kMonthEnd})
        .rowCount();
}

// Per product of T_Goods: opening up to kMonthStart, the month's lines of each InorOut value,
// closing up to kMonthEnd, and the average cost price; the left joins keep products without lines.
int referenceSummary(Database &db)
{
    // part builds one per-product sum under the given condition; a minus of '-' negates its three
    // sums, which the second InorOut value uses.
    auto part = [](const QString &where, const QString &minus) {
        return QStringLiteral("select goodscode,COALESCE(%2sum(number*sign),0) as S_Number,COALESCE(%2sum(weight*sign),0)"
                              " as S_Weight,COALESCE(%2sum(cbPrice*%1*sign),0) as S_Price from S_StartDetail where %3"
                              " group by goodscode").arg(kQ, minus, where);
    };
    const QString sql = QStringLiteral(
        "select g.GoodsCode,g.GoodsName,g.GoodsUnit,g.Units,g.goodscz,g.goodstype,Qc.S_Number,Qc.S_Weight,Qc.S_Price,"
        "Bpsr.S_Number,Bpsr.S_Weight,Bpsr.S_Price,Bpfc.S_Number,Bpfc.S_Weight,Bpfc.S_Price,qmjc.S_Number,qmjc.S_Weight,"
        "qmjc.S_Price,S_Aveprice from T_Goods g left join (%1) Qc on Qc.goodscode=g.GoodsCode left join (%2) Bpsr on"
        " Bpsr.goodscode=g.GoodsCode left join (%3) Bpfc on Bpfc.goodscode=g.GoodsCode left join (%4) qmjc on"
        " qmjc.goodscode=g.GoodsCode left join (select goodscode,CASE WHEN sum(%5*sign)=0 THEN 0 ELSE"
        " sum(cbPrice*%5*sign)/sum(%5*sign) END as S_Aveprice from S_StartDetail where adddate<=? group by goodscode) Ave"
        " on Ave.goodscode=g.GoodsCode")
                            .arg(part(QStringLiteral("adddate<=?"), QString()),
                                 part(QStringLiteral("adddate>=? and adddate<=? and InorOut='入库'"), QString()),
                                 part(QStringLiteral("adddate>=? and adddate<=? and InorOut='出库'"), QStringLiteral("-")),
                                 part(QStringLiteral("adddate<=?"), QString()), kQ);
    // Bound in text order: Qc's date, Bpsr's two, Bpfc's two, then qmjc's and the average's.
    return db.select(sql, {kMonthStart, kMonthStart, kMonthEnd, kMonthStart, kMonthEnd, kMonthEnd, kMonthEnd}).rowCount();
}

// One left-joined sub-select per warehouse from T_DepotName, each adding its number, weight and
// value as S1, S2 and so on; with 10 warehouses the statement returns 8 + 30 = 38 columns.
int referenceByWarehouse(Database &db)
{
    const QStringList warehouses = db.comboItems(QStringLiteral("select * from T_DepotName"));
    QString select = QStringLiteral("select G.GoodsCode,G.GoodsName,G.GoodsUnit,G.GoodsType,G.Units,G.T_Number,"
                                    "G.T_Weight,G.T_Price");
    QString joins;
    // The first parameter belongs to G, whose text comes before the joins; each join then adds its
    // warehouse and day.
    QVariantList params{kLastDay};
    for (int k = 1; k <= warehouses.size(); ++k) {
        select += QStringLiteral(",S%1.S_number,S%1.S_Weight,S%1.S_Price").arg(k);
        // The chained arg fills %1 with kQ, then the remaining lowest placeholder %2 with k.
        joins += QStringLiteral(" left join (select GoodsCode,COALESCE(sum(number*sign),0) as S_number,"
                                "COALESCE(sum(weight*sign),0) as S_Weight,COALESCE(sum(price*%1*sign),0) as S_Price"
                                " from S_StartDetail where DepotName=? and adddate<=? group by goodscode) S%2 on"
                                " S%2.GoodsCode=G.GoodsCode").arg(kQ).arg(k);
        params << warehouses.at(k - 1) << kLastDay;
    }
    return db.select(select + QStringLiteral(
                         " from (select goodscode,goodsname,goodsunit,goodstype,units,COALESCE(sum(number*sign),0) as"
                         " T_Number,COALESCE(sum(weight*sign),0) as T_Weight,COALESCE(sum(price*%1*sign),0) as T_Price"
                         " from S_StartDetail where adddate<=? group by goodscode,goodsname,goodsunit,goodstype,units) G")
                         .arg(kQ) + joins,
                     params).rowCount();
}

// --- The reports ---------------------------------------------------------------------------------

// Argument 0: whole months from the monthly sums; 1: every figure from the lines.
bool linesOnly(const benchmark::State &state) { return state.range(0) == 1; }

void BM_StockQueryAverage(benchmark::State &state)
{
    measure(state, reportSize(), [&](Database &db) {
        // Stock as of kLastDay by moving average; BM_StockQueryFifo below runs the same report
        // first in, first out, without a reference on this size.
        return StockReports(db, CostMethod::MovingAverage, linesOnly(state)).stockQuery(asOfLastDay()).rowCount();
    });
}
void BM_StockQueryAverage_Reference(benchmark::State &state) { measure(state, reportSize(), referenceStockAverage); }

void BM_StockQueryFifo(benchmark::State &state)
{
    measure(state, reportSize(), [&](Database &db) {
        return StockReports(db, CostMethod::Fifo, linesOnly(state)).stockQuery(asOfLastDay()).rowCount();
    });
}

void BM_Alarm(benchmark::State &state)
{
    measure(state, reportSize(), [&](Database &db) {
        // An empty filter: no date and no range are set.
        return StockReports(db, CostMethod::MovingAverage, linesOnly(state)).alarm(StockFilter()).rowCount();
    });
}
void BM_Alarm_Reference(benchmark::State &state) { measure(state, reportSize(), referenceAlarm); }

void BM_LedgerOneMonth(benchmark::State &state)
{
    measure(state, reportSize(), [&](Database &db) {
        return StockReports(db, CostMethod::MovingAverage, linesOnly(state)).ledger(lastMonth()).rowCount();
    });
}
void BM_LedgerOneMonth_Reference(benchmark::State &state) { measure(state, reportSize(), referenceLedger); }

void BM_SummaryOneMonth(benchmark::State &state)
{
    measure(state, reportSize(), [&](Database &db) {
        return StockReports(db, CostMethod::MovingAverage, linesOnly(state)).summary(lastMonth()).rowCount();
    });
}
void BM_SummaryOneMonth_Reference(benchmark::State &state) { measure(state, reportSize(), referenceSummary); }

void BM_ByWarehouse(benchmark::State &state)
{
    measure(state, reportSize(), [&](Database &db) {
        // byWarehouse returns a structure, and the count comes from its rows.
        return StockReports(db, CostMethod::MovingAverage, linesOnly(state)).byWarehouse(asOfLastDay()).rows.rowCount();
    });
}
void BM_ByWarehouse_Reference(benchmark::State &state) { measure(state, reportSize(), referenceByWarehouse); }

// From kLastDay minus 364 days through kLastDay: 365 days.
void BM_SummaryOneYear(benchmark::State &state)
{
    measure(state, reportSize(), [&](Database &db) {
        StockFilter f;
        f.from = kLastDay.addDays(-364);
        f.to = kLastDay;
        return StockReports(db, CostMethod::MovingAverage, linesOnly(state)).summary(f).rowCount();
    });
}

// First in, first out at about 300 receipts per product, beside the work-table statements.
void BM_FifoAt300ReceiptsPerProduct(benchmark::State &state)
{
    // Default filter and default third argument, on the fifo300 database of 200 products.
    measure(state, fifoSize(), [](Database &db) {
        StockFilter f;
        return StockReports(db, CostMethod::Fifo).stockQuery(f).rowCount();
    });
}
void BM_FifoAt300ReceiptsPerProduct_Reference(benchmark::State &state) { measure(state, fifoSize(), referenceFifo); }

// Each benchmark is measured for at least two seconds, on the wall clock, and reported in
// milliseconds.
#define STOCK_BENCHMARK(name) BENCHMARK(name)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2)
// Each report from the monthly sums (/0) beside itself from the lines alone (/1).
#define REPORT_BENCHMARK(name) STOCK_BENCHMARK(name)->ArgName("lines")->Arg(0)->Arg(1)
REPORT_BENCHMARK(BM_StockQueryAverage);
STOCK_BENCHMARK(BM_StockQueryAverage_Reference);
REPORT_BENCHMARK(BM_StockQueryFifo);
REPORT_BENCHMARK(BM_Alarm);
STOCK_BENCHMARK(BM_Alarm_Reference);
REPORT_BENCHMARK(BM_LedgerOneMonth);
STOCK_BENCHMARK(BM_LedgerOneMonth_Reference);
REPORT_BENCHMARK(BM_SummaryOneMonth);
STOCK_BENCHMARK(BM_SummaryOneMonth_Reference);
REPORT_BENCHMARK(BM_SummaryOneYear);
REPORT_BENCHMARK(BM_ByWarehouse);
STOCK_BENCHMARK(BM_ByWarehouse_Reference);
// The fifo300 pair takes no argument, so each runs once.
STOCK_BENCHMARK(BM_FifoAt300ReceiptsPerProduct);
STOCK_BENCHMARK(BM_FifoAt300ReceiptsPerProduct_Reference);

} // namespace

KESVAR_QT_BENCHMARK_MAIN()
