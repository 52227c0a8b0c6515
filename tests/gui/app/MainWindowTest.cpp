/*
 * Drives the main window on a fresh session database. The five stock window classes are registered
 * as StandIn widgets that count their close handler runs. Ten modal window names are registered as
 * recorders that append the requested name and values to m_opened. Tests trigger menu entries,
 * toolbar buttons, chart buttons and shared commands, then check the tab bar, the activation
 * order, the status panels and the enabled states. Operators are added as T_UserAuthority rows
 * with single rows denied, then logged in through applyLogin, so each enabled state can be traced
 * back to its authority item.
 */
#include "ModalCatcher.h"
#include "SessionFixture.h"

#include "core/app/Session.h"
#include "core/bills/BillEntry.h"
#include "core/bills/BillTypes.h"
#include "core/maintenance/Options.h"
#include "core/users/AuthorityItems.h"
#include "core/users/PasswordHash.h"
#include "gui/app/GovernedEntries.h"
#include "gui/app/TFrm_Main.h"
#include "gui/app/TFrm_mainchild.h"
#include "gui/bills/TFrm_AddBill.h"
#include "gui/masterdata/TFrm_AddGoods.h"
#include "gui/masterdata/TFrm_Goods.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <optional>

using namespace kesvar;
using namespace kesvar::gui;

namespace {

// A stock window stand-in that counts its close handler runs (where the real ones store their grid layout).
class StandIn : public QWidget
{
public:
    // The caption becomes the window title, which is the text its tab shows.
    StandIn(const QString &caption, int *closes) : m_closes(closes) { setWindowTitle(caption); }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // The count goes up before the base handler runs. All StandIn windows share the fixture's
        // m_childCloses, so that counter must outlive every window.
        ++*m_closes;
        QWidget::closeEvent(event);
    }

private:
    int *m_closes;
};

// One record per modal request: the name it was registered under and the values the entry passed
// to it.
struct OpenedModal
{
    QString name;
    QStringList values;
};

// A main window on a fresh database, with small stand-ins for the stock windows and a recorder for
// every modal window the entries ask for.
class MainWindowTest : public test::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        m_main = std::make_unique<TFrm_Main>(m_session);
        // Each pair is a window class and its caption. The catalog factory builds a StandIn with
        // that caption instead of the real stock window.
        const std::pair<const char *, const char *> stockWindows[] = {
            {"TFrm_R_ViewDepot", "库存查询"}, {"TFrm_DepotWarn", "库存报警"}, {"TFrm_DepotDetail", "库存台账"},
            {"TFrm_DepotCount", "库存汇总"}, {"TFrm_DepotNum", "分仓库存"},
        };
        for (const auto &[windowClass, caption] : stockWindows) {
            const QString title = QString::fromUtf8(caption);
            m_main->catalog().addChild(QString::fromLatin1(windowClass), [this, title](TFrm_Main &) -> QWidget * {
                return new StandIn(title, &m_childCloses);
            });
        }
        // Modal requests for these names only append a record. No dialog runs, so the tests never
        // block.
        for (const char *name : {"TFrm_AddBill", "TFrm_Goods", "TFrm_AllBill", "TFrm_CountCust", "TFrm_CountGoods",
                                 "TFrm_UserCount", "TFrm_R_BillDetail", "TFrm_SalePH", "TFrm_Other", "TFrm_Backup"})
            m_main->catalog().addModal(QString::fromLatin1(name), [this, name](TFrm_Main &, QWidget *, const QStringList &values) {
                m_opened.append({QString::fromLatin1(name), values});
            });
        // Admin is logged in before show(), so the chart and dashboard open under Admin's flags.
        m_main->applyLogin(QStringLiteral("Admin"));
        m_main->show();
    }

    // The operator is added with the hash of an empty password. One authority row is written for
    // each item from 1 to rowCount, and Authority is false only for the rows in deniedRows.
    // Passing a smaller rowCount leaves the later items with no row at all.
    void addOperator(const QString &name, const QSet<int> &deniedRows, int rowCount = AuthorityItems::Count)
    {
        m_db->exec(QStringLiteral("INSERT INTO T_User (UserName, Password, PartName, Remark, Permit, IsUser)"
                                  " VALUES (?, ?, '普通用户', '', 1, TRUE)"),
                   {name, PasswordHash::hash(QString())});
        const auto &items = AuthorityItems::all();
        for (int row = 1; row <= rowCount; ++row)
            m_db->exec(QStringLiteral("INSERT INTO T_UserAuthority (UserName, Code, FunctionName, Authority, Tag)"
                                      " VALUES (?, ?, ?, ?, 2)"),
                       {name, items[size_t(row - 1)].code, items[size_t(row - 1)].functionName, !deniedRows.contains(row)});
    }

    QAction *entry(const char *name) { return m_main->entry(QString::fromLatin1(name)); }
    QToolButton *toolButton(const char *name) { return m_main->findChild<QToolButton *>(QString::fromLatin1(name)); }
    // The tab bar is the one the MDI area shows in tabbed mode, so each of its tabs stands for one
    // sub-window.
    QTabBar *tabs() { return m_main->findChild<QMdiArea *>()->findChild<QTabBar *>(); }
    QString activeName() { return m_main->activeChild() ? m_main->activeChild()->objectName() : QString(); }
    // When no tab is current the index is -1, and an empty string is returned instead of reading a
    // tab that does not exist.
    QString currentTabText() { return tabs()->currentIndex() < 0 ? QString() : tabs()->tabText(tabs()->currentIndex()); }
    TFrm_mainchild *chart() { return qobject_cast<TFrm_mainchild *>(m_main->childWindow(QStringLiteral("Frm_mainchild"))); }
    void clickTab(const QString &text)
    {
        // Every tab with a matching text is selected in turn. If none matches, the current tab
        // stays as it was.
        for (int i = 0; i < tabs()->count(); ++i)
            if (tabs()->tabText(i) == text)
                tabs()->setCurrentIndex(i);
    }

    std::unique_ptr<TFrm_Main> m_main;
    QList<OpenedModal> m_opened;
    int m_childCloses = 0;
};

TEST_F(MainWindowTest, ShowingTheMainWindowOpensTheChartAndTheCaptionFromTheOptions)
{
    // the dashboard beside the chart, the chart in front as the options say by default
    EXPECT_EQ(m_main->openWindows(), (QStringList{QStringLiteral("Frm_Dashboard"), QStringLiteral("Frm_mainchild")}));
    EXPECT_EQ(currentTabText(), QStringLiteral("导航条"));
    EXPECT_EQ(m_main->windowTitle(), m_session.options.softName + m_session.options.version);
    EXPECT_FALSE(m_main->windowTitle().isEmpty());
    // Panel 2 shows the costing method text "移动加权平均" taken from the session options.
    EXPECT_EQ(m_main->statusPanelText(2), QStringLiteral("移动加权平均"));

    // A second request for an open window only activates it, so the tab count stays at 2.
    entry("Menu_Navigate")->trigger(); // the chart is open: brought to the front, not opened again
    EXPECT_EQ(tabs()->count(), 2);
}

TEST_F(MainWindowTest, ChoosingTheStockQueryTwiceKeepsOneWindowAndOneTab)
{
    entry("Menu_ViewDepot")->trigger();
    clickTab(QStringLiteral("导航条"));
    EXPECT_EQ(activeName(), QStringLiteral("Frm_mainchild"));
    // The toolbar button is clicked while the chart is active. The existing stock query window
    // must become active again rather than a second copy opening.
    toolButton("TB_ViewDepot")->click();

    EXPECT_EQ(tabs()->count(), 3);
    EXPECT_EQ(m_main->findChild<QMdiArea *>()->subWindowList().size(), 3);
    EXPECT_EQ(m_main->openWindows(), (QStringList{QStringLiteral("Frm_Dashboard"), QStringLiteral("Frm_mainchild"),
                                                  QStringLiteral("Frm_R_ViewDepot")}));
    EXPECT_EQ(activeName(), QStringLiteral("Frm_R_ViewDepot"));
    EXPECT_EQ(currentTabText(), QStringLiteral("库存查询"));
}

TEST_F(MainWindowTest, ClosingTheActiveWindowActivatesTheOneActivatedBeforeIt)
{
    entry("Menu_ViewDepot")->trigger();
    entry("Menu_DepotWarn")->trigger();
    entry("Menu_DepotDetail")->trigger();
    clickTab(QStringLiteral("库存查询"));
    ASSERT_EQ(activeName(), QStringLiteral("Frm_R_ViewDepot"));

    // "N68" closes the active window. Activation then falls back to the window activated most
    // recently before it, not to its neighbour in the tab bar.
    m_main->findChild<QAction *>(QStringLiteral("N68"))->trigger(); // tab menu "关闭"
    EXPECT_EQ(activeName(), QStringLiteral("Frm_DepotDetail")) << "the most recently activated, not the neighbour";
    EXPECT_EQ(currentTabText(), QStringLiteral("库存台账"));
    // Four tabs remain: the dashboard, the chart, the stock alert and the stock ledger.
    EXPECT_EQ(tabs()->count(), 4);

    // activating through the menu after other tab clicks selects that window's own tab
    clickTab(QStringLiteral("导航条"));
    entry("Menu_DepotWarn")->trigger();
    EXPECT_EQ(currentTabText(), QStringLiteral("库存报警"));
    // openWindows() ends with the window activated last, even though the stock alert was opened
    // before the ledger.
    EXPECT_EQ(m_main->openWindows().last(), QStringLiteral("Frm_DepotWarn"));

    m_main->findChild<QAction *>(QStringLiteral("N68"))->trigger();
    // After the stock alert closes, the chart takes over because it was activated just before it.
    EXPECT_EQ(activeName(), QStringLiteral("Frm_mainchild"));
    m_main->findChild<QAction *>(QStringLiteral("N68"))->trigger();
    m_main->findChild<QAction *>(QStringLiteral("N68"))->trigger();
    m_main->findChild<QAction *>(QStringLiteral("N68"))->trigger();
    // The three further closes remove the chart, the ledger and the dashboard, so nothing is left
    // active.
    EXPECT_TRUE(m_main->openWindows().isEmpty());
    EXPECT_EQ(tabs()->count(), 0);
    EXPECT_EQ(m_main->activeChild(), nullptr);
}

TEST_F(MainWindowTest, ChildWindowsRunTheirCloseHandlersWhenTheProgramEnds)
{
    entry("Menu_ViewDepot")->trigger();
    entry("Menu_DepotNum")->trigger();
    entry("Menu_Exit")->trigger();
    // Exit runs the close handler of each of the two open windows exactly once before the main
    // window hides.
    EXPECT_EQ(m_childCloses, 2);
    EXPECT_TRUE(m_main->openWindows().isEmpty());
    EXPECT_FALSE(m_main->isVisible());
}

TEST_F(MainWindowTest, StatusMessageIsClearedWhenAChildWindowOpensOrCloses)
{
    m_main->setStatusMessage(QStringLiteral("共 12 条"));
    entry("Menu_DepotNum")->trigger();
    // Panel 1 carries the status message. Opening a child window clears it, and so does closing
    // one.
    EXPECT_TRUE(m_main->statusPanelText(1).isEmpty());
    m_main->setStatusMessage(QStringLiteral("共 3 条"));
    m_main->findChild<QAction *>(QStringLiteral("N68"))->trigger();
    EXPECT_TRUE(m_main->statusPanelText(1).isEmpty());
}

TEST_F(MainWindowTest, ReloginClosesEveryChildWindowEvenWhenCancelled)
{
    entry("Menu_ViewDepot")->trigger();
    entry("Menu_DepotCount")->trigger();
    // An empty name from the prompt stands for a cancelled login. The child windows are still
    // closed because closing comes before the prompt.
    m_main->setLoginPrompt([](TFrm_Main &) { return QString(); });
    entry("Menu_Relogin")->trigger();
    EXPECT_TRUE(m_main->openWindows().isEmpty());
    EXPECT_EQ(tabs()->count(), 0);
    EXPECT_EQ(m_session.operatorName, QStringLiteral("Admin")) << "a cancelled login leaves the operator";

    addOperator(QStringLiteral("张三"), {});
    m_main->setLoginPrompt([](TFrm_Main &) { return QStringLiteral("张三"); });
    entry("Menu_Relogin")->trigger();
    EXPECT_EQ(m_session.operatorName, QStringLiteral("张三"));
    // Panel 0 shows the current operator after a fixed prefix.
    EXPECT_EQ(m_main->statusPanelText(0), QStringLiteral(" 当前操作员: 张三"));
    // The new operator starts at the navigation chart beside the dashboard, as after the first login.
    EXPECT_EQ(tabs()->count(), 2);
    EXPECT_EQ(currentTabText(), QStringLiteral("导航条"));
    EXPECT_TRUE(chart());
}

TEST_F(MainWindowTest, TheOptionsPutTheDashboardInFrontAndItsAuthorityDecidesWhetherItOpens)
{
    // frontWindow is set before the relogin, so it decides which tab is current once the windows
    // reopen.
    m_session.options.frontWindow = SoftInfo::FrontDashboard;
    m_main->setLoginPrompt([](TFrm_Main &) { return QStringLiteral("Admin"); });
    entry("Menu_Relogin")->trigger();
    EXPECT_EQ(currentTabText(), QStringLiteral("经营概况"));
    EXPECT_EQ(activeName(), QStringLiteral("Frm_Dashboard"));

    // This operator is denied only item 1506. The dashboard entry is greyed and the dashboard is
    // not opened, which leaves the chart alone.
    addOperator(QStringLiteral("王五"), {AuthorityItems::rowOf(QStringLiteral("1506"))});
    m_main->setLoginPrompt([](TFrm_Main &) { return QStringLiteral("王五"); });
    entry("Menu_Relogin")->trigger();
    EXPECT_FALSE(entry("Menu_Dashboard")->isEnabled());
    EXPECT_EQ(m_main->openWindows(), QStringList{QStringLiteral("Frm_mainchild")});
}

TEST_F(MainWindowTest, WithoutRow24TheStockQueryIsGreyedInMenuToolbarAndChart)
{
    // Row 24 is the row GovernedEntriesTest expects for Menu_ViewDepot. The entry is greyed but
    // stays visible, and its toolbar button is greyed too.
    addOperator(QStringLiteral("李四"), {24});
    m_main->applyLogin(QStringLiteral("李四"));
    EXPECT_FALSE(entry("Menu_ViewDepot")->isEnabled());
    EXPECT_TRUE(entry("Menu_ViewDepot")->isVisible());
    EXPECT_FALSE(toolButton("TB_ViewDepot")->isEnabled());
    EXPECT_TRUE(toolButton("TB_WarnDepot")->isEnabled());

    // Clicking fcImageBtn3 shows chart page 3. That page's buttons take the flags the moment it is
    // shown.
    chart()->button(QStringLiteral("fcImageBtn3"))->click(); // page "仓库管理"
    EXPECT_EQ(chart()->currentPage(), 3);
    EXPECT_FALSE(chart()->button(QStringLiteral("fcImageBtn20"))->isEnabled());
    EXPECT_TRUE(chart()->button(QStringLiteral("fcImageBtn22"))->isEnabled());

    // the chart's state follows the flags each time the page is opened
    m_main->applyLogin(QStringLiteral("Admin"));
    // The page is opened again after the Admin login, because the flags only reach the chart
    // buttons when a page is shown.
    chart()->button(QStringLiteral("fcImageBtn3"))->click();
    EXPECT_TRUE(chart()->button(QStringLiteral("fcImageBtn20"))->isEnabled());
}

TEST_F(MainWindowTest, AnOperatorWithoutRowsFindsEveryGovernedEntryGreyed)
{
    // An operator with no authority rows at all is logged in, so every governed entry must end up
    // greyed.
    m_main->applyLogin(QStringLiteral("无权限"));
    for (const GovernedEntry &governed : GovernedEntries::all()) {
        // Chart buttons are checked separately further down, because they only take the flags when
        // their page is shown.
        if (governed.name.startsWith(QLatin1String("fcImageBtn")))
            continue;
        // A governed name is looked up first as a command and then as a menu entry.
        QAction *action = m_main->command(governed.name) ? m_main->command(governed.name) : m_main->entry(governed.name);
        ASSERT_NE(action, nullptr) << governed.name.toStdString();
        EXPECT_FALSE(action->isEnabled()) << governed.name.toStdString();
    }
    // Entries that are not governed must stay enabled for an operator with no rights.
    for (const char *free : {"Menu_Goods", "Menu_Custom", "Menu_Exit", "Menu_Navigate", "Menu_Help", "Menu_Bill_CR"})
        EXPECT_TRUE(entry(free)->isEnabled()) << free;
    for (const char *free : {"SaveBill", "Goods", "Custom", "ViewDepot"})
        EXPECT_TRUE(m_main->command(QString::fromLatin1(free))->isEnabled()) << free;
    EXPECT_FALSE(toolButton("TB_Count")->isEnabled());
    EXPECT_TRUE(toolButton("TB_Goods")->isEnabled());

    chart()->showPage(4);
    // Buttons 26 to 38 on page 4 are all governed, so each one is greyed.
    for (int button = 26; button <= 38; ++button)
        EXPECT_FALSE(chart()->button(QStringLiteral("fcImageBtn%1").arg(button))->isEnabled()) << button;
    chart()->showPage(1);
    // fcImageBtn13 on page 1 is not governed and stays enabled.
    EXPECT_TRUE(chart()->button(QStringLiteral("fcImageBtn13"))->isEnabled());
}

TEST_F(MainWindowTest, EachGovernedEntryFollowsItsOwnAuthorityItem)
{
    // Stated here apart from the window's own table, so that an entry it loses or moves shows.
    const std::pair<const char *, const char *> governed[] = {
        {"AddGoods", "1001"}, {"EditGoods", "1002"}, {"DelGoods", "1003"}, {"PrintGoods", "1004"},
        {"AddCust", "1101"}, {"EditCust", "1102"}, {"DelCust", "1103"}, {"PrictCust", "1104"},
        {"addother", "1201"}, {"Editother", "1202"}, {"DelOther", "1203"},
        {"AddBill", "1301"}, {"EditBill", "1302"}, {"DelBill", "1303"}, {"Print", "1304"}, {"CheckBill", "1305"},
        {"UnCheckBill", "1306"},
        {"Menu_AllBill", "1401"}, {"Menu_ViewDepot", "1402"}, {"Menu_DepotWarn", "1403"}, {"Menu_DepotDetail", "1404"},
        {"Menu_DepotCount", "1405"}, {"Menu_DepotNum", "1406"},
        {"Sub_CountCust", "1501"}, {"Sub_CountGoods", "1502"}, {"Sub_UserCount", "1503"}, {"Sub_BillDetail", "1504"},
        {"Menu_SalePH", "1505"}, {"Menu_Dashboard", "1506"},
        {"Menu_UserList", "1601"}, {"Menu_OperationLog", "1601"}, {"Menu_ClearData", "1602"}, {"Menu_ChangePass", "1603"},
        {"Menu_Relogin", "1604"}, {"Sub_ReportDesign", "1605"}, {"Sub_DataImport", "1606"}, {"Menu_Option", "1607"},
        {"Menu_Backup", "1608"}, {"Menu_Restore", "1609"},
        {"Menu_Balances", "1707"}, {"Menu_Statement", "1708"}, {"Menu_Ageing", "1709"},
        {"fcImageBtn21", "1401"}, {"fcImageBtn20", "1402"}, {"fcImageBtn22", "1403"}, {"fcImageBtn23", "1404"},
        {"fcImageBtn24", "1405"}, {"fcImageBtn25", "1406"},
        {"fcImageBtn26", "1501"}, {"fcImageBtn27", "1501"}, {"fcImageBtn28", "1501"},
        {"fcImageBtn29", "1502"}, {"fcImageBtn30", "1502"}, {"fcImageBtn31", "1502"},
        {"fcImageBtn32", "1503"}, {"fcImageBtn33", "1503"}, {"fcImageBtn34", "1503"},
        {"fcImageBtn35", "1504"}, {"fcImageBtn36", "1504"}, {"fcImageBtn37", "1504"},
        {"fcImageBtn38", "1505"},
    };
    const auto isEnabled = [this](const QString &name) -> std::optional<bool> {
        if (name.startsWith(QLatin1String("fcImageBtn"))) {
            QToolButton *button = chart()->button(name);
            // A missing widget yields nullopt, and the assertion in the loop reports it as a lost
            // entry.
            return button ? std::optional(button->isEnabled()) : std::nullopt;
        }
        QAction *action = m_main->command(name) ? m_main->command(name) : m_main->entry(name);
        return action ? std::optional(action->isEnabled()) : std::nullopt;
    };
    const QString clerk = QStringLiteral("赵六");
    addOperator(clerk, {});
    QStringList codes;
    // The codes are collected once each, in the order they first appear, so each code is denied in
    // exactly one pass.
    for (const auto &[entry, code] : governed)
        if (!codes.contains(QString::fromLatin1(code)))
            codes << QString::fromLatin1(code);
    for (const QString &denied : codes) {
        // All rows are granted again before one code is denied, so each pass tests that code
        // alone.
        m_db->exec(QStringLiteral("UPDATE T_UserAuthority SET Authority = ? WHERE UserName = ?"), {true, clerk});
        m_db->exec(QStringLiteral("UPDATE T_UserAuthority SET Authority = ? WHERE UserName = ? AND Code = ?"),
                   {false, clerk, denied});
        m_main->applyLogin(clerk);
        // Pages 3 and 4 are shown so the chart buttons read the fresh flags.
        chart()->showPage(3); // the chart's pages take the flags when they are shown
        chart()->showPage(4);
        for (const auto &[entry, code] : governed) {
            const std::optional<bool> enabled = isEnabled(QString::fromLatin1(entry));
            ASSERT_TRUE(enabled.has_value()) << entry;
            // An entry is enabled exactly when its code is not the one denied in this pass.
            EXPECT_EQ(*enabled, denied != QLatin1String(code)) << entry << " without " << denied.toStdString();
        }
    }
}

TEST_F(MainWindowTest, ALongOperatorNameIsCutInTheStatusBarOnly)
{
    const QString name = QStringLiteral("一二三四五六七八九十甲乙丙丁");
    m_main->applyLogin(name);
    EXPECT_EQ(m_session.operatorName, name);
    // The status bar keeps the first ten characters of the 14-character name, while the session
    // keeps the full name.
    EXPECT_EQ(m_main->statusPanelText(0), QStringLiteral(" 当前操作员: 一二三四五六七八九十"));
}

TEST_F(MainWindowTest, SharedProductCommandsActOnTheOpenListAndCarryOneEnabledState)
{
    const auto command = [this](const char *name) { return m_main->command(QString::fromLatin1(name)); };
    // The list is given the main window's own QActions, so it shares their triggers and their
    // enabled states.
    TFrm_Goods list(m_session, {command("AddGoods"), command("EditGoods"), command("DelGoods"), command("PrintGoods")});
    list.show();
    QStringList editors;
    // Each dialog opened is recorded by class name and rejected, so the trigger returns without
    // blocking.
    test::ModalCatcher catcher(QMessageBox::Ok, [&editors](QDialog *dialog) {
        editors << QString::fromLatin1(dialog->metaObject()->className());
        dialog->reject();
    });
    command("AddGoods")->trigger();
    EXPECT_EQ(editors, QStringList{QStringLiteral("kesvar::gui::TFrm_AddGoods")});

    // Denying row 2 must grey the list's add button, because the list uses the same action as the
    // main window. The edit button stays enabled.
    addOperator(QStringLiteral("王五"), {2});
    m_main->applyLogin(QStringLiteral("王五"));
    QWidget *addButton = list.findChild<QToolBar *>()->widgetForAction(command("AddGoods"));
    ASSERT_NE(addButton, nullptr);
    EXPECT_FALSE(addButton->isEnabled());
    EXPECT_TRUE(list.findChild<QToolBar *>()->widgetForAction(command("EditGoods"))->isEnabled());
}

TEST_F(MainWindowTest, PrintCommandPreviewsTheBillTheBillWindowShows)
{
    m_db->exec("INSERT INTO T_DepotName (DictName, DictType) VALUES ('一号库', 'DepotName')");
    // The warehouse, goods and supplier rows are inserted first so the bill below can be saved and
    // then shown by the bill window.
    m_db->exec("INSERT INTO T_Goods (GoodsCode, GoodsName, Units, hxl, Dprice, flag) VALUES ('LW-18', '螺纹钢', '支', 0.024, 3720, FALSE)");
    m_db->exec("INSERT INTO T_Custom (CustCode, CustName, gys, kh, flag) VALUES ('G001', '江苏沙钢', TRUE, FALSE, FALSE)");
    BillRequest request;
    request.header.billType = BillTypes::PurchaseReceipt;
    request.header.depotName = QStringLiteral("一号库");
    request.header.custName = QStringLiteral("江苏沙钢");
    request.header.addDate = QDate::currentDate();
    request.lines.append({QStringLiteral("LW-18"), QStringLiteral("重量"), 10, 2.4, 3720.0, QString()});
    // The bill is saved through BillEntry, and a non-empty bill code shows that the save
    // succeeded.
    ASSERT_FALSE(BillEntry(*m_db, 2, 3).save(request).bill.header.billCode.isEmpty());

    TFrm_AddBill window(m_session, BillTypes::PurchaseReceipt, BillTypes::Receipt);
    window.show();
    // The window opens on a bill, and the shared Print command acts on whichever bill it shows.
    ASSERT_FALSE(window.shownBillCode().isEmpty());
    QStringList dialogs;
    test::ModalCatcher catcher(QMessageBox::Ok, [&dialogs](QDialog *dialog) {
        dialogs << QString::fromLatin1(dialog->metaObject()->className());
        dialog->reject();
    });
    // The main window's Print command opens a print preview of that bill, and the catcher rejects
    // the preview.
    m_main->command(QStringLiteral("Print"))->trigger();
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("QPrintPreviewDialog")});
}

TEST_F(MainWindowTest, MenusHaveTheirCaptionsInOrder)
{
    QStringList top;
    for (QAction *action : m_main->menuBar()->actions())
        top << action->text();
    EXPECT_EQ(top, (QStringList{"系统设置", "基本资料", "业务单据", "仓库维护", "统计分析", "导航图", "帮助文件"}));

    auto captions = [](QMenu *menu) {
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    };
    const QList<QAction *> menus = m_main->menuBar()->actions();
    // The three summary submenus share the same three captions.
    const QStringList summaries{"采购业务汇总", "销售业务汇总", "全部业务汇总"};
    const std::pair<QMenu *, QStringList> expected[] = {
        {menus[0]->menu(),
         {"操作员管理", "操作日志", "数据初始化", "修改我的登录密码", "重新登录", "-", "报表打印设计", "数据导入", "-", "选项设置",
          "数据库备份", "数据库恢复", "压缩与修复数据库", "-", "退出程序"}},
        {m_main->findChild<QMenu *>(QStringLiteral("Sub_ReportDesign")), {"单据打印设置", "往来单位打印设置", "钢材资料打印设置"}},
        {m_main->findChild<QMenu *>(QStringLiteral("Sub_DataImport")), {"从Excel导入往来单位资料", "从Excel导入钢材资料"}},
        {menus[1]->menu(),
         {"钢材资料", "往来单位信息", "仓库信息", "-", "数量单位", "业务员", "收款方式", "运输方式", "钢种", "发票类型", "材质",
          "产地", "-", "公司信息"}},
        {menus[2]->menu(),
         {"采购入库", "采购退货", "-", "销售出库", "销售退货", "-", "其他出库", "其他入库", "-", "仓库调拨", "仓库盘点", "-", "收付款单"}},
        {menus[3]->menu(), {"单据查询", "查看钢材库存", "库存报警", "库存台账", "库存汇总", "分仓库存"}},
        {menus[4]->menu(),
         {"汇总统计表-往来单位", "汇总统计表-钢材", "汇总统计表-业务员", "-", "通用业务明细表", "钢材销售排行", "-", "往来余额", "往来对账单",
          "应收账龄"}},
        {m_main->findChild<QMenu *>(QStringLiteral("Sub_CountCust")), summaries},
        {m_main->findChild<QMenu *>(QStringLiteral("Sub_CountGoods")), summaries},
        {m_main->findChild<QMenu *>(QStringLiteral("Sub_UserCount")), summaries},
        {m_main->findChild<QMenu *>(QStringLiteral("Sub_BillDetail")), {"采购业务明细", "销售业务明细", "全部业务明细"}},
        {menus[5]->menu(), {"导航", "经营概况"}},
        {menus[6]->menu(), {"帮助文档", "-", "给作者写信", "技术支持网站", "-", "关于我们"}},
    };
    for (const auto &[menu, items] : expected) {
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(captions(menu), items) << menu->title().toStdString();
    }
    // The menu item for compacting the database exists but is hidden.
    EXPECT_FALSE(entry("Menu_Compact")->isVisible());
}

TEST_F(MainWindowTest, ToolbarButtonsInOrderWithTheirCaptionsAndSize)
{
    auto *toolBar = m_main->findChild<QToolBar *>(QStringLiteral("ToolBar1"));
    ASSERT_NE(toolBar, nullptr);
    QStringList buttons;
    for (QAction *action : toolBar->actions()) {
        if (action->isSeparator()) {
            buttons << QStringLiteral("-");
            continue;
        }
        auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        // Each button is recorded as its object name and text, so both the order and the captions
        // are compared.
        buttons << button->objectName() + QLatin1Char(' ') + button->text();
        // Each button must be at least 55 by 51 pixels, with 32-pixel icons.
        EXPECT_GE(button->width(), 55);
        EXPECT_GE(button->height(), 51);
    }
    EXPECT_EQ(buttons, (QStringList{"TB_DH 显示导航", "TB_Goods 钢材资料", "TB_Cust 往来单位", "-", "TB_Count 库存汇总",
                                    "TB_TZ 库存台账", "TB_ViewDepot 库存查询", "TB_WarnDepot 库存报警", "-", "TB_Help 帮助文件"}));
    EXPECT_EQ(toolBar->iconSize(), QSize(32, 32));

    toolButton("TB_WarnDepot")->click();
    EXPECT_EQ(activeName(), QStringLiteral("Frm_DepotWarn"));
    toolButton("TB_DH")->click();
    EXPECT_EQ(activeName(), QStringLiteral("Frm_mainchild"));
    toolButton("TB_Goods")->click();
    ASSERT_FALSE(m_opened.isEmpty());
    // TB_Goods opens TFrm_Goods as a modal, so the click shows up in m_opened rather than as a new
    // active window.
    EXPECT_EQ(m_opened.last().name, QStringLiteral("TFrm_Goods"));
}

TEST_F(MainWindowTest, EveryBillEntryHandsOverItsTypeAndDirection)
{
    struct Case
    {
        const char *menuEntry, *chartButton, *type, *direction, *caption;
    };
    const Case cases[] = {
        {"Menu_Bill_CR", "fcImageBtn9", "采购入库", "入库", "采购入库"},  {"Menu_Bill_CT", "fcImageBtn10", "采购退货", "出库", "采购退货"},
        {"Menu_Bill_XC", "fcImageBtn6", "销售出库", "出库", "销售出库"},  {"Menu_Bill_XT", "fcImageBtn7", "销售退货", "入库", "销售退货"},
        {"Menu_Bill_QR", "fcImageBtn11", "其它入库", "入库", "其他入库"}, {"Menu_Bill_QC", "fcImageBtn8", "其它出库", "出库", "其他出库"},
        {"Menu_Bill_DB", "fcImageBtn39", "仓库调拨", "出库", "仓库调拨"}, {"Menu_Bill_PD", "fcImageBtn19", "仓库盘点", "入库", "仓库盘点"},
    };
    // Page 2 is shown once. The bill entries only add records and open no child window, so the
    // chart stays on that page.
    chart()->showPage(2);
    for (const Case &c : cases) {
        m_opened.clear();
        // the menu says "其他" where the type name says "其它"
        EXPECT_EQ(entry(c.menuEntry)->text(), QString::fromUtf8(c.caption)) << c.menuEntry;
        entry(c.menuEntry)->trigger();
        chart()->button(QString::fromLatin1(c.chartButton))->click();
        const QStringList pair{QString::fromUtf8(c.type), QString::fromUtf8(c.direction)};
        // The menu entry and the chart button each add one record, and both must carry the same
        // type and direction.
        ASSERT_EQ(m_opened.size(), 2) << c.menuEntry;
        for (const OpenedModal &opened : m_opened) {
            EXPECT_EQ(opened.name, QStringLiteral("TFrm_AddBill"));
            EXPECT_EQ(opened.values, pair) << c.menuEntry << " / " << c.chartButton;
        }
    }
}

TEST_F(MainWindowTest, ChartAndStatisticsEntriesOpenTheirWindows)
{
    const std::pair<const char *, const char *> stockButtons[] = {
        {"fcImageBtn20", "Frm_R_ViewDepot"}, {"fcImageBtn22", "Frm_DepotWarn"}, {"fcImageBtn23", "Frm_DepotDetail"},
        {"fcImageBtn24", "Frm_DepotCount"},  {"fcImageBtn25", "Frm_DepotNum"},
    };
    for (const auto &[button, window] : stockButtons) {
        // Each stock button opens a child window that takes the active tab, so the test returns to
        // the chart tab and shows page 3 again.
        chart()->showPage(3);
        chart()->button(QString::fromLatin1(button))->click();
        EXPECT_EQ(activeName(), QString::fromLatin1(window)) << button;
        clickTab(QStringLiteral("导航条"));
    }

    struct Case
    {
        int page;
        const char *chartButton, *menuEntry, *window, *mode;
    };
    const Case cases[] = {
        {3, "fcImageBtn21", "Menu_AllBill", "TFrm_AllBill", nullptr},
        {4, "fcImageBtn26", "Menu_CountCust_CG", "TFrm_CountCust", "CG"},
        {4, "fcImageBtn27", "Menu_CountCust_XS", "TFrm_CountCust", "XS"},
        {4, "fcImageBtn28", "Menu_CountCust_QB", "TFrm_CountCust", "QB"},
        {4, "fcImageBtn29", "Menu_CountGoods_CG", "TFrm_CountGoods", "CG"},
        {4, "fcImageBtn30", "Menu_CountGoods_XS", "TFrm_CountGoods", "XS"},
        {4, "fcImageBtn31", "Menu_CountGoods_QB", "TFrm_CountGoods", "QB"},
        {4, "fcImageBtn32", "Menu_UserCount_CG", "TFrm_UserCount", "CG"},
        {4, "fcImageBtn33", "Menu_UserCount_XS", "TFrm_UserCount", "XS"},
        {4, "fcImageBtn34", "Menu_UserCount_QB", "TFrm_UserCount", "QB"},
        {4, "fcImageBtn35", "Menu_BillDetail_CG", "TFrm_R_BillDetail", "CG"},
        {4, "fcImageBtn36", "Menu_BillDetail_XS", "TFrm_R_BillDetail", "XS"},
        {4, "fcImageBtn37", "Menu_BillDetail_QB", "TFrm_R_BillDetail", "QB"},
        {4, "fcImageBtn38", "Menu_SalePH", "TFrm_SalePH", nullptr},
    };
    for (const Case &c : cases) {
        m_opened.clear();
        chart()->showPage(c.page);
        chart()->button(QString::fromLatin1(c.chartButton))->click();
        entry(c.menuEntry)->trigger();
        // A null mode stands for no values at all. Any other mode is handed over as a one-item
        // list, for example "XS".
        const QStringList values = c.mode ? QStringList{QString::fromLatin1(c.mode)} : QStringList();
        ASSERT_EQ(m_opened.size(), 2) << c.chartButton;
        for (const OpenedModal &opened : m_opened) {
            EXPECT_EQ(opened.name, QString::fromLatin1(c.window)) << c.chartButton;
            EXPECT_EQ(opened.values, values) << c.chartButton;
        }
    }
}

TEST_F(MainWindowTest, EntriesHandTheirValuesToTheWindows)
{
    entry("Menu_Bill_QR")->trigger();                                       // menu "其他入库"
    chart()->button(QStringLiteral("fcImageBtn11"))->click();              // chart "其它入库"
    chart()->showPage(4);
    chart()->button(QStringLiteral("fcImageBtn27"))->click();              // partner summary, sales
    chart()->showPage(1);
    chart()->button(QStringLiteral("fcImageBtn5"))->click();               // command Goods
    chart()->button(QStringLiteral("fcImageBtn13"))->click();              // dictionary without type
    entry("Menu_Other_gz")->trigger();

    ASSERT_EQ(m_opened.size(), 6);
    const QStringList bill{QStringLiteral("其它入库"), QStringLiteral("入库")};
    EXPECT_EQ(m_opened[0].name, QStringLiteral("TFrm_AddBill"));
    EXPECT_EQ(m_opened[0].values, bill);
    EXPECT_EQ(m_opened[1].values, bill);
    EXPECT_EQ(m_opened[2].name, QStringLiteral("TFrm_CountCust"));
    EXPECT_EQ(m_opened[2].values, QStringList{QStringLiteral("XS")});
    EXPECT_EQ(m_opened[3].name, QStringLiteral("TFrm_Goods"));
    // The chart's dictionary button hands over one empty string, while "Menu_Other_gz" hands over
    // "gz".
    EXPECT_EQ(m_opened[4].values, QStringList{QString()});
    EXPECT_EQ(m_opened[5].values, QStringList{QStringLiteral("gz")});

    entry("Menu_Backup")->trigger();
    entry("Menu_Restore")->trigger();
    ASSERT_EQ(m_opened.size(), 8);
    EXPECT_EQ(m_opened[6].values, QStringList{QStringLiteral("backup")});
    // Backup and restore share one window and tell it apart by the value "backup" or "restore".
    EXPECT_EQ(m_opened[7].values, QStringList{QStringLiteral("restore")});

    // a name nobody has wired yet opens nothing and does no harm
    m_main->openModal(QStringLiteral("NoSuchWindow"));
    // A name with no registration adds no record.
    EXPECT_EQ(m_opened.size(), 8);

    // the operation log is a child window with its tab
    entry("Menu_OperationLog")->trigger();
    // The operation log opens as a child window with its own tab, not as a modal window.
    EXPECT_EQ(activeName(), QStringLiteral("Frm_OperationLog"));
    EXPECT_EQ(currentTabText(), QStringLiteral("操作日志"));
}

} // namespace
