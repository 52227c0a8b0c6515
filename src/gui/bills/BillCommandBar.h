#pragma once

#include "core/bills/BillEditSession.h"

#include <QHash>
#include <QToolBar>
#include <functional>

class QAction;
class QToolButton;

namespace kesvar::gui {

// The bill window's toolbar: one button per bill command, each shortcut in its button's tooltip.
// A button is enabled when the session allows its command; a shortcut stays live while only the
// operator's authority is missing, so that pressing it can say why nothing happens.
class BillCommandBar : public QToolBar
{
    Q_OBJECT
public:
    using Command = BillEditSession::Command;

    // Shortcuts work anywhere in `window`.
    explicit BillCommandBar(QWidget *window);

    // An empty `shortcut` for none; `windowShortcut` false when the window routes the key itself.
    void addCommand(Command command, const QString &caption, const QKeySequence &shortcut, std::function<void()> run,
                    bool windowShortcut = true);
    void addExit(std::function<void()> run);
    void update(const BillEditSession &edit);
    QToolButton *button(Command command) const { return m_buttons.value(command); }

private:
    QWidget *m_window;
    QHash<Command, QToolButton *> m_buttons;
    QHash<Command, QAction *> m_shortcuts;
};

} // namespace kesvar::gui
