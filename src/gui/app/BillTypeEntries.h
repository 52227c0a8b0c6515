#pragma once

#include <QList>
#include <QString>

namespace kesvar::gui {

// The main window's entries that open the bill window for a type: the item of the menu "业务单据"
// (its caption says "其他" where the type name says "其它") and the navigation chart's button.
struct BillTypeEntry
{
    QString typeName;     // the bill type, as BillTypes names it
    QString menuEntry;    // "Menu_Bill_CR"
    QString menuCaption;  // "采购入库"
    bool separatorAfter = false; // the menu groups the types in pairs
    QString chartEntry;   // "fcImageBtn9"
    QString chartCaption; // "采购入库单"
};

namespace BillTypeEntries {

// In the order of the menu "业务单据".
const QList<BillTypeEntry> &all();
// The entries of a type; every one of the eight has them.
const BillTypeEntry &of(const QString &typeName);

} // namespace BillTypeEntries
} // namespace kesvar::gui
