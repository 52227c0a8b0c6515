/*
 * Registers three named reports over partner accounts: balances as of a date, one partner's
 * statement over a period, and receivable ageing as of a date. Each registration lists the filter
 * names it accepts and a function that reads them from ReportFilters. Missing dates default to
 * today, or to the month's start for the statement's start date. The core report's rows are passed
 * through ReportOutput::ofDeclared.
 */
#include "CliContext.h"
#include "NamedReports.h"

#include "core/accounts/PartnerBalances.h"
#include "core/accounts/PartnerStatement.h"
#include "core/accounts/ReceivableAgeing.h"

namespace kesvar::cli {

namespace {

const ReportRegistration balances(
    "balances", {"date", "partner"}, [](CliContext &context, const ReportFilters &filters) {
        BalanceFilter filter;
        filter.asOf = filters.date(QStringLiteral("date"), QDate::currentDate());
        // An empty partner is passed straight into the filter here; the statement below refuses
        // one.
        filter.partner = filters.text(QStringLiteral("partner"));
        return ReportOutput::ofDeclared(context, PartnerBalances(context.db()).report(filter));
    });

const ReportRegistration statement(
    "statement", {"partner", "from", "to"}, [](CliContext &context, const ReportFilters &filters) {
        // A blank or whitespace-only partner stops with a usage error before any query runs.
        if (filters.text(QStringLiteral("partner")).trimmed().isEmpty())
            throw UsageError(QStringLiteral("statement needs --partner NAME"));
        return ReportOutput::ofDeclared(
            context, PartnerStatement(context.db())
                         .report(filters.text(QStringLiteral("partner")),
                                 filters.date(QStringLiteral("from"), ReportFilters::monthStart()),
                                 filters.date(QStringLiteral("to"), QDate::currentDate())));
    });

// Ageing takes only the as-of date, which defaults to today.
const ReportRegistration ageing("ageing", {"date"}, [](CliContext &context, const ReportFilters &filters) {
    return ReportOutput::ofDeclared(
        context, ReceivableAgeing(context.db()).report(filters.date(QStringLiteral("date"), QDate::currentDate())));
});

} // namespace
} // namespace kesvar::cli
