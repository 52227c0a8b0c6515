/*
 * Turns any number of change announcements into at most one pending reload. noteChange marks the
 * window stale and queues a zero-delay timer, and setPaused holds the reload back until the window
 * resumes.
 */
#include "gui/app/ChangeFollower.h"

#include <QTimer>

namespace kesvar::gui {

ChangeFollower::ChangeFollower(ChangeNotices &notices, Filter shows, std::function<void()> reload, QObject *parent)
    : QObject(parent)
    , m_shows(std::move(shows))
    , m_reload(std::move(reload))
{
    connect(&notices, &ChangeNotices::changed, this, &ChangeFollower::noteChange);
}

void ChangeFollower::noteChange(DataKind kind, const QString &key)
{
    if (!m_shows(kind, key))
        return;
    // Stale is set even while paused or already scheduled, so the next resume or the pending timer
    // still reloads.
    m_stale = true;
    if (m_paused || m_scheduled)
        return;
    // Announcements arrive from inside the writer's call; reloading later lets it finish first.
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        if (!m_paused)
            reloadIfStale();
    });
}

void ChangeFollower::setPaused(bool paused)
{
    m_paused = paused;
    if (!paused)
        reloadIfStale();
}

void ChangeFollower::reloadIfStale()
{
    if (!m_stale)
        return;
    m_stale = false;
    m_reload();
}

} // namespace kesvar::gui
