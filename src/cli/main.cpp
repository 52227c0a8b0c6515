/*
 * Starts the command-line program. It first scans the raw arguments to choose a core, GUI or
 * widgets application object. It then parses the global options in front of the command, finds the
 * command in CommandRegistry and runs its handler with a CliContext on the resolved data folder.
 * Exceptions become exit codes: 2 for usage, 1 for broken rules, 3 for database, system and other
 * failures.
 */
#include "CliContext.h"
#include "CommandRegistry.h"
#include "core/app/DataFolder.h"
#include "core/app/LogCategories.h"
#include "core/app/LogFile.h"
#include "core/data/DbError.h"
#include "render/GuiSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTextStream>
#include <cstdio>
#include <memory>

using namespace kesvar;
using namespace kesvar::cli;

namespace {

// Defaults when an option is absent: empty home, CSV output, user "Admin"; `rest` holds the
// command name followed by its own arguments.
struct GlobalOptions
{
    QString home;
    OutputFormat format = OutputFormat::Csv;
    QString user = QStringLiteral("Admin");
    QStringList rest;
};

// Reads options from index 1, past the program path, until the first argument that is not one of
// them; that argument and every later one go to `rest`. For example, "--home=/d --format json
// list" gives home "/d", format Json and rest ["list"].
GlobalOptions parseGlobalOptions(const QStringList &arguments)
{
    GlobalOptions options;
    int i = 1;
    for (; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // Advances `i` past the value so the loop does not read it as an option; an option given
        // as the last argument throws instead.
        auto takeValue = [&](const QString &name) {
            if (i + 1 >= arguments.size())
                throw UsageError(QStringLiteral("%1 needs a value").arg(name));
            return arguments.at(++i);
        };
        if (arg == QLatin1String("--home")) {
            options.home = takeValue(arg);
        } else if (arg.startsWith(QLatin1String("--home="))) {
            options.home = arg.mid(7);
        } else if (arg == QLatin1String("--user")) {
            options.user = takeValue(arg);
        } else if (arg.startsWith(QLatin1String("--user="))) {
            options.user = arg.mid(7);
        } else if (arg == QLatin1String("--format") || arg.startsWith(QLatin1String("--format="))) {
            // The inline form keeps everything after the first '=', so "--format=json" yields
            // "json".
            const QString value = arg.contains(QLatin1Char('=')) ? arg.section(QLatin1Char('='), 1) : takeValue(arg);
            if (value == QLatin1String("csv"))
                options.format = OutputFormat::Csv;
            else if (value == QLatin1String("json"))
                options.format = OutputFormat::Json;
            else
                throw UsageError(QStringLiteral("unknown format \"%1\" (csv or json)").arg(value));
        } else {
            // The first unrecognised argument ends option parsing, even when it starts with "--"
            // (such as "--help"), so a command's arguments are never read as global options.
            break;
        }
    }
    options.rest = arguments.mid(i);
    return options;
}

// Printing paints text, which needs the GUI library (without a display); the dashboard's page has
// charts, which are widgets' graphics items. Every other command runs on Qt Core alone.
enum class Painting { None, Text, Charts };

// Runs before any application object exists, so it reads argv directly. It decides by the first
// argument that is neither an option nor an option's value: "print" gives Text, "export dashboard
// NAME.pdf" gives Charts (the extension in any letter case), and anything else gives None.
Painting paintingOf(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        // Only the space-separated forms carry a separate value to skip; "--home=x" is passed over
        // by the next test.
        if (arg == "--home" || arg == "--format" || arg == "--user") {
            ++i;
            continue;
        }
        if (arg.startsWith("--"))
            continue;
        if (arg == "print")
            return Painting::Text;
        if (arg == "export" && i + 2 < argc && QByteArray(argv[i + 1]) == "dashboard"
            && QByteArray(argv[i + 2]).toLower().endsWith(".pdf"))
            return Painting::Charts;
        return Painting::None;
    }
    return Painting::None;
}

} // namespace

int main(int argc, char *argv[])
{
    std::unique_ptr<QCoreApplication> app;
    const Painting painting = paintingOf(argc, argv);
    // The windowless preparation runs before the GUI application object is constructed.
    if (painting != Painting::None)
        kesvar::render::prepareWindowlessGui();
    if (painting == Painting::Charts) {
        app = std::make_unique<QApplication>(argc, argv);
    } else if (painting == Painting::Text) {
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Kesvar"));
    QTextStream err(stderr);

    try {
        const GlobalOptions options = parseGlobalOptions(QCoreApplication::arguments());
        if (options.rest.isEmpty() || options.rest.first() == QLatin1String("help")
            || options.rest.first() == QLatin1String("--help")) {
            QTextStream(stdout) << CommandRegistry::instance().helpText();
            // A missing command is a usage fault and exits 2; an explicit "help" or "--help"
            // prints the same text and exits 0.
            return options.rest.isEmpty() ? 2 : 0;
        }
        const Command *command = CommandRegistry::instance().find(options.rest.first());
        if (!command)
            throw UsageError(QStringLiteral("unknown command \"%1\"\n").arg(options.rest.first())
                             + CommandRegistry::instance().helpText());
        // The data folder comes from --home, with the executable's directory also passed to the
        // resolution.
        const QString home = DataFolder::resolve(options.home, QCoreApplication::applicationDirPath());
        // Standard error carries only the command's own texts; the subsystems' messages go to the
        // data folder's log (nowhere before `init` has made the folder).
        if (!LogFile::install(home, LogFile::DefaultLimit, LogFile::DefaultKeep, LogFile::Quiet))
            QLoggingCategory::setFilterRules(QStringLiteral("kesvar.*=false"));
        CliContext context(home, options.format, options.user);
        // The handler receives the arguments after the command name, and its return value becomes
        // the process exit code.
        return command->handler(context, options.rest.mid(1));
    } catch (const UsageError &e) {
        err << e.message() << Qt::endl;
        return 2;
    } catch (const RuleError &e) {
        err << e.message() << Qt::endl;
        return 1;
    } catch (const Error &e) {
        // the database's and the system's failures
        qCWarning(lcApp).noquote() << "command failed:" << e.logText();
        // Only this branch also writes to the log, using the fuller logText, while standard error
        // gets the short message.
        err << e.message() << Qt::endl;
        return 3;
    } catch (const std::exception &e) {
        err << QString::fromUtf8(e.what()) << Qt::endl;
        return 3;
    }
}
