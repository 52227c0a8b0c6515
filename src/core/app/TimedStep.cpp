/*
 * Counts uncaught exceptions at construction and again in the destructor; a higher count at the
 * end means the scope is being left by an exception, and that is logged as a warning.
 */
#include "core/app/TimedStep.h"

#include <exception>

namespace kesvar {

TimedStep::TimedStep(const QLoggingCategory &(*category)(), QString what, Mode mode)
    : m_category(category()), m_what(std::move(what)), m_mode(mode), m_exceptionsAtStart(std::uncaught_exceptions())
{
    if (m_mode == StartAndEnd)
        qCInfo(m_category).noquote() << m_what << "started";
    m_timer.start();
}

TimedStep::~TimedStep()
{
    const qint64 ms = m_timer.elapsed();
    const bool failed = std::uncaught_exceptions() > m_exceptionsAtStart;
    // A slow-only step under the threshold logs nothing, even when it failed.
    if (m_mode == SlowOnly && ms <= SlowThresholdMs)
        return;
    if (failed)
        qCWarning(m_category).noquote() << m_what << "failed after" << ms << "ms";
    else
        qCInfo(m_category).noquote() << m_what << (m_mode == SlowOnly ? "took" : "ended after") << ms << "ms";
}

} // namespace kesvar
