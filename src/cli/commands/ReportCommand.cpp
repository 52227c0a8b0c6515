/*
 * Implements `report NAME [filters]`, which hands the name and the remaining arguments to the
 * NamedReports registry and writes the returned rows. Without a name, the usage message lists
 * every registered report name.
 */
#include "CliContext.h"
#include "CommandRegistry.h"
#include "NamedReports.h"

namespace kesvar::cli {

namespace {

int runReport(CliContext &context, const QStringList &args)
{
    if (args.isEmpty())
        throw UsageError(QStringLiteral("usage: report NAME [filters] (%1)")
                             .arg(NamedReports::instance().names().join(QStringLiteral(", "))));
    context.writeRows(NamedReports::instance().run(context, args.first(), args.mid(1)).rows);
    return 0;
}

const CommandRegistration registration("report", "report NAME [filters]", runReport);

} // namespace
} // namespace kesvar::cli
