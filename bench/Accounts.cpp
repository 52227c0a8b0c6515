// Partner accounts on ten years of business with payments, beside a plain grouped statement over
// the same lines (every bill line's amount summed per partner) measured in the same run.
//
//   KESVAR_BENCH_LINES  bill lines (default 1000000; 20 per bill, 2,000 products, 200 partners, one
//                       payment per ten bills)
// The SQLite database is generated once under the temporary folder and reused by later runs.

#include "BenchDatabases.h"
#include "QtBenchmarkMain.h"

#include "core/accounts/AccountColumns.h"
#include "core/accounts/CreditLimit.h"
#include "core/accounts/PartnerBalances.h"
#include "core/accounts/PartnerStatement.h"
#include "core/accounts/ReceivableAgeing.h"
#include "core/bills/BillActions.h"
#include "core/bills/BillProduct.h"
#include "core/bills/BillTypes.h"
#include "core/data/Database.h"
#include "core/data/Transaction.h"
#include "core/maintenance/DemoData.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace kesvar;

namespace {

const QDate kLastDay(2026, 12, 11);

Database &database()
{
    return benchDatabase([] {
        const int lines = benchLineCount();
        DemoData::Settings demo;
        demo.bills = lines / 20;
        demo.lastDay = kLastDay;
        return openDemoDatabase(benchCacheFolder(QStringLiteral("kesvar-bench-accounts-%1").arg(lines)), demo);
    });
}

// The customer with the most sales: the longest statement.
QString busiestCustomer(Database &db)
{
    static const QString name = db.scalar(QStringLiteral(
        "SELECT CustName FROM T_Bill WHERE BillType = ? GROUP BY CustName ORDER BY COUNT(*) DESC"),
        {BillTypes::SalesDelivery}).toString();
    return name;
}

void BM_ReferenceGroupedSum(benchmark::State &state)
{
    Database &db = database();
    int rows = 0;
    for (auto _ : state)
        rows = db.select(QStringLiteral("SELECT b.CustName, SUM(d.Money) FROM T_Bill b"
                                        " JOIN T_BillDetail d ON d.BillCode = b.BillCode GROUP BY b.CustName"))
                   .rowCount();
    state.counters["rows"] = rows;
}

void BM_Balances(benchmark::State &state)
{
    Database &db = database();
    BalanceFilter filter;
    filter.asOf = kLastDay;
    int rows = 0;
    for (auto _ : state)
        rows = PartnerBalances(db).report(filter).rowCount();
    state.counters["rows"] = rows;
}

void BM_StatementTenYears(benchmark::State &state)
{
    Database &db = database();
    const QString partner = busiestCustomer(db);
    int rows = 0;
    for (auto _ : state)
        rows = PartnerStatement(db).report(partner, kLastDay.addYears(-10), kLastDay).rowCount();
    state.counters["rows"] = rows;
}

void BM_Ageing(benchmark::State &state)
{
    Database &db = database();
    int rows = 0;
    for (auto _ : state)
        rows = ReceivableAgeing(db).report(kLastDay).rowCount();
    state.counters["rows"] = rows;
}

// A sales delivery of 20 lines for the busiest customer, saved and rolled back; with a credit limit
// far above its balance (arg 1) the check runs, without one (arg 0) it returns at once.
void BM_SalesSave(benchmark::State &state)
{
    Database &db = database();
    const QString partner = busiestCustomer(db);
    db.exec(QStringLiteral("UPDATE T_Custom SET CreditLimit = ? WHERE CustName = ?"),
            {state.range(0) ? 1e11 : 0.0, partner});
    Bill bill;
    bill.header.billType = BillTypes::SalesDelivery;
    bill.header.addDate = kLastDay;
    bill.header.custName = partner;
    bill.header.depotName = db.scalar(QStringLiteral("SELECT DictName FROM T_DepotName")).toString();
    const QVariant product = db.scalar(QStringLiteral("SELECT GoodsCode FROM T_Goods"));
    for (int i = 0; i < 20; ++i) {
        BillLine line = BillLine::forProduct(*BillProducts::find(db, product.toString()));
        line.setStoredValues(QStringLiteral("数量"), 1, 0, 100, 0);
        line.setPrice(100);
        bill.lines.append(line);
    }
    for (auto _ : state) {
        Transaction outer(db);
        BillActions(db, 2, 3).save(bill, true, kLastDay);
        outer.rollback();
    }
    db.exec(QStringLiteral("UPDATE T_Custom SET CreditLimit = 0 WHERE CustName = ?"), {partner});
}

BENCHMARK(BM_ReferenceGroupedSum)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Balances)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_StatementTenYears)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_Ageing)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_SalesSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

KESVAR_QT_BENCHMARK_MAIN()
