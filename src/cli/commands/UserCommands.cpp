/*
 * Implements `login` and `user`, which check or manage operator accounts. Passwords are read from
 * standard input, never from the arguments. login prints nothing on success and throws a RuleError
 * carrying LoginService's message on refusal. user add, passwd, delete and list map onto
 * OperatorAccounts, and add and delete report success on the error stream.
 */
#include "CliContext.h"
#include "CommandRegistry.h"
#include "core/data/DbError.h"
#include "core/users/LoginService.h"
#include "core/users/OperatorAccounts.h"

namespace kesvar::cli {

namespace {

const char kUserUsage[] = "user add NAME ROLE | user passwd NAME | user delete NAME | user list  (passwords on standard input)";

int runLogin(CliContext &context, const QStringList &args)
{
    if (args.size() != 1)
        throw UsageError(QStringLiteral("usage: login NAME (password on standard input)"));
    // The name is passed as given, and the whole of standard input is taken as the password.
    const LoginResult result = LoginService(context.db()).login(args.first(), context.readStdin());
    if (!result.accepted())
        throw RuleError(result.message());
    return 0;
}

int runUser(CliContext &context, const QStringList &args)
{
    const QString sub = args.value(0);
    OperatorAccounts accounts(context.db());
    if (sub == QLatin1String("passwd") && args.size() == 2) {
        // The name is trimmed before lookup, and a false result from setPassword becomes the
        // "please choose a user name" error.
        if (!accounts.setPassword(args.at(1).trimmed(), context.readStdin()))
            throw RuleError(QStringLiteral("请选择一个用户名！"));
        return 0;
    }
    if (sub == QLatin1String("add") && args.size() == 3) {
        // The name is passed untrimmed and the role trimmed, with the password from standard input
        // and an empty fourth field.
        accounts.add({args.at(1), context.readStdin(), args.at(2).trimmed(), QString()});
        context.err() << OperatorAccounts::AddedMessage << Qt::endl;
        return 0;
    }
    if (sub == QLatin1String("delete") && args.size() == 2) {
        // The name is resolved to an id first, and an unknown name fails with DeleteFailedMessage
        // before remove is called.
        const std::optional<int> id = accounts.idOf(args.at(1));
        if (!id)
            throw RuleError(OperatorAccounts::DeleteFailedMessage);
        accounts.remove(*id);
        context.err() << OperatorAccounts::DeletedMessage << Qt::endl;
        return 0;
    }
    if (sub == QLatin1String("list") && args.size() == 1) {
        context.writeRows(accounts.list());
        return 0;
    }
    throw UsageError(QStringLiteral("usage: ") + QString::fromUtf8(kUserUsage));
}

const CommandRegistration loginRegistration("login", "login NAME  (password on standard input)", runLogin);
const CommandRegistration userRegistration("user", kUserUsage, runUser);

} // namespace
} // namespace kesvar::cli
