/*
 * Builds the main window in its constructor: a tabbed MDI area, the menus, a toolbar that reuses
 * the menu actions, and a four-panel status bar. On the first program-driven show it loads the
 * options and opens the start windows. Each menu item is a QAction known by its object name, and
 * its handler comes from modal() or child(), which route to the window catalog or to OpenChild.
 * Child windows exist once per class: they are keyed by the class name minus its leading T in
 * m_children, while m_openWindows keeps their activation history. Each ChildSubWindow reports its
 * close to childClosed, which brings the most recent remaining window to the front. LoadAuthority
 * enables or disables the governed actions, finding them by name, so it must run after the menus
 * exist.
 */
#include "gui/app/TFrm_Main.h"

#include "core/app/AppHome.h"
#include "core/app/Session.h"
#include "core/bills/BillTypes.h"
#include "core/maintenance/Options.h"
#include "core/users/AuthorityItems.h"
#include "core/users/AuthorityLoader.h"
#include "core/users/LoginService.h"
#include "gui/app/BillTypeEntries.h"
#include "gui/app/GovernedEntries.h"
#include "gui/app/HelpLinks.h"
#include "gui/app/Icons.h"
#include "gui/app/TFrm_About.h"
#include "gui/app/TFrm_mainchild.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QShowEvent>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <utility>

namespace kesvar::gui {

namespace {

// A tabbed child window that reports its close once the child accepted it (the stock windows store
// their grid layout in their own close handler first).
class ChildSubWindow : public QMdiSubWindow
{
public:
    // The name is the m_children key the frame uses for this window. The callback is how the frame
    // learns the window has gone.
    ChildSubWindow(QString name, std::function<void(const QString &)> onClosed)
        : m_name(std::move(name)), m_onClosed(std::move(onClosed))
    {
        // The sub-window is deleted after it closes, which is why the frame holds it only through
        // guarded pointers that turn null by themselves.
        setAttribute(Qt::WA_DeleteOnClose);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // The base handler passes the close to the hosted widget. Only when the event comes back
        // accepted is the close reported, so a child that refuses to close keeps its place in the
        // frame.
        QMdiSubWindow::closeEvent(event);
        if (event->isAccepted() && m_onClosed) {
            // The callback is cleared before it is called, so a later close event on the same
            // window reports nothing.
            const auto onClosed = std::exchange(m_onClosed, nullptr); // report once
            onClosed(m_name);
        }
    }

private:
    QString m_name;
    std::function<void(const QString &)> m_onClosed;
};

// "TFrm_R_ViewDepot" becomes "Frm_R_ViewDepot". Only a single leading T is dropped, and a class
// name without one is kept as it is.
QString nameOfClass(const QString &windowClass)
{
    return windowClass.startsWith(QLatin1Char('T')) ? windowClass.mid(1) : windowClass;
}

} // namespace

// The order matters here: windows are registered before anything can open them, and commands are
// bound before menus. The toolbar is built after the menus because it fetches their actions by
// name, and the tab bar after the MDI area is tabbed. Authority is loaded last so that every
// governed action already exists.
TFrm_Main::TFrm_Main(Session &session, QWidget *parent)
    : QMainWindow(parent)
    , m_session(session)
    , m_commands(new SharedCommands(this))
{
    setObjectName(QStringLiteral("Frm_Main"));
    setWindowIcon(builtInIcon(QStringLiteral("app")));
    // The navigation chart's factory is registered here; registerWindows adds the remaining window
    // classes to the catalog.
    m_catalog.addChild(QStringLiteral("TFrm_mainchild"), [](TFrm_Main &main) -> QWidget * { return new TFrm_mainchild(main); });
    registerWindows(m_catalog);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("PageControl1"));
    m_mdi->setViewMode(QMdiArea::TabbedView);
    m_mdi->setTabPosition(QTabWidget::South);
    m_mdi->setTabShape(QTabWidget::Rounded);
    m_mdi->setDocumentMode(true);
    // With ActivationHistoryOrder, closing a sub-window lets the MDI area fall back to the
    // previously active one rather than the next in creation order.
    m_mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    m_mdi->setBackground(QColor(0x8a, 0x9b, 0xb0));
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &TFrm_Main::subWindowActivated);

    bindCommands();
    bindCommandHandlers(*this);
    buildMenus();
    buildToolBar();
    buildStatusBar();
    setupTabBar();
    LoadAuthority(); // nobody is logged in yet: everything governed starts disabled
}

TFrm_Main::~TFrm_Main() = default;

void TFrm_Main::closeEvent(QCloseEvent *event)
{
    // child windows close with the program, so they store what they keep (grid layouts) first
    closeAllChildren();
    QMainWindow::closeEvent(event);
}

void TFrm_Main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is
    // restored, so FormShow runs only on show() calls made by the program.
    if (!event->spontaneous())
        FormShow();
}

void TFrm_Main::FormShow()
{
    // Without a database the options keep their current values, and the title and start windows
    // are built from those.
    if (m_session.db)
        m_session.options = Options(*m_session.db).load();
    setWindowTitle(m_session.options.softName + m_session.options.version);
    openStartWindows();
    // Panel 2 shows the options' cost text. It relies on buildStatusBar having made four panels.
    m_panels[2]->setText(m_session.options.cost);
}

// These shared commands each open a window. The Goods and Custom menu items trigger the commands
// rather than opening the windows themselves, so any other control bound to a command behaves the
// same way.
void TFrm_Main::bindCommands()
{
    auto bind = [this](const char *command, std::function<void()> handler) {
        connect(m_commands->command(QString::fromLatin1(command)), &QAction::triggered, this, std::move(handler));
    };
    bind("Goods", modal(QStringLiteral("TFrm_Goods")));
    bind("Custom", modal(QStringLiteral("TFrm_Custom")));
    bind("ViewDepot", child(QStringLiteral("TFrm_R_ViewDepot")));
    bind("depotwarn", child(QStringLiteral("TFrm_DepotWarn")));
    bind("DepotDetail", child(QStringLiteral("TFrm_DepotDetail")));
    bind("DepotCount", child(QStringLiteral("TFrm_DepotCount")));
    bind("DepotNum", child(QStringLiteral("TFrm_DepotNum")));
}

std::function<void()> TFrm_Main::modal(const QString &name, const QStringList &values)
{
    // The lambda copies the name and values. The window is opened on each trigger, never while the
    // menus are built.
    return [this, name, values] { openModal(name, values); };
}

std::function<void()> TFrm_Main::child(const QString &windowClass)
{
    return [this, windowClass] { OpenChild(windowClass); };
}

// The object name is what entry() and LoadAuthority find the action by, so it must be unique
// across the menu bar. A null handler leaves the item unconnected.
QAction *TFrm_Main::addItem(QMenu *menu, const QString &caption, const QString &name, std::function<void()> handler)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    if (handler)
        connect(action, &QAction::triggered, this, std::move(handler));
    return action;
}

QMenu *TFrm_Main::addSubmenu(QMenu *menu, const QString &caption, const QString &name)
{
    QMenu *sub = menu->addMenu(caption);
    sub->setObjectName(name);
    // The submenu's own action gets the same name, so entry(), which searches for QActions, also
    // finds submenus such as "Sub_ReportDesign".
    sub->menuAction()->setObjectName(name);
    return sub;
}

void TFrm_Main::buildMenus()
{
    QMenuBar *bar = menuBar();
    // Modes pair with modeCaptions by index: CG with 采购业务, XS with 销售业务 and QB with 全部业务.
    const QStringList modes{QStringLiteral("CG"), QStringLiteral("XS"), QStringLiteral("QB")};

    QMenu *system = bar->addMenu(QStringLiteral("系统设置"));
    addItem(system, QStringLiteral("操作员管理"), QStringLiteral("Menu_UserList"), modal(QStringLiteral("TFrm_UserList")));
    addItem(system, QStringLiteral("操作日志"), QStringLiteral("Menu_OperationLog"), child(QStringLiteral("TFrm_OperationLog")));
    addItem(system, QStringLiteral("数据初始化"), QStringLiteral("Menu_ClearData"), modal(QStringLiteral("TFrm_ClearData")));
    addItem(system, QStringLiteral("修改我的登录密码"), QStringLiteral("Menu_ChangePass"), modal(QStringLiteral("TFrm_ChangePass")));
    addItem(system, QStringLiteral("重新登录"), QStringLiteral("Menu_Relogin"), [this] { relogin(); });
    system->addSeparator();
    QMenu *design = addSubmenu(system, QStringLiteral("报表打印设计"), QStringLiteral("Sub_ReportDesign"));
    addItem(design, QStringLiteral("单据打印设置"), QStringLiteral("Menu_DesignBill"),
            modal(QStringLiteral("ReportDesigner"), {QStringLiteral("fr_Bill")}));
    addItem(design, QStringLiteral("往来单位打印设置"), QStringLiteral("Menu_DesignCust"),
            modal(QStringLiteral("ReportDesigner"), {QStringLiteral("fr_Cust")}));
    addItem(design, QStringLiteral("钢材资料打印设置"), QStringLiteral("Menu_DesignGoods"),
            modal(QStringLiteral("ReportDesigner"), {QStringLiteral("fr_Goods")}));
    QMenu *import = addSubmenu(system, QStringLiteral("数据导入"), QStringLiteral("Sub_DataImport"));
    addItem(import, QStringLiteral("从Excel导入往来单位资料"), QStringLiteral("Menu_ImportCust"),
            modal(QStringLiteral("ImportSpreadsheet"), {QStringLiteral("Custom")}));
    addItem(import, QStringLiteral("从Excel导入钢材资料"), QStringLiteral("Menu_ImportGoods"),
            modal(QStringLiteral("ImportSpreadsheet"), {QStringLiteral("Goods")}));
    system->addSeparator();
    addItem(system, QStringLiteral("选项设置"), QStringLiteral("Menu_Option"), modal(QStringLiteral("TFrm_Option")));
    addItem(system, QStringLiteral("数据库备份"), QStringLiteral("Menu_Backup"),
            modal(QStringLiteral("TFrm_Backup"), {QStringLiteral("backup")}));
    addItem(system, QStringLiteral("数据库恢复"), QStringLiteral("Menu_Restore"),
            modal(QStringLiteral("TFrm_Backup"), {QStringLiteral("restore")}));
    addItem(system, QStringLiteral("压缩与修复数据库"), QStringLiteral("Menu_Compact"), modal(QStringLiteral("Compact")))
        ->setVisible(false);
    system->addSeparator();
    addItem(system, QStringLiteral("退出程序"), QStringLiteral("Menu_Exit"), [this] { close(); });

    QMenu *basic = bar->addMenu(QStringLiteral("基本资料"));
    addItem(basic, QStringLiteral("钢材资料"), QStringLiteral("Menu_Goods"), [this] { command(QStringLiteral("Goods"))->trigger(); })
        ->setIcon(builtInIcon(QStringLiteral("goods")));
    addItem(basic, QStringLiteral("往来单位信息"), QStringLiteral("Menu_Custom"), [this] { command(QStringLiteral("Custom"))->trigger(); })
        ->setIcon(builtInIcon(QStringLiteral("partner")));
    addItem(basic, QStringLiteral("仓库信息"), QStringLiteral("Menu_Depot"), modal(QStringLiteral("TFrm_Depot")));
    basic->addSeparator();
    const std::pair<const char *, const char *> dictionaries[] = {
        {"数量单位", "unit"}, {"业务员", "worker"}, {"收款方式", "SKtype"}, {"运输方式", "Ystype"},
        {"钢种", "gz"}, {"发票类型", "FPtype"}, {"材质", "cz"}, {"产地", "CD"},
    };
    // For example, {"数量单位", "unit"} yields the item "Menu_Other_unit", which opens TFrm_Other with
    // the values {"unit"}.
    for (const auto &[caption, type] : dictionaries)
        addItem(basic, QString::fromUtf8(caption), QStringLiteral("Menu_Other_") + QString::fromLatin1(type),
                modal(QStringLiteral("TFrm_Other"), {QString::fromLatin1(type)}));
    basic->addSeparator();
    addItem(basic, QStringLiteral("公司信息"), QStringLiteral("Menu_Company"), modal(QStringLiteral("TFrm_Company")));

    QMenu *bills = bar->addMenu(QStringLiteral("业务单据"));
    for (const BillTypeEntry &entry : BillTypeEntries::all()) {
        // Each entry's type name is expected to be known to BillTypes, because the result is
        // dereferenced without a check.
        const BillTypeInfo &type = *BillTypes::find(entry.typeName);
        // The bill window receives the type's name and its direction as its two values.
        addItem(bills, entry.menuCaption, entry.menuEntry, modal(QStringLiteral("TFrm_AddBill"), {type.name, type.direction}));
        if (entry.separatorAfter)
            bills->addSeparator();
    }
    bills->addSeparator();
    addItem(bills, QStringLiteral("收付款单"), QStringLiteral("Menu_Payment"), modal(QStringLiteral("TFrm_Payment")));

    QMenu *stock = bar->addMenu(QStringLiteral("仓库维护"));
    addItem(stock, QStringLiteral("单据查询"), QStringLiteral("Menu_AllBill"), modal(QStringLiteral("TFrm_AllBill")))
        ->setIcon(builtInIcon(QStringLiteral("search")));
    const struct { const char *caption, *iconText, *name, *windowClass, *icon; } stockItems[] = {
        {"查看钢材库存", "库存查询", "Menu_ViewDepot", "TFrm_R_ViewDepot", "stock"},
        {"库存报警", "库存报警", "Menu_DepotWarn", "TFrm_DepotWarn", "alarm"},
        {"库存台账", "库存台账", "Menu_DepotDetail", "TFrm_DepotDetail", "ledger"},
        {"库存汇总", "库存汇总", "Menu_DepotCount", "TFrm_DepotCount", "summary"},
        {"分仓库存", "分仓库存", "Menu_DepotNum", "TFrm_DepotNum", "warehouse"},
    };
    for (const auto &item : stockItems) {
        QAction *action = addItem(stock, QString::fromUtf8(item.caption), QString::fromLatin1(item.name),
                                  child(QString::fromLatin1(item.windowClass)));
        // The toolbar buttons built from these same actions show this icon text under their icons.
        action->setIconText(QString::fromUtf8(item.iconText)); // the toolbar's shorter caption
        action->setIcon(builtInIcon(QString::fromLatin1(item.icon)));
    }

    QMenu *stats = bar->addMenu(QStringLiteral("统计分析"));
    const struct { const char *caption, *name, *windowClass, *prefix, *kind; } statMenus[] = {
        {"汇总统计表-往来单位", "Sub_CountCust", "TFrm_CountCust", "Menu_CountCust_", "汇总"},
        {"汇总统计表-钢材", "Sub_CountGoods", "TFrm_CountGoods", "Menu_CountGoods_", "汇总"},
        {"汇总统计表-业务员", "Sub_UserCount", "TFrm_UserCount", "Menu_UserCount_", "汇总"},
        {"通用业务明细表", "Sub_BillDetail", "TFrm_R_BillDetail", "Menu_BillDetail_", "明细"},
    };
    const char *modeCaptions[] = {"采购业务", "销售业务", "全部业务"};
    for (const auto &sub : statMenus) {
        // A separator divides the three summary submenus from the detail one.
        if (QString::fromLatin1(sub.name) == QLatin1String("Sub_BillDetail"))
            stats->addSeparator();
        QMenu *menu = addSubmenu(stats, QString::fromUtf8(sub.caption), QString::fromLatin1(sub.name));
        // For "Sub_CountCust" with i = 1, the item is captioned "销售业务汇总", named
        // "Menu_CountCust_XS", and opens TFrm_CountCust with {"XS"}.
        for (int i = 0; i < modes.size(); ++i)
            addItem(menu, QString::fromUtf8(modeCaptions[i]) + QString::fromUtf8(sub.kind),
                    QString::fromLatin1(sub.prefix) + modes[i], modal(QString::fromLatin1(sub.windowClass), {modes[i]}));
    }
    addItem(stats, QStringLiteral("钢材销售排行"), QStringLiteral("Menu_SalePH"), modal(QStringLiteral("TFrm_SalePH")));
    stats->addSeparator();
    addItem(stats, QStringLiteral("往来余额"), QStringLiteral("Menu_Balances"), child(QStringLiteral("TFrm_Balances")));
    addItem(stats, QStringLiteral("往来对账单"), QStringLiteral("Menu_Statement"), child(QStringLiteral("TFrm_Statement")));
    addItem(stats, QStringLiteral("应收账龄"), QStringLiteral("Menu_Ageing"), child(QStringLiteral("TFrm_Ageing")));

    QMenu *chart = bar->addMenu(QStringLiteral("导航图"));
    // This opens the same child window that openStartWindows always opens, so while it is open
    // this item just brings it to the front.
    QAction *navigate = addItem(chart, QStringLiteral("导航"), QStringLiteral("Menu_Navigate"), child(QStringLiteral("TFrm_mainchild")));
    navigate->setIconText(QStringLiteral("显示导航"));
    navigate->setIcon(builtInIcon(QStringLiteral("navigate")));
    addItem(chart, QStringLiteral("经营概况"), QStringLiteral("Menu_Dashboard"), child(QStringLiteral("TFrm_Dashboard")));

    QMenu *help = bar->addMenu(QStringLiteral("帮助文件"));
    // Without a home folder the item does nothing. Otherwise any non-empty text from openHelp
    // describes a problem and is shown to the user.
    QAction *helpFile = addItem(help, QStringLiteral("帮助文档"), QStringLiteral("Menu_Help"), [this] {
        if (!m_session.home)
            return;
        const QString trouble = HelpLinks::openHelp(m_session.home->folder());
        if (!trouble.isEmpty())
            QMessageBox::information(this, QStringLiteral("帮助文件"), trouble);
    });
    helpFile->setIconText(QStringLiteral("帮助文件"));
    helpFile->setIcon(builtInIcon(QStringLiteral("help")));
    help->addSeparator();
    addItem(help, QStringLiteral("给作者写信"), QStringLiteral("Menu_Mail"), [] { HelpLinks::openMail(); });
    addItem(help, QStringLiteral("技术支持网站"), QStringLiteral("Menu_Web"), [] { HelpLinks::openWebSite(); });
    help->addSeparator();
    addItem(help, QStringLiteral("关于我们"), QStringLiteral("Menu_About"), [this] { showAbout(); });
}

void TFrm_Main::buildToolBar()
{
    QToolBar *toolBar = addToolBar(QStringLiteral("工具栏"));
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setIconSize(QSize(32, 32));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Each button is the menu's own action, so LoadAuthority's enabling and disabling reaches
    // both. A non-null caption replaces the action's icon text, which the menu items keep using.
    auto addButton = [&](const char *buttonName, const char *entryName, const char *caption) {
        QAction *action = entry(QString::fromLatin1(entryName));
        if (caption)
            action->setIconText(QString::fromUtf8(caption));
        toolBar->addAction(action);
        // widgetForAction returns the tool button the toolbar created for the action; it gets the
        // object name and a minimum size.
        QWidget *button = toolBar->widgetForAction(action);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setMinimumSize(55, 51);
    };
    addButton("TB_DH", "Menu_Navigate", nullptr);
    addButton("TB_Goods", "Menu_Goods", "钢材资料");
    addButton("TB_Cust", "Menu_Custom", "往来单位");
    toolBar->addSeparator();
    addButton("TB_Count", "Menu_DepotCount", nullptr);
    addButton("TB_TZ", "Menu_DepotDetail", nullptr);
    addButton("TB_ViewDepot", "Menu_ViewDepot", nullptr);
    addButton("TB_WarnDepot", "Menu_DepotWarn", nullptr);
    toolBar->addSeparator();
    addButton("TB_Help", "Menu_Help", nullptr);
}

void TFrm_Main::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    for (int width : {120, 120, 100, 100}) {
        auto *panel = new QLabel(bar);
        panel->setMinimumWidth(width);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        // m_panels has three entries only while the fourth panel is being added, so that panel
        // alone gets stretch 1 and takes up the rest of the width.
        bar->addWidget(panel, m_panels.size() == 3 ? 1 : 0);
        m_panels.append(panel);
    }
}

void TFrm_Main::setupTabBar()
{
    m_closeTab = new QAction(QStringLiteral("关闭"), this);
    m_closeTab->setObjectName(QStringLiteral("N68"));
    connect(m_closeTab, &QAction::triggered, this, &TFrm_Main::closeCurrentTab);
    // QMdiArea's own tab menu is the sub-window's system menu; ours has the single item "关闭"
    // and acts on the tab that was right-clicked, which becomes the selected one first.
    if (auto *tabs = m_mdi->findChild<QTabBar *>()) {
        tabs->setContextMenuPolicy(Qt::CustomContextMenu);
        // Right-clicking a tab selects that tab before the menu opens, so closeCurrentTab acts on
        // the tab that was clicked.
        connect(tabs, &QWidget::customContextMenuRequested, this, [this, tabs](const QPoint &pos) {
            const int index = tabs->tabAt(pos);
            if (index < 0)
                return;
            // The tab index is mapped to a window through creation order, which assumes the tabs
            // stay in the order the windows were created.
            const QList<QMdiSubWindow *> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
            if (index < windows.size())
                m_mdi->setActiveSubWindow(windows.at(index));
            QMenu menu;
            menu.addAction(m_closeTab);
            menu.exec(tabs->mapToGlobal(pos));
        });
        tabs->setExpanding(false);
    }
}

QAction *TFrm_Main::entry(const QString &name) const
{
    // The search covers everything below the menu bar and returns the first action with this name,
    // or nullptr when there is none.
    return menuBar()->findChild<QAction *>(name);
}

QWidget *TFrm_Main::OpenChild(const QString &windowClass)
{
    // Any earlier status message is cleared whether the window already exists or is newly made.
    setStatusMessage(QString());
    const QString name = nameOfClass(windowClass);
    // A deleted window leaves a null guarded pointer behind, so value() returns null and a new
    // window is created below.
    if (QMdiSubWindow *existing = m_children.value(name)) {
        if (existing->isMinimized() || existing->isHidden())
            existing->showMaximized();
        m_mdi->setActiveSubWindow(existing);
        existing->widget()->setFocus();
        return existing->widget();
    }
    QWidget *widget = m_catalog.createChild(*this, windowClass);
    // The catalog gives nullptr for a class it has no factory for, and nothing is added to the
    // frame.
    if (!widget)
        return nullptr;
    // The widget's object name equals the key, and subWindowActivated and activeChild use it to
    // map a sub-window back to its entry.
    widget->setObjectName(name);
    auto *window = new ChildSubWindow(name, [this](const QString &closed) { childClosed(closed); });
    window->setWidget(widget);
    window->setWindowIcon(widget->windowIcon().isNull() ? windowIcon() : widget->windowIcon());
    m_children.insert(name, window);
    // A new window goes at the end of the history, just as activating a window would place it.
    m_openWindows.append(name);
    m_mdi->addSubWindow(window);
    window->showMaximized();
    m_mdi->setActiveSubWindow(window);
    return widget;
}

QWidget *TFrm_Main::childWindow(const QString &name) const
{
    const QMdiSubWindow *window = m_children.value(name);
    return window ? window->widget() : nullptr;
}

QWidget *TFrm_Main::activeChild() const
{
    const QMdiSubWindow *window = m_mdi->activeSubWindow();
    // Only windows opened through OpenChild count, so any other active sub-window yields nullptr.
    return window && m_children.contains(window->widget()->objectName()) ? window->widget() : nullptr;
}

void TFrm_Main::subWindowActivated(QMdiSubWindow *window)
{
    if (!window || !window->widget())
        return;
    const QString name = window->widget()->objectName();
    if (!m_children.contains(name))
        return;
    setStatusMessage(QString());
    // This moves the name to the end. For example, with [A, B] open, activating A gives [B, A].
    m_openWindows.removeAll(name);
    m_openWindows.append(name);
}

void TFrm_Main::childClosed(const QString &name)
{
    setStatusMessage(QString());
    // The window leaves the history and the hash before the next one is picked, so the closing
    // window can never be chosen.
    m_openWindows.removeAll(name);
    // a window closed for good has left the frame already; one that is only hidden still has its tab
    if (QMdiSubWindow *closing = m_children.take(name); closing && m_mdi->subWindowList().contains(closing))
        m_mdi->removeSubWindow(closing);
    // The window now at the end of the history is the one activated most recently among those
    // still open.
    if (!m_openWindows.isEmpty())
        if (QMdiSubWindow *next = m_children.value(m_openWindows.last()))
            m_mdi->setActiveSubWindow(next);
}

void TFrm_Main::closeCurrentTab()
{
    // Closing goes through ChildSubWindow::closeEvent, so the child may refuse, and childClosed
    // runs only when it accepts.
    if (QMdiSubWindow *window = m_mdi->activeSubWindow())
        window->close();
}

void TFrm_Main::closeAllChildren()
{
    // last created first, as the frame lists its children
    QList<QMdiSubWindow *> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    // Walking the list backwards closes the last created window first. A child that refuses to
    // close stays open and does not stop the others.
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        (*it)->close();
}

void TFrm_Main::openModal(const QString &name, const QStringList &values, QWidget *owner)
{
    // With no owner given, the main window owns the modal window.
    m_catalog.openModal(*this, name, owner ? owner : this, values);
}

void TFrm_Main::setStatusMessage(const QString &text)
{
    m_panels[1]->setText(text);
}

QString TFrm_Main::statusPanelText(int panel) const
{
    // value() gives nullptr for an index outside the list, so an unknown panel yields an empty
    // text.
    return m_panels.value(panel) ? m_panels.value(panel)->text() : QString();
}

void TFrm_Main::applyLogin(const QString &operatorName)
{
    // The name goes to the session and the database before LoadAuthority runs, because the
    // authority is read for m_session.operatorName.
    m_session.operatorName = operatorName;
    if (m_session.db)
        m_session.db->setOperatorName(operatorName);
    m_panels[0]->setText(LoginService::statusText(operatorName));
    m_panels[0]->setToolTip(operatorName);
    LoadAuthority();
}

void TFrm_Main::LoadAuthority()
{
    // Without a database or a logged-in operator the flags are default-constructed instead of
    // loaded.
    m_session.authority = m_session.db && !m_session.operatorName.isEmpty()
        ? AuthorityLoader(*m_session.db).load(m_session.operatorName)
        : AuthorityFlags();
    for (const GovernedEntry &governed : GovernedEntries::all()) {
        // A governed name is looked up among the shared commands first and in the menu bar second.
        // A name found in neither is skipped.
        QAction *action = m_commands->command(governed.name);
        if (!action)
            action = entry(governed.name);
        if (action)
            action->setEnabled(m_session.authority.isAllowed(AuthorityItems::rowOf(governed.code)));
    }
}

void TFrm_Main::relogin()
{
    // The children close before the prompt appears, so they stay closed even when the login is
    // cancelled.
    closeAllChildren();
    if (!m_loginPrompt)
        return;
    const QString name = m_loginPrompt(*this);
    if (name.isEmpty())
        return;
    applyLogin(name);
    openStartWindows(); // as after the first login
}

void TFrm_Main::openStartWindows()
{
    // The dashboard opens beside the navigation chart for an operator who may see it; the options
    // say which of the two is in front.
    QAction *dashboard = entry(QStringLiteral("Menu_Dashboard"));
    const bool withDashboard = dashboard && dashboard->isEnabled();
    const bool dashboardInFront = m_session.options.frontWindowChoice() == SoftInfo::FrontDashboard;
    // When the dashboard is in front it opens last, so it ends up active; otherwise it opens first
    // and the navigation chart ends up active. An operator who cannot open the dashboard sees only
    // the chart.
    if (withDashboard && !dashboardInFront)
        OpenChild(QStringLiteral("TFrm_Dashboard"));
    OpenChild(QStringLiteral("TFrm_mainchild"));
    if (withDashboard && dashboardInFront)
        OpenChild(QStringLiteral("TFrm_Dashboard"));
}

QString TFrm_Main::MyDocumentsPath()
{
    // The result is an empty string when the system names no documents folder.
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void TFrm_Main::showAbout()
{
    // The dialog runs modally on the stack and is destroyed when exec() returns.
    TFrm_About about(m_session, this);
    about.exec();
}

} // namespace kesvar::gui
