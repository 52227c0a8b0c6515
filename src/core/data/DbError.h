#pragma once

#include "core/data/Error.h"

namespace kesvar {

// The database engine refused a statement or the connection failed. Carries the engine's own text,
// which the windows show unchanged and the command line reports with exit status 3, and the
// engine's own error code (SQLite's extended result code, PostgreSQL's SQLSTATE; empty when the
// error did not come from the engine), by which SqlDialect recognises kinds of refusal.
class DbError : public Error
{
public:
    explicit DbError(const QString &engineText, const QString &nativeCode = {})
        : Error(engineText, nativeCode.isEmpty() ? QString() : QStringLiteral("engine code ") + nativeCode),
          m_nativeCode(nativeCode) {}
    // The engine's text, which is the message.
    QString text() const { return message(); }
    QString nativeCode() const { return m_nativeCode; }

private:
    QString m_nativeCode;
};

// A business rule or validation refused the request. Carries the system's own message exactly as
// the window shows it; nothing has been written.
class RuleError : public Error
{
public:
    using Error::Error;
};

} // namespace kesvar
