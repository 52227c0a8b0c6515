/*
 * Attaches a Placement event filter to a window that reacts only to that window's own show and
 * hide events, placing the window on its first show and saving its geometry on each hide.
 */
#include "gui/app/WindowPlacement.h"

#include "core/app/AppHome.h"
#include "core/app/Session.h"
#include "core/data/ConfigIni.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/NameColumnFit.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kesvar::gui::WindowPlacement {

namespace {

// Config section shared by all windows; each window's geometry is stored under its own key there.
const QString kSection = QStringLiteral("Windows");

// Places the window at its first show (its class is complete by then; the show event comes before
// the window appears) and remembers it on every hide; lives as long as the window.
class Placement : public QObject
{
public:
    Placement(QWidget *window, Session &session, QSize preferred)
        : QObject(window), m_window(window), m_session(session), m_preferred(preferred)
    {
        window->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        // m_key stays empty only until the first show, so placing and column fitting run once; the
        // key is the class name after the last "::", e.g. "a::b::Name" gives "Name".
        if (event->type() == QEvent::Show && m_key.isEmpty()) {
            m_key = QString::fromLatin1(m_window->metaObject()->className()).section(QStringLiteral("::"), -1);
            place();
            for (DataGrid *grid : m_window->findChildren<DataGrid *>())
                fitNameColumnsOnFirstRows(grid);
        } else if (event->type() == QEvent::Hide && m_session.home && !m_key.isEmpty()) {
            m_session.home->config().setValue(kSection, m_key, m_window->saveGeometry().toBase64());
        }
        // Always false, so the window still receives every event.
        return false;
    }

private:
    void place()
    {
        if (m_session.home) {
            const QByteArray saved =
                QByteArray::fromBase64(m_session.home->config().value(kSection, m_key).toString().toLatin1());
            // Empty or unrestorable saved geometry falls back to the default placement below.
            if (!saved.isEmpty() && m_window->restoreGeometry(saved))
                return;
        }
        // With no screen at all, the preferred size is used as is, without centring.
        QScreen *screen = m_window->screen() ? m_window->screen() : QGuiApplication::primaryScreen();
        if (!screen) {
            m_window->resize(m_preferred);
            return;
        }
        const QRect available = screen->availableGeometry();
        QRect frame(QPoint(), fitting(m_preferred, available.size()));
        frame.moveCenter(available.center());
        m_window->setGeometry(frame);
    }

    QWidget *m_window;
    Session &m_session;
    QString m_key;
    QSize m_preferred;
};

} // namespace

// E.g. preferred 1200×900 on an available 1280×800 area: 90% is 1152×720, and boundedTo keeps the
// smaller of each side, giving 1152×720.
QSize fitting(QSize preferred, QSize available)
{
    return preferred.boundedTo(available * 0.9);
}

void manage(QWidget *window, Session &session, QSize preferred)
{
    if (auto *dialog = qobject_cast<QDialog *>(window))
        dialog->setSizeGripEnabled(true);
    // Parented to the window, so the Placement is destroyed along with it.
    new Placement(window, session, preferred);
}

} // namespace kesvar::gui::WindowPlacement
