#pragma once

#include <QString>
#include <stdexcept>

namespace kesvar {

// Every failure this program reports to a person. message() is the system's own text exactly as a
// window shows it and the command line prints it; detail() is the technical account behind it (the
// engine's error code, a path, a tool's output) for the log, empty when the message says it all.
// Catch sites that only show the message catch this base.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message, QString detail = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_detail(std::move(detail)) {}

    QString message() const { return m_message; }
    QString detail() const { return m_detail; }
    // The message followed by the detail, as a log line carries it.
    QString logText() const { return m_detail.isEmpty() ? m_message : m_message + QStringLiteral(" (") + m_detail + u')'; }

private:
    QString m_message;
    QString m_detail;
};

// The operating system refused what the work needed: a folder that cannot be made, a file that
// cannot be moved or written, a program that is not installed.
class SystemError : public Error
{
public:
    using Error::Error;
};

} // namespace kesvar
