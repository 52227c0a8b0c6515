#pragma once

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <functional>

namespace kesvar {
class DataFolder;
}

namespace kesvar::gui::HelpLinks {

// The maker's addresses, shown in the About dialog and opened by the help menu.
QString supportMailbox();
QString supportWebSite();
QString supportTelephone();

// "mailto:" link to the support mailbox with the subject "改进意见".
QUrl mailUrl();

// The help file of the data folder (Help.html), written there from the built-in copy when missing.
// Empty when the folder cannot take it.
QString installedHelpFile(const DataFolder &folder);
// Asks the desktop (or `open`) to open the help file. When that cannot be done (no program for
// HTML on the machine, a data folder that cannot take the file), the message to show instead,
// naming the file so that the clerk can open it another way; empty when it opened.
QString openHelp(const DataFolder &folder,
                 const std::function<bool(const QUrl &)> &open = &QDesktopServices::openUrl);
void openMail();
void openWebSite();

} // namespace kesvar::gui::HelpLinks
