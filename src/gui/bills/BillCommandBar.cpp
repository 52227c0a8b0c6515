/*
 * Builds the bill window's toolbar: addCommand adds a text button and, when asked, a window-wide
 * QAction with the same shortcut and handler, both recorded per command; update then sets their
 * enabled state from the session's verdict for each command.
 */
#include "gui/bills/BillCommandBar.h"

#include <QAction>
#include <QToolButton>

namespace kesvar::gui {

BillCommandBar::BillCommandBar(QWidget *window)
    : QToolBar(window)
    , m_window(window)
{
}

void BillCommandBar::addCommand(Command command, const QString &caption, const QKeySequence &shortcut,
                                std::function<void()> run, bool windowShortcut)
{
    // The button and the optional action run the same handler, so mouse and key do the same thing.
    auto *button = new QToolButton;
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(button, &QToolButton::clicked, this, run);
    addWidget(button);
    m_buttons.insert(command, button);
    if (shortcut.isEmpty())
        return;
    button->setToolTip(QStringLiteral("%1 (%2)").arg(caption, shortcut.toString(QKeySequence::NativeText)));
    if (!windowShortcut)
        return;
    // Parented to and added on the window with WindowShortcut context, so the key fires wherever
    // focus is inside that window.
    auto *action = new QAction(caption, m_window);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, run);
    m_window->addAction(action);
    m_shortcuts.insert(command, action);
}

// The exit button is not recorded in m_buttons, so update never disables it.
void BillCommandBar::addExit(std::function<void()> run)
{
    auto *exit = new QToolButton;
    exit->setText(QStringLiteral("退  出"));
    connect(exit, &QToolButton::clicked, this, run);
    addWidget(exit);
}

void BillCommandBar::update(const BillEditSession &edit)
{
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it) {
        const BillEditSession::Verdict verdict = edit.verdict(it.key());
        it.value()->setEnabled(verdict == BillEditSession::Verdict::Allowed);
        if (QAction *shortcut = m_shortcuts.value(it.key()))
            shortcut->setEnabled(verdict != BillEditSession::Verdict::NotNow);
    }
}

} // namespace kesvar::gui
