/*
 * Provides the dashboard both as a named report of cards and as a PDF page. Both read the same
 * date and warehouse filters, with the date defaulting to today. Both build DashboardFigures with
 * the stock valuation method named by the stored cost option. The report rounds each card's
 * current and previous figures to the places GridFormat gives for the card's kind. The PDF path
 * renders a full snapshot through DashboardPage.
 */
#include "commands/DashboardReport.h"

#include "CliContext.h"
#include "NamedReports.h"
#include "core/dashboard/DashboardColumns.h"
#include "core/dashboard/DashboardFigures.h"
#include "core/data/Decimal.h"
#include "core/grid/GridFormat.h"
#include "core/maintenance/Options.h"
#include "render/DashboardPage.h"

namespace kesvar::cli {

namespace {

const QStringList kFilters{QStringLiteral("date"), QStringLiteral("warehouse")};

DashboardFilter filterOf(const ReportFilters &filters)
{
    return {filters.date(QStringLiteral("date"), QDate::currentDate()), filters.text(QStringLiteral("warehouse"))};
}

DashboardFigures figuresOf(CliContext &context, const SoftInfo &options)
{
    return DashboardFigures(context.db(), StockValuation::methodOf(options.cost));
}

// A card's figure as the other reports print theirs: rounded to the program's places for its kind;
// a count or an empty comparison as it is.
QVariant shown(const QVariant &figure, int places)
{
    if (figure.isNull() || places == GridFormat::NoDecimals)
        return figure;
    return Decimal::round(figure.toDouble(), places);
}

ReportOutput dashboardCards(CliContext &context, const ReportFilters &filters)
{
    const SoftInfo options = Options(context.db()).load();
    RowSet cards = figuresOf(context, options).cards(filterOf(filters));
    const auto &c = declared<DashboardCardColumns>();
    for (int r = 0; r < cards.rowCount(); ++r) {
        // The card's key picks its kind of figure, and GridFormat turns that kind into a number of
        // decimal places under the current options.
        const int places = GridFormat::decimalsFor(
            int(DashboardFigures::cardDecimals(cards.value(r, c.key).toString())), options);
        QVariantList &row = cards.mutableRow(r);
        // Only the value and previous columns are rounded; the card's other columns stay as
        // loaded.
        for (const Column &figure : {c.value, c.previous})
            row[figure.index()] = shown(row.at(figure.index()), places);
    }
    return {std::move(cards), {}};
}

const ReportRegistration dashboard("dashboard", kFilters, dashboardCards);

} // namespace

bool isDashboardPage(const QString &name, const QString &file)
{
    // Only the name dashboard with a .pdf file, in any letter case, takes the page path. Other
    // dashboard exports are written as a workbook like any report.
    return name == QLatin1String("dashboard") && file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

void writeDashboardPage(CliContext &context, const QString &file, const QStringList &filters)
{
    // The filters are parsed through ReportFilters under the report's name and filter list, so the
    // page accepts exactly the report's filters.
    const DashboardFilter filter = filterOf(ReportFilters(QStringLiteral("dashboard"), kFilters, filters));
    const DashboardSnapshot snapshot = figuresOf(context, Options(context.db()).load()).load(filter);
    // A failed write is reported as a usage error naming the file.
    if (!render::DashboardPage(snapshot).writePdf(file))
        throw UsageError(QStringLiteral("export: cannot write \"%1\"").arg(file));
}

} // namespace kesvar::cli
