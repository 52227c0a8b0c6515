#pragma once

#include "core/app/AppHome.h"
#include "core/data/Database.h"
#include "core/data/Error.h"
#include "core/data/RowSet.h"

#include <QString>
#include <QTextStream>
#include <memory>

namespace kesvar::cli {

enum class OutputFormat { Csv, Json };

// A wrong command line: exit status 2 with the text on standard error.
class UsageError : public Error
{
public:
    using Error::Error;
};

// What every command works with: the data folder, the output format, the operator and the database.
class CliContext
{
public:
    CliContext(QString homeFolder, OutputFormat format, QString user = QStringLiteral("Admin"));

    AppHome &home();
    OutputFormat format() const { return m_format; }
    // The existing database, with the operator logged in: the password, when the operator has one,
    // comes from KESVAR_PASSWORD, and a refused login is a RuleError with the login dialog's message.
    // A missing database is a database error (run `init` first).
    Database &db();
    // The operator named by --user.
    QString user() const { return m_user; }
    // Names who works through `db` for the operation log (every connection a command opens): the
    // operator, from the command line of this account and computer.
    void identify(Database &db) const;

    QTextStream &out() { return m_out; }
    QTextStream &err() { return m_err; }
    void writeRows(const RowSet &rows);
    // Standard input as text, without the final line break (passwords, JSON from "-").
    QString readStdin();

private:
    QString m_homeFolder;
    OutputFormat m_format;
    QString m_user;
    std::unique_ptr<AppHome> m_home;
    std::unique_ptr<Database> m_db;
    QTextStream m_out;
    QTextStream m_err;
};

} // namespace kesvar::cli
