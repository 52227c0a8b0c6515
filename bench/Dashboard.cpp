// The dashboard's load (every card and chart) on the stock benchmarks' database, beside the stock
// query of the same day measured in the same run: the dashboard is what a manager waits for after
// login, the stock query the heaviest report its stock cards summarise.
//
// The machine is shared: beside the time the user waits, the CPU time of the whole process (the
// dashboard reads on several connections at once) tells the work done.
//
// Size from the environment: KESVAR_BENCH_LINES bill lines (default 1000000; 20 per bill, 2,000
// products, 10 warehouses). The database is the one bench_StockReports generates and caches under
// the temporary folder; it is generated here the same way when absent.

#include "BenchDatabases.h"
#include "QtBenchmarkMain.h"

#include "core/dashboard/DashboardFigures.h"
#include "core/data/Database.h"
#include "core/maintenance/DemoData.h"
#include "core/stock/StockReports.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace kesvar;

namespace {

const QDate kLastDay(2026, 12, 11);

Database &database()
{
    return benchDatabase([] { return openStockDemoDatabase(benchLineCount(), kLastDay); });
}

void BM_DashboardLoad(benchmark::State &state)
{
    Database &db = database();
    int cards = 0;
    for (auto _ : state)
        cards = DashboardFigures(db, CostMethod::MovingAverage).load({kLastDay, {}}).cards.rowCount();
    state.counters["cards"] = cards;
}

void BM_DashboardLoadOneWarehouse(benchmark::State &state)
{
    Database &db = database();
    const QString warehouse = db.scalar(QStringLiteral("SELECT MIN(DictName) FROM T_DepotName")).toString();
    for (auto _ : state)
        DashboardFigures(db, CostMethod::MovingAverage).load({kLastDay, warehouse});
}

// What `report dashboard` waits for: the cards without the charts.
void BM_DashboardCards(benchmark::State &state)
{
    Database &db = database();
    for (auto _ : state)
        DashboardFigures(db, CostMethod::MovingAverage).cards({kLastDay, {}});
}

void BM_StockQuery_Reference(benchmark::State &state)
{
    Database &db = database();
    StockFilter filter;
    filter.date = kLastDay;
    int rows = 0;
    for (auto _ : state)
        rows = StockReports(db, CostMethod::MovingAverage).stockQuery(filter).rowCount();
    state.counters["rows"] = rows;
}

BENCHMARK(BM_DashboardLoad)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2);
BENCHMARK(BM_DashboardLoadOneWarehouse)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2);
BENCHMARK(BM_DashboardCards)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2);
BENCHMARK(BM_StockQuery_Reference)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(2);

} // namespace

KESVAR_QT_BENCHMARK_MAIN()
