/*
 * Implements `demo-data`: it parses option/value pairs into DemoData::Settings, generates sample
 * data into the open database, and reports progress and a summary on standard error.
 */
#include "CliContext.h"
#include "CommandRegistry.h"
#include "core/maintenance/DemoData.h"

#include <QElapsedTimer>

namespace kesvar::cli {

namespace {

int runDemoData(CliContext &context, const QStringList &args)
{
    DemoData::Settings settings;
    // Each numeric option writes through its pointer into settings; options left out keep the
    // Settings defaults.
    const std::pair<const char *, int *> numbers[] = {
        {"--products", &settings.products}, {"--partners", &settings.partners},   {"--warehouses", &settings.warehouses},
        {"--bills", &settings.bills},       {"--lines-per-bill", &settings.linesPerBill}, {"--days", &settings.days},
    };
    const QString usage = QStringLiteral("usage: demo-data --products N --partners N --warehouses N --bills N"
                                         " --lines-per-bill N --days N --seed S");
    // Arguments are consumed in pairs. A trailing name without a value is refused. An unknown
    // option never sets ok, so it is rejected with the usage text, just like a value that does not
    // parse.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString name = args.at(i);
        if (i + 1 >= args.size())
            throw UsageError(QStringLiteral("%1 needs a value (%2)").arg(name, usage));
        bool ok = false;
        const QString value = args.at(++i);
        if (name == QLatin1String("--seed")) {
            settings.seed = value.toUInt(&ok);
        } else {
            for (const auto &[option, target] : numbers)
                if (name == QLatin1String(option))
                    *target = value.toInt(&ok);
        }
        if (!ok)
            throw UsageError(QStringLiteral("%1 %2: not a valid number or option (%3)").arg(name, value, usage));
    }

    QElapsedTimer clock;
    clock.start();
    int lastShown = -1;
    DemoData(context.db()).generate(settings, [&](int done, int total) {
        // Progress is written only when the whole percentage changes; for example, 250 of 1000
        // bills is 25%. The qint64 keeps done*100 from overflowing int, and a total of zero shows
        // as 100%.
        const int percent = total > 0 ? int(qint64(done) * 100 / total) : 100;
        if (percent != lastShown) {
            lastShown = percent;
            context.err() << QStringLiteral("\rdemo-data: %1/%2 bills (%3%)").arg(done).arg(total).arg(percent)
                          << Qt::flush;
        }
        // Always returning true lets generation run to the end.
        return true;
    });
    // The line count comes from the settings, bills times lines per bill (1000 bills with 5 lines
    // gives 5000), not from the database. qint64 keeps the product from overflowing int. The
    // elapsed time is shown in seconds to one decimal.
    context.err() << QStringLiteral("\ndemo-data: %1 bill lines in %2 s\n")
                         .arg(qint64(settings.bills) * settings.linesPerBill)
                         .arg(clock.elapsed() / 1000.0, 0, 'f', 1)
                  << Qt::flush;
    return 0;
}

const CommandRegistration registration(
    "demo-data", "demo-data --products N --partners N --warehouses N --bills N --lines-per-bill N --days N --seed S",
    runDemoData);

} // namespace
} // namespace kesvar::cli
