#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace kesvar {
struct Session;
}

namespace kesvar::gui::WindowPlacement {

// A resizable window's size and position on this workstation. The first time, the window opens at
// `preferred` or smaller, so that it fits the screen it opens on, centred there; from then on it
// opens where and as large as it was last closed (kept in Config.ini, section "Windows", under the
// window's class name), moved back onto the screen when that has become smaller. Without a data
// folder (tests) nothing is kept. Also makes the window resizable and maximisable, and lets its
// grids' bill-number and name columns fit their first rows (fitNameColumnsOnFirstRows).
void manage(QWidget *window, Session &session, QSize preferred);

// The size `preferred` cut to 90% of an available screen area `available`.
QSize fitting(QSize preferred, QSize available);

} // namespace kesvar::gui::WindowPlacement
