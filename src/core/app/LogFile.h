#pragma once

#include <QString>
#include <QtGlobal>

namespace kesvar {

// The program's log in its data folder: every Qt message (the categories of LogCategories.h and
// Qt's own) appended to "kesvar.log" with time, level and category. When the file passes its size
// limit it becomes "kesvar.log.1" (the older ones move up to ".<keep>", the oldest is dropped), so
// the log never takes more than about (keep + 1) × limit bytes.
class LogFile
{
public:
    static constexpr qint64 DefaultLimit = 1024 * 1024;
    static constexpr int DefaultKeep = 3;

    // Whether messages still reach the previous handler (the terminal) besides the file.
    enum Terminal { Echo, Quiet };

    // Routes Qt's messages into the log of `folder` for the rest of the run. False when the file
    // cannot be opened; then nothing changes.
    static bool install(const QString &folder, qint64 limitBytes = DefaultLimit, int keep = DefaultKeep,
                        Terminal terminal = Echo);
    // Restores the previous handler and closes the file.
    static void uninstall();

    static QString fileName() { return QStringLiteral("kesvar.log"); }
    // The log's full path in the data folder `folder`.
    static QString pathIn(const QString &folder);
};

} // namespace kesvar
