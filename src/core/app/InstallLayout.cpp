/*
 * Answers where the install rules put the programs and shipped files, from paths fixed at build
 * time in KESVAR_INSTALL_BINDIR and KESVAR_SHIPPED_FILES_RELATIVE.
 */
#include "core/app/InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kesvar::InstallLayout {

QString installedProgramFolder()
{
    return QStringLiteral(KESVAR_INSTALL_BINDIR);
}

bool isInstalledProgramFolder(const QString &programFolder, const QString &installedFolder)
{
    if (programFolder.isEmpty() || installedFolder.isEmpty())
        return false;
    // canonicalFilePath is empty for a folder that does not exist, so a missing program folder
    // never matches.
    const QString program = QFileInfo(programFolder).canonicalFilePath();
    return !program.isEmpty() && program == QFileInfo(installedFolder).canonicalFilePath();
}

QString shippedFilesFolder(const QString &programFolder)
{
    return QDir::cleanPath(QDir(programFolder).filePath(QStringLiteral(KESVAR_SHIPPED_FILES_RELATIVE)));
}

QString shippedFilesFolder()
{
    return shippedFilesFolder(QCoreApplication::applicationDirPath());
}

} // namespace kesvar::InstallLayout
