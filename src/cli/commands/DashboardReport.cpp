#include "commands/DashboardReport.h"

#include "CliContext.h"
#include "NamedReports.h"
#include "core/dashboard/DashboardFigures.h"
#include "core/maintenance/Options.h"
#include "render/DashboardPage.h"

namespace kesvar::cli {

namespace {

const QStringList kFilters{QStringLiteral("date"), QStringLiteral("warehouse")};

DashboardFilter filterOf(const ReportFilters &filters)
{
    return {filters.date(QStringLiteral("date"), QDate::currentDate()), filters.text(QStringLiteral("warehouse"))};
}

DashboardFigures figuresOf(CliContext &context)
{
    return DashboardFigures(context.db(), StockValuation::methodOf(Options(context.db()).load().cost));
}

ReportOutput dashboardCards(CliContext &context, const ReportFilters &filters)
{
    return {figuresOf(context).cards(filterOf(filters)), {}};
}

const ReportRegistration dashboard("dashboard", kFilters, dashboardCards);

} // namespace

bool isDashboardPage(const QString &name, const QString &file)
{
    return name == QLatin1String("dashboard") && file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

void writeDashboardPage(CliContext &context, const QString &file, const QStringList &filters)
{
    const DashboardSnapshot snapshot = figuresOf(context).load(filterOf(ReportFilters(QStringLiteral("dashboard"), kFilters, filters)));
    if (!render::DashboardPage(snapshot).writePdf(file))
        throw UsageError(QStringLiteral("export: cannot write \"%1\"").arg(file));
}

} // namespace kesvar::cli
