/*
 * Holds what one command-line call needs and builds it lazily: home() creates the AppHome on first
 * use, and db() opens the database through it, logs the operator in and tags the connection before
 * keeping it. writeRows prints rows as CSV or JSON on standard output, and readStdin reads piped
 * input.
 */
#include "CliContext.h"

#include "RowWriter.h"
#include "core/data/DbError.h"
#include "core/users/LoginService.h"

#include <QFile>
#include <cstdio>

namespace kesvar::cli {

CliContext::CliContext(QString homeFolder, OutputFormat format, QString user)
    : m_homeFolder(std::move(homeFolder))
    , m_format(format)
    , m_user(std::move(user))
    , m_out(stdout)
    , m_err(stderr)
{
}

AppHome &CliContext::home()
{
    if (!m_home)
        m_home = std::make_unique<AppHome>(m_homeFolder);
    return *m_home;
}

Database &CliContext::db()
{
    // The database is opened once per context; a refused login throws before m_db is set, so a
    // later call tries again.
    if (!m_db) {
        if (!home().databaseExists())
            throw DbError(QStringLiteral("no database in %1: run \"kesvar-cli init\" first").arg(m_homeFolder));
        std::unique_ptr<Database> db = home().openDatabase();
        // An unset KESVAR_PASSWORD gives an empty password.
        const LoginResult login = LoginService(*db).login(m_user, qEnvironmentVariable("KESVAR_PASSWORD"));
        if (!login.accepted())
            throw RuleError(login.message());
        identify(*db);
        m_db = std::move(db);
    }
    return *m_db;
}

void CliContext::identify(Database &db) const
{
    // Core applies this operator's authority; the log also says the work came from the command line.
    db.setOperatorName(m_user.trimmed());
    // USER is read first and USERNAME only when USER is unset; account "li" on workstation "PC1"
    // gives "kesvar-cli li@PC1", an empty account gives "kesvar-cli PC1".
    const QString account = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    db.setWorkstation(QStringLiteral("kesvar-cli ") + (account.isEmpty() ? QString() : account + QLatin1Char('@'))
                      + db.workstation());
}

void CliContext::writeRows(const RowSet &rows)
{
    if (m_format == OutputFormat::Json)
        RowWriter::writeJson(m_out, rows);
    else
        RowWriter::writeCsv(m_out, rows);
    m_out.flush();
}

QString CliContext::readStdin()
{
    QFile in;
    // When standard input cannot be opened the result is an empty string.
    if (!in.open(stdin, QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(in.readAll());
    // Strips every trailing CR and LF, so "secret\r\n" becomes "secret"; trailing spaces stay.
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

} // namespace kesvar::cli
