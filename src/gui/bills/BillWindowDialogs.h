#pragma once

#include <QString>

namespace kesvar {
struct Session;
}

namespace kesvar::gui {

class TFrm_AddBill;

// The dialogs the bill window opens, as the clerk meets them: message boxes with the window's
// title, the product and partner pickers started with what was typed, the spreadsheet to import.
// Tests put their own answers into the window's hooks instead.
namespace BillWindowDialogs {
void install(TFrm_AddBill &window, Session &session, const QString &billType);
}

} // namespace kesvar::gui
