/*
 * Returns fixed support contact strings, builds the mail link, and writes the help file into the
 * data folder before asking the desktop to open it. openHelp reports failure as a message to show,
 * and an empty string means the file opened.
 */
#include "gui/app/HelpLinks.h"

#include "core/app/DataFolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QUrlQuery>

namespace kesvar::gui::HelpLinks {

QString supportMailbox()
{
    return QStringLiteral("support@kesvar.example");
}

QString supportWebSite()
{
    return QStringLiteral("https://www.kesvar.example/");
}

QString supportTelephone()
{
    return QStringLiteral("400-800-0000");
}

QUrl mailUrl()
{
    QUrl url(QStringLiteral("mailto:") + supportMailbox());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("改进意见"));
    url.setQuery(query);
    return url;
}

QString installedHelpFile(const DataFolder &folder)
{
    const QString path = folder.filePath(QStringLiteral("Help.html"));
    // An existing file is kept as it is, so edits made to it survive; the built-in copy is written
    // only when the file is missing.
    if (QFile::exists(path))
        return path;
    // When the copy fails, the empty result is turned by openHelp into a message naming the path
    // it tried.
    if (!QFile::copy(QStringLiteral(":/gui/resources/help/Help.html"), path))
        return {};
    // resource copies are read-only; an administrator may want to edit the help text
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    return path;
}

QString openHelp(const DataFolder &folder, const std::function<bool(const QUrl &)> &open)
{
    const QString path = installedHelpFile(folder);
    if (path.isEmpty())
        return QStringLiteral("帮助文件无法写入数据文件夹：%1")
            .arg(QDir::toNativeSeparators(folder.filePath(QStringLiteral("Help.html"))));
    // open is the opener passed in by the caller, by default QDesktopServices::openUrl.
    if (open(QUrl::fromLocalFile(path)))
        return {};
    return QStringLiteral("本机没有可以打开帮助文件的程序，请用浏览器打开：%1").arg(QDir::toNativeSeparators(path));
}

void openMail()
{
    QDesktopServices::openUrl(mailUrl());
}

void openWebSite()
{
    QDesktopServices::openUrl(QUrl(supportWebSite()));
}

} // namespace kesvar::gui::HelpLinks
