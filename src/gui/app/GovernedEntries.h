#pragma once

#include <QString>
#include <vector>

namespace kesvar::gui {

// Which authority item (by its Code) enables each governed entry of the main window: shared commands, menu items
// and submenus (the toolbar buttons show the menu items' actions and follow them), and the buttons
// of the navigation chart. Entries not listed are always enabled. Names are the entries' object
// names in the windows; core knows only the authority items.
struct GovernedEntry
{
    QString name;
    QString code; // AuthorityItem::code, e.g. "1301" for AddBill
};

namespace GovernedEntries {
const std::vector<GovernedEntry> &all();
// The AuthorityFlags row of the item governing `name`, or 0 when the entry is always enabled.
int rowFor(const QString &name);
// The Code of the item governing `name`, empty when the entry is always enabled.
QString codeFor(const QString &name);
} // namespace GovernedEntries

} // namespace kesvar::gui
