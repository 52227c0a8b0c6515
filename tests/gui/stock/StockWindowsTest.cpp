/*
 * Runs the stock windows inside the main window, on a session filled with the demo company, each
 * opened by class name as a tab. Queries run in the background, so query() starts one and
 * waitFor() keeps processing events until the window stops querying; rows are then looked up with
 * findRow. The tests cover the record count in the status panel, one instance per window class,
 * row colours, a column group per warehouse, a new query after a bill is saved, cancelling a
 * running query, and column widths stored when a window closes.
 */
#include "SessionFixture.h"

#include "core/app/Session.h"
#include "core/bills/BillEntry.h"
#include "core/bills/BillTypes.h"
#include "core/grid/GridMetadata.h"
#include "core/maintenance/DemoCompany.h"
#include "core/maintenance/Options.h"
#include "core/stock/StockReportColumns.h"
#include "gui/app/TFrm_Main.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridTableModel.h"
#include "gui/stock/TFrm_DepotCount.h"
#include "gui/stock/TFrm_DepotDetail.h"
#include "gui/stock/TFrm_DepotNum.h"
#include "gui/stock/TFrm_DepotWarn.h"
#include "gui/stock/TFrm_R_ViewDepot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QTest>

using namespace kesvar;
using namespace kesvar::gui;

namespace {

class StockWindowsTest : public test::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        DemoCompany(*m_db).fill();
        // Options are read from the database after the demo data is filled and before the main
        // window takes the session.
        m_session.options = Options(*m_db).load();
        m_main = std::make_unique<TFrm_Main>(m_session);
        m_main->resize(1200, 800);
    }

    template<typename W>
    W *open(const char *windowClass)
    {
        // The cast gives null when the class name opens nothing or opens a window of another type;
        // the failure is recorded, and callers assert on the null.
        auto *window = qobject_cast<W *>(m_main->OpenChild(QString::fromLatin1(windowClass)));
        EXPECT_NE(window, nullptr) << windowClass;
        return window;
    }

    // Runs the window's query (in the background) and waits for its rows.
    static void query(StockWindow *window, bool clearFirst = false)
    {
        clearFirst ? window->refresh() : window->RunQuery();
        waitFor(window);
    }
    static void waitFor(StockWindow *window)
    {
        // qWaitFor processes events while it polls, which lets the background result arrive; the
        // wait gives up after 60 seconds.
        ASSERT_TRUE(QTest::qWaitFor([window] { return !window->isQuerying(); }, 60000));
    }

    // Row index into rows() of the first row whose field satisfies `test`; -1 when none.
    template<typename Test>
    static int findRow(const RowSet &rows, const Column &column, Test test)
    {
        for (int r = 0; r < rows.rowCount(); ++r)
            if (test(rows.value(r, column)))
                return r;
        return -1;
    }

    std::unique_ptr<TFrm_Main> m_main;
};

} // namespace

TEST_F(StockWindowsTest, EachWindowOpensAsATabAndShowsTheQueriedRows)
{
    const std::pair<const char *, const char *> windows[] = {
        {"TFrm_R_ViewDepot", "库存查询"}, {"TFrm_DepotWarn", "库存报警"}, {"TFrm_DepotDetail", "库存台账"},
        {"TFrm_DepotCount", "库存汇总"},  {"TFrm_DepotNum", "分仓库存"},
    };
    for (const auto &[windowClass, caption] : windows) {
        auto *window = open<StockWindow>(windowClass);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(caption));
        EXPECT_FALSE(window->grid()->hasDataset()) << windowClass; // nothing runs until asked
        query(window, true);
        EXPECT_GT(window->grid()->rows().rowCount(), 0) << windowClass;
        EXPECT_EQ(m_main->statusPanelText(1), QStringLiteral("当前共有 %1 条记录").arg(window->grid()->rows().rowCount()));
        // Asking for the same class again returns the open window instead of a second one, so the
        // five classes leave exactly five windows.
        EXPECT_EQ(m_main->OpenChild(QString::fromLatin1(windowClass)), window); // one instance
    }
    EXPECT_EQ(m_main->openWindows().size(), 5);
}

TEST_F(StockWindowsTest, AlarmAndLedgerColourTheirRows)
{
    auto *alarm = open<TFrm_DepotWarn>("TFrm_DepotWarn");
    // Limits far above any demo stock put LW-18 below its lower limit, so its row must show the
    // low colour.
    m_db->exec("UPDATE T_Goods SET downnum = 1000000, Upnum = 2000000 WHERE GoodsCode = 'LW-18'");
    query(alarm);
    const RowSet &rows = alarm->grid()->rows();
    const int low = findRow(rows, declared<AlarmColumns>().goodscode, [](const QVariant &v) { return v.toString() == "LW-18"; });
    ASSERT_GE(low, 0);
    GridTableModel *model = alarm->grid()->tableModel();
    EXPECT_EQ(model->index(low, 0).data(Qt::BackgroundRole).value<QColor>(), TFrm_DepotWarn::LowColour);

    auto *ledger = open<TFrm_DepotDetail>("TFrm_DepotDetail");
    ledger->fromBox()->setDate(QDate::currentDate().addYears(-1));
    query(ledger);
    const RowSet &lines = ledger->grid()->rows();
    // A negative quantity marks an issue line, which the ledger draws in red.
    const int issue = findRow(lines, declared<LedgerColumns>().S_num, [](const QVariant &v) { return v.toDouble() < 0; });
    ASSERT_GE(issue, 0);
    EXPECT_EQ(ledger->grid()->tableModel()->index(issue, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    // Row 0 is the opening row and has a background colour of its own.
    EXPECT_TRUE(ledger->grid()->tableModel()->index(0, 0).data(Qt::BackgroundRole).value<QColor>().isValid()); // opening row
}

TEST_F(StockWindowsTest, ByWarehouseBuildsAColumnGroupPerWarehouse)
{
    auto *window = open<TFrm_DepotNum>("TFrm_DepotNum");
    query(window);
    QStringList titles;
    for (const GridColumn &column : window->grid()->columns())
        titles << column.title;
    EXPECT_TRUE(titles.contains("一号库|数量")) << titles.join(',').toStdString();
    EXPECT_EQ(titles.at(4), "总仓库|数量");
    // the totals, a group per warehouse, then the two averages
    EXPECT_EQ(window->grid()->columns().size(), 7 + 3 * m_db->scalar("SELECT COUNT(*) FROM T_DepotName").toInt() + 2);
    EXPECT_EQ(titles.last(), "件均价");
}

TEST_F(StockWindowsTest, AnOpenWindowRefreshesWhenABillIsSaved)
{
    auto *window = open<TFrm_R_ViewDepot>("TFrm_R_ViewDepot");
    query(window);
    const int row = findRow(window->grid()->rows(), declared<StockQueryColumns>().Goodscode, [](const QVariant &v) { return v.toString() == "LW-18"; });
    ASSERT_GE(row, 0);
    const double before = window->grid()->rows().value(row, declared<StockQueryColumns>().depotnum).toDouble();

    BillRequest request;
    request.header.billType = BillTypes::PurchaseReceipt;
    request.header.addDate = QDate::currentDate();
    request.header.custName = QStringLiteral("江苏沙钢物资贸易有限公司");
    request.header.depotName = QStringLiteral("一号库");
    LineRequest line;
    line.goodsCode = QStringLiteral("LW-18");
    line.number = 7;
    request.lines.append(line);
    // A receipt of 7 pieces of LW-18 into 一号库 raises its stock by 7.
    BillEntry(*m_db, 2, 3).save(request, QDate::currentDate());
    // The event loop delivers the save's change notice, which starts the query again in the open
    // window.
    QApplication::processEvents(); // the change notice starts the query again
    EXPECT_TRUE(window->isQuerying());
    waitFor(window);

    // The row is looked up again because the new result replaces the rows, and the old index need
    // not still point at LW-18.
    const int after = findRow(window->grid()->rows(), declared<StockQueryColumns>().Goodscode, [](const QVariant &v) { return v.toString() == "LW-18"; });
    EXPECT_DOUBLE_EQ(window->grid()->rows().value(after, declared<StockQueryColumns>().depotnum).toDouble(), before + 7);
}

TEST_F(StockWindowsTest, ACancelledQueryLeavesTheWindowAsItWas)
{
    auto *window = open<TFrm_R_ViewDepot>("TFrm_R_ViewDepot");
    // resultDropped fires when a result comes back for a query that was cancelled.
    QSignalSpy dropped(window, &StockWindow::resultDropped);
    window->RunQuery();
    ASSERT_TRUE(window->isQuerying());
    window->command(QStringLiteral("取消查询"))->trigger();
    // Cancelling returns the window to idle at once, before the background work has ended.
    EXPECT_FALSE(window->isQuerying());
    EXPECT_EQ(m_main->statusPanelText(1), QStringLiteral("查询已取消"));
    ASSERT_TRUE(dropped.wait(60000)); // the cancelled query's late result arrives and is not shown
    EXPECT_FALSE(window->grid()->hasDataset());
    // A cancelled query does not block the next one.
    query(window); // and the next query runs
    EXPECT_TRUE(window->grid()->hasDataset());
}

TEST_F(StockWindowsTest, ColumnWidthsAreStoredWhenTheWindowCloses)
{
    auto *window = open<TFrm_R_ViewDepot>("TFrm_R_ViewDepot");
    window->grid()->horizontalHeader()->resizeSection(0, 151);
    // The window's parent is its MDI subwindow, and closing that subwindow is what stores the
    // widths.
    window->parentWidget()->close();
    // The child is looked up as Frm_R_ViewDepot; once it is gone, the stored width for column 0
    // under the grid key viewdepot must be 151.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !m_main->childWindow("Frm_R_ViewDepot"); }, 5000));
    EXPECT_EQ(GridMetadata(*m_db).shownColumns("viewdepot").first().width, 151);
}
