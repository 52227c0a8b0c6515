/*
 * Registers the business statistics reports with NamedReports: three summaries (by partner, by
 * product and by salesperson), a detail report and a ranking. Each runner turns the parsed
 * ReportFilters into a BusinessStats filter struct and passes the result to
 * ReportOutput::ofDeclared. In every runner the date range defaults to the start of the month
 * through today. All of them except ranking require a mode filter.
 */
#include "CliContext.h"
#include "NamedReports.h"
#include "core/stats/BusinessStats.h"

namespace kesvar::cli {

namespace {

StatsMode requiredMode(const QString &report, const ReportFilters &filters)
{
    // The mode has no default: its absence is a usage error that names the report. Its presence is
    // checked before the text is trimmed and passed to StatsModes::fromCode.
    if (!filters.has(QStringLiteral("mode")))
        throw UsageError(QStringLiteral("%1 needs --mode CG|XS|QB").arg(report));
    return StatsModes::fromCode(filters.text(QStringLiteral("mode")).trimmed());
}

// The three summaries differ only in whom they list and in the name of their second condition.
ReportRunner summaryRunner(const char *report, SummarySubject subject, const char *subjectFilter)
{
    // Captures the two pointers by value. They point at string literals, which outlive the runner,
    // and are turned into QStrings on each run.
    return [=](CliContext &context, const ReportFilters &filters) {
        const StatsMode mode = requiredMode(QString::fromUtf8(report), filters);
        SummaryFilter filter;
        filter.from = filters.date(QStringLiteral("from"), ReportFilters::monthStart());
        filter.to = filters.date(QStringLiteral("to"), QDate::currentDate());
        filter.warehouse = filters.text(QStringLiteral("warehouse"));
        // The subject's filter name differs per report, so product-summary reads "name" while
        // partner-summary reads "partner".
        filter.subject = filters.text(QString::fromUtf8(subjectFilter));
        return ReportOutput::ofDeclared(context, BusinessStats(context.db()).summary(subject, mode, filter));
    };
}

// Must stay above the registrations below. Objects in one file are initialized in order, and each
// registration builds its list from this one.
const QStringList kSummaryFilters = {QStringLiteral("mode"), QStringLiteral("from"), QStringLiteral("to"),
                                     QStringLiteral("warehouse")};

const ReportRegistration partners("partner-summary", kSummaryFilters + QStringList{QStringLiteral("partner")},
                                  summaryRunner("partner-summary", SummarySubject::Partner, "partner"));
const ReportRegistration products("product-summary", kSummaryFilters + QStringList{QStringLiteral("name")},
                                  summaryRunner("product-summary", SummarySubject::Product, "name"));
const ReportRegistration salespersons("salesperson-summary",
                                      kSummaryFilters + QStringList{QStringLiteral("salesperson")},
                                      summaryRunner("salesperson-summary", SummarySubject::Salesperson, "salesperson"));

// Unlike the summaries, detail filters by grade and code instead of by one subject.
const ReportRegistration detail(
    "detail", {"mode", "from", "to", "warehouse", "grade", "code"},
    [](CliContext &context, const ReportFilters &filters) {
        const StatsMode mode = requiredMode(QStringLiteral("detail"), filters);
        DetailFilter filter;
        filter.from = filters.date(QStringLiteral("from"), ReportFilters::monthStart());
        filter.to = filters.date(QStringLiteral("to"), QDate::currentDate());
        filter.warehouse = filters.text(QStringLiteral("warehouse"));
        filter.grade = filters.text(QStringLiteral("grade"));
        filter.code = filters.text(QStringLiteral("code"));
        return ReportOutput::ofDeclared(context, BusinessStats(context.db()).detail(mode, filter));
    });

// Ranking takes no mode, so it never calls requiredMode.
const ReportRegistration ranking(
    "ranking", {"from", "to", "warehouse", "code"}, [](CliContext &context, const ReportFilters &filters) {
        RankingFilter filter;
        filter.from = filters.date(QStringLiteral("from"), ReportFilters::monthStart());
        filter.to = filters.date(QStringLiteral("to"), QDate::currentDate());
        filter.warehouse = filters.text(QStringLiteral("warehouse"));
        filter.code = filters.text(QStringLiteral("code"));
        return ReportOutput::ofDeclared(context, BusinessStats(context.db()).ranking(filter));
    });

} // namespace
} // namespace kesvar::cli
