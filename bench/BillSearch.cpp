// The bill search by product over ten years of business, beside the same search as a plain scan of
// the period's lines joined to their bills.
//
// It reads the database the stock reports benchmark generates (run bench_StockReports first):
//   KESVAR_BENCH_LINES  bill lines (default one million)
//   KESVAR_BENCH_PG     "host=... dbname=... user=... password=..." to run on PostgreSQL

#include "BenchDatabases.h"
#include "QtBenchmarkMain.h"

#include "core/bills/BillSearch.h"
#include "core/data/Database.h"
#include "core/data/DatabaseSettings.h"
#include "core/data/SqlDialect.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace kesvar;

namespace {

const QDate kLastDay(2026, 12, 11);
// One product of the two thousand: its code is no fragment of another's.
const QString kProduct = QStringLiteral("SJ000777");

Database &database()
{
    return benchDatabase([] {
        const QString size = QString::number(benchLineCount());
        const QString folder = benchCacheFolder(QStringLiteral("kesvar-bench-stock-") + size);
        const QString pg = qEnvironmentVariable("KESVAR_BENCH_PG");
        DatabaseSettings settings = benchSqliteSettings();
        if (!pg.isEmpty()) {
            settings = DatabaseSettings::fromPostgresConnInfo(pg);
            settings.schema = benchCacheName(QStringLiteral("bench_stock_") + size).replace(QLatin1Char('-'), QLatin1Char('_'));
        }
        if (!Database::exists(settings, folder)) {
            std::fprintf(stderr, "no stock benchmark database of %s lines: run bench_StockReports first\n", qPrintable(size));
            std::exit(1);
        }
        return Database::open(settings, folder);
    });
}

BillSearchCriteria tenYears()
{
    BillSearchCriteria criteria;
    criteria.from = kLastDay.addYears(-10).addDays(1);
    criteria.to = kLastDay;
    criteria.goods = kProduct;
    return criteria;
}

void BM_SearchByProduct(benchmark::State &state)
{
    Database &db = database();
    int rows = 0;
    for (auto _ : state)
        rows = BillSearch(db).headers(tenYears()).rowCount();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_SearchByProduct)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->UseRealTime();

// The reference: every line of the period joined to its bill and matched against the fragment.
void BM_SearchByProductScan(benchmark::State &state)
{
    Database &db = database();
    const SqlDialect &dialect = db.dialect();
    const QString like = QLatin1Char(' ') + dialect.likeOperator() + QStringLiteral(" ?") + dialect.likeEscape();
    const BillSearchCriteria criteria = tenYears();
    const QString pattern = containsPattern(criteria.goods);
    int rows = 0;
    for (auto _ : state)
        rows = db.select(QStringLiteral("SELECT b.BillCode, b.BillType, b.AddDate, b.DepotName, b.CustName FROM T_Bill b"
                                        " WHERE b.BillCode IN (SELECT v.billcode FROM S_BillDetail v"
                                        " WHERE (v.GoodsName%1 OR v.GoodsCode%1) AND v.adddate >= ? AND v.adddate <= ?)"
                                        " ORDER BY b.AddDate, b.BillCode").arg(like),
                         {pattern, pattern, criteria.from, criteria.to})
                   .rowCount();
    state.counters["rows"] = rows;
}
BENCHMARK(BM_SearchByProductScan)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

} // namespace

KESVAR_QT_BENCHMARK_MAIN()
