/*
 * Tests the bill search window and two bill-window features over the demo company. DemoWindowsTest
 * fills the database with DemoCompany and gives the operator full authority. TFrm_AllBill reports
 * through its inform and openBill callbacks, which the test captures. A search fills the header
 * grid and the first bill's lines, and Btn_ShowClick passes the current header row's type,
 * direction and code to openBill. The other tests locate one bill by code before the window is
 * shown, and import lines from a CSV file while adding.
 */
#include "SessionFixture.h"

#include "core/app/Session.h"
#include "core/bills/BillSearch.h"
#include "core/bills/BillTypes.h"
#include "core/maintenance/DemoCompany.h"
#include "gui/bills/TFrm_AddBill.h"
#include "gui/bills/TFrm_AllBill.h"
#include "gui/grid/DataGrid.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

using namespace kesvar;
using namespace kesvar::gui;

namespace {

class DemoWindowsTest : public test::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // The demo data supplies the bills, goods and partners searched and imported below.
        DemoCompany(*m_db).fill();
        m_session.options.dotPrice = 2;
        m_session.options.dotNum = 3;
        m_session.operatorName = QStringLiteral("Admin");
        m_session.authority = AuthorityFlags::everything();
    }

    QStringList m_messages;
};

// One call of openBill, as the search window passed it.
struct OpenedBill
{
    QString type, direction, code;
};

} // namespace

TEST_F(DemoWindowsTest, BillSearchListsFoundBillsWithTheirLinesAndOpensTheChosenOne)
{
    TFrm_AllBill window(m_session);
    window.inform = [this](const QString &message) { m_messages << message; };
    QList<OpenedBill> opened;
    window.openBill = [&](const QString &type, const QString &direction, const QString &code) {
        opened.append({type, direction, code});
    };
    window.show();

    // Before any search there is nothing to open.
    window.Btn_ShowClick();
    // Before any search the header grid holds nothing, so Show does not call openBill.
    EXPECT_TRUE(opened.isEmpty());

    BillSearchCriteria criteria = window.criteria();
    // The default start is the first day of the current month. For example, on day 17 addDays(1 −
    // 17) steps back sixteen days to day 1.
    EXPECT_EQ(criteria.from, QDate::currentDate().addDays(1 - QDate::currentDate().day()));
    // A three-month range limited to purchase returns finds demo bills of that one type.
    criteria.from = QDate::currentDate().addMonths(-3);
    criteria.billType = BillTypes::PurchaseReturn;
    window.setCriteria(criteria);
    window.Btn_SearchClick();
    ASSERT_TRUE(m_messages.isEmpty()) << m_messages.join(' ').toStdString();
    const RowSet &found = window.headerGrid()->rows();
    ASSERT_GT(found.rowCount(), 0);
    EXPECT_EQ(window.statusText(), BillSearch::statusText(found.rowCount()));
    EXPECT_EQ(window.headerGrid()->gridKey(), QStringLiteral("Bill"));
    EXPECT_GT(window.lineGrid()->rows().rowCount(), 0);
    // The line grid shows the lines of the first found bill.
    EXPECT_EQ(window.lineGrid()->rows().value(0, QStringLiteral("BillCode")), found.value(0, QStringLiteral("BillCode")));

    window.Btn_ShowClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0).type, BillTypes::PurchaseReturn);
    // The direction is passed as stored in the found bill's header.
    EXPECT_EQ(opened.at(0).direction, BillTypes::Issue); // as the header stores it
    EXPECT_EQ(opened.at(0).code, found.value(0, QStringLiteral("BillCode")).toString());

    // No goods match this name. The search informs with NothingFoundMessage, the header grid is
    // left without a dataset, and Show then opens nothing more.
    criteria.goods = QStringLiteral("没有这种钢材");
    window.setCriteria(criteria);
    window.Btn_SearchClick();
    EXPECT_EQ(m_messages, QStringList{BillSearch::NothingFoundMessage});
    EXPECT_FALSE(window.headerGrid()->hasDataset());
    window.Btn_ShowClick();
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(DemoWindowsTest, FoundBillOpensInTheBillWindowOnExactlyThatBill)
{
    // The smallest sales delivery code in the demo data, passed as a bound parameter.
    const QString code = m_db->scalar(QStringLiteral("SELECT MIN(BillCode) FROM T_Bill WHERE BillType = ?"),
                                      {BillTypes::SalesDelivery}).toString();
    TFrm_AddBill window(m_session, BillTypes::SalesDelivery, BillTypes::Issue);
    // The code is set before show(), and the test expects the window to show that bill once it is
    // displayed.
    window.setLocateCode(code);
    window.show();
    EXPECT_EQ(window.shownBillCode(), code);
}

TEST_F(DemoWindowsTest, BillWindowImportsLinesFromASpreadsheetWhileAdding)
{
    const QString goods = m_db->scalar(QStringLiteral("SELECT MIN(GoodsCode) FROM T_Goods")).toString();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("送货单.csv"));
    {
        QFile csv(file);
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
        csv.write(QStringLiteral("编号,名称,规格,材质,产地,计价方式,单位,单价,数量,重量,金额,备注\n"
                                 "%1,,,,,数量,,12,5,1,,甲\n,,,,,,,,,,,\n%1,,,,,重量,,4000,1,2,,乙\n%1,,,,,数量,,\"1,000\",1,1,,丙\n")
                      .arg(goods)
                      .toUtf8());
    }
    TFrm_AddBill window(m_session, BillTypes::PurchaseReceipt, BillTypes::Receipt);
    window.inform = [this](const QString &message) { m_messages << message; };
    // Returns the file in place of a file dialog.
    window.chooseImportFile = [&] { return file; };
    window.show();

    QPushButton *importButton = nullptr;
    // The import button has no object name, so it is found by its caption.
    for (QPushButton *b : window.findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Excel导入单据"))
            importButton = b;
    ASSERT_TRUE(importButton);
    EXPECT_FALSE(importButton->isEnabled()); // only while adding or editing

    window.AddBillExecute();
    EXPECT_TRUE(importButton->isEnabled());
    // Button2Click runs the import and adds only the two valid rows.
    window.Button2Click();
    const QList<BillLine> lines = window.currentBill().lines;
    ASSERT_EQ(lines.size(), 2);
    EXPECT_DOUBLE_EQ(lines.at(0).money(), 60);
    EXPECT_DOUBLE_EQ(lines.at(1).money(), 8000);
    EXPECT_EQ(window.lineGrid()->rows().rowCount(), 2);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages.at(0).contains(QStringLiteral("第 5 行：单价“1,000”不是数字")));
}
