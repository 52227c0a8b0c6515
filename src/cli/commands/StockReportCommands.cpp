/*
 * Registers the stock reports with NamedReports and provides stockPrintJob for the print command.
 * Every runner builds a StockReports whose valuation method comes from the stored Cost option.
 * Every runner also converts its parsed filters with filterOf into one shared StockFilter, which
 * is filled in full whichever filters the report declares. by-warehouse passes on only the rows of
 * its result.
 */
#include "CliContext.h"
#include "CommandRegistry.h"
#include "NamedReports.h"
#include "core/maintenance/Options.h"
#include "core/stock/StockPrintJobs.h"
#include "core/stock/StockReports.h"

namespace kesvar::cli {

namespace {

StockReports reportsOf(CliContext &context)
{
    // Settings are loaded again on each call, so a change to the Cost option applies from the next
    // report on.
    return StockReports(context.db(), StockValuation::methodOf(Options(context.db()).load().cost));
}

// The window's conditions from the filters, with the dates a window shows when opened.
StockFilter filterOf(const ReportFilters &f)
{
    // date and to default to today, and from defaults to the start of the month.
    StockFilter filter;
    filter.date = f.date(QStringLiteral("date"), QDate::currentDate());
    filter.from = f.date(QStringLiteral("from"), ReportFilters::monthStart());
    filter.to = f.date(QStringLiteral("to"), QDate::currentDate());
    filter.warehouse = f.text(QStringLiteral("warehouse"));
    filter.name = f.text(QStringLiteral("name"));
    filter.material = f.text(QStringLiteral("material"));
    filter.origin = f.text(QStringLiteral("origin"));
    filter.grade = f.text(QStringLiteral("grade"));
    filter.location = f.text(QStringLiteral("location"));
    filter.code = f.text(QStringLiteral("code"));
    return filter;
}

// Shared by the ledger and summary registrations and by stockPrintJob, so printing accepts the
// same filters as the reports. It must stay above its users because of the order of
// initialization.
const QStringList kPeriodFilters{QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("warehouse"),
                                 QStringLiteral("grade"), QStringLiteral("code")};

// The stock query declares no code filter, although filterOf reads one.
const ReportRegistration stock("stock",
                               {QStringLiteral("date"), QStringLiteral("warehouse"), QStringLiteral("name"),
                                QStringLiteral("material"), QStringLiteral("origin"), QStringLiteral("grade"),
                                QStringLiteral("location")},
                               [](CliContext &c, const ReportFilters &f) {
                                   return ReportOutput::ofDeclared(c, reportsOf(c).stockQuery(filterOf(f)));
                               });
// The alarm report declares only the warehouse filter.
const ReportRegistration alarm("alarm", {QStringLiteral("warehouse")}, [](CliContext &c, const ReportFilters &f) {
    return ReportOutput::ofDeclared(c, reportsOf(c).alarm(filterOf(f)));
});
const ReportRegistration ledger("ledger", kPeriodFilters, [](CliContext &c, const ReportFilters &f) {
    return ReportOutput::ofDeclared(c, reportsOf(c).ledger(filterOf(f)));
});
const ReportRegistration summary("summary", kPeriodFilters, [](CliContext &c, const ReportFilters &f) {
    return ReportOutput::ofDeclared(c, reportsOf(c).summary(filterOf(f)));
});
const ReportRegistration warehouses("by-warehouse",
                                    {QStringLiteral("date"), QStringLiteral("code"), QStringLiteral("grade"),
                                     QStringLiteral("name")},
                                    [](CliContext &c, const ReportFilters &f) {
                                        // byWarehouse returns more than rows, and only the rows
                                        // are passed on.
                                        return ReportOutput::ofDeclared(c, reportsOf(c).byWarehouse(filterOf(f)).rows);
                                    });

} // namespace

// `print ledger|summary --pdf FILE [filters]`: the report's rows through its template.
report::ReportJob stockPrintJob(CliContext &context, const QString &what, const QStringList &filters)
{
    // The filters are parsed against the same list the ledger and summary reports declare.
    const ReportFilters f(what, kPeriodFilters, filters);
    const StockFilter filter = filterOf(f);
    // Any value other than "ledger" produces the summary job. runPrint passes only "ledger" or
    // "summary".
    if (what == QLatin1String("ledger"))
        return StockPrintJobs::ledger(context.home().folder(), reportsOf(context).ledger(filter), filter);
    return StockPrintJobs::summary(context.home().folder(), reportsOf(context).summary(filter), filter);
}

} // namespace kesvar::cli
