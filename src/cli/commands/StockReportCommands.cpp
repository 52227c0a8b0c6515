#include "CliContext.h"
#include "CommandRegistry.h"
#include "NamedReports.h"
#include "grid/GridMetadata.h"
#include "maintenance/Options.h"
#include "stock/StockPrintJobs.h"
#include "stock/StockReports.h"

namespace kesvar::cli {

namespace {

StockReports reportsOf(CliContext &context)
{
    return StockReports(context.db(), StockValuation::methodOf(Options(context.db()).load().cost));
}

// The window's conditions from the filters, with the dates a window shows when opened.
StockFilter filterOf(const ReportFilters &f)
{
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

ReportOutput withGridColumns(CliContext &context, RowSet rows, const char *gridKey)
{
    return {std::move(rows), GridMetadata(context.db()).shownColumns(QString::fromLatin1(gridKey))};
}

// The per-warehouse columns take the names their titles show ("一号库|数量").
ReportOutput byWarehouse(CliContext &context, const ReportFilters &f)
{
    const WarehouseStock stock = reportsOf(context).byWarehouse(filterOf(f));
    QStringList names = stock.rows.columns();
    QList<GridColumn> columns = stock.columns;
    for (GridColumn &column : columns) {
        if (!column.field.startsWith(QLatin1Char('s')) || !column.field.contains(QLatin1Char('.')))
            continue;
        names[stock.rows.columnIndex(column.field)] = column.title;
        column.field = column.title;
    }
    RowSet rows(names);
    for (int r = 0; r < stock.rows.rowCount(); ++r)
        rows.appendRow(stock.rows.row(r));
    return {std::move(rows), columns};
}

const QStringList kPeriodFilters{QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("warehouse"),
                                 QStringLiteral("grade"), QStringLiteral("code")};

const ReportRegistration stock("stock",
                               {QStringLiteral("date"), QStringLiteral("warehouse"), QStringLiteral("name"),
                                QStringLiteral("material"), QStringLiteral("origin"), QStringLiteral("grade"),
                                QStringLiteral("location")},
                               [](CliContext &c, const ReportFilters &f) {
                                   return ReportOutput::ofDeclared(c, reportsOf(c).stockQuery(filterOf(f)));
                               });
const ReportRegistration alarm("alarm", {QStringLiteral("warehouse")}, [](CliContext &c, const ReportFilters &f) {
    return ReportOutput::ofDeclared(c, reportsOf(c).alarm(filterOf(f)));
});
const ReportRegistration ledger("ledger", kPeriodFilters, [](CliContext &c, const ReportFilters &f) {
    return withGridColumns(c, reportsOf(c).ledger(filterOf(f)), "depotdetail");
});
const ReportRegistration summary("summary", kPeriodFilters, [](CliContext &c, const ReportFilters &f) {
    return withGridColumns(c, reportsOf(c).summary(filterOf(f)), "DepotCount");
});
const ReportRegistration warehouses("by-warehouse",
                                    {QStringLiteral("date"), QStringLiteral("code"), QStringLiteral("grade"),
                                     QStringLiteral("name")},
                                    byWarehouse);

} // namespace

// `print ledger|summary --pdf FILE [filters]`: the report's rows through its template.
report::ReportJob stockPrintJob(CliContext &context, const QString &what, const QStringList &filters)
{
    const ReportFilters f(what, kPeriodFilters, filters);
    const StockFilter filter = filterOf(f);
    if (what == QLatin1String("ledger"))
        return StockPrintJobs::ledger(context.home().folder(), reportsOf(context).ledger(filter), filter);
    return StockPrintJobs::summary(context.home().folder(), reportsOf(context).summary(filter), filter);
}

} // namespace kesvar::cli
