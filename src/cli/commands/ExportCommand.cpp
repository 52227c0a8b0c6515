/*
 * Implements `export NAME FILE [filters]`. A dashboard written to a .pdf file is handed to the
 * page writer. Otherwise the rows come from the product or partner list, which accept only
 * --disabled, or from any registered named report with its own filters. GridExport then writes the
 * rows to FILE under the stored options.
 */
#include "CliContext.h"
#include "CommandRegistry.h"
#include "NamedReports.h"
#include "commands/DashboardReport.h"
#include "core/grid/GridExport.h"
#include "core/maintenance/Options.h"
#include "core/spreadsheet/XlsxWriter.h"

namespace kesvar::cli {

namespace {

// The two list windows and every named report can be written to a workbook, each with its filters.
GridExport::ListExport exportedRows(CliContext &context, const QString &name, const QStringList &filters)
{
    const bool products = name == QLatin1String("products");
    if (products || name == QLatin1String("partners")) {
        bool disabled = false;
        // --disabled may be repeated; any other filter stops the export.
        for (const QString &filter : filters) {
            if (filter != QLatin1String("--disabled"))
                throw UsageError(QStringLiteral("export %1: unknown filter \"%2\" (--disabled)").arg(name, filter));
            disabled = true;
        }
        return GridExport::listRows(context.db(), products ? GridExport::ListKind::Products
                                                           : GridExport::ListKind::Partners,
                                    disabled);
    }
    // An unknown name is refused with the full list of names that can be exported.
    if (!NamedReports::instance().find(name))
        throw UsageError(QStringLiteral("export: unknown name \"%1\" (products, partners, %2)")
                             .arg(name, NamedReports::instance().names().join(QStringLiteral(", "))));
    ReportOutput report = NamedReports::instance().run(context, name, filters);
    // Reports that declare no columns get columns derived from their rows.
    if (report.columns.isEmpty())
        report.columns = GridExport::columnsOf(report.rows);
    return {std::move(report.rows), std::move(report.columns)};
}

int runExport(CliContext &context, const QStringList &args)
{
    if (args.size() < 2)
        throw UsageError(QStringLiteral("usage: export NAME FILE [filters]"));
    if (isDashboardPage(args.at(0), args.at(1))) {
        writeDashboardPage(context, args.at(1), args.mid(2));
        return 0;
    }
    const GridExport::ListExport list = exportedRows(context, args.at(0), args.mid(2));
    // Workbook write failures are turned into usage errors that carry the writer's message.
    try {
        GridExport::write(args.at(1), list.rows, list.columns, Options(context.db()).load());
    } catch (const XlsxWriteError &e) {
        throw UsageError(e.message());
    }
    return 0;
}

const CommandRegistration registration("export", "export NAME FILE [filters] | export dashboard FILE.pdf [filters]", runExport);

} // namespace
} // namespace kesvar::cli
