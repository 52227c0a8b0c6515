/*
 * Tests TFrm_AddBill and its two pickers by calling their slots and sending key events straight to
 * widgets. keyClick and keyClicks use sendEvent, so a handler runs before the call returns. wait
 * and waitFor pump the event loop for work the editors queue. BillWindowTest adds supplier G001
 * and opens each window with its questions answered yes, its messages collected, and the partner
 * picker always returning that supplier. products() turns codes into picker results, and typeInto
 * edits cells through the grid's model, as an editor's commit does. The tests cover entering,
 * saving, approving and browsing, remembered prices, cancel and failed saves, header checks,
 * layouts by bill type, both pickers, code lookup and keyboard entry of figures.
 */
#include "BillWindowFixture.h"
#include "TestDatabase.h"

#include "core/app/Session.h"
#include "core/bills/BillEntry.h"
#include "core/bills/BillStore.h"
#include "core/bills/BillTypes.h"
#include "core/bills/PartnerLookup.h"
#include "core/maintenance/DemoCompany.h"
#include "gui/bills/TFrm_AddBill.h"
#include "gui/bills/TFrm_SelectCust.h"
#include "gui/bills/TFrm_SelectGoods.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridTableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QElapsedTimer>
#include <QToolButton>

using namespace kesvar;
using namespace kesvar::gui;

namespace {

void keyClick(QWidget *widget, Qt::Key key)
{
    // Press and release are both sent synchronously to the widget itself, so no active window or
    // focus is needed.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void keyClicks(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Only press events are sent, carrying the character as text with key 0, as a typed
        // character arrives.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

void wait(int ms)
{
    QElapsedTimer timer;
    timer.start();
    // Processes events for at least ms milliseconds, spending at most 20 ms in each round.
    while (timer.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Queued work (a cell editor's commit, then what follows it) runs until `done`, or two seconds pass.
void waitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    // Stops at the first check that holds, or after 2000 ms. The caller checks again afterwards,
    // so a timeout shows as a failed expectation.
    while (!done() && timer.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

class BillWindowTest : public test::BillWindowFixture
{
protected:
    void SetUp() override
    {
        BillWindowFixture::SetUp();
        // The only partner at first is a supplier, the name that pickPartner returns.
        m_db->exec("INSERT INTO T_Custom (CustCode, CustName, gys, kh, flag) VALUES ('G001', '江苏沙钢', TRUE, FALSE, FALSE)");
    }

    std::unique_ptr<TFrm_AddBill> openWindow(const QString &type)
    {
        auto window = std::make_unique<TFrm_AddBill>(m_session, type, BillTypes::find(type)->direction);
        window->askYesNo = [](const QString &) { return true; };
        window->inform = [this](const QString &message) { m_messages << message; };
        // Edit_CustNameButtonClick takes this name, so every bill gets the same supplier.
        window->pickPartner = [](const QString &) { return QStringLiteral("江苏沙钢"); };
        window->show();
        return window;
    }

    QList<BillProduct> products(const QStringList &codes)
    {
        QList<BillProduct> list;
        for (const QString &code : codes)
            list << *BillProducts::find(*m_db, code);
        return list;
    }

    // Types into a line cell as the user does (through the model's edit path).
    static void typeInto(TFrm_AddBill &window, int row, const QString &field, const QVariant &value)
    {
        GridTableModel *model = window.lineGrid()->tableModel();
        const int column = model->columnOfField(field);
        // columnOfField gives a negative column for an unknown field, and ASSERT then ends the
        // helper before setData.
        ASSERT_GE(column, 0) << field.toStdString();
        // setData returns false when the model refuses the value.
        ASSERT_TRUE(model->setData(model->index(row, column), value, Qt::EditRole)) << field.toStdString();
    }

    // The warehouse drop-down is the one offering the two warehouses (with the hidden transfer list).
    static void chooseWarehouse(TFrm_AddBill &window)
    {
        // Every combo with exactly two entries is set. On a transfer form that is both warehouse
        // lists.
        for (QComboBox *combo : window.findChildren<QComboBox *>())
            if (combo->count() == 2)
                combo->setCurrentText(QStringLiteral("一号库"));
    }

    // The open editor of the current line cell.
    static QWidget *cellEditor(TFrm_AddBill &window)
    {
        QWidget *editor = window.lineGrid()->indexWidget(window.lineGrid()->currentIndex());
        EXPECT_TRUE(editor);
        // Falls back to the grid, so that keys still go somewhere when no editor is open.
        return editor ? editor : window.lineGrid();
    }

    static QToolButton *button(QWidget &window, const QString &caption)
    {
        for (QToolButton *b : window.findChildren<QToolButton *>())
            if (b->text() == caption)
                return b;
        // Callers dereference the result, so each caption asked for must exist on the window.
        return nullptr;
    }

    QStringList m_messages;
};

} // namespace

TEST_F(BillWindowTest, PurchaseReceiptIsEnteredSavedApprovedAndBrowsed)
{
    auto window = openWindow(BillTypes::PurchaseReceipt);
    // The count in the title is taken when the window is shown. It stays 0 after the saves below
    // (see the end of this test).
    EXPECT_EQ(window->windowTitle(), QStringLiteral("采购入库单 - 共0张此类单据"));
    EXPECT_EQ(window->state(), TFrm_AddBill::State::Browse);

    // Two bills give two numbers, 0001 and 0002, and something to browse back and forth.
    for (int bill = 0; bill < 2; ++bill) {
        window->AddBillExecute();
        ASSERT_EQ(window->state(), TFrm_AddBill::State::Adding);
        // The second pass expects CR-<today>-0002, from arg(bill + 1, 4, 10, '0').
        EXPECT_EQ(window->shownBillCode(),
                  QStringLiteral("CR-%1-%2").arg(QDate::currentDate().toString("yyyy-MM-dd")).arg(bill + 1, 4, 10, QChar('0')));
        EXPECT_FALSE(button(*window, QStringLiteral("添加"))->isEnabled());
        EXPECT_TRUE(button(*window, QStringLiteral("保存"))->isEnabled());
        window->Edit_CustNameButtonClick();
        chooseWarehouse(*window);
        window->pickProducts = [this](const QString &) { return products({"LW-18", "YG-20", "JG-50"}); };
        // Enter on an empty line grid begins a line in its code cell; Enter on an empty code offers the picker.
        window->lineGrid()->setFocus();
        keyClick(window->lineGrid(), Qt::Key_Return);
        GridTableModel *model = window->lineGrid()->tableModel();
        EXPECT_EQ(window->lineGrid()->currentIndex().column(), model->columnOfField("GoodsCode"));
        // Enter on the empty code editor opens the picker, which returns three products.
        keyClick(cellEditor(*window), Qt::Key_Return);
        // The picked lines are added through queued work, so the test waits for all three.
        waitFor([&] { return window->currentBill().lines.size() == 3; });
        ASSERT_EQ(window->currentBill().lines.size(), 3);
        // The picked lines start at the count; Enter walks the editable cells.
        EXPECT_EQ(window->lineGrid()->currentIndex().column(), model->columnOfField("Number"));
        keyClick(window->lineGrid(), Qt::Key_Return);
        EXPECT_EQ(window->lineGrid()->currentIndex().column(), model->columnOfField("weight"));
        typeInto(*window, 0, "Number", 10);
        typeInto(*window, 0, "Price", 91.256);
        typeInto(*window, 1, "Cjtype", QStringLiteral("重量"));
        typeInto(*window, 1, "weight", 1.5);
        // JG-50 has ratio 0, so its weight never follows a count. A count is typed so that the
        // line is not refused.
        typeInto(*window, 2, "Number", 1); // a line with neither count nor weight is refused
        EXPECT_DOUBLE_EQ(window->currentBill().lines.at(1).price(), 3900); // the list price per ton
        EXPECT_DOUBLE_EQ(window->lineGrid()->tableModel()->value(1, "Money").toDouble(), 5850);
        // From the last cell of the last line Enter begins the next line in its code cell.
        window->lineGrid()->setCurrentIndex(window->lineGrid()->model()->index(2, model->columnOfField("memo")));
        keyClick(window->lineGrid(), Qt::Key_Return);
        ASSERT_EQ(window->currentBill().lines.size(), 4);
        EXPECT_TRUE(window->currentBill().lines.at(3).goodsCode.isEmpty());
        EXPECT_EQ(window->lineGrid()->currentIndex().row(), 3);
        EXPECT_EQ(window->lineGrid()->currentIndex().column(), model->columnOfField("GoodsCode"));
        window->SaveBillExecute();
        ASSERT_EQ(window->state(), TFrm_AddBill::State::Browse) << m_messages.join(';').toStdString();
    }
    EXPECT_EQ(window->windowTitle(), QStringLiteral("采购入库单 - 共0张此类单据")); // counted when shown

    const QString newest = window->shownBillCode();
    const std::optional<Bill> stored = BillStore(*m_db).load(newest);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->header.custName, QStringLiteral("江苏沙钢"));
    EXPECT_EQ(stored->header.depotName, QStringLiteral("一号库"));
    EXPECT_EQ(stored->header.maker, QStringLiteral("Admin"));
    // Of the four lines, the empty fourth one is dropped by the save.
    ASSERT_EQ(stored->lines.size(), 3); // the line begun and left empty is not saved
    EXPECT_DOUBLE_EQ(stored->lines[0].price(), 91.26);
    EXPECT_DOUBLE_EQ(stored->lines[0].money(), 912.6);

    // Approving disables Edit. A second approve only informs that the bill is already approved.
    window->CheckBillExecute();
    EXPECT_EQ(window->statusText(), QStringLiteral("已审核"));
    EXPECT_FALSE(button(*window, QStringLiteral("编辑"))->isEnabled());
    window->CheckBillExecute();
    EXPECT_EQ(m_messages.last(), QStringLiteral("该单据已经审核！"));

    // Prior moves from the newest (approved) bill to the first one, which is unapproved.
    window->TB_PriorClick();
    EXPECT_NE(window->shownBillCode(), newest);
    EXPECT_EQ(window->statusText(), QStringLiteral("未审核"));
    EXPECT_TRUE(button(*window, QStringLiteral("编辑"))->isEnabled());
    const QString oldest = window->shownBillCode();
    // At the oldest bill, two Prior clicks are checked: after the first the button is still
    // enabled, after the second it is disabled.
    window->TB_PriorClick(); // at the oldest: stays
    EXPECT_EQ(window->shownBillCode(), oldest);
    EXPECT_TRUE(button(*window, QStringLiteral("前单"))->isEnabled());
    window->TB_PriorClick();
    EXPECT_FALSE(button(*window, QStringLiteral("前单"))->isEnabled());
    EXPECT_EQ(window->shownBillCode(), oldest);
    window->TB_NextClick();
    EXPECT_EQ(window->shownBillCode(), newest);
    EXPECT_EQ(window->statusText(), QStringLiteral("已审核"));
    // Next returns to the newest bill, which is shown with its three saved lines.
    EXPECT_EQ(window->lineGrid()->tableModel()->rowCount(), 3);
}

TEST_F(BillWindowTest, PickedLineTakesTheRememberedPriceWithItsBasis)
{
    // An earlier sales bill to the same supplier prices LW-18 by weight at 4194. Picking LW-18
    // again takes that basis and price.
    BillRequest earlier;
    earlier.header.billType = BillTypes::SalesDelivery;
    earlier.header.custName = QStringLiteral("江苏沙钢");
    earlier.header.depotName = QStringLiteral("一号库");
    LineRequest byWeight;
    byWeight.goodsCode = QStringLiteral("LW-18");
    byWeight.cjtype = QStringLiteral("重量");
    byWeight.number = 10;
    byWeight.weight = 0.24;
    byWeight.price = 4194;
    earlier.lines = {byWeight};
    // Saved through BillEntry directly, not through the window.
    BillEntry(*m_db, 2, 3).save(earlier);

    auto window = openWindow(BillTypes::SalesDelivery);
    window->AddBillExecute();
    window->Edit_CustNameButtonClick();
    window->pickProducts = [this](const QString &) { return products({"LW-18", "YG-20"}); };
    window->BT_SelGoodsClick();
    GridTableModel *model = window->lineGrid()->tableModel();
    EXPECT_EQ(model->value(0, "Cjtype").toString(), QStringLiteral("重量"));
    EXPECT_DOUBLE_EQ(model->value(0, "Price").toDouble(), 4194);
    typeInto(*window, 0, "Number", 50);
    typeInto(*window, 0, "weight", 1.13);
    // By weight, money is weight × price: 1.13 × 4194.
    EXPECT_DOUBLE_EQ(model->value(0, "Money").toDouble(), 1.13 * 4194);
    // Nothing remembered for the other product: per piece at its list price.
    EXPECT_EQ(model->value(1, "Cjtype").toString(), QStringLiteral("数量"));
    // Per piece, YG-20 takes 60, its Gprice in the fixture. By weight, the list price is its
    // Dprice of 3900, as in the first test.
    EXPECT_DOUBLE_EQ(model->value(1, "Price").toDouble(), 60);
}

TEST_F(BillWindowTest, CancelRestoresTheBillShownBeforeAndAFailedSaveKeepsTheTypedBill)
{
    auto window = openWindow(BillTypes::PurchaseReceipt);
    window->AddBillExecute();
    window->Edit_CustNameButtonClick();
    chooseWarehouse(*window);
    window->pickProducts = [this](const QString &) { return products({"LW-18"}); };
    window->BT_SelGoodsClick();
    typeInto(*window, 0, "Number", 2);
    // The first bill is saved with one LW-18 line, so it becomes the bill shown before the next
    // Add.
    window->SaveBillExecute();
    const QString first = window->shownBillCode();

    window->AddBillExecute();
    window->pickProducts = [this](const QString &) { return products({"YG-20", "JG-50"}); };
    window->BT_SelGoodsClick();
    EXPECT_EQ(window->currentBill().lines.size(), 2);
    // Cancel discards the two unsaved lines and reloads the bill shown before Add.
    window->TB_CannelClick();
    EXPECT_EQ(window->state(), TFrm_AddBill::State::Browse);
    EXPECT_EQ(window->shownBillCode(), first);
    ASSERT_EQ(window->currentBill().lines.size(), 1);
    EXPECT_EQ(window->currentBill().lines.at(0).goodsCode, QStringLiteral("LW-18"));

    // The database refuses the lines: nothing is written and the bill stays as typed.
    window->AddBillExecute();
    window->Edit_CustNameButtonClick();
    chooseWarehouse(*window);
    // The picker is still the one returning YG-20 and JG-50, so the bill gets two lines.
    window->BT_SelGoodsClick();
    typeInto(*window, 0, "Number", 1);
    typeInto(*window, 1, "Number", 1);
    const QString typedCode = window->shownBillCode();
    // Renaming the lines table makes the save fail. It is renamed back before the second save, so
    // that one succeeds.
    m_db->exec("ALTER TABLE T_BillDetail RENAME TO T_BillDetail_away");
    window->SaveBillExecute();
    m_db->exec("ALTER TABLE T_BillDetail_away RENAME TO T_BillDetail");
    EXPECT_EQ(m_messages.last(), QStringLiteral("数据出错导致单据不能保存成功,请重新点击保存按钮保存单据!"));
    // The failed save leaves the window adding, with the same code, partner and lines.
    EXPECT_EQ(window->state(), TFrm_AddBill::State::Adding);
    EXPECT_EQ(window->shownBillCode(), typedCode);
    EXPECT_EQ(window->currentBill().header.custName, QStringLiteral("江苏沙钢"));
    EXPECT_EQ(window->currentBill().lines.size(), 2);
    window->SaveBillExecute();
    EXPECT_EQ(window->state(), TFrm_AddBill::State::Browse);
    // The second save stores both lines under the code shown while typing.
    EXPECT_EQ(BillStore(*m_db).load(typedCode)->lines.size(), 2);
}

TEST_F(BillWindowTest, HeaderChecksTheoreticalWeightAndClosing)
{
    auto window = openWindow(BillTypes::SalesDelivery);
    window->AddBillExecute();
    // A save without a warehouse is refused with a message, and the window stays in the Adding
    // state.
    window->SaveBillExecute();
    EXPECT_EQ(m_messages.last(), QStringLiteral("请填写仓库名称！"));
    EXPECT_EQ(window->state(), TFrm_AddBill::State::Adding);

    window->pickProducts = [this](const QString &) { return products({"JG-50", "LW-18"}); };
    window->BT_SelGoodsClick();
    // The current row chooses which line Bt_weightClick converts.
    window->lineGrid()->setCurrentIndex(window->lineGrid()->model()->index(0, 0));
    window->Bt_weightClick();
    // JG-50 has ratio 0, so the count cannot become a weight, and the message names the product.
    EXPECT_EQ(m_messages.last(), QStringLiteral("角钢没有定义理论换算值，不能进行数量到重量的转换"));
    window->lineGrid()->setCurrentIndex(window->lineGrid()->model()->index(1, 0));
    typeInto(*window, 1, "Number", 100);
    window->Bt_weightClick();
    // 100 × 0.024 = 2.4.
    EXPECT_DOUBLE_EQ(window->currentBill().lines.at(1).weight(), 2.4);

    // Closing while adding asks; "go back" keeps the bill.
    int asked = 0;
    // An answer of 2 keeps the window open with its lines. An answer of 1 lets it close.
    window->askSaveOnClose = [&] { ++asked; return 2; };
    window->close();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->currentBill().lines.size(), 2);
    window->askSaveOnClose = [&] { ++asked; return 1; };
    window->close();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(BillWindowTest, TransferAndStockTakeLayouts)
{
    // Visibility is taken relative to the window, so labels hidden by the layout count as hidden
    // even before the window is painted.
    const auto visibleLabels = [](QWidget &window) {
        QStringList labels;
        for (QLabel *label : window.findChildren<QLabel *>())
            if (label->isVisibleTo(&window))
                labels << label->text();
        return labels;
    };
    {
        auto window = openWindow(BillTypes::Transfer);
        const QStringList labels = visibleLabels(*window);
        EXPECT_TRUE(labels.contains(QStringLiteral("调出仓")));
        EXPECT_TRUE(labels.contains(QStringLiteral("调入仓")));
        EXPECT_FALSE(labels.contains(QStringLiteral("往来单位")));
        EXPECT_TRUE(window->windowFlags() & Qt::WindowMaximizeButtonHint);

        // The destination is the warehouse list that stands in for the partner field. (Taking stock
        // that is not there would ask first: not the subject here.)
        m_db->exec("UPDATE T_SoftInfo SET NegStock = '允许'");
        window->AddBillExecute();
        chooseWarehouse(*window);
        window->SaveBillExecute();
        // chooseWarehouse set both lists to the same warehouse, so the save is refused.
        EXPECT_EQ(m_messages.last(), QStringLiteral("调出仓和调入仓不能相同！"));
        QList<QComboBox *> warehouseLists;
        for (QComboBox *combo : window->findChildren<QComboBox *>())
            if (combo->count() == 2 && combo->isVisibleTo(window.get()))
                warehouseLists << combo;
        ASSERT_EQ(warehouseLists.size(), 2);
        // The first visible two-entry list, created first, is the destination. It is stored in the
        // header's partner name, with the diaobo flag set.
        warehouseLists.first()->setCurrentText(QStringLiteral("二号库")); // created first: the destination
        window->pickProducts = [this](const QString &) { return products({"LW-18"}); };
        window->BT_SelGoodsClick();
        typeInto(*window, 0, "Number", 2);
        window->SaveBillExecute();
        ASSERT_EQ(window->state(), TFrm_AddBill::State::Browse) << m_messages.join(';').toStdString();
        const std::optional<Bill> stored = BillStore(*m_db).load(window->shownBillCode());
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->header.depotName, QStringLiteral("一号库"));
        EXPECT_EQ(stored->header.custName, QStringLiteral("二号库"));
        EXPECT_TRUE(stored->header.diaobo);
    }
    {
        // A type without the partner field hides it and saves without a partner.
        auto window = openWindow(BillTypes::StockTake);
        EXPECT_FALSE(visibleLabels(*window).contains(QStringLiteral("往来单位")));
        window->AddBillExecute();
        chooseWarehouse(*window);
        window->pickProducts = [this](const QString &) { return products({"LW-18"}); };
        window->BT_SelGoodsClick();
        // A stock take accepts a negative count.
        typeInto(*window, 0, "Number", -1); // a loss
        window->SaveBillExecute();
        EXPECT_EQ(window->state(), TFrm_AddBill::State::Browse) << m_messages.join(';').toStdString();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("仓库盘点单 - 共0张此类单据"));
        EXPECT_TRUE(BillStore(*m_db).exists(window->shownBillCode()));
    }
}

TEST_F(BillWindowTest, ProductPickerEnterSearchesThenAddsTheChosenProduct)
{
    TFrm_SelectGoods picker(m_session);
    QStringList messages;
    picker.inform = [&](const QString &m) { messages << m; };
    picker.show();
    picker.activateWindow();
    // The picker starts by listing all three fixture products.
    EXPECT_EQ(picker.availableGrid()->tableModel()->rowCount(), 3);
    picker.nameBox()->setFocus();
    // All three product names contain this character, so the search keeps three rows.
    keyClicks(picker.nameBox(), QStringLiteral("钢"));
    // Enter in the box searches and moves to what was found; nothing is added unasked.
    keyClick(picker.nameBox(), Qt::Key_Return);
    EXPECT_EQ(picker.availableGrid()->tableModel()->rowCount(), 3);
    EXPECT_TRUE(picker.selectedProducts().isEmpty());
    EXPECT_EQ(picker.focusWidget(), picker.availableGrid());
    // Insert collects products; Enter on a found product hands it, with those collected, to the bill.
    picker.availableGrid()->setCurrentIndex(picker.availableGrid()->model()->index(1, 0));
    const QString second = picker.availableGrid()->rows()
                               .value(picker.availableGrid()->currentSourceRow(), QStringLiteral("GoodsCode")).toString();
    // Insert collects the current product. A second Insert on the same product informs that it is
    // already chosen and collects nothing.
    keyClick(picker.availableGrid(), Qt::Key_Insert);
    ASSERT_EQ(picker.selectedProducts().size(), 1);
    EXPECT_EQ(picker.selectedProducts().at(0).goodsCode, second);
    keyClick(picker.availableGrid(), Qt::Key_Insert);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.value(0).endsWith(QStringLiteral("】已经选择！")));

    // Typing in the list starts the next search in the box last used.
    keyClicks(picker.availableGrid(), QStringLiteral("螺"));
    EXPECT_EQ(picker.nameBox()->text(), QStringLiteral("螺"));
    keyClick(picker.nameBox(), Qt::Key_Return);
    // Only LW-18's name matches the new text.
    EXPECT_EQ(picker.availableGrid()->tableModel()->rowCount(), 1);
    // Enter on a product accepts the dialog. The collected product comes first and the current
    // one, LW-18, second.
    keyClick(picker.availableGrid(), Qt::Key_Return);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    ASSERT_EQ(picker.selectedProducts().size(), 2);
    EXPECT_EQ(picker.selectedProducts().at(1).goodsCode, QStringLiteral("LW-18"));

    // A new picker waits in its code box; Esc closes it with nothing chosen.
    TFrm_SelectGoods next(m_session);
    next.show();
    // A new picker starts with the focus in its code box. Esc rejects and hides it.
    EXPECT_EQ(next.focusWidget(), next.codeBox());
    keyClick(next.codeBox(), Qt::Key_Escape);
    EXPECT_EQ(next.result(), QDialog::Rejected);
    EXPECT_FALSE(next.isVisible());
}

TEST_F(BillWindowTest, PickersStartWithWhatWasTyped)
{
    // box points to the box expected to receive the typed text, and found is the number of rows
    // the search must list.
    struct Case { const char *typed; QLineEdit *(TFrm_SelectGoods::*box)() const; int found; };
    const Case cases[] = {
        {"LW", &TFrm_SelectGoods::codeBox, 1},      // codes contain it
        {"lwg", &TFrm_SelectGoods::quickCodeBox, 1}, // only quick codes do
        {"角", &TFrm_SelectGoods::nameBox, 1},
        {"无此钢材", &TFrm_SelectGoods::nameBox, 0},
    };
    for (const Case &c : cases) {
        TFrm_SelectGoods picker(m_session);
        picker.startWith(QString::fromUtf8(c.typed));
        picker.show(); // as the bill window opens it
        // The starting search runs after show(), so the row count is polled for up to two seconds.
        QTest::qWaitFor([&] { return picker.availableGrid()->tableModel()->rowCount() == c.found; }, 2000);
        EXPECT_EQ((picker.*c.box)()->text(), QString::fromUtf8(c.typed)) << c.typed;
        EXPECT_EQ(picker.availableGrid()->tableModel()->rowCount(), c.found) << c.typed;
    }

    // A second supplier and a customer. startWith with Suppliers lists only the two suppliers
    // whose names contain the text.
    m_db->exec("INSERT INTO T_Custom (CustCode, CustName, barCode, gys, kh, flag) VALUES"
               " ('G002', '江苏沙钢物流', 'JSSGWL', TRUE, FALSE, FALSE), ('K001', '江苏建工', 'JSJG', FALSE, TRUE, FALSE)");
    TFrm_SelectCust partners(m_session);
    partners.startWith(QStringLiteral("江苏"), PartnerKind::Suppliers);
    ASSERT_EQ(partners.list()->tableModel()->rowCount(), 2);
    // With no row chosen by the test, the first listed supplier is returned.
    partners.ReturnChosenPartner();
    EXPECT_EQ(partners.chosenName(), QStringLiteral("江苏沙钢"));
}

TEST_F(BillWindowTest, EnterOnTypedPartnerTextLooksThePartnerUp)
{
    m_db->exec("UPDATE T_Custom SET barCode = 'JSSG' WHERE CustCode = 'G001'");
    m_db->exec("INSERT INTO T_Custom (CustCode, CustName, barCode, gys, kh, flag) VALUES"
               " ('G002', '江苏沙钢物流', 'JSSGWL', TRUE, FALSE, FALSE), ('K001', '华东建工', 'HDJG', FALSE, TRUE, FALSE)");
    auto window = openWindow(BillTypes::PurchaseReceipt);
    window->activateWindow();
    window->AddBillExecute();
    QLineEdit *partner = nullptr;
    for (QLineEdit *edit : window->findChildren<QLineEdit *>())
        if (edit->actions().size() == 1) // the field with the picker button
            partner = edit;
    ASSERT_TRUE(partner);

    // opened is the text the picker got (null when it stays closed), chosen is what the picker
    // returns, and shown is the field's text after Enter.
    struct Case { const char *typed; const char *opened; const char *chosen; const char *shown; };
    const Case cases[] = {
        {"G001", nullptr, nullptr, "江苏沙钢"},                         // a code
        {"jssg", nullptr, nullptr, "江苏沙钢"},                         // a quick code, any letter case
        {"江苏沙钢物流", nullptr, nullptr, "江苏沙钢物流"},             // a name
        {"沙钢", "沙钢", "江苏沙钢物流", "江苏沙钢物流"},               // several: the picker, filtered
        {"沙钢", "沙钢", "", "沙钢"},                                   // left without choosing: kept
        {"钢物", nullptr, nullptr, "江苏沙钢物流"},                     // part of one name
        {"新来的供应商", nullptr, nullptr, "新来的供应商"},             // nobody: kept as typed
        {"HDJG", nullptr, nullptr, "HDJG"},                             // a customer is no supplier
    };
    for (const Case &c : cases) {
        QString opened;
        // A fresh picker for each case returns that case's choice. An empty choice means the
        // picker was left without choosing.
        window->pickPartner = [&](const QString &typed) {
            opened = typed;
            return QString::fromUtf8(c.chosen);
        };
        partner->setFocus();
        partner->setText(QString::fromUtf8(c.typed));
        keyClick(partner, Qt::Key_Return);
        EXPECT_EQ(opened, c.opened ? QString::fromUtf8(c.opened) : QString()) << c.typed;
        EXPECT_EQ(partner->text(), QString::fromUtf8(c.shown)) << c.typed;
    }
}

TEST_F(BillWindowTest, TypedCodesFillTheLineOrOpenThePickerWithTheirText)
{
    auto window = openWindow(BillTypes::PurchaseReceipt);
    window->AddBillExecute();
    // opened is the picker's starting text, and product is the code the new line must end up with.
    struct Case
    {
        const char *typed;
        const char *opened; // the picker's starting text, nullptr when it stays closed
        const char *product;
    };
    const Case cases[] = {
        {"YG-20", nullptr, "YG-20"}, // a code
        {"jg", nullptr, "JG-50"},    // a quick code
        {"L", nullptr, "LW-18"},     // the one code beginning so
        {"X9", "X9", "YG-20"},       // unknown: the picker, with what was typed
    };
    for (const Case &c : cases) {
        QString opened;
        bool pickerOpened = false;
        window->pickProducts = [&](const QString &text) {
            pickerOpened = true;
            opened = text;
            return products({"YG-20"});
        };
        const int lines = int(window->currentBill().lines.size());
        window->lineGrid()->setFocus();
        if (lines == 0) {
            // The first character typed on the grid opens an editor in a new line, and the rest
            // goes to that editor.
            keyClicks(window->lineGrid(), QString::fromUtf8(c.typed).left(1)); // typing begins the first line
            keyClicks(cellEditor(*window), QString::fromUtf8(c.typed).mid(1));
        } else {
            // Later lines start from the memo cell of the last line, where Enter begins a new one.
            window->lineGrid()->setCurrentIndex(window->lineGrid()->model()->index(
                lines - 1, window->lineGrid()->tableModel()->columnOfField("memo")));
            keyClick(window->lineGrid(), Qt::Key_Return); // past the last cell: a new line
            keyClicks(cellEditor(*window), QString::fromUtf8(c.typed));
        }
        keyClick(cellEditor(*window), Qt::Key_Return);
        // The lookup or the picker fills the line through queued work, so the test waits until the
        // new line has a code.
        waitFor([&] { return window->currentBill().lines.size() == lines + 1
                             && !window->currentBill().lines.last().goodsCode.isEmpty(); });
        EXPECT_EQ(pickerOpened, c.opened != nullptr) << c.typed;
        EXPECT_EQ(opened, c.opened ? QString::fromUtf8(c.opened) : QString()) << c.typed;
        ASSERT_EQ(window->currentBill().lines.size(), lines + 1) << c.typed;
        EXPECT_EQ(window->currentBill().lines.last().goodsCode, QString::fromUtf8(c.product)) << c.typed;
        // On to the count of the line just filled.
        EXPECT_EQ(window->lineGrid()->currentIndex().column(), window->lineGrid()->tableModel()->columnOfField("Number"));
    }
}

TEST_F(BillWindowTest, PartnerPickerReturnsTheChosenName)
{
    TFrm_SelectCust picker(m_session);
    picker.show();
    ASSERT_EQ(picker.list()->tableModel()->rowCount(), 1);
    picker.list()->setCurrentIndex(picker.list()->model()->index(0, 0));
    picker.ReturnChosenPartner();
    EXPECT_EQ(picker.chosenName(), QStringLiteral("江苏沙钢"));
    EXPECT_EQ(picker.result(), QDialog::Accepted);
}

// With KESVAR_SCREEN_GRAB=<seconds> the sample company's sales window stays up for a screen grab.
TEST(BillWindowScreenGrab, SampleCompanySalesWindow)
{
    // Unset or non-positive values skip the test, so normal runs never block on it.
    const int seconds = qEnvironmentVariableIntValue("KESVAR_SCREEN_GRAB");
    if (seconds <= 0)
        GTEST_SKIP() << "set KESVAR_SCREEN_GRAB to keep the window up";
    test::TestDatabase testDb;
    auto db = testDb.open();
    DemoCompany(*db).fill();
    Session session;
    session.db = db.get();
    session.operatorName = QStringLiteral("Admin");
    session.authority = AuthorityFlags::everything();
    TFrm_AddBill window(session, BillTypes::SalesDelivery, BillTypes::Issue);
    window.show();
    if (qEnvironmentVariableIsSet("KESVAR_SCREEN_GRAB_ADD")) {
        // HG-200 comes from the demo data, not the fixture.
        window.pickProducts = [&](const QString &) { return QList<BillProduct>{*BillProducts::find(*db, "LW-18"), *BillProducts::find(*db, "HG-200")}; };
        window.AddBillExecute();
        window.BT_SelGoodsClick();
    }
    // Keeps the window up and painted for the requested seconds.
    wait(seconds * 1000);
}

TEST_F(BillWindowTest, FiguresAreTypedIntoTheCellsByKeyboard)
{
    auto window = openWindow(BillTypes::PurchaseReceipt);
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->AddBillExecute();
    window->pickProducts = [this](const QString &) { return products({"LW-18"}); };
    window->BT_SelGoodsClick();
    DataGrid *grid = window->lineGrid();
    GridTableModel *model = grid->tableModel();
    // After the pick, the current cell is the count of the new line.
    ASSERT_EQ(grid->currentIndex().column(), model->columnOfField("Number"));
    grid->setFocus();
    QTest::qWaitFor([&] { return grid->hasFocus(); }, 2000);
    // Typing starts the editor on the current cell; the keys then go to whatever has the focus.
    const auto type = [](const QString &text) {
        for (const QChar c : text) {
            QWidget *target = QApplication::focusWidget();
            ASSERT_TRUE(target);
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
        }
    };
    type(QStringLiteral("12"));
    keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // With a ratio, the weight follows the count (12 × 0.024 = 0.288). Enter then passes the
    // weight and basis cells and lands on the price.
    waitFor([&] { return grid->currentIndex().column() == model->columnOfField("Price"); });
    // The weight followed the count (ratio 0.024), so Enter passes it and the basis for the price.
    EXPECT_DOUBLE_EQ(window->currentBill().lines.at(0).number(), 12);
    EXPECT_DOUBLE_EQ(window->currentBill().lines.at(0).weight(), 0.288);
    EXPECT_EQ(grid->currentIndex().column(), model->columnOfField("Price"));
    // Shift+Tab visits every cell typed into: back over the basis to the weight.
    keyClick(grid, Qt::Key_Backtab);
    keyClick(grid, Qt::Key_Backtab);
    EXPECT_EQ(grid->currentIndex().column(), model->columnOfField("weight"));
    // F2 opens the editor on the current cell before typing.
    keyClick(grid, Qt::Key_F2);
    type(QStringLiteral("0.3"));
    keyClick(QApplication::focusWidget(), Qt::Key_Return);
    waitFor([&] { return grid->currentIndex().column() == model->columnOfField("Price"); });
    EXPECT_DOUBLE_EQ(window->currentBill().lines.at(0).weight(), 0.3);
    // A typed weight marks the line as weighed, so a later count change does not recompute it.
    EXPECT_TRUE(window->currentBill().lines.at(0).isWeighed());
    EXPECT_EQ(grid->currentIndex().column(), model->columnOfField("Price"));
    // A weighed weight stays when the count changes; letters never reach a figure.
    grid->setCurrentIndex(grid->model()->index(0, model->columnOfField("Number")));
    keyClick(grid, Qt::Key_F2);
    // The letter is not taken, so "1x5" gives the count 15 while the weighed 0.3 stays.
    type(QStringLiteral("1x5"));
    keyClick(QApplication::focusWidget(), Qt::Key_Return);
    waitFor([&] { return window->currentBill().lines.at(0).number() == 15; });
    EXPECT_DOUBLE_EQ(window->currentBill().lines.at(0).number(), 15);
    EXPECT_DOUBLE_EQ(window->currentBill().lines.at(0).weight(), 0.3);
    // A non-numeric value set through the model is refused, and the count stays 15.
    model->setData(model->index(0, model->columnOfField("Number")), QStringLiteral("abc"), Qt::EditRole);
    EXPECT_DOUBLE_EQ(window->currentBill().lines.at(0).number(), 15);
    EXPECT_DOUBLE_EQ(model->value(0, "Number").toDouble(), 15);
}
