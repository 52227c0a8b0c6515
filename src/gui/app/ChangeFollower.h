#pragma once

#include "core/data/ChangeNotices.h"

#include <QObject>
#include <functional>

namespace kesvar::gui {

// Keeps an open window up to date with the changes this program commits: when a change of a kind
// the window shows is announced, the window reloads once, on the next turn of the event loop, however
// many changes the commit announced (an import of a thousand products reloads a list once). While
// paused (the user is typing into the window) the window is only marked stale and reloads when
// resumed. Changes of other workstations are not announced; they show at the window's next query.
class ChangeFollower : public QObject
{
    Q_OBJECT
public:
    using Filter = std::function<bool(DataKind kind, const QString &key)>;

    ChangeFollower(ChangeNotices &notices, Filter shows, std::function<void()> reload, QObject *parent);

    // Pausing keeps announced changes for later; resuming reloads once if there were any.
    void setPaused(bool paused);
    // Forgets announced changes (the window has just reloaded by itself).
    void clearStale() { m_stale = false; }
    bool isStale() const { return m_stale; }

private:
    void noteChange(DataKind kind, const QString &key);
    void reloadIfStale();

    Filter m_shows;
    std::function<void()> m_reload;
    bool m_paused = false;
    bool m_stale = false;
    bool m_scheduled = false;
};

} // namespace kesvar::gui
