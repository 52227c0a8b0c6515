#include "ModalCatcher.h"
#include "TestDatabase.h"

#include "core/accounts/AccountColumns.h"
#include "core/accounts/AccountTotals.h"
#include "core/accounts/PaymentStore.h"
#include "core/app/Session.h"
#include "core/maintenance/DemoCompany.h"
#include "core/maintenance/Options.h"
#include "gui/accounts/TFrm_Ageing.h"
#include "gui/accounts/TFrm_Balances.h"
#include "gui/accounts/TFrm_Payment.h"
#include "gui/accounts/TFrm_Statement.h"
#include "gui/app/TFrm_Main.h"
#include "gui/grid/DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QElapsedTimer>

using namespace kesvar;
using namespace kesvar::gui;

namespace {

class AccountWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KESVAR_SKIP_WITHOUT_ENGINE();
        m_db = m_testDb.open();
        DemoCompany(*m_db).fill();
        m_session.db = m_db.get();
        m_session.options = Options(*m_db).load();
        m_main = std::make_unique<TFrm_Main>(m_session);
        // the main window loads the (absent) operator's authority; these tests may do everything
        m_session.authority = AuthorityFlags::everything();
    }

    template<typename W>
    W *open(const char *windowClass)
    {
        auto *window = qobject_cast<W *>(m_main->OpenChild(QString::fromLatin1(windowClass)));
        EXPECT_NE(window, nullptr) << windowClass;
        return window;
    }

    static void query(StockWindow *window)
    {
        window->RunQuery();
        QElapsedTimer clock;
        clock.start();
        while (window->isQuerying() && clock.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_FALSE(window->isQuerying());
    }

    test::TestDatabase m_testDb;
    std::unique_ptr<Database> m_db;
    Session m_session;
    std::unique_ptr<TFrm_Main> m_main;
};

TEST_F(AccountWindowsTest, ReportWindowsShowTheFiguresOfCore)
{
    auto *balances = open<TFrm_Balances>("TFrm_Balances");
    ASSERT_NE(balances, nullptr);
    query(balances);
    const RowSet &rows = balances->grid()->rows();
    ASSERT_GT(rows.rowCount(), 0);
    double receivable = 0;
    for (int r = 0; r < rows.rowCount(); ++r)
        receivable += qMax(0.0, rows.value(r, declared<BalanceColumns>().balance).toDouble());
    EXPECT_NEAR(receivable, AccountTotals::asOf(*m_db, QDate::currentDate()).receivable, 0.005);

    auto *ageing = open<TFrm_Ageing>("TFrm_Ageing");
    ASSERT_NE(ageing, nullptr);
    query(ageing);
    EXPECT_GT(ageing->grid()->rows().rowCount(), 0);

    auto *statement = open<TFrm_Statement>("TFrm_Statement");
    ASSERT_NE(statement, nullptr);
    statement->partnerBox()->setCurrentIndex(4);
    statement->fromBox()->setDate(QDate::currentDate().addYears(-1));
    query(statement);
    const RowSet &lines = statement->grid()->rows();
    ASSERT_GE(lines.rowCount(), 3);
    EXPECT_EQ(lines.value(lines.rowCount() - 1, declared<StatementColumns>().kind).toString(), QStringLiteral("期末余额"));
}

TEST_F(AccountWindowsTest, APaymentIsAddedApprovedAndNoLongerDeletable)
{
    TFrm_Payment window(m_session);
    window.command(QStringLiteral("新增"))->trigger();
    ASSERT_TRUE(window.isEditing());
    EXPECT_FALSE(window.command(QStringLiteral("删除"))->isEnabled());
    window.kindBox()->setCurrentText(QStringLiteral("付款"));
    window.partnerBox()->setCurrentIndex(0);
    window.moneyBox()->setValue(1234.5);
    window.command(QStringLiteral("保存"))->trigger();
    ASSERT_FALSE(window.isEditing());
    const QString code = m_db->scalar("SELECT PayCode FROM T_Payment WHERE Money = 1234.5").toString();
    EXPECT_TRUE(code.startsWith(QStringLiteral("FK-"))) << code.toStdString();
    const std::optional<Payment> saved = PaymentStore(*m_db).load(code);
    ASSERT_TRUE(saved);
    EXPECT_DOUBLE_EQ(saved->money, 1234.5);

    {
        test::ModalCatcher yes(QMessageBox::Yes);
        window.command(QStringLiteral("审核"))->trigger();
    }
    EXPECT_TRUE(PaymentStore(*m_db).load(code)->approved);
    EXPECT_FALSE(window.command(QStringLiteral("删除"))->isEnabled());
    EXPECT_FALSE(window.command(QStringLiteral("修改"))->isEnabled());
    EXPECT_TRUE(window.command(QStringLiteral("反审核"))->isEnabled());
}

} // namespace
