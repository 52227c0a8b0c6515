/*
 * Checks the account windows against a demo company database. The balances, ageing and statement
 * reports are opened through the main window's child catalog and queried until their query ends.
 * The payment form is driven first through its named commands and then with keys alone. Each test
 * reads the results from the grid rows and from the database, so what the windows show is compared
 * with core figures from AccountTotals and PaymentStore.
 */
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
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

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
        // The options are loaded into the session before TFrm_Main is built from that session.
        m_session.options = Options(*m_db).load();
        m_main = std::make_unique<TFrm_Main>(m_session);
        // the main window loads the (absent) operator's authority; these tests may do everything
        m_session.authority = AuthorityFlags::everything();
    }

    template<typename W>
    W *open(const char *windowClass)
    {
        // OpenChild is looked up by window class name. qobject_cast gives null when nothing opens
        // or the widget is not a W. Only EXPECT is used here, so each caller checks the pointer
        // with its own ASSERT before using it.
        auto *window = qobject_cast<W *>(m_main->OpenChild(QString::fromLatin1(windowClass)));
        EXPECT_NE(window, nullptr) << windowClass;
        return window;
    }

    static void query(StockWindow *window)
    {
        // RunQuery returns while isQuerying() is still true, so the result is only in the grid
        // after events have been pumped.
        window->RunQuery();
        QElapsedTimer clock;
        clock.start();
        // This waits at most 60000 ms and handles events in slices of up to 20 ms, so a query that
        // never ends fails the assertion below instead of hanging the run.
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
    // A tolerance of 0.005 allows for rounding below half a cent between the grid's summed values
    // and the core total.
    EXPECT_NEAR(receivable, AccountTotals::asOf(*m_db, QDate::currentDate()).receivable, 0.005);

    auto *ageing = open<TFrm_Ageing>("TFrm_Ageing");
    ASSERT_NE(ageing, nullptr);
    query(ageing);
    EXPECT_GT(ageing->grid()->rows().rowCount(), 0);

    auto *statement = open<TFrm_Statement>("TFrm_Statement");
    ASSERT_NE(statement, nullptr);
    // This picks the fifth entry of the partner list and starts the period one year before today.
    statement->partnerBox()->setCurrentIndex(4);
    statement->fromBox()->setDate(QDate::currentDate().addYears(-1));
    query(statement);
    const RowSet &lines = statement->grid()->rows();
    ASSERT_GE(lines.rowCount(), 3);
    // The last line of a statement must be the closing balance line, whose kind is "期末余额".
    EXPECT_EQ(lines.value(lines.rowCount() - 1, declared<StatementColumns>().kind).toString(), QStringLiteral("期末余额"));
}

TEST_F(AccountWindowsTest, TheStatementsPartnerBoxFitsALongName)
{
    const QString name = QStringLiteral("华东地区钢材贸易与建筑材料供应链管理有限责任公司第三分公司");
    // The customer is inserted before the window opens, so the partner box loads it with the rest
    // of the list.
    m_db->exec("INSERT INTO T_Custom (CustCode, CustName, flag) VALUES ('LONG', ?, FALSE)", {name});
    auto *statement = open<TFrm_Statement>("TFrm_Statement");
    ASSERT_NE(statement, nullptr);
    const QComboBox *box = statement->partnerBox();
    // The box must ask for at least the pixel width of the whole name in its own font, so the name
    // is never clipped.
    EXPECT_GE(box->sizeHint().width(), box->fontMetrics().horizontalAdvance(name));
}

TEST_F(AccountWindowsTest, APaymentIsAddedApprovedAndNoLongerDeletable)
{
    TFrm_Payment window(m_session);
    // "新增" puts the form into editing. While it edits, "删除" is disabled.
    window.command(QStringLiteral("新增"))->trigger();
    ASSERT_TRUE(window.isEditing());
    EXPECT_FALSE(window.command(QStringLiteral("删除"))->isEnabled());
    // The kind "付款" is what gives the saved code its "FK-" prefix, which is checked below.
    window.kindBox()->setCurrentText(QStringLiteral("付款"));
    window.partnerBox()->setCurrentIndex(0);
    window.moneyBox()->setValue(1234.5);
    window.command(QStringLiteral("保存"))->trigger();
    ASSERT_FALSE(window.isEditing());
    // The saved row is found by its amount, since the code is generated on save.
    const QString code = m_db->scalar("SELECT PayCode FROM T_Payment WHERE Money = 1234.5").toString();
    EXPECT_TRUE(code.startsWith(QStringLiteral("FK-"))) << code.toStdString();
    const std::optional<Payment> saved = PaymentStore(*m_db).load(code);
    ASSERT_TRUE(saved);
    EXPECT_DOUBLE_EQ(saved->money, 1234.5);

    {
        // The catcher answers Yes to the approval confirmation. The braces end its lifetime before
        // the checks that follow.
        test::ModalCatcher yes(QMessageBox::Yes);
        window.command(QStringLiteral("审核"))->trigger();
    }
    EXPECT_TRUE(PaymentStore(*m_db).load(code)->approved);
    // Once approved, the payment can no longer be deleted or changed. Only "反审核" stays available.
    EXPECT_FALSE(window.command(QStringLiteral("删除"))->isEnabled());
    EXPECT_FALSE(window.command(QStringLiteral("修改"))->isEnabled());
    EXPECT_TRUE(window.command(QStringLiteral("反审核"))->isEnabled());
}

// A clerk's keys, each to the widget that has the keyboard and through the window's shortcuts.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // If nothing has focus, ASSERT_NE returns from this helper before any key is sent.
    QWidget *to = QApplication::focusWidget();
    ASSERT_NE(to, nullptr) << "no widget has the keyboard";
    QTest::keyClick(to, key, modifiers);
    // Events are processed so focus moves and shortcut handlers run before the caller checks the
    // result.
    QApplication::processEvents();
}
void type(const QString &text)
{
    for (const QChar c : text) {
        // Key code 0 with only the text delivers the character as typed input and does not match
        // any shortcut.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget(), &key);
    }
    QApplication::processEvents();
}

TEST_F(AccountWindowsTest, APaymentIsTypedAndSavedWithTheKeyboardAlone)
{
    // The partner is the first customer by code that has kh set, which makes it a valid payment
    // partner.
    const QString partner = m_db->scalar("SELECT CustName FROM T_Custom WHERE kh = TRUE ORDER BY CustCode").toString();
    const int before = m_db->scalar("SELECT COUNT(*) FROM T_Payment").toInt();
    TFrm_Payment window(m_session);
    window.show();
    window.activateWindow();
    // The window must be active, so that focusWidget() is not null and the window's shortcuts
    // receive the key presses.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // The form follows the arrow keys in the list (opened on the oldest payment, so all are listed).
    window.showPayment(m_db->scalar("SELECT PayCode FROM T_Payment ORDER BY AddDate, PayCode").toString());
    // Focus goes to the grid so the Down arrow moves the list's selection instead of reaching a
    // form field.
    window.grid()->setFocus();
    const RowSet &listed = window.grid()->rows();
    ASSERT_GE(listed.rowCount(), 2);
    window.grid()->selectRow(0);
    press(Qt::Key_Down);
    EXPECT_EQ(window.partnerBox()->currentText(),
              listed.value(window.grid()->currentSourceRow(), declared<PaymentColumns>().CustName).toString());
    // Down moves to the second row as shown. The grid may be sorted, so this is checked through
    // shownRowOrder and not as source row 1.
    EXPECT_EQ(window.grid()->currentSourceRow(), window.grid()->shownRowOrder().value(1));

    // Ctrl+N starts a new payment the same way the "新增" command does.
    press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(window.isEditing());
    // The partner first; Shift+Tab goes back to the date and one Tab over the date comes back.
    EXPECT_TRUE(window.partnerBox()->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == window.partnerBox());
    // An editable combo box gives focus to its inner line edit, so the check above accepts either
    // the box or a child of it.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), window.dateBox());
    press(Qt::Key_Tab);
    // Tab must leave the date editor as a whole rather than step between its sections.
    EXPECT_NE(QApplication::focusWidget(), window.dateBox()) << "Tab stopped inside the date";

    // The inner line edit is cleared first so the typed name replaces the text instead of being
    // added to it.
    window.partnerBox()->lineEdit()->clear();
    type(partner);
    // Return moves focus to the next field. It neither saves nor closes the form.
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), window.moneyBox());
    type(QStringLiteral("2345.5"));
    press(Qt::Key_Return); // to the method
    press(Qt::Key_Return); // to the remark
    type(QStringLiteral("keyboard"));
    ASSERT_TRUE(window.isEditing()) << "Enter before the last field saved or left the form";
    // Ctrl+S saves. The rows are then counted and read back through the memo typed above.
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_FALSE(window.isEditing());
    ASSERT_EQ(m_db->scalar("SELECT COUNT(*) FROM T_Payment").toInt(), before + 1);
    const RowSet saved = m_db->select("SELECT CustName, Money, memo FROM T_Payment WHERE memo = 'keyboard'");
    ASSERT_EQ(saved.rowCount(), 1);
    EXPECT_EQ(saved.value(0, 0).toString(), partner);
    EXPECT_DOUBLE_EQ(saved.value(0, 1).toDouble(), 2345.5);

    // Esc while typing drops the typing and keeps the window; Esc again closes it.
    press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(window.isEditing());
    // The first Escape drops the new payment being typed but keeps the form open.
    press(Qt::Key_Escape);
    EXPECT_FALSE(window.isEditing());
    EXPECT_TRUE(window.isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    // The count is unchanged, which shows that neither Escape saved the dropped payment.
    EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM T_Payment").toInt(), before + 1);
}

} // namespace
