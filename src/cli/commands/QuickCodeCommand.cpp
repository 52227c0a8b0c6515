/*
 * Implements `quickcode TEXT`: for exactly one argument it prints QuickCode's result for that text
 * on a line of its own.
 */
#include "CliContext.h"
#include "CommandRegistry.h"
#include "core/masterdata/QuickCode.h"

namespace kesvar::cli {

namespace {

int runQuickCode(CliContext &context, const QStringList &args)
{
    if (args.size() != 1)
        throw UsageError(QStringLiteral("usage: quickcode TEXT"));
    context.out() << QuickCode(args.first()) << '\n';
    context.out().flush();
    return 0;
}

const CommandRegistration registration("quickcode", "quickcode TEXT", runQuickCode);

} // namespace
} // namespace kesvar::cli
