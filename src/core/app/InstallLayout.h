#pragma once

#include <QString>

namespace kesvar {

// Where an installed copy of the program keeps its parts. The build tree mirrors the installed
// layout (programs in bin/, shipped files in share/kesvar/), so one relative path serves both, and a
// copy of the whole tree moved elsewhere keeps working.
namespace InstallLayout {

// The folder the install rules put the programs in (for example /usr/bin).
QString installedProgramFolder();
// True when `programFolder` is `installedFolder`, however either is spelt (symbolic links resolved).
bool isInstalledProgramFolder(const QString &programFolder, const QString &installedFolder);
// The read-only files the program ships (report templates), found from the program's folder.
QString shippedFilesFolder(const QString &programFolder);
// The same for the running program.
QString shippedFilesFolder();

} // namespace InstallLayout

} // namespace kesvar
