/*
 * Reads and writes the [Database] section of the configuration through ConfigIni, builds settings
 * from a libpq keyword string, and resolves the SQLite file path against a data folder. fromConfig
 * starts from the struct's defaults, so a missing key keeps its default value.
 */
#include "core/data/DatabaseSettings.h"

#include "core/data/ConfigIni.h"

#include <QDir>
#include <QRegularExpression>

namespace kesvar {

namespace {
const QString kSection = QStringLiteral("Database");
}

DatabaseSettings DatabaseSettings::fromConfig(const ConfigIni &config)
{
    DatabaseSettings s;
    const QString driver = config.value(kSection, QStringLiteral("Driver"), QStringLiteral("sqlite")).toString().trimmed();
    // The trimmed Driver value selects PostgreSQL only when it is "postgres" or "postgresql" in
    // any case; every other value, a misspelt one included, gives SQLite.
    s.engine = driver.compare(QLatin1String("postgres"), Qt::CaseInsensitive) == 0
                    || driver.compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0
                ? DbEngine::Postgres
                : DbEngine::Sqlite;
    s.file = config.value(kSection, QStringLiteral("File"), s.file).toString();
    s.host = config.value(kSection, QStringLiteral("Host"), s.host).toString();
    // A Port value that is not a number becomes 0, since QVariant::toInt returns 0 when conversion
    // fails.
    s.port = config.value(kSection, QStringLiteral("Port"), s.port).toInt();
    s.name = config.value(kSection, QStringLiteral("Name"), s.name).toString();
    s.user = config.value(kSection, QStringLiteral("User"), s.user).toString();
    s.password = config.value(kSection, QStringLiteral("Password"), s.password).toString();
    s.schema = config.value(kSection, QStringLiteral("Schema"), s.schema).toString();
    return s;
}

void DatabaseSettings::writeTo(ConfigIni &config) const
{
    config.setValue(kSection, QStringLiteral("Driver"),
                    engine == DbEngine::Postgres ? QStringLiteral("postgres") : QStringLiteral("sqlite"));
    config.setValue(kSection, QStringLiteral("File"), file);
    config.setValue(kSection, QStringLiteral("Host"), host);
    config.setValue(kSection, QStringLiteral("Port"), port);
    config.setValue(kSection, QStringLiteral("Name"), name);
    config.setValue(kSection, QStringLiteral("User"), user);
    config.setValue(kSection, QStringLiteral("Password"), password);
    // An empty schema writes no Schema key, so a key already in the file stays as it was.
    if (!schema.isEmpty())
        config.setValue(kSection, QStringLiteral("Schema"), schema);
}

QString DatabaseSettings::sqliteFilePath(const QString &dataFolder) const
{
    // An absolute file comes back unchanged; a relative one is joined to the data folder and
    // cleaned, e.g. "/data" and "DataBase/Kesvar.db" give "/data/DataBase/Kesvar.db".
    return QDir::cleanPath(QDir(dataFolder).absoluteFilePath(file));
}

DatabaseSettings DatabaseSettings::fromPostgresConnInfo(const QString &connInfo)
{
    DatabaseSettings s;
    s.engine = DbEngine::Postgres;
    // Each match is one key=value pair, with spaces allowed around '=', and the value runs to the
    // next whitespace.
    static const QRegularExpression pair(QStringLiteral("(\\w+)\\s*=\\s*(\\S+)"));
    for (auto it = pair.globalMatch(connInfo); it.hasNext();) {
        const auto m = it.next();
        const QString key = m.captured(1).toLower();
        const QString value = m.captured(2);
        // Unknown keys are ignored, a repeated key keeps its last value, and absent keys keep the
        // defaults, e.g. port 5432.
        if (key == QLatin1String("host")) s.host = value;
        else if (key == QLatin1String("port")) s.port = value.toInt();
        else if (key == QLatin1String("dbname")) s.name = value;
        else if (key == QLatin1String("user")) s.user = value;
        else if (key == QLatin1String("password")) s.password = value;
    }
    return s;
}

} // namespace kesvar
