/*
 * Implements the maintenance commands backup, restore, compact, cleardata, log and check. The
 * first four use a DatabaseBackup named from the configuration and the open database. They turn
 * any MaintenanceError into a RuleError that holds the message and its detail on separate lines.
 * log lists the operation log under optional filters. check compares the stored monthly sums with
 * the bills and payments they summarise. Paths and difference rows go to standard output, and
 * progress and success notices go to standard error.
 */
#include "CliContext.h"
#include "CommandRegistry.h"
#include "core/accounts/PartnerMonthlySums.h"
#include "core/data/DbError.h"
#include "core/maintenance/DataInitialisation.h"
#include "core/maintenance/DatabaseBackup.h"
#include "core/stock/MonthlySums.h"
#include "core/users/OperationLog.h"

namespace kesvar::cli {

namespace {

DatabaseBackup backupOf(CliContext &context)
{
    // A fresh DatabaseBackup is built for each command, with a base name derived from the
    // configuration and the open database.
    return DatabaseBackup(context.db(), DatabaseBackup::baseNameFor(context.home().config(), context.db()));
}

// The window's message on the first line, the reason on the next (exit status 1).
[[noreturn]] void refuse(const MaintenanceError &e)
{
    throw RuleError(e.message() + QLatin1Char('\n') + e.detail());
}

int runBackup(CliContext &context, const QStringList &args)
{
    if (args.size() != 1)
        throw UsageError(QStringLiteral("usage: backup DIR"));
    try {
        // Only the path of the written backup file goes to standard output.
        context.out() << backupOf(context).backup(args.first()) << Qt::endl;
    } catch (const MaintenanceError &e) {
        refuse(e);
    }
    return 0;
}

int runRestore(CliContext &context, const QStringList &args)
{
    if (args.size() != 1)
        throw UsageError(QStringLiteral("usage: restore FILE"));
    try {
        // The current database is first saved into a safety folder derived from the data folder.
        // Its path is printed on standard output after the success notice on standard error.
        const QString safety = backupOf(context).restore(args.first(), DatabaseBackup::safetyFolder(context.home().folder()));
        context.err() << DatabaseBackup::RestoreSucceededMessage << Qt::endl;
        context.out() << safety << Qt::endl;
    } catch (const MaintenanceError &e) {
        refuse(e);
    }
    return 0;
}

int runCompact(CliContext &context, const QStringList &args)
{
    if (!args.isEmpty())
        throw UsageError(QStringLiteral("usage: compact"));
    try {
        backupOf(context).compact();
    } catch (const MaintenanceError &e) {
        refuse(e);
    }
    context.err() << DatabaseBackup::CompactSucceededMessage << Qt::endl;
    return 0;
}

int runClearData(CliContext &context, const QStringList &arguments)
{
    QStringList args = arguments;
    QString folder;
    // Only the first --backup-dir and its value are removed. A later one would be checked as an
    // action name and refused unless it is offered.
    const qsizetype at = args.indexOf(QStringLiteral("--backup-dir"));
    if (at >= 0) {
        if (at + 1 >= args.size())
            throw UsageError(QStringLiteral("--backup-dir needs a value"));
        folder = args.at(at + 1);
        args.remove(at, 2);
    }
    // An empty value, given or not, falls back to the backup folder set in the configuration.
    if (folder.isEmpty())
        folder = DatabaseBackup::backupFolder(context.home().config());
    DataInitialisation clearing(context.db());
    QStringList actions = clearing.offeredActions();
    // With no actions named, every offered action runs. Named actions must each be offered, and
    // they are passed on in the order given, repeats included.
    if (!args.isEmpty()) {
        for (const QString &action : args)
            if (!actions.contains(action))
                throw UsageError(QStringLiteral("cleardata: no offered action \"%1\" (offered: %2)")
                                     .arg(action, actions.join(QStringLiteral(", "))));
        actions = args;
    }
    DatabaseBackup backup = backupOf(context);
    try {
        // The run receives the backup and the folder, matching the command's help text (back up,
        // then run the actions); what it returns is printed on standard output.
        context.out() << clearing.run(actions, backup, folder) << Qt::endl;
    } catch (const MaintenanceError &e) {
        refuse(e);
    }
    context.err() << DataInitialisation::SucceededMessage << Qt::endl;
    return 0;
}

int runLog(CliContext &context, const QStringList &args)
{
    OperationLogFilter filter;
    // Arguments are taken in pairs. A flag without a value, an unknown flag or a malformed date is
    // a usage error, and a repeated flag keeps its last value.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (i + 1 >= args.size())
            throw UsageError(QStringLiteral("usage: log [--from D] [--to D] [--user NAME] [--text TEXT]"));
        const QString value = args.at(++i);
        // The date is parsed only when --from or --to asks for it, so user and text values are
        // never checked as dates.
        auto date = [&] {
            const QDate d = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
            if (!d.isValid())
                throw UsageError(QStringLiteral("%1: not a date \"%2\" (yyyy-MM-dd)").arg(arg, value));
            return d;
        };
        if (arg == QLatin1String("--from"))
            filter.from = date();
        else if (arg == QLatin1String("--to"))
            filter.to = date();
        else if (arg == QLatin1String("--user"))
            filter.operatorName = value;
        else if (arg == QLatin1String("--text"))
            filter.text = value;
        else
            throw UsageError(QStringLiteral("log: unknown argument \"%1\"").arg(arg));
    }
    context.writeRows(OperationLog(context.db()).list(filter));
    return 0;
}

// The monthly and yearly movement sums against the lines and the monthly partner sums against the
// bills and payments: the differing figures on standard output, exit 1.
int runCheck(CliContext &context, const QStringList &args)
{
    if (!args.isEmpty())
        throw UsageError(QStringLiteral("usage: check"));
    // Each takes about a minute on ten million lines: say what is being summed.
    context.err() << QStringLiteral("check: stock sums against the bill lines") << Qt::endl;
    // Both checks run even when the first finds differences. Each non-empty table is then written
    // to standard output, followed by its count on standard error, stock first.
    const RowSet stock = MonthlySums::check(context.db());
    context.err() << QStringLiteral("check: partner sums against the bills and payments") << Qt::endl;
    const RowSet partners = PartnerMonthlySums::check(context.db());
    if (!stock.isEmpty()) {
        context.writeRows(stock);
        context.err() << QStringLiteral("月度库存汇总与单据明细不符: %1 处").arg(stock.rowCount()) << Qt::endl;
    }
    if (!partners.isEmpty()) {
        context.writeRows(partners);
        context.err() << QStringLiteral("月度往来汇总与单据、收付款不符: %1 处").arg(partners.rowCount()) << Qt::endl;
    }
    // Exit status 1 if either table has rows, 0 only when both are empty.
    return stock.isEmpty() && partners.isEmpty() ? 0 : 1;
}

// Each help string pads the usage to a column before its description.
const CommandRegistration backupRegistration("backup", "backup DIR                  back the whole database up into DIR (prints the file)", runBackup);
const CommandRegistration restoreRegistration("restore", "restore FILE                replace the database by a backup (prints the safety copy)", runRestore);
const CommandRegistration compactRegistration("compact", "compact                     compact and analyse the database", runCompact);
const CommandRegistration clearRegistration(
    "cleardata", "cleardata [--backup-dir DIR] [ACTION...]  data initialisation: back up, then run the actions (all offered when none named)",
    runClearData);
const CommandRegistration checkRegistration(
    "check", "check                       compare the monthly movement and partner sums with the bills (exit 1 listing differences)", runCheck);
const CommandRegistration logRegistration("log", "log [--from D] [--to D] [--user NAME] [--text TEXT]  the operation log, newest first", runLog);

} // namespace
} // namespace kesvar::cli
