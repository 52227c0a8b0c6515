#pragma once

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QString>

namespace kesvar {

// Logs a long piece of work in its subsystem's category: its start, and when the object goes out of
// scope its end with the duration, or that it failed (left by an exception) after that time.
// A step made with `SlowOnly` logs nothing unless it took longer than SlowThresholdMs; then one line
// with its duration (the reports, which are usually quick).
class TimedStep
{
public:
    enum Mode { StartAndEnd, SlowOnly };
    static constexpr qint64 SlowThresholdMs = 1000;

    // `category` is one of LogCategories.h (lcMaintenance …).
    TimedStep(const QLoggingCategory &(*category)(), QString what, Mode mode = StartAndEnd);
    ~TimedStep();

    TimedStep(const TimedStep &) = delete;
    TimedStep &operator=(const TimedStep &) = delete;

private:
    const QLoggingCategory &m_category;
    QString m_what;
    Mode m_mode;
    int m_exceptionsAtStart;
    QElapsedTimer m_timer;
};

} // namespace kesvar
