#pragma once

class QAction;

namespace kesvar::gui {

// The main window's shared commands (SharedCommands) that a window shows on its toolbar instead of
// actions of its own: while it is open their handlers act on it. Any of them may be missing; the
// window then makes its own or goes without.
struct SharedActions
{
    QAction *add = nullptr;
    QAction *edit = nullptr;
    QAction *remove = nullptr;
    QAction *print = nullptr;
    QAction *save = nullptr;
    QAction *approve = nullptr;
    QAction *unapprove = nullptr;
};

} // namespace kesvar::gui
