#pragma once

#include "core/data/RowSet.h"
#include "core/grid/GridColumn.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace kesvar::cli {

class CliContext;

// The "--name VALUE" (or "--name=VALUE") filters of one `report` or `export` call, checked against
// the names the report accepts.
class ReportFilters
{
public:
    // Throws UsageError for a filter the report does not take or one without a value.
    ReportFilters(const QString &report, const QStringList &accepted, const QStringList &args);

    bool has(const QString &name) const { return m_values.count(name) > 0; }
    // The value as given (not trimmed: blanks may be part of what is searched), or `fallback`.
    QString text(const QString &name, const QString &fallback = {}) const;
    // A yyyy-MM-dd date, or `fallback` when the filter is absent; UsageError for any other text.
    QDate date(const QString &name, const QDate &fallback) const;

    // What a period window shows when opened: the first day of this month to today.
    static QDate monthStart() { return QDate::currentDate().addDays(1 - QDate::currentDate().day()); }

private:
    QString m_report;
    std::map<QString, QString> m_values; // without the leading "--"
};

// A report's rows with the columns its window's grid shows them through (for the export's titles,
// order and number formats; empty columns export every row column titled by its name).
struct ReportOutput
{
    RowSet rows;
    QList<GridColumn> columns;

    // Declared rows with the columns the grid of their declaration shows: the stored grid of its key,
    // else (no stored grid) its default columns.
    static ReportOutput ofDeclared(CliContext &context, RowSet rows);
};

using ReportRunner = std::function<ReportOutput(CliContext &, const ReportFilters &)>;

struct NamedReport
{
    QStringList filters; // accepted filter names without "--"
    ReportRunner run;
};

// Every report `report NAME` prints and `export NAME FILE` writes. Each report file registers its
// names with a static ReportRegistration.
class NamedReports
{
public:
    static NamedReports &instance();
    void add(const QString &name, NamedReport report);
    const NamedReport *find(const QString &name) const;
    QStringList names() const;

    // Runs the report `name` with the filter arguments `args`; UsageError for an unknown name.
    ReportOutput run(CliContext &context, const QString &name, const QStringList &args) const;

private:
    std::map<QString, NamedReport> m_reports;
};

struct ReportRegistration
{
    ReportRegistration(const char *name, QStringList filters, ReportRunner run)
    {
        NamedReports::instance().add(QString::fromUtf8(name), {std::move(filters), std::move(run)});
    }
};

} // namespace kesvar::cli
