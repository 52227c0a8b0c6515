#include "core/app/AppHome.h"

#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/report/ReportTemplates.h"

#include <QFileInfo>

namespace kesvar {

AppHome::AppHome(const QString &folderPath)
    : m_folder(folderPath)
{
    m_folder.ensureExists();
    // Settings that cannot be read would silently give way to the defaults, and so to another
    // (or a new, empty) database.
    const QFileInfo configFile(m_folder.configFile());
    if (configFile.exists() && !(configFile.isFile() && configFile.isReadable()))
        throw SystemError(QStringLiteral("无法读取配置文件: %1").arg(configFile.absoluteFilePath()));
    m_config = std::make_unique<ConfigIni>(m_folder.configFile());
    if (!m_config->contains(QStringLiteral("Database"), QStringLiteral("Driver")))
        DatabaseSettings().writeTo(*m_config);
    report::ReportTemplates::installMissing(m_folder);
}

DatabaseSettings AppHome::databaseSettings() const
{
    return DatabaseSettings::fromConfig(*m_config);
}

bool AppHome::databaseExists() const
{
    return Database::exists(databaseSettings(), m_folder.path());
}

std::unique_ptr<Database> AppHome::openDatabase() const
{
    return Database::open(databaseSettings(), m_folder.path());
}

} // namespace kesvar
