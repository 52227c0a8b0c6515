/*
 * Tests that a bill can be entered, saved, approved and printed by keys alone, with the real focus
 * and shortcut handling of a shown TFrm_AddBill. Keyboard delivers each key to the active popup or
 * else to the focused widget through QTest, counts every press, and runs queued events afterwards.
 * The fixture opens the window with its callbacks replaced: questions are answered yes, messages
 * are collected, and the product picker only records what it was opened with. The tests walk the
 * header with Enter, then type code, count and price into each line. They then read the saved bill
 * back through BillStore and compare its figures.
 */
#include "BillWindowFixture.h"

#include "core/app/Session.h"
#include "core/bills/BillEntry.h"
#include "core/bills/BillStore.h"
#include "core/bills/BillTypes.h"
#include "core/users/AuthorityItems.h"
#include "gui/bills/TFrm_AddBill.h"
#include "gui/grid/DataGrid.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <iostream>

using namespace kesvar;
using namespace kesvar::gui;

namespace {

using Command = TFrm_AddBill::Command;

// Keys as a clerk presses them: to the open popup, else to the focused widget, through the
// shortcut map; each press counted.
struct Keyboard
{
    // Counts every key, including each typed character. The twenty-line test derives keys per line
    // from this count.
    int presses = 0;

    static QWidget *target()
    {
        // An open popup, such as a completer or drop-down list, takes the keys before the field
        // beneath it.
        QWidget *popup = QApplication::activePopupWidget();
        return popup ? popup : QApplication::focusWidget();
    }
    // Runs what the key queued (a cell editor's commit, then what follows it) to the end.
    static void settle()
    {
        // A key's effect can arrive over several event rounds: an editor's commit posts work,
        // which posts more. So several rounds are run, then the posted events are flushed, then
        // one more round.
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ++presses;
        QWidget *to = target();
        // ASSERT inside a void helper returns only from press, so the test goes on and fails later
        // at its own checks.
        ASSERT_TRUE(to) << "no widget has the keyboard";
        QTest::keyClick(to, key, modifiers);
        settle();
    }
    void type(const QString &text)
    {
        for (const QChar c : text) {
            ++presses;
            QWidget *to = target();
            ASSERT_TRUE(to) << "no widget has the keyboard";
            // keyClick takes the character as a Latin-1 char. Every text typed in this file is
            // ASCII codes and figures.
            QTest::keyClick(to, c.toLatin1());
        }
        // Events are settled once after the whole text, not after each character, so a code
        // reaches the lookup only when Enter is pressed.
        settle();
    }
    void enter() { press(Qt::Key_Return); }
};

class BillKeyboardTest : public test::BillWindowFixture
{
protected:
    void SetUp() override
    {
        BillWindowFixture::SetUp();
        // One supplier (G001, quick code JSSG) and one customer (K001, quick code HDJG), told
        // apart by the gys and kh flags.
        m_db->exec("INSERT INTO T_Custom (CustCode, CustName, barCode, gys, kh, flag) VALUES"
                   " ('G001', '江苏沙钢', 'JSSG', TRUE, FALSE, FALSE), ('K001', '华东建工', 'HDJG', FALSE, TRUE, FALSE)");
        // The sales bills here sell from an empty stock; the negative-stock question is tested on its own.
        m_db->exec("UPDATE T_SoftInfo SET NegStock = '允许'");
    }

    std::unique_ptr<TFrm_AddBill> openWindow(const QString &type)
    {
        // The direction comes from the bill type's table entry. The types opened here are all
        // known to BillTypes::find.
        auto window = std::make_unique<TFrm_AddBill>(m_session, type, BillTypes::find(type)->direction);
        // Every yes/no question is answered yes, so no modal box ever blocks the key sequence.
        window->askYesNo = [](const QString &) { return true; };
        window->inform = [this](const QString &message) { m_messages << message; };
        // The picker adds no lines and only records its starting text. So a code that fails its
        // lookup shows up in m_pickerOpenedWith, and no line is added for it.
        window->pickProducts = [this](const QString &typed) {
            m_pickerOpenedWith << typed;
            return QList<BillProduct>();
        };
        SharedActions shared;
        // The action's parent is the window, so it is destroyed with the window. bindCommands
        // attaches the window's print command to it, so Ctrl+P is counted in m_printed.
        shared.print = m_print = new QAction(window.get());
        QObject::connect(m_print, &QAction::triggered, [this] { ++m_printed; });
        window->bindCommands(shared);
        window->show();
        window->activateWindow();
        // Shortcuts and focus reach the window only once it is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    // What the amount of a stored line must be, from its raw figures.
    static double amountOf(const BillLine &line)
    {
        // ByCount lines multiply price by count, and others multiply it by weight. For example,
        // 3700 × 10 gives 37000 for the first line below.
        return line.price() * (line.cjtype() == BillLine::ByCount ? line.number() : line.weight());
    }

    QStringList m_messages;
    QStringList m_pickerOpenedWith;
    QAction *m_print = nullptr;
    int m_printed = 0;
};

} // namespace

TEST_F(BillKeyboardTest, ABillIsEnteredSavedApprovedAndPrintedByKeysAlone)
{
    auto window = openWindow(BillTypes::PurchaseReceipt);
    Keyboard keys;
    // Ctrl+N starts a new bill, which must put the window into the Adding state.
    keys.press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(window->state(), TFrm_AddBill::State::Adding);
    keys.press(Qt::Key_Tab); // one Tab leaves the date
    keys.type("jssg");
    keys.enter(); // the quick code becomes the partner's name
    // Down on the empty warehouse box selects its first entry.
    keys.press(Qt::Key_Down); // the empty warehouse box takes the first warehouse
    for (int field = 0; field < 6; ++field) // warehouse, own number, salesperson, invoice, transport, remark
        keys.enter();
    // Into the lines: code, count, price; a hand-weighed weight on the line without a ratio.
    const struct
    {
        // A null weight means the weight is left to follow from count × ratio, and Enter on the
        // count skips it.
        const char *code, *count, *weight, *price;
    } lines[] = {
        {"LW", "10", nullptr, "3700"},  // the one code beginning so; weight follows at 0.024
        {"yg", "20", nullptr, "61.5"},  // a quick code
        {"JG-50", "5", "0.4", "96"},    // ratio 0: the weight is typed
    };
    for (const auto &l : lines) {
        keys.type(QString::fromUtf8(l.code));
        keys.enter();
        keys.type(QString::fromUtf8(l.count));
        keys.enter();
        // Only the product with ratio 0 stops at the weight cell after the count, so only there is
        // a weight typed.
        if (l.weight) {
            keys.type(QString::fromUtf8(l.weight));
            keys.enter();
        }
        keys.type(QString::fromUtf8(l.price));
        keys.enter(); // past the empty remark: the next line
    }
    // "LW" begins only LW-18, "yg" is a quick code, and JG-50 is an exact code, so none of the
    // three lookups may open the picker.
    EXPECT_TRUE(m_pickerOpenedWith.isEmpty()) << m_pickerOpenedWith.join(',').toStdString();
    keys.press(Qt::Key_S, Qt::ControlModifier);
    // On a refused save, the collected messages in the failure output tell why.
    ASSERT_EQ(window->state(), TFrm_AddBill::State::Browse) << m_messages.join(';').toStdString();

    const std::optional<Bill> stored = BillStore(*m_db).load(window->shownBillCode());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->header.custName, QStringLiteral("江苏沙钢"));
    EXPECT_EQ(stored->header.depotName, QStringLiteral("一号库"));
    // The last Enter on a price begins a fourth, empty line, which the save drops.
    ASSERT_EQ(stored->lines.size(), 3); // the line begun after the last is not saved
    const struct
    {
        const char *code;
        double number, weight, price;
    } expected[] = {{"LW-18", 10, 0.24, 3700}, {"YG-20", 20, 0.3, 61.5}, {"JG-50", 5, 0.4, 96}};
    for (int i = 0; i < 3; ++i) {
        const BillLine &line = stored->lines.at(i);
        EXPECT_EQ(line.goodsCode, QString::fromUtf8(expected[i].code));
        EXPECT_DOUBLE_EQ(line.number(), expected[i].number) << i;
        EXPECT_DOUBLE_EQ(line.weight(), expected[i].weight) << i;
        EXPECT_DOUBLE_EQ(line.price(), expected[i].price) << i;
        EXPECT_DOUBLE_EQ(line.money(), amountOf(line)) << i;
    }
    EXPECT_DOUBLE_EQ(stored->lines.at(0).money(), 37000); // by count at the list basis

    // F9 approves and Shift+F9 takes the approval back. The status text reflects each step.
    keys.press(Qt::Key_F9);
    EXPECT_EQ(window->statusText(), QStringLiteral("已审核"));
    keys.press(Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(window->statusText(), QStringLiteral("未审核"));
    // Ctrl+P triggers the shared print action once.
    keys.press(Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(m_printed, 1);
    // Each shortcut is in its button's tooltip.
    for (const auto &[command, key] : {std::pair{Command::Add, "Ctrl+N"}, std::pair{Command::Save, "Ctrl+S"},
                                       std::pair{Command::Cancel, "Esc"}, std::pair{Command::Approve, "F9"},
                                       std::pair{Command::Unapprove, "Shift+F9"}, std::pair{Command::Print, "Ctrl+P"}})
        EXPECT_TRUE(window->commandButton(command)->toolTip().contains(QString::fromLatin1(key)))
            << window->commandButton(command)->toolTip().toStdString();
}

TEST_F(BillKeyboardTest, UnknownCodeOpensThePickerWithItsTextAndEscCancelsTheBill)
{
    auto window = openWindow(BillTypes::PurchaseReceipt);
    Keyboard keys;
    keys.press(Qt::Key_N, Qt::ControlModifier);
    // Focus goes straight to the line grid, skipping the header fields.
    window->lineGrid()->setFocus();
    keys.type("Q7");
    keys.enter();
    // Q7 matches no code, quick code or code beginning, so the picker opens with exactly what was
    // typed.
    EXPECT_EQ(m_pickerOpenedWith, QStringList{QStringLiteral("Q7")});
    // Esc leaves the bill; with nothing typed there is nothing to ask.
    int asked = 0;
    // Replaces the close question with a counter. It stays zero because the picker added no line,
    // leaving nothing to ask about.
    window->askSaveOnClose = [&] { ++asked; return 1; };
    keys.press(Qt::Key_Escape);
    EXPECT_EQ(window->state(), TFrm_AddBill::State::Browse);
    EXPECT_EQ(asked, 0);
    // Esc leaves the Adding state but not the window.
    EXPECT_TRUE(window->isVisible());
}

TEST_F(BillKeyboardTest, TheNumberFollowsTheDateBeforeTheFirstSave)
{
    auto window = openWindow(BillTypes::PurchaseReceipt);
    // The slot is called directly; only the date matters here.
    window->AddBillExecute();
    const QDate day = QDate::currentDate().addDays(-3);
    window->findChild<QDateEdit *>()->setDate(day);
    // A date three days back gives CR-<that date>-0001, since no bill of that type exists on that
    // day.
    EXPECT_EQ(window->shownBillCode(), QStringLiteral("CR-%1-0001").arg(day.toString(QStringLiteral("yyyy-MM-dd"))));
    EXPECT_EQ(window->findChild<QDateEdit *>()->date(), day);
}

TEST_F(BillKeyboardTest, CommandsFollowTheOperatorsAuthorityAndAShortcutSaysWhyNot)
{
    BillRequest earlier;
    earlier.header.billType = BillTypes::PurchaseReceipt;
    earlier.header.custName = QStringLiteral("江苏沙钢");
    earlier.header.depotName = QStringLiteral("一号库");
    earlier.lines = {LineRequest{QStringLiteral("LW-18"), {}, 1, 0.024, 3700, {}}};
    // The saved bill gives Delete, Edit, Approve and Unapprove a bill to act on when the window
    // opens.
    BillEntry(*m_db, 2, 3).save(earlier);

    // Full authority with two rows turned off, each found from its item code through
    // AuthorityItems::rowOf.
    AuthorityFlags limited = AuthorityFlags::everything();
    for (const char *code : {"1303", "1305"}) // "删除单据", "审核单据"
        limited.set(AuthorityItems::rowOf(QString::fromLatin1(code)), false);
    m_session.authority = limited;
    auto window = openWindow(BillTypes::PurchaseReceipt);
    EXPECT_FALSE(window->commandButton(Command::Delete)->isEnabled());
    EXPECT_FALSE(window->commandButton(Command::Approve)->isEnabled());
    EXPECT_TRUE(window->commandButton(Command::Edit)->isEnabled());
    EXPECT_TRUE(window->commandButton(Command::Unapprove)->isEnabled());
    Keyboard keys;
    // F9 still reaches the window while the Approve button is disabled. It informs the operator of
    // the missing authority and leaves the bill unapproved.
    keys.press(Qt::Key_F9);
    EXPECT_EQ(m_messages, QStringList{QStringLiteral("您没有【审核单据】的权限！")});
    EXPECT_EQ(window->statusText(), QStringLiteral("未审核"));
}

// The clerk's day: a 20-line sales bill typed through, with the keys it takes and the time.
TEST_F(BillKeyboardTest, TwentyLineSalesBillByKeys)
{
    QStringList codes;
    for (int p = 1; p <= 20; ++p) {
        // Pads to two digits, giving P01 … P20.
        const QString code = QStringLiteral("P%1").arg(p, 2, 10, QLatin1Char('0'));
        m_db->exec("INSERT INTO T_Goods (GoodsCode, GoodsName, GoodsUnit, Units, hxl, Gprice, Dprice, flag)"
                   " VALUES (?, '螺纹钢', 'Φ18', '支', 0.024, 90, 3720, FALSE)", {code});
        codes << code;
    }
    auto window = openWindow(BillTypes::SalesDelivery);
    QElapsedTimer clock;
    clock.start();
    Keyboard keys;
    keys.press(Qt::Key_N, Qt::ControlModifier);
    keys.press(Qt::Key_Tab);
    keys.type("hdjg");
    keys.enter();
    keys.press(Qt::Key_Down);
    for (int field = 0; field < 6; ++field)
        keys.enter();
    // The header's keys are recorded so that the per-line figure counts only line keys.
    const int headerKeys = keys.presses;
    for (const QString &code : codes) {
        keys.type(code);
        keys.enter();
        keys.type("12");
        keys.enter();
        keys.type("3700");
        keys.enter();
    }
    // Each line takes the code (3 keys), Enter, "12", Enter, "3700" and Enter: 3+1+2+1+4+1 = 12
    // keys. That exactly meets the limit checked below.
    const double perLine = double(keys.presses - headerKeys) / codes.size();
    keys.press(Qt::Key_S, Qt::ControlModifier);
    // The time includes the save after the last line.
    const qint64 ms = clock.elapsed();
    ASSERT_EQ(window->state(), TFrm_AddBill::State::Browse) << m_messages.join(';').toStdString();
    const std::optional<Bill> stored = BillStore(*m_db).load(window->shownBillCode());
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->lines.size(), 20);
    for (const BillLine &line : stored->lines) {
        EXPECT_DOUBLE_EQ(line.number(), 12);
        // 12 × 0.024 = 0.288, with the weight following the count on each line.
        EXPECT_DOUBLE_EQ(line.weight(), 0.288);
        EXPECT_DOUBLE_EQ(line.money(), 12 * 3700);
    }
    // Printed for reading only. The one checked figure is keys per line.
    std::cout << "[ keys     ] 20 lines: " << keys.presses << " key presses (" << headerKeys << " for the header), "
              << perLine << " per line, " << ms << " ms in all" << std::endl;
    EXPECT_LE(perLine, 12);
}
