/*
 * Turns the ledger's and the summary's rows into report jobs. Each call hands its rows to
 * ReportJob::forRows with its report kind, a template name and the filter's conditions as memo
 * values for the title objects.
 */
#include "core/stock/StockPrintJobs.h"

namespace kesvar::StockPrintJobs {

namespace {

// An unset date gives an empty text, so an open end of the period prints blank.
QString day(const QDate &date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace

report::ReportJob ledger(const DataFolder &folder, RowSet rows, const StockFilter &filter)
{
    return report::ReportJob::forRows(folder, report::ReportKind::StockLedger, QStringLiteral("DD"), std::move(rows),
                                      {{QStringLiteral("Memo_depotname"), filter.warehouse},
                                       {QStringLiteral("Memo_goodscode"), filter.code},
                                       {QStringLiteral("Memo_goodstype"), filter.grade},
                                       {QStringLiteral("Memo_begindate"), day(filter.from)},
                                       {QStringLiteral("Memo_enddate"), day(filter.to)}});
}

report::ReportJob summary(const DataFolder &folder, RowSet rows, const StockFilter &filter)
{
    // Unlike the ledger, the summary passes no product code condition.
    return report::ReportJob::forRows(folder, report::ReportKind::StockSummary, QStringLiteral("DC"), std::move(rows),
                                      {{QStringLiteral("Memo_begindate"), day(filter.from)},
                                       {QStringLiteral("Memo_enddate"), day(filter.to)},
                                       {QStringLiteral("Memo_depotname"), filter.warehouse},
                                       {QStringLiteral("Memo_goodstype"), filter.grade}});
}

} // namespace kesvar::StockPrintJobs
