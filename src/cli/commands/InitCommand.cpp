/*
 * Implements `init`: it creates the data folder's database, registers it with context.identify,
 * optionally fills in a demo company, and prints the folder path.
 */
#include "CliContext.h"
#include "CommandRegistry.h"
#include "core/data/DbError.h"
#include "core/maintenance/DemoCompany.h"

namespace kesvar::cli {

namespace {

int runInit(CliContext &context, const QStringList &args)
{
    bool demo = false;
    // --demo is the only accepted argument and may be repeated.
    for (const QString &arg : args) {
        if (arg != QLatin1String("--demo"))
            throw UsageError(QStringLiteral("init: unknown argument \"%1\"").arg(arg));
        demo = true;
    }
    // An existing database is refused before anything is opened, so init never writes into
    // existing data.
    if (context.home().databaseExists())
        throw RuleError(QStringLiteral("数据库已经存在,不能重复初始化!"));
    const auto db = context.home().openDatabase();
    context.identify(*db);
    if (demo)
        DemoCompany(*db).fill();
    context.out() << context.home().folder().path() << Qt::endl;
    return 0;
}

const CommandRegistration registration("init", "init [--demo]              create the data folder and the database (--demo: with a sample company)", runInit);

} // namespace
} // namespace kesvar::cli
