/*
 * Keeps one process-wide LogState behind a mutex. install opens the file and sets writeMessage as
 * Qt's message handler. writeMessage formats each message into one line, rotates the file when
 * that line would pass the limit, and then passes the message to the previous handler when echo is
 * on. uninstall restores that handler and closes the file.
 */
#include "core/app/LogFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>

namespace kesvar {

namespace {

struct LogState
{
    QMutex mutex;
    QFile file;
    qint64 limit = LogFile::DefaultLimit;
    int keep = LogFile::DefaultKeep;
    QtMessageHandler previous = nullptr;
    bool echo = true;
};

LogState &state()
{
    // A function-local static is built on first use, so it never depends on the order in which
    // other files' globals are initialised.
    static LogState s;
    return s;
}

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    return "?";
}

// kesvar.log → .1 → .2 … → .keep; the oldest is dropped.
void rotate(LogState &s)
{
    const QString path = s.file.fileName();
    s.file.close();
    QFile::remove(path + QStringLiteral(".%1").arg(s.keep));
    for (int i = s.keep - 1; i >= 1; --i)
        QFile::rename(path + QStringLiteral(".%1").arg(i), path + QStringLiteral(".%1").arg(i + 1));
    // With keep 0 no numbered copies exist: the full log is deleted and a new one is started.
    if (s.keep > 0)
        QFile::rename(path, path + QStringLiteral(".1"));
    else
        QFile::remove(path);
    s.file.setFileName(path);
    s.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

void writeMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    LogState &s = state();
    {
        QMutexLocker lock(&s.mutex);
        if (s.file.isOpen()) {
            const QByteArray line = QStringLiteral("%1 %2 %3: %4\n")
                                        .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs),
                                             QLatin1String(levelName(type)),
                                             QLatin1String(context.category ? context.category : "default"), message)
                                        .toUtf8();
            // The size test keeps a line longer than the limit from rotating an empty file; such a
            // line is still written whole. Example: limit 100, file at 90 bytes, a 20-byte line
            // gives 110 > 100, so the file rotates first.
            if (s.file.size() + line.size() > s.limit && s.file.size() > 0)
                rotate(s);
            s.file.write(line);
            s.file.flush();
        }
    }
    // Runs after the mutex is released, so the previous handler is called unlocked.
    if (s.previous && s.echo)
        s.previous(type, context, message);
}

} // namespace

QString LogFile::pathIn(const QString &folder)
{
    return QDir(folder).absoluteFilePath(fileName());
}

bool LogFile::install(const QString &folder, qint64 limitBytes, int keep, Terminal terminal)
{
    LogState &s = state();
    {
        QMutexLocker lock(&s.mutex);
        if (s.file.isOpen())
            s.file.close();
        s.file.setFileName(QDir(folder).filePath(fileName()));
        if (!s.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
            return false;
        s.limit = limitBytes;
        s.keep = keep;
        s.echo = terminal == Echo;
    }
    QtMessageHandler previous = qInstallMessageHandler(writeMessage);
    // Without this test, a second install would store writeMessage as its own previous handler and
    // call itself for every message.
    if (previous != writeMessage)
        s.previous = previous;
    return true;
}

void LogFile::uninstall()
{
    LogState &s = state();
    qInstallMessageHandler(s.previous);
    QMutexLocker lock(&s.mutex);
    s.file.close();
    s.previous = nullptr;
    s.echo = true;
}

} // namespace kesvar
