/*
 * Opens the statistics windows on a seeded test database: summaries by partner, by salesperson and
 * by goods, the bill detail list and the sales ranking. It checks their captions, toolbars, grid
 * keys and figures. SetUp stops early when the database test is skipped. Otherwise it points the
 * session at the database and adds one warehouse, two partners, two goods, one worker and a single
 * sales outbound bill dated today with one line of 10 pieces. Windows query only when runQuery,
 * refresh or Enter asks, so each test triggers the query itself, and ModalCatcher answers the
 * dialogs a window opens.
 */
#include "ModalCatcher.h"
#include "TestDatabase.h"

#include "core/app/Session.h"
#include "core/data/Database.h"
#include "core/masterdata/Warehouses.h"
#include "core/stats/StatsColumns.h"
#include "gui/bills/TFrm_SelectCust.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridTableModel.h"
#include "gui/stats/TFrm_CountCust.h"
#include "gui/stats/TFrm_CountGoods.h"
#include "gui/stats/TFrm_R_BillDetail.h"
#include "gui/stats/TFrm_SalePH.h"
#include "gui/stats/TFrm_UserCount.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPrintPreviewDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolBar>

using namespace kesvar;
using namespace kesvar::gui;
using kesvar::test::DatabaseTest;
using kesvar::test::ModalCatcher;

namespace {

// The group columns every summary shares.
const auto &kGroups = businessSummaryColumns(SummarySubject::Partner, StatsMode::Sales);

class StatsWindows : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A skipped test has nothing to seed, so the seeding is skipped too.
        if (IsSkipped())
            return;
        // The session must point at the database before any window is built from it.
        m_session.db = &db();
        Warehouses(db()).add("一号库");
        db().exec("INSERT INTO T_Custom (CustCode, CustName, flag) VALUES ('C1', '华东钢贸', FALSE), ('C2', '北方钢铁', FALSE)");
        db().exec("INSERT INTO T_Goods (GoodsCode, GoodsName, flag) VALUES ('A1', '螺纹钢', FALSE), ('A2', '圆钢', FALSE)");
        db().exec("INSERT INTO T_Other (Name, Type) VALUES ('张伟', 'worker')");
        const QDate today = QDate::currentDate();
        // The bill is dated today, inside the default period from the first of the month to today;
        // its sign of -1 goes with the -10 the summaries expect for 10 pieces.
        db().exec("INSERT INTO T_Bill (BillCode, BillType, AddDate, CustName, DepotName, UserName, InOrOut, sign)"
                  " VALUES ('XC-1', '销售出库', ?, '华东钢贸', '一号库', '张伟', '出库', -1)", {today});
        db().exec("INSERT INTO T_BillDetail (BillCode, GoodsCode, GoodsName, Number, weight, Price, Money, Cjtype)"
                  " VALUES ('XC-1', 'A1', '螺纹钢', 10, 1, 5, 50, '数量')");
    }

    static QStringList toolbarTexts(QWidget *window)
    {
        QStringList texts;
        // Reads the first toolbar found and leaves out separators.
        for (QAction *action : window->findChild<QToolBar *>()->actions())
            if (!action->isSeparator())
                texts << action->text();
        return texts;
    }

    static QStringList titles(DataGrid *grid)
    {
        QStringList texts;
        // A '|' in a title splits a group header from its column, as in 本期销售|数量.
        for (const GridColumn &column : grid->shownColumns())
            texts << column.title;
        return texts;
    }

    Session m_session;
};

TEST_F(StatsWindows, SummariesShowTheirModesCaptionToolbarAndFigures)
{
    TFrm_CountCust partners(m_session, StatsMode::Sales);
    EXPECT_EQ(partners.windowTitle(), QStringLiteral("按往来单位销售业务汇总"));
    EXPECT_EQ(toolbarTexts(&partners), (QStringList{"查找", "刷新", "Excel", "打印", "图表", "退出"}));
    EXPECT_EQ(partners.beginDate()->date().day(), 1);
    EXPECT_EQ(partners.endDate()->date(), QDate::currentDate());
    EXPECT_FALSE(partners.grid()->hasDataset()); // nothing queried on opening

    partners.runQuery();
    EXPECT_EQ(partners.grid()->gridKey(), QStringLiteral("R_CustCountCk"));
    EXPECT_EQ(titles(partners.grid()).mid(0, 3), (QStringList{"往来单位名称", "本期销售|数量", "本期销售|重量"}));
    // Both partners are listed, including the one without any business.
    ASSERT_EQ(partners.grid()->rows().rowCount(), 2);
    EXPECT_EQ(partners.grid()->tableModel()->value(0, kGroups.C_Num.key()).toDouble(), -10);

    // The partner condition: "刷新" empties it again.
    partners.partnerBox()->setText("北方");
    partners.runQuery();
    // With 北方 as the condition only 北方钢铁 is left in row 0, and since it has no bill its quantity
    // is null.
    EXPECT_TRUE(partners.grid()->tableModel()->value(0, kGroups.s_num.key()).isNull());
    partners.refresh();
    EXPECT_TRUE(partners.partnerBox()->text().isEmpty());
    // refresh clears the condition and queries again, so 华东钢贸's -10 is back in row 0.
    EXPECT_EQ(partners.grid()->tableModel()->value(0, kGroups.s_num.key()).toDouble(), -10);

    TFrm_UserCount people(m_session, StatsMode::All);
    EXPECT_EQ(people.windowTitle(), QStringLiteral("按业务员全部业务汇总"));
    // This window's captions have spaces between their characters, unlike the partner summary's.
    EXPECT_EQ(toolbarTexts(&people), (QStringList{"查  找", "刷  新", "Excel", "打  印", "图表", "退  出"}));
    people.salespersonBox()->setCurrentText("张伟");
    people.runQuery();
    EXPECT_EQ(people.grid()->gridKey(), QStringLiteral("R_UserCountQB"));
    EXPECT_EQ(people.grid()->tableModel()->value(0, kGroups.q_num.key()).toDouble(), -10);

    TFrm_CountGoods products(m_session, StatsMode::Purchase);
    EXPECT_EQ(products.windowTitle(), QStringLiteral("按钢材采购业务汇总"));
    products.runQuery();
    EXPECT_EQ(products.grid()->gridKey(), QStringLiteral("R_GoodsCountRk"));
    // The purchase summary lists both goods even though only a sale exists.
    EXPECT_EQ(products.grid()->rows().rowCount(), 2);
}

TEST_F(StatsWindows, PartnerButtonFillsTheChosenPartner)
{
    TFrm_CountCust partners(m_session, StatsMode::Purchase);
    // Picks the first row in the partner picker and confirms it; every other dialog is rejected.
    ModalCatcher catcher(QMessageBox::Ok, [](QDialog *dialog) {
        if (auto *picker = qobject_cast<TFrm_SelectCust *>(dialog)) {
            picker->list()->selectRow(0);
            picker->ReturnChosenPartner();
        } else {
            dialog->reject();
        }
    });
    partners.Edit_CustNameButtonClick();
    EXPECT_FALSE(partners.partnerBox()->text().isEmpty());
}

TEST_F(StatsWindows, DetailAndRankingAndTheirLayoutsAtClose)
{
    TFrm_R_BillDetail detail(m_session, StatsMode::Sales);
    EXPECT_EQ(detail.windowTitle(), QStringLiteral("销售业务明细"));
    detail.runQuery();
    ASSERT_EQ(detail.grid()->rows().rowCount(), 1);
    EXPECT_EQ(detail.grid()->gridKey(), QStringLiteral("R_BillDetail"));
    detail.codeBox()->setText("B");
    detail.runQuery();
    // The only bill code is XC-1, so the code condition B matches nothing.
    EXPECT_EQ(detail.grid()->rows().rowCount(), 0);

    {
        // The ranking lives only in this block, so it is closed and destroyed before the stored
        // width is read.
        TFrm_SalePH ranking(m_session);
        EXPECT_EQ(ranking.windowTitle(), QStringLiteral("钢材销售排行"));
        // The columns show before the first query.
        EXPECT_EQ(ranking.grid()->gridKey(), QStringLiteral("saleph"));
        EXPECT_FALSE(ranking.grid()->columns().isEmpty());
        ranking.runQuery();
        ASSERT_EQ(ranking.grid()->rows().rowCount(), 2);
        EXPECT_EQ(ranking.grid()->tableModel()->value(0, declared<SalesRankingColumns>().S_Price.key()).toDouble(), 50);
        ranking.grid()->setColumnWidth(0, 155);
        // Closing the window writes its column widths to T_FieldShow under the grid key saleph,
        // with column 0 stored as Goodscode.
        ranking.reject();
    }
    EXPECT_EQ(db().scalar("SELECT Width FROM T_FieldShow WHERE TableName = 'saleph' AND Field = 'Goodscode'").toInt(), 155);
}

TEST_F(StatsWindows, EnterQueriesChangesRefreshAndPrintPreviews)
{
    TFrm_CountGoods products(m_session, StatsMode::Sales);
    products.nameBox()->setText("螺纹");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Enter in the name field runs the query without any button.
    QApplication::sendEvent(products.nameBox(), &enter);
    ASSERT_TRUE(products.grid()->hasDataset());
    EXPECT_EQ(products.grid()->tableModel()->value(0, kGroups.s_num.key()).toDouble(), -10);

    // A bill committed while the window is open shows at once.
    db().exec("INSERT INTO T_BillDetail (BillCode, GoodsCode, GoodsName, Number, weight, Price, Money, Cjtype)"
              " VALUES ('XC-1', 'A1', '螺纹钢', 5, 0.5, 5, 25, '数量')");
    // noteChange makes the open window query again at once, with no event processing in between:
    // the 10 and 5 pieces give -15.
    db().noteChange(DataKind::Bill, "XC-1");
    EXPECT_EQ(products.grid()->tableModel()->value(0, kGroups.s_num.key()).toDouble(), -15);

    bool previewed = false;
    ModalCatcher catcher(QMessageBox::Ok, [&](QDialog *dialog) {
        // Records whether any dialog was a print preview, then rejects every dialog so the test
        // can go on.
        previewed = previewed || qobject_cast<QPrintPreviewDialog *>(dialog);
        dialog->reject();
    });
    products.printGrid();
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(catcher.seen().isEmpty());
}

} // namespace
