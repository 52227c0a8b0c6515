#pragma once

namespace kesvar::gui {

class WindowCatalog;

// Wires the dashboard into the catalog as the child window "TFrm_Dashboard": its status messages
// go to the main window, and a click on a figure opens the window behind it with the figure's
// conditions and runs its query, when the operator may open that window.
void registerDashboard(WindowCatalog &catalog);

} // namespace kesvar::gui
