/*
 * Registers the factory that builds the dashboard child window and sends each figure click to the
 * window behind that figure. The factory creates a TFrm_Dashboard on the main window's session,
 * forwards its status messages to the main window, and passes each detail request to openDetail
 * with that main window. openDetail first checks the matching menu entry. It then either opens a
 * child window through the main window, fills its date or warehouse and runs its query, or shows a
 * stats dialog modally with the detail's period.
 */
#include "gui/dashboard/DashboardWindows.h"

#include "gui/accounts/TFrm_Balances.h"
#include "gui/app/TFrm_Main.h"
#include "gui/app/WindowCatalog.h"
#include "gui/dashboard/TFrm_Dashboard.h"
#include "gui/stats/TFrm_CountGoods.h"
#include "gui/stats/TFrm_SalePH.h"
#include "gui/stock/TFrm_DepotWarn.h"
#include "gui/stock/TFrm_R_ViewDepot.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

namespace kesvar::gui {

namespace {

// The menu entry that opens a window carries the operator's authority for it.
bool mayOpen(TFrm_Main &main, const char *entry)
{
    // A name with no menu entry counts as refused, just like a disabled entry.
    const QAction *action = main.entry(QString::fromLatin1(entry));
    return action && action->isEnabled();
}

// Copies the detail's from and to dates and its warehouse into the condition boxes; callers run
// the query only after this, so the query sees these values.
void setPeriod(StatsWindow &window, const DashboardDetail &detail)
{
    window.beginDate()->setDate(detail.from);
    window.endDate()->setDate(detail.to);
    window.warehouseBox()->setCurrentText(detail.warehouse);
}

void openDetail(TFrm_Main &main, const DashboardDetail &detail)
{
    using Window = DashboardDetail::Window;
    switch (detail.window) {
    case Window::StockQuery:
        if (mayOpen(main, "Menu_ViewDepot")) {
            // qobject_cast yields null when OpenChild returns nothing or a widget of another
            // class; nothing is then filled or run.
            if (auto *stock = qobject_cast<TFrm_R_ViewDepot *>(main.OpenChild(QStringLiteral("TFrm_R_ViewDepot")))) {
                // The stock query takes one date, so only the detail's end date is used.
                stock->dateBox()->setDate(detail.to);
                stock->warehouseBox()->setCurrentText(detail.warehouse);
                stock->RunQuery();
            }
        }
        return;
    case Window::Alarm:
        if (mayOpen(main, "Menu_DepotWarn")) {
            if (auto *alarm = qobject_cast<TFrm_DepotWarn *>(main.OpenChild(QStringLiteral("TFrm_DepotWarn")))) {
                alarm->warehouseBox()->setCurrentText(detail.warehouse);
                alarm->RunQuery();
            }
        }
        return;
    case Window::ProductSummary:
        if (mayOpen(main, "Sub_CountGoods")) {
            // The summary and ranking windows are modal dialogs on this stack: exec() blocks until
            // the user closes them, and they are destroyed when the case returns.
            TFrm_CountGoods summary(main.session(), detail.mode, &main);
            setPeriod(summary, detail);
            summary.runQuery();
            summary.exec();
        }
        return;
    case Window::Ranking:
        if (mayOpen(main, "Menu_SalePH")) {
            TFrm_SalePH ranking(main.session(), &main);
            setPeriod(ranking, detail);
            ranking.codeBox()->setText(detail.code);
            ranking.runQuery();
            ranking.exec();
        }
        return;
    case Window::Balances:
        if (mayOpen(main, "Menu_Balances")) {
            if (auto *balances = qobject_cast<TFrm_Balances *>(main.OpenChild(QStringLiteral("TFrm_Balances")))) {
                balances->dateBox()->setDate(detail.to);
                balances->RunQuery();
            }
        }
        return;
    }
}

} // namespace

void registerDashboard(WindowCatalog &catalog)
{
    // Called with the main window each time the catalog creates this child; the dashboard is built
    // without a parent here.
    catalog.addChild(QStringLiteral("TFrm_Dashboard"), [](TFrm_Main &main) -> QWidget * {
        auto *window = new TFrm_Dashboard(main.session());
        QObject::connect(window, &TFrm_Dashboard::statusMessage, &main, &TFrm_Main::setStatusMessage);
        // The connection has main as its context object, so it ends when main is destroyed and the
        // captured reference is never used after that.
        QObject::connect(window, &TFrm_Dashboard::detailRequested, &main,
                         [&main](const DashboardDetail &detail) { openDetail(main, detail); });
        return window;
    });
}

} // namespace kesvar::gui
