#pragma once

#include "core/app/AppHome.h"
#include "core/data/Database.h"
#include "core/data/DatabaseSettings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

namespace kesvar::test {

struct CliResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs kesvar-cli with `args` (after "--home <home>"), feeding `input` on standard input.
inline CliResult runCli(const QString &home, const QStringList &args, const QByteArray &input = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KESVAR_HOME"));
    // Backups without a named folder go to the user's documents: keep them beside the test's data.
    env.insert(QStringLiteral("HOME"), QFileInfo(home).absolutePath() + QStringLiteral("/user-home"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KESVAR_CLI_PATH), QStringList{QStringLiteral("--home"), home} + args);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// A data folder whose Config.ini names SQLite, or, given libpq's "host=… dbname=…" text, a schema
// of its own on that PostgreSQL server (dropped again at the end). The database is not created:
// run "init" for that.
class CliHome
{
public:
    explicit CliHome(const QString &pgConnInfo = {})
    {
        m_home = m_dir.filePath(QStringLiteral("home"));
        if (pgConnInfo.isEmpty())
            return;
        AppHome created(m_home);
        DatabaseSettings settings = DatabaseSettings::fromPostgresConnInfo(pgConnInfo);
        settings.schema = m_schema = QStringLiteral("kcli_%1_%2").arg(QCoreApplication::applicationPid())
                                         .arg(QRandomGenerator::global()->bounded(100000000));
        settings.writeTo(created.config());
    }
    ~CliHome()
    {
        if (m_schema.isEmpty())
            return;
        try {
            DatabaseSettings plain = AppHome(m_home).databaseSettings();
            plain.schema.clear();
            Database::connect(plain, m_home)->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_schema));
        } catch (...) {
            // a schema left behind only costs space on the test server
        }
    }
    CliHome(const CliHome &) = delete;
    CliHome &operator=(const CliHome &) = delete;

    QString path() const { return m_home; }
    bool onPostgres() const { return !m_schema.isEmpty(); }
    CliResult run(const QStringList &args, const QByteArray &input = {}) const { return runCli(m_home, args, input); }

private:
    QTemporaryDir m_dir;
    QString m_home;
    QString m_schema;
};

// The engines a CLI test runs on: SQLite always, PostgreSQL when KESVAR_TEST_PG names a server.
// Each entry is the libpq text for CliHome (empty for SQLite) with a name for messages.
inline QList<std::pair<QString, QString>> cliEngines()
{
    QList<std::pair<QString, QString>> engines{{QStringLiteral("sqlite"), QString()}};
    const QString pg = qEnvironmentVariable("KESVAR_TEST_PG");
    if (!pg.isEmpty())
        engines.append({QStringLiteral("postgres"), pg});
    return engines;
}

} // namespace kesvar::test
