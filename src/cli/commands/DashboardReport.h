#pragma once

#include <QString>
#include <QStringList>

namespace kesvar::cli {

class CliContext;

// `export dashboard FILE.pdf [filters]`: the dashboard's page, cards and charts.
bool isDashboardPage(const QString &name, const QString &file);
void writeDashboardPage(CliContext &context, const QString &file, const QStringList &filters);

} // namespace kesvar::cli
