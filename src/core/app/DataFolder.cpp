/*
 * Picks the data folder in a fixed order: an explicit argument, the KESVAR_HOME variable, a
 * writable program folder that is not the installed one, and finally the per-user application data
 * location. It then builds the paths of Config.ini and the DataBase, Reports and IMG sub-folders
 * under that folder.
 */
#include "core/app/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace kesvar {

namespace {
bool isWritableFolder(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    // Writability is tested by creating a uniquely named temporary file. The probe is removed
    // again when it goes out of scope, so a folder whose permissions look right but that refuses
    // writes counts as not writable.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".kesvar-write-test-XXXXXX")));
    return probe.open();
}
} // namespace

QString DataFolder::resolve(const QString &homeArgument, const QString &programFolder,
                           const QString &installedProgramFolder)
{
    if (!homeArgument.isEmpty())
        return QDir(homeArgument).absolutePath();
    const QString fromEnvironment = qEnvironmentVariable("KESVAR_HOME");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    if (!InstallLayout::isInstalledProgramFolder(programFolder, installedProgramFolder)
        && isWritableFolder(programFolder))
        return QDir(programFolder).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString DataFolder::filePath(const QString &relative) const { return QDir(m_path).filePath(relative); }
QString DataFolder::configFile() const { return filePath(QStringLiteral("Config.ini")); }
QString DataFolder::databaseFolder() const { return filePath(QStringLiteral("DataBase")); }
QString DataFolder::reportsFolder() const { return filePath(QStringLiteral("Reports")); }
QString DataFolder::imagesFolder() const { return filePath(QStringLiteral("IMG")); }

bool DataFolder::ensureExists() const
{
    QDir dir;
    // Stops at the first mkpath that fails, so a false result can leave some sub-folders already
    // created.
    return dir.mkpath(m_path) && dir.mkpath(databaseFolder()) && dir.mkpath(reportsFolder())
        && dir.mkpath(imagesFolder());
}

} // namespace kesvar
