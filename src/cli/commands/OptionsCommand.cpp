/*
 * Implements the `options` command, which shows or changes the stored program settings through
 * Options. `show` loads SoftInfo and writes it as a single row of seven columns. `set` loads the
 * current settings and applies each KEY=VALUE pair over them in order, so a repeated key ends with
 * its last value and keys left out keep their stored values. Key names match without regard to
 * case. One save happens at the end, so an unknown key or a bad number aborts before anything is
 * written.
 */
#include "CliContext.h"
#include "CommandRegistry.h"
#include "core/data/DbError.h"
#include "core/maintenance/Options.h"

namespace kesvar::cli {

namespace {

// Refuses only text that does not parse as an integer. Surrounding spaces are trimmed first, so "
// 2 " gives 2.
int parsePlaces(const QString &text)
{
    bool ok = false;
    const int places = text.trimmed().toInt(&ok);
    if (!ok)
        throw RuleError(QStringLiteral("小数点位数必须在0到9之间!"));
    return places;
}

int runOptions(CliContext &context, const QStringList &args)
{
    const QString sub = args.value(0);
    Options options(context.db());
    // `show` must stand alone, so "options show x" falls through to the usage error.
    if (sub == QLatin1String("show") && args.size() == 1) {
        const SoftInfo info = options.load();
        RowSet rows = RowSet::withColumns({QStringLiteral("SoftName"), QStringLiteral("DotPrice"),
                                           QStringLiteral("DotNum"), QStringLiteral("DotMon"), QStringLiteral("Cost"),
                                           QStringLiteral("NegStock"), QStringLiteral("FrontWindow")});
        // The last two columns come from SoftInfo's negStockRule and frontWindowChoice, not from
        // the raw negStock and frontWindow fields that `set` writes.
        rows.appendRow({info.softName, info.dotPrice, info.dotNum, info.dotMon, info.cost, info.negStockRule(),
                        info.frontWindowChoice()});
        context.writeRows(rows);
        return 0;
    }
    if (sub == QLatin1String("set") && args.size() > 1) {
        SoftInfo info = options.load();
        for (const auto &[key, value] : keyValueArguments(args.mid(1))) {
            // SoftName and Cost are stored exactly as given, while NegStock and FrontWindow are
            // trimmed.
            if (key.compare(QLatin1String("SoftName"), Qt::CaseInsensitive) == 0)
                info.softName = value;
            else if (key.compare(QLatin1String("DotPrice"), Qt::CaseInsensitive) == 0)
                info.dotPrice = parsePlaces(value);
            else if (key.compare(QLatin1String("DotNum"), Qt::CaseInsensitive) == 0)
                info.dotNum = parsePlaces(value);
            else if (key.compare(QLatin1String("DotMon"), Qt::CaseInsensitive) == 0)
                info.dotMon = parsePlaces(value);
            else if (key.compare(QLatin1String("Cost"), Qt::CaseInsensitive) == 0)
                info.cost = value;
            else if (key.compare(QLatin1String("NegStock"), Qt::CaseInsensitive) == 0)
                info.negStock = value.trimmed();
            else if (key.compare(QLatin1String("FrontWindow"), Qt::CaseInsensitive) == 0)
                info.frontWindow = value.trimmed();
            else
                throw UsageError(QStringLiteral("options set: unknown key \"%1\" (SoftName, DotPrice, DotNum, DotMon, Cost,"
                                                " NegStock, FrontWindow)").arg(key));
        }
        options.save(info);
        return 0;
    }
    // Any other shape ends here, including a bare "options set" with no pairs.
    throw UsageError(QStringLiteral("usage: options show | options set KEY=VALUE..."));
}

const CommandRegistration registration("options", "options show | options set KEY=VALUE...", runOptions);

} // namespace
} // namespace kesvar::cli
