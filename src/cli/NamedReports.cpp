/*
 * Registers named reports and runs them: run() looks the name up, parses the arguments into
 * ReportFilters checked against the names the report accepts, and calls its runner, which reads
 * filter values through text() and date(). ofDeclared pairs the resulting rows with the columns to
 * show, taken from stored grid metadata when the declaration has a grid key.
 */
#include "NamedReports.h"

#include "CliContext.h"
#include "core/grid/GridDefaults.h"
#include "core/grid/GridMetadata.h"

namespace kesvar::cli {

ReportOutput ReportOutput::ofDeclared(CliContext &context, RowSet rows)
{
    const ColumnSet *declaration = rows.declaration();
    // Callers must pass rows that carry a declaration; the assert checks this only in debug
    // builds.
    Q_ASSERT(declaration);
    // An empty grid key means no stored grid, so the declaration's defaults are used; otherwise
    // the lookup goes through context.db(), which may open the database and log in.
    QList<GridColumn> columns = declaration->gridKey().isEmpty()
        ? GridDefaults::shownColumns(*declaration)
        : GridMetadata(context.db()).shownColumns(declaration->gridKey());
    return {std::move(rows), std::move(columns)};
}

ReportFilters::ReportFilters(const QString &report, const QStringList &accepted, const QStringList &args)
    : m_report(report)
{
    const QString usage = accepted.isEmpty()
        ? QStringLiteral("%1 takes no filters").arg(report)
        : QStringLiteral("%1 filters: --%2").arg(report, accepted.join(QStringLiteral(", --")));
    // Arguments "--name" "abc" use two entries with value "abc", while "--name=a=b" is one entry
    // with value "a=b" split at the first "="; a repeated filter keeps its last value.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (!arg.startsWith(QLatin1String("--")))
            throw UsageError(QStringLiteral("unexpected argument \"%1\" (%2)").arg(arg, usage));
        QString name = arg.mid(2);
        QString value;
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
        } else if (i + 1 < args.size()) {
            value = args.at(++i);
        } else {
            throw UsageError(QStringLiteral("filter --%1 needs a value (%2)").arg(name, usage));
        }
        // The name is checked after its value is taken, so "--bad=x" is reported as unknown filter
        // --bad.
        if (!accepted.contains(name))
            throw UsageError(QStringLiteral("unknown filter --%1 (%2)").arg(name, usage));
        m_values[name] = value;
    }
}

QString ReportFilters::text(const QString &name, const QString &fallback) const
{
    const auto it = m_values.find(name);
    return it == m_values.end() ? fallback : it->second;
}

QDate ReportFilters::date(const QString &name, const QDate &fallback) const
{
    const auto it = m_values.find(name);
    if (it == m_values.end())
        return fallback;
    // Only trimmed text in yyyy-MM-dd form parses; a well-formed but impossible date such as month
    // 13 also throws.
    const QDate date = QDate::fromString(it->second.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw UsageError(QStringLiteral("%1: --%2 expects a date yyyy-MM-dd, got \"%3\"").arg(m_report, name, it->second));
    return date;
}

NamedReports &NamedReports::instance()
{
    static NamedReports reports;
    return reports;
}

void NamedReports::add(const QString &name, NamedReport report)
{
    // A second add with the same name replaces the earlier report.
    m_reports[name] = std::move(report);
}

const NamedReport *NamedReports::find(const QString &name) const
{
    const auto it = m_reports.find(name);
    return it == m_reports.end() ? nullptr : &it->second;
}

QStringList NamedReports::names() const
{
    QStringList names;
    // std::map keeps names sorted, which is the order the help text and the unknown-report message
    // list them.
    for (const auto &entry : m_reports)
        names << entry.first;
    return names;
}

ReportOutput NamedReports::run(CliContext &context, const QString &name, const QStringList &args) const
{
    const NamedReport *report = find(name);
    if (!report)
        throw UsageError(QStringLiteral("unknown report \"%1\" (%2)").arg(name, names().join(QStringLiteral(", "))));
    return report->run(context, ReportFilters(name, report->filters, args));
}

} // namespace kesvar::cli
