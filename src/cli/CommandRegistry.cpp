/*
 * Keeps the command table that static registrations fill by name, and builds the help text from it
 * and from the report registry; keyValueArguments parses the KEY=VALUE arguments some commands
 * take.
 */
#include "CommandRegistry.h"

#include "CliContext.h"
#include "NamedReports.h"

namespace kesvar::cli {

CommandRegistry &CommandRegistry::instance()
{
    static CommandRegistry registry;
    return registry;
}

void CommandRegistry::add(const QString &name, Command command)
{
    // A second add with the same name replaces the earlier command.
    m_commands[name] = std::move(command);
}

const Command *CommandRegistry::find(const QString &name) const
{
    const auto it = m_commands.find(name);
    return it == m_commands.end() ? nullptr : &it->second;
}

QString CommandRegistry::helpText() const
{
    QString text = QStringLiteral("usage: kesvar-cli [--home DIR] [--format csv|json] [--user NAME] COMMAND [ARGS...]\n"
                                   "  --user NAME: the operator (default Admin); a password from KESVAR_PASSWORD\n\ncommands:\n");
    // std::map iterates in key order, so usage lines come out sorted by command name.
    for (const auto &[name, command] : m_commands)
        text += QStringLiteral("  %1\n").arg(command.usage);
    text += QStringLiteral("\nreports (report NAME, export NAME) and their filters:\n");
    for (const QString &name : NamedReports::instance().names()) {
        text += QStringLiteral("  ") + name;
        for (const QString &filter : NamedReports::instance().find(name)->filters)
            text += QStringLiteral(" --") + filter;
        text += QLatin1Char('\n');
    }
    return text;
}

std::map<QString, QString> keyValueArguments(const QStringList &args)
{
    std::map<QString, QString> pairs;
    for (const QString &arg : args) {
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        // eq is -1 without "=" and 0 for "=x", so an empty key is refused too; "a=b=c" gives key
        // "a" and value "b=c", and a repeated key keeps its last value.
        if (eq <= 0)
            throw UsageError(QStringLiteral("expected KEY=VALUE, got \"%1\"").arg(arg));
        pairs[arg.left(eq)] = arg.mid(eq + 1);
    }
    return pairs;
}

} // namespace kesvar::cli
