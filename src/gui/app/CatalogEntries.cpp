/*
 * Maps the main window's window names to the code that opens them, and binds the main window's
 * shared commands to whichever window of the matching type is open. registerWindows fills a
 * WindowCatalog with two kinds of entry: modal ones, run with exec() inside the opener's call and
 * handed the opener's string arguments, and child ones, built on the heap and handed back to the
 * main window. bindCommandHandlers connects each shared QAction once so that, when triggered, it
 * calls a method on the open instance of its window type. The list windows show these same
 * QActions on their toolbars, and both sides fetch them by name through TFrm_Main::command.
 */
#include "core/app/AppHome.h"
#include "core/app/Session.h"
#include "core/maintenance/DatabaseBackup.h"
#include "gui/accounts/TFrm_Ageing.h"
#include "gui/accounts/TFrm_Balances.h"
#include "gui/accounts/TFrm_Payment.h"
#include "gui/accounts/TFrm_Statement.h"
#include "gui/app/TFrm_Main.h"
#include "gui/app/WindowCatalog.h"
#include "gui/bills/TFrm_AddBill.h"
#include "gui/bills/TFrm_AllBill.h"
#include "gui/dashboard/DashboardWindows.h"
#include "gui/maintenance/TFrm_Backup.h"
#include "gui/maintenance/TFrm_ClearData.h"
#include "gui/maintenance/TFrm_Import.h"
#include "gui/maintenance/TFrm_Option.h"
#include "gui/masterdata/MasterDataDialogs.h"
#include "gui/masterdata/MasterDataWindows.h"
#include "gui/masterdata/TFrm_Custom.h"
#include "gui/masterdata/TFrm_Goods.h"
#include "gui/masterdata/TFrm_Other.h"
#include "gui/report/ReportPrinting.h"
#include "gui/stats/TFrm_CountCust.h"
#include "gui/stats/TFrm_CountGoods.h"
#include "gui/stats/TFrm_R_BillDetail.h"
#include "gui/stats/TFrm_SalePH.h"
#include "gui/stats/TFrm_UserCount.h"
#include "gui/stock/TFrm_DepotCount.h"
#include "gui/stock/TFrm_DepotDetail.h"
#include "gui/stock/TFrm_DepotNum.h"
#include "gui/stock/TFrm_DepotWarn.h"
#include "gui/stock/TFrm_R_ViewDepot.h"
#include "gui/users/TFrm_ChangePass.h"
#include "gui/users/TFrm_OperationLog.h"
#include "gui/users/TFrm_UserList.h"

#include <QAction>
#include <QMessageBox>

namespace kesvar::gui {

namespace {

// The names passed here are plain ASCII literals, so they are converted with fromLatin1.
QAction *command(TFrm_Main &main, const char *name)
{
    return main.command(QString::fromLatin1(name));
}

// The product list's toolbar actions, given in the order add, edit, delete, print;
// bindCommandHandlers connects the same four names to the open TFrm_Goods.
MasterListWindow::ExternalActions goodsCommands(TFrm_Main &m)
{
    return {command(m, "AddGoods"), command(m, "EditGoods"), command(m, "DelGoods"), command(m, "PrintGoods")};
}

MasterListWindow::ExternalActions partnerCommands(TFrm_Main &m)
{
    // "PrictCust" is the name under which the partner list's print command is registered in
    // SharedCommands and governed in GovernedEntries, so it is used as spelled.
    return {command(m, "AddCust"), command(m, "EditCust"), command(m, "DelCust"), command(m, "PrictCust")};
}

// The dictionary window has no print command, so only three actions are passed.
NameListWindow::ExternalActions dictionaryCommands(TFrm_Main &m)
{
    return {command(m, "addother"), command(m, "Editother"), command(m, "DelOther")};
}

// A master-data list with the shared commands on its toolbar and its print command printing the
// rows it lists.
template<typename List>
void runList(TFrm_Main &m, QWidget *owner, const MasterListWindow::ExternalActions &commands,
             void (*print)(QWidget *, Session &, const RowSet &))
{
    // The list gets the same action objects that bindCommandHandlers routes to the open TFrm_Goods
    // or TFrm_Custom, so its toolbar buttons reach it through onOpen.
    List list(m.session(), commands, owner);
    // The lambda holds the stack object by reference; this is sound because the list is the
    // connection's context, so the connection ends when the list is destroyed, and exec() keeps
    // the list alive until the window closes.
    QObject::connect(&list, &MasterListWindow::printRequested, &list,
                     [&list, &m, print](const RowSet &rows) { print(&list, m.session(), rows); });
    list.exec();
}

// Chooses the report from the template name the opener passes: "fr_Cust" gives partners,
// "fr_Goods" gives products, and any other name, including an empty or missing one, gives a bill.
report::ReportKind reportKind(const QString &templateName)
{
    if (templateName == QLatin1String("fr_Cust"))
        return report::ReportKind::Partners;
    if (templateName == QLatin1String("fr_Goods"))
        return report::ReportKind::Products;
    return report::ReportKind::Bill;
}

void runOptions(TFrm_Main &m, QWidget *owner)
{
    TFrm_Option options(m.session(), owner);
    // A restart request from the options dialog only closes the main window here; nothing in this
    // function starts anything again.
    QObject::connect(&options, &TFrm_Option::restartRequested, &m, &QWidget::close);
    options.exec();
}

// After a restore every window reads the new data: the child windows are closed and the chart
// opened again, and the operator's authority is read from the restored rows.
void runBackup(TFrm_Main &m, QWidget *owner, const QString &mode)
{
    // Only the exact argument "restore" opens the restore mode; any other value, including a
    // missing argument, opens a backup.
    TFrm_Backup dialog(m.session(), mode == QLatin1String("restore") ? TFrm_Backup::Mode::Restore : TFrm_Backup::Mode::Backup,
                       owner);
    // Order matters: the child windows are closed first so that none keeps showing pre-restore
    // rows, and authority is reloaded before the chart is reopened.
    QObject::connect(&dialog, &TFrm_Backup::restored, &m, [&m] {
        m.closeAllChildren();
        m.LoadAuthority();
        m.OpenChild(QStringLiteral("TFrm_mainchild"));
    });
    dialog.exec();
}

void runCompaction(TFrm_Main &m, QWidget *owner)
{
    // Every child window is closed before compaction starts, and the chart is reopened at the end
    // whether compaction succeeded or failed.
    m.closeAllChildren();
    Session &s = m.session();
    try {
        // compact() reports failure by throwing MaintenanceError, which is shown as "警告" instead
        // of reaching the event loop; other exception types are not caught here.
        DatabaseBackup(*s.db, DatabaseBackup::baseNameFor(s.home->config(), *s.db)).compact();
        QMessageBox::information(owner, QStringLiteral("成功"), DatabaseBackup::CompactSucceededMessage);
    } catch (const MaintenanceError &e) {
        QMessageBox::information(owner, QStringLiteral("警告"), e.message());
    }
    m.OpenChild(QStringLiteral("TFrm_mainchild"));
}

// A statistics window in the mode its opener hands over; an unknown mode is refused in a box.
template<typename W>
void runStats(TFrm_Main &m, QWidget *owner, const QString &modeCode)
{
    // All is only an initial value; if fromCode throws, attempt returns false and no window is
    // opened, so an unknown code never reaches a window.
    StatsMode mode = StatsMode::All;
    if (MasterDataDialogs::attempt(owner, [&] { mode = StatsModes::fromCode(modeCode); }))
        W(m.session(), mode, owner).exec();
}

// Runs `slot` of the open window of type W, if one is open.
template<typename W, typename Slot>
void onOpen(TFrm_Main &m, const char *commandName, Slot slot)
{
    // The connection is made once, at binding time, but the open window is looked up on each
    // trigger; with no window of type W open, the command does nothing.
    QObject::connect(command(m, commandName), &QAction::triggered, &m, [slot] {
        if (W *window = W::openInstance())
            (window->*slot)();
    });
}

// A stock window as a child window, its record count in the main window's status panel.
template<typename W>
void addStockWindow(WindowCatalog &catalog, const char *windowClass)
{
    // The window is created without a parent and returned to the catalog. Its status connection
    // uses m as context, so the connection ends when either the window or the main window is
    // destroyed.
    catalog.addChild(QString::fromLatin1(windowClass), [](TFrm_Main &m) -> QWidget * {
        auto *window = new W(m.session());
        QObject::connect(window, &StockWindow::statusMessage, &m, &TFrm_Main::setStatusMessage);
        return window;
    });
}

} // namespace

// One line per window; a name nobody has wired opens nothing.
void registerWindows(WindowCatalog &catalog)
{
    catalog.addModal("TFrm_ChangePass", [](TFrm_Main &m, QWidget *owner, const QStringList &) { TFrm_ChangePass(m.session(), owner).exec(); });
    catalog.addModal("TFrm_Goods", [](TFrm_Main &m, QWidget *owner, const QStringList &) { runList<TFrm_Goods>(m, owner, goodsCommands(m), printProducts); });
    catalog.addModal("TFrm_Custom", [](TFrm_Main &m, QWidget *owner, const QStringList &) { runList<TFrm_Custom>(m, owner, partnerCommands(m), printPartners); });
    catalog.addModal("TFrm_Depot", [](TFrm_Main &m, QWidget *owner, const QStringList &) { openWarehouses(owner, m.session()); });
    // value(i) returns an empty string when the opener passed fewer arguments, so a missing
    // argument reaches the window as an empty string rather than failing.
    catalog.addModal("TFrm_Other", [](TFrm_Main &m, QWidget *owner, const QStringList &v) { openDictionary(owner, m.session(), v.value(0), dictionaryCommands(m)); });
    catalog.addModal("TFrm_Company", [](TFrm_Main &m, QWidget *owner, const QStringList &) { openCompany(owner, m.session()); });
    catalog.addModal("TFrm_AddBill", [](TFrm_Main &m, QWidget *owner, const QStringList &v) { openBillWindow(owner, m.session(), v.value(0), v.value(1)); });
    catalog.addModal("ReportDesigner", [](TFrm_Main &m, QWidget *owner, const QStringList &v) { openReportDesigner(owner, m.session(), reportKind(v.value(0))); });
    catalog.addModal("TFrm_AllBill", [](TFrm_Main &m, QWidget *owner, const QStringList &) { TFrm_AllBill(m.session(), owner).exec(); });
    catalog.addModal("ImportSpreadsheet", [](TFrm_Main &m, QWidget *owner, const QStringList &v) { runSpreadsheetImport(owner, m.session(), v.value(0)); });
    catalog.addModal("TFrm_Option", [](TFrm_Main &m, QWidget *owner, const QStringList &) { runOptions(m, owner); });
    // The stock windows, and below them the account windows, open as child windows, not modal
    // dialogs, and each one sends its status messages to the main window.
    addStockWindow<TFrm_R_ViewDepot>(catalog, "TFrm_R_ViewDepot");
    addStockWindow<TFrm_DepotWarn>(catalog, "TFrm_DepotWarn");
    addStockWindow<TFrm_DepotDetail>(catalog, "TFrm_DepotDetail");
    addStockWindow<TFrm_DepotCount>(catalog, "TFrm_DepotCount");
    addStockWindow<TFrm_DepotNum>(catalog, "TFrm_DepotNum");
    catalog.addModal("TFrm_UserList", [](TFrm_Main &m, QWidget *owner, const QStringList &) { TFrm_UserList(m.session(), owner).exec(); });
    catalog.addModal("TFrm_ClearData", [](TFrm_Main &m, QWidget *owner, const QStringList &) { TFrm_ClearData(m.session(), owner).exec(); });
    catalog.addModal("TFrm_Backup", [](TFrm_Main &m, QWidget *owner, const QStringList &v) { runBackup(m, owner, v.value(0)); });
    catalog.addModal("Compact", [](TFrm_Main &m, QWidget *owner, const QStringList &) { runCompaction(m, owner); });
    // The operation log is also a child window, but no status connection is made for it.
    catalog.addChild("TFrm_OperationLog", [](TFrm_Main &m) -> QWidget * { return new TFrm_OperationLog(m.session()); });
    // Each statistics window takes its mode code from the first argument; runStats refuses an
    // unknown code before any window is built.
    catalog.addModal("TFrm_CountCust", [](TFrm_Main &m, QWidget *owner, const QStringList &v) { runStats<TFrm_CountCust>(m, owner, v.value(0)); });
    catalog.addModal("TFrm_CountGoods", [](TFrm_Main &m, QWidget *owner, const QStringList &v) { runStats<TFrm_CountGoods>(m, owner, v.value(0)); });
    catalog.addModal("TFrm_UserCount", [](TFrm_Main &m, QWidget *owner, const QStringList &v) { runStats<TFrm_UserCount>(m, owner, v.value(0)); });
    catalog.addModal("TFrm_R_BillDetail", [](TFrm_Main &m, QWidget *owner, const QStringList &v) { runStats<TFrm_R_BillDetail>(m, owner, v.value(0)); });
    catalog.addModal("TFrm_SalePH", [](TFrm_Main &m, QWidget *owner, const QStringList &) { TFrm_SalePH(m.session(), owner).exec(); });
    catalog.addModal("TFrm_Payment", [](TFrm_Main &m, QWidget *owner, const QStringList &) { openPaymentWindow(owner, m.session()); });
    addStockWindow<TFrm_Balances>(catalog, "TFrm_Balances");
    addStockWindow<TFrm_Statement>(catalog, "TFrm_Statement");
    addStockWindow<TFrm_Ageing>(catalog, "TFrm_Ageing");
    registerDashboard(catalog);
}

// The shared commands act on the window that shows them.
void bindCommandHandlers(TFrm_Main &m)
{
    // The bill window receives all seven shared commands through setBillCommandActions, instead of
    // one onOpen binding per command.
    setBillCommandActions({.add = command(m, "AddBill"), .edit = command(m, "EditBill"), .remove = command(m, "DelBill"),
                           .print = command(m, "Print"), .save = command(m, "SaveBill"),
                           .approve = command(m, "CheckBill"), .unapprove = command(m, "UnCheckBill")});
    // Print also prints the bill shown in the current bill window; when no bill window is open, or
    // it shows no bill code, nothing is printed.
    QObject::connect(command(m, "Print"), &QAction::triggered, &m, [&m] {
        if (TFrm_AddBill *bill = TFrm_AddBill::current(); bill && !bill->shownBillCode().isEmpty())
            printBill(bill, m.session(), bill->shownBillCode());
    });
    // Each list command calls its method on the open list of that type, using the same action that
    // runList placed on that list's toolbar.
    onOpen<TFrm_Goods>(m, "AddGoods", &MasterListWindow::addRecord);
    onOpen<TFrm_Goods>(m, "EditGoods", &MasterListWindow::editRecord);
    onOpen<TFrm_Goods>(m, "DelGoods", &MasterListWindow::deleteRecord);
    onOpen<TFrm_Goods>(m, "PrintGoods", &MasterListWindow::printList);
    onOpen<TFrm_Custom>(m, "AddCust", &MasterListWindow::addRecord);
    onOpen<TFrm_Custom>(m, "EditCust", &MasterListWindow::editRecord);
    onOpen<TFrm_Custom>(m, "DelCust", &MasterListWindow::deleteRecord);
    onOpen<TFrm_Custom>(m, "PrictCust", &MasterListWindow::printList);
    onOpen<TFrm_Other>(m, "addother", &NameListWindow::addRecord);
    onOpen<TFrm_Other>(m, "Editother", &NameListWindow::editRecord);
    onOpen<TFrm_Other>(m, "DelOther", &NameListWindow::deleteRecord);
}

} // namespace kesvar::gui
