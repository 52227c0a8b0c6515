#pragma once

class QAction;

namespace kesvar::gui {

// The main window's shared bill commands. While the bill window is open their handlers act on it,
// and its 打印 runs the shared print command; its own buttons and shortcuts follow the operator's
// authority through the bill session. Any of them may be missing.
struct BillCommandActions
{
    QAction *addBill = nullptr;
    QAction *editBill = nullptr;
    QAction *delBill = nullptr;
    QAction *saveBill = nullptr;
    QAction *checkBill = nullptr;
    QAction *unCheckBill = nullptr;
    QAction *print = nullptr;
};

} // namespace kesvar::gui
