/*
 * Exercises the master-data windows on a test database seeded with two warehouses. These are the
 * product and partner editors driven through a RecordCursor, the product, partner, warehouse and
 * dictionary windows, the company dialog and the two pickers. A MessageBoxes helper answers every
 * box with Yes or OK and records its text, so tests compare what the user would have read.
 * typeInto sends characters one key at a time so the edits' key filters act, while setText skips
 * them, as pasting would. Several tests pump the event loop so open lists can follow saves made
 * elsewhere.
 */
#include "TestDatabase.h"

#include "core/app/Session.h"
#include "core/masterdata/Dictionaries.h"
#include "core/masterdata/Partners.h"
#include "core/masterdata/Products.h"
#include "core/masterdata/Warehouses.h"
#include "gui/bills/TFrm_SelectCust.h"
#include "gui/bills/TFrm_SelectGoods.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridTableModel.h"
#include "gui/masterdata/NumberEdit.h"
#include "gui/masterdata/RecordCursor.h"
#include "gui/masterdata/TFrm_AddCust.h"
#include "gui/masterdata/TFrm_AddGoods.h"
#include "gui/masterdata/TFrm_Company.h"
#include "gui/masterdata/TFrm_Custom.h"
#include "gui/masterdata/TFrm_Depot.h"
#include "gui/masterdata/TFrm_Goods.h"
#include "gui/masterdata/TFrm_Other.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QKeyEvent>
#include <QTimer>

using namespace kesvar;
using namespace kesvar::gui;
using kesvar::test::DatabaseTest;

namespace {

// Answers every message box that opens (Yes or OK) and remembers its text.
class MessageBoxes : public QObject
{
public:
    MessageBoxes()
    {
        // Polling every 10 ms reaches boxes opened inside another modal loop. The texts accumulate
        // in the order the boxes appeared and are cleared only by the tests.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            texts << box->text();
            // Yes is preferred, so confirmations such as deletions are accepted; plain notices
            // fall back to Ok.
            QAbstractButton *answer = box->button(QMessageBox::Yes);
            if (!answer)
                answer = box->button(QMessageBox::Ok);
            answer->click();
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

// Types the characters one key press at a time, as a user would.
void typeInto(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        // Key code 0 with the character as the event text, so widgets that filter on the typed
        // text see each character separately.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

class MasterDataWindows : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The session points at the fixture's database, so windows built from it read and write
        // the same data the assertions query.
        m_session.db = &db();
        Warehouses warehouses(db());
        // Two warehouses give the opening-stock grid two rows and the warehouse window two
        // entries.
        warehouses.add("一号库");
        warehouses.add("二号库");
    }

    Session &session() { return m_session; }

    Product product(const QString &code, const QString &name)
    {
        // Starts from the product defaults so only the code and name differ between test products.
        Product p = Product::newDefaults();
        p.goodsCode = code;
        p.goodsName = name;
        return p;
    }

    // The helper's timer runs from construction, so boxes opened while a window is being built are
    // also answered and recorded.
    MessageBoxes messages;

private:
    Session m_session;
};

} // namespace

TEST_F(MasterDataWindows, ProductEditorAddsWithOpeningStockAndStartsTheNextWithoutIt)
{
    // The cursor reads its rows through the lambda on each reload and keys them on GoodsCode; the
    // editor walks these rows.
    RecordCursor cursor("GoodsCode", [this] { return Products(db()).list(); });
    cursor.reload();
    TFrm_AddGoods editor(session(), cursor, true);
    EXPECT_EQ(editor.windowTitle(), "钢材资料新增");
    EXPECT_EQ(editor.Edit_Hxl->text(), ""); // no ratio until one is known
    EXPECT_EQ(editor.Edit_UpNum->text(), "0");
    ASSERT_EQ(editor.DBGridEh1->rows().rowCount(), 2);

    editor.Edit_GoodsCode->setText("A1");
    editor.Edit_GoodsName->setText("钢材abc");
    // The bar code box is filled from the name as soon as the name is set.
    EXPECT_EQ(editor.Edit_BarCode->text(), "GCabc");
    editor.Edit_Dprice->clear();
    // Typed keys drop the x, so 35x0.5 ends up as 350.5.
    typeInto(editor.Edit_Dprice, "35x0.5");
    EXPECT_EQ(editor.Edit_Dprice->text(), "350.5");
    // Row 1 is the second warehouse; giving it a count and a basis stores opening stock there,
    // which is read back at index 1.
    editor.DBGridEh1->tableModel()->setValue(1, "StartNum", 4.0);
    editor.DBGridEh1->tableModel()->setValue(1, "Cjtype", "数量");
    // On failure the recorded box texts are printed, joined by bars.
    ASSERT_TRUE(editor.TB_SaveClick()) << messages.texts.join('|').toStdString();

    const auto saved = Products(db()).find("A1");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->dprice, 350.5);
    EXPECT_EQ(Products(db()).openingStock("A1").at(1).startNum, 4.0);
    // Ready for the next product: every warehouse again, with empty cells.
    EXPECT_TRUE(editor.AddMode());
    EXPECT_TRUE(editor.Edit_GoodsCode->text().isEmpty());
    const RowSet &grid = editor.DBGridEh1->rows();
    ASSERT_EQ(grid.rowCount(), 2);
    for (int r = 0; r < grid.rowCount(); ++r)
        for (const char *field : {"StartNum", "Startweight", "StartPrice", "Cjtype"})
            EXPECT_TRUE(grid.value(r, field).toString().isEmpty()) << field;

    // The next product saved without touching the grid has no opening stock.
    editor.Edit_GoodsCode->setText("A2");
    editor.Edit_GoodsName->setText("扁钢");
    ASSERT_TRUE(editor.TB_SaveClick()) << messages.texts.join('|').toStdString();
    // Without grid edits, each warehouse's opening count is empty or zero.
    for (const OpeningStock &o : Products(db()).openingStock("A2"))
        EXPECT_EQ(o.startNum.value_or(0), 0) << o.depotName.toStdString();
    EXPECT_TRUE(messages.texts.isEmpty());

    // The basis cell offers the two bases.
    EXPECT_EQ(editor.DBGridEh1->pickList("Cjtype"), (QStringList{"数量", "重量"}));
}

TEST_F(MasterDataWindows, ProductEditorRefusalsShowTheMessageAndSaveNothing)
{
    RecordCursor cursor("GoodsCode", [this] { return Products(db()).list(); });
    cursor.reload();
    TFrm_AddGoods editor(session(), cursor, true);
    editor.show();

    struct Case { const char *code; const char *name; const char *upnum; const char *message; QWidget *focus; };
    // Each case leaves one field wrong; the save must fail with exactly that message and move
    // focus to the offending box.
    const Case cases[] = {
        {"", "x", "0", "请输入编码！!", editor.Edit_GoodsCode},
        {"B1", "", "0", "请输入名称！!", editor.Edit_GoodsName},
        {"B1", "x", "1.2.3", "库存上限必须是数字!", editor.Edit_UpNum},
    };
    for (const Case &c : cases) {
        messages.texts.clear();
        editor.Edit_GoodsCode->setText(c.code);
        editor.Edit_GoodsName->setText(c.name);
        editor.Edit_UpNum->setText(c.upnum);
        EXPECT_FALSE(editor.TB_SaveClick());
        EXPECT_EQ(messages.texts, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(editor.focusWidget(), c.focus) << c.message;
    }
    EXPECT_TRUE(Products(db()).list().isEmpty());
}

TEST_F(MasterDataWindows, ProductEditorWalksTheListAndCopiesIntoNew)
{
    Product first = product("A1", "圆钢");
    first.goodsUnit = "φ20";
    // The first product gets an opening stock of 7 in the first warehouse, shown later when the
    // editor reaches it.
    Products(db()).add(first, {{"一号库", 7.0, 1.0, 1.0, ""}});
    Products(db()).add(product("B1", "方钢"), {});
    RecordCursor cursor("GoodsCode", [this] { return Products(db()).list(); });
    cursor.reload(); // newest first: B1, A1
    TFrm_AddGoods editor(session(), cursor, false);
    EXPECT_EQ(editor.windowTitle(), "钢材资料编辑");
    EXPECT_EQ(editor.Edit_GoodsCode->text(), "B1");

    editor.TB_NextClick();
    EXPECT_EQ(editor.Edit_GoodsCode->text(), "A1");
    // PreviousCode follows the record now shown.
    EXPECT_EQ(editor.PreviousCode(), "A1");
    EXPECT_EQ(editor.DBGridEh1->rows().value(0, "StartNum").toDouble(), 7.0);
    editor.TB_NextClick();
    // At the last record Next is disabled, and at the first record Prior likewise.
    EXPECT_FALSE(editor.TB_Next->isEnabled());
    editor.TB_PriorClick();
    EXPECT_EQ(editor.Edit_GoodsCode->text(), "B1");
    editor.TB_PriorClick();
    EXPECT_FALSE(editor.TB_Prior->isEnabled());

    editor.TB_NextClick();
    editor.Edit_GoodsName->setText("changed");
    // Cancel drops the unsaved name and shows the stored one again.
    editor.TB_CancelClick();
    EXPECT_EQ(editor.Edit_GoodsName->text(), "圆钢");

    editor.CB_Copy->setChecked(true);
    // With CB_Copy ticked, New keeps the shown product's other values but empties the code and the
    // name.
    editor.TB_NewClick();
    EXPECT_TRUE(editor.AddMode());
    EXPECT_TRUE(editor.Edit_GoodsCode->text().isEmpty());
    EXPECT_TRUE(editor.Edit_GoodsName->text().isEmpty());
    EXPECT_EQ(editor.Edit_GoodsUnit->text(), "φ20");
    // The copy takes the product's values, not its opening stock.
    EXPECT_TRUE(editor.DBGridEh1->rows().value(0, "StartNum").toString().isEmpty());

    // Editing the code moves the product; a second save of the same boxes still works.
    TFrm_AddGoods edit(session(), cursor, false);
    // This editor opens on the first cursor row; changing its code and saving moves that product
    // to A2.
    edit.Edit_GoodsCode->setText("A2");
    ASSERT_TRUE(edit.TB_SaveClick()) << messages.texts.join('|').toStdString();
    EXPECT_TRUE(Products(db()).find("A2"));
    EXPECT_TRUE(edit.TB_SaveClick());
}

TEST_F(MasterDataWindows, ProductListSearchesTogglesAndDeletes)
{
    Products(db()).add(product("R1", "圆钢"), {});
    Products(db()).add(product("R2", "大圆钢"), {});
    Products(db()).add(product("P1", "钢板"), {});
    // A dictionary entry starting with what is typed gives the completer a match to offer.
    Dictionaries(db()).add("gz", "Q235B");
    TFrm_Goods list(session());
    EXPECT_EQ(list.statusBar()->currentMessage(), "当前共有 3 条记录");

    // A suggestion box keeps what was typed even when an entry begins with it, also when the
    // clerk moves on with Tab while the list of matches is open.
    list.show();
    // Shown and active, so focus and the completer popup behave as they do for a user.
    QApplication::setActiveWindow(&list);
    list.Combo_Type->setFocus();
    typeInto(list.Combo_Type->lineEdit(), "Q235");
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCompleter *completer = list.Combo_Type->completer();
    QWidget *popup = completer->completionMode() == QCompleter::InlineCompletion ? nullptr : completer->popup();
    // With inline completion there is no popup. Otherwise Tab goes to the popup only while it is
    // visible, as a real key would.
    QApplication::sendEvent(popup && popup->isVisible() ? popup : list.Combo_Type->lineEdit(), &tab);
    EXPECT_EQ(list.Combo_Type->currentText(), "Q235");
    list.clearConditions();
    EXPECT_EQ(list.Combo_Type->currentText(), "");

    // Printing is offered once something prints the list.
    QAction *print = nullptr;
    for (QAction *action : list.findChildren<QAction *>())
        if (action->text() == "打印")
            print = action;
    ASSERT_TRUE(print);
    EXPECT_FALSE(print->isEnabled());
    int printed = -1;
    // Connecting a receiver to printRequested is what enables the action; triggering it passes all
    // three listed rows.
    QObject::connect(&list, &MasterListWindow::printRequested, [&](const RowSet &rows) { printed = rows.rowCount(); });
    EXPECT_TRUE(print->isEnabled());
    print->trigger();
    EXPECT_EQ(printed, 3);

    // The name search matches the two products whose names contain the typed character.
    list.Edit_Name->setText("圆");
    list.runSearch();
    EXPECT_EQ(list.statusBar()->currentMessage(), "当前共有 2 条记录");

    list.grid()->selectRow(0);
    list.toggleDisabled(); // disables the selected product and shows the list again
    EXPECT_EQ(list.cursor().rows().rowCount(), 2);
    // Ticking CB_Flag lists only disabled products, which is the one just toggled.
    list.CB_Flag->setChecked(true);
    list.runSearch();
    ASSERT_EQ(list.cursor().rows().rowCount(), 1);
    list.grid()->selectRow(0);
    // Toggling it again enables it, so no disabled product remains.
    list.toggleDisabled();
    EXPECT_EQ(Products(db()).list(true).rowCount(), 0);

    list.refresh();
    list.grid()->selectRow(0);
    const QString code = list.cursor().currentCode();
    // The confirmation box is answered Yes by the helper, so the selected product is gone
    // afterwards.
    list.deleteRecord();
    EXPECT_EQ(messages.texts.last(), "您确定要删除这条信息吗?");
    EXPECT_FALSE(Products(db()).find(code));
}

TEST_F(MasterDataWindows, PartnerListFiltersByKindAndEditorReportsDuplicates)
{
    Partner supplier;
    supplier.custCode = "S1";
    supplier.custName = "停用供应商";
    supplier.gys = true;
    Partners(db()).add(supplier);
    // S1 is a disabled supplier, and K1 an enabled customer.
    Partners(db()).setDisabled("S1", true);
    Partner customer;
    customer.custCode = "K1";
    customer.custName = "客户";
    customer.kh = true;
    Partners(db()).add(customer);

    TFrm_Custom list(session());
    // The supplier kind and the flag together narrow the list to S1.
    list.RB_Gys->setChecked(true);
    list.CB_Flag->setChecked(true);
    list.runSearch();
    ASSERT_EQ(list.cursor().rows().rowCount(), 1);
    EXPECT_EQ(list.cursor().currentCode(), "S1");

    // Not reloaded here: the editor fills the cursor itself, as the count below shows.
    RecordCursor cursor("CustCode", [this] { return Partners(db()).list(); });
    TFrm_AddCust editor(session(), cursor, true);
    EXPECT_EQ(editor.windowTitle(), "新增往来单位资料");
    EXPECT_EQ(cursor.rows().rowCount(), 2); // adding walks every partner
    editor.Edit_CustCode->setText("C1");
    editor.Edit_CustName->setText("首钢");
    editor.Memo1->setPlainText("备注");
    // The bar code box is filled from the partner name.
    EXPECT_EQ(editor.Edit_BarCode->text(), "SG");
    ASSERT_TRUE(editor.TB_SaveClick());
    EXPECT_EQ(Partners(db()).find("C1")->memo, "备注");
    // The boxes keep the saved partner, so saving again reports the duplicate.
    EXPECT_FALSE(editor.TB_SaveClick());
    EXPECT_EQ(messages.texts, QStringList{"往来单位编码重复,请换一个编码!"});
}

TEST_F(MasterDataWindows, PartnerEditorOpenedOnAnEmptyListAddsWhatWasTyped)
{
    RecordCursor cursor("CustCode", [this] { return Partners(db()).list(); });
    cursor.reload();
    // The editor is opened for editing, but on an empty cursor a save adds the typed partner.
    // After that it edits C1, so the second save renames it instead of adding another.
    TFrm_AddCust editor(session(), cursor, false);
    EXPECT_EQ(editor.windowTitle(), "编辑往来单位资料");
    editor.Edit_CustCode->setText("C1");
    editor.Edit_CustName->setText("首钢");
    ASSERT_TRUE(editor.TB_SaveClick()) << messages.texts.join('|').toStdString();
    EXPECT_TRUE(Partners(db()).find("C1"));
    EXPECT_EQ(editor.PreviousCode(), "C1");

    // From now on the editor edits the partner it added.
    editor.Edit_CustName->setText("首钢集团");
    ASSERT_TRUE(editor.TB_SaveClick()) << messages.texts.join('|').toStdString();
    EXPECT_EQ(Partners(db()).list().rowCount(), 1);
    EXPECT_EQ(Partners(db()).find("C1")->custName, "首钢集团");
}

TEST_F(MasterDataWindows, PartnerEditorShowsAndKeepsTheOpeningBalanceAndCreditLimit)
{
    Partner customer;
    customer.custCode = "K1";
    customer.custName = "宏达建筑";
    customer.openBalance = -1250.5;
    customer.creditLimit = 80000;
    Partners(db()).add(customer);
    RecordCursor cursor("CustCode", [this] { return Partners(db()).list(); });
    cursor.reload();
    TFrm_AddCust editor(session(), cursor, false);
    editor.show();
    // The balance and limit are shown without trailing zeros.
    EXPECT_EQ(editor.Edit_OpenBalance->text(), "-1250.5");
    EXPECT_EQ(editor.Edit_CreditLimit->text(), "80000");

    // An edit of another field keeps both figures.
    editor.Edit_Tel->setText("021-5555");
    ASSERT_TRUE(editor.TB_SaveClick()) << messages.texts.join('|').toStdString();
    EXPECT_EQ(Partners(db()).find("K1")->openBalance, -1250.5);
    EXPECT_EQ(Partners(db()).find("K1")->creditLimit, 80000);

    // A balance may be negative, a limit may not: the minus key is swallowed there.
    editor.Edit_OpenBalance->clear();
    typeInto(editor.Edit_OpenBalance, "-3a00");
    editor.Edit_CreditLimit->clear();
    typeInto(editor.Edit_CreditLimit, "-5x0");
    // Typing drops letters in both boxes but keeps the minus only in the balance, so -3a00 gives
    // -300 and -5x0 gives 50.
    EXPECT_EQ(editor.Edit_OpenBalance->text(), "-300");
    EXPECT_EQ(editor.Edit_CreditLimit->text(), "50");
    ASSERT_TRUE(editor.TB_SaveClick()) << messages.texts.join('|').toStdString();
    EXPECT_EQ(Partners(db()).find("K1")->openBalance, -300);
    EXPECT_EQ(Partners(db()).find("K1")->creditLimit, 50);

    struct Case { const char *open; const char *limit; const char *message; QWidget *focus; };
    // setText skips the key filters, so the save itself must refuse malformed numbers and a
    // negative limit, leaving the stored limit at 50.
    const Case cases[] = {
        {"1.2.3", "0", "期初余额必须是数字!", editor.Edit_OpenBalance},
        {"0", "1..5", "信用额度必须是数字!", editor.Edit_CreditLimit},
        {"0", "-5", "信用额度不能为负数！", editor.Edit_CreditLimit}, // pasted, not typed
    };
    for (const Case &c : cases) {
        messages.texts.clear();
        editor.Edit_OpenBalance->setText(c.open);
        editor.Edit_CreditLimit->setText(c.limit);
        EXPECT_FALSE(editor.TB_SaveClick());
        EXPECT_EQ(messages.texts, QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(editor.focusWidget(), c.focus) << c.message;
    }
    EXPECT_EQ(Partners(db()).find("K1")->creditLimit, 50);
}

TEST_F(MasterDataWindows, StoreFailuresAreShownNotThrown)
{
    // With T_Other renamed away, reading it fails. Building and refreshing the windows must report
    // this in message boxes, at least three, rather than throw; the table is renamed back
    // afterwards.
    db().exec("ALTER TABLE T_Other RENAME TO T_Other_away");
    EXPECT_NO_THROW({
        TFrm_Goods list(session());
        list.refresh();
    });
    EXPECT_NO_THROW({
        RecordCursor cursor("GoodsCode", [this] { return Products(db()).list(); });
        TFrm_AddGoods editor(session(), cursor, true);
    });
    db().exec("ALTER TABLE T_Other_away RENAME TO T_Other");
    EXPECT_GE(messages.texts.size(), 3);
}

TEST_F(MasterDataWindows, WarehouseWindowSavesIntoTheRowEditWasPressedOn)
{
    TFrm_Depot window(session());
    EXPECT_EQ(window.windowTitle(), "仓库信息");
    // The window opens with the first warehouse in the name box.
    EXPECT_EQ(window.nameEdit()->text(), "一号库");

    window.list()->setCurrentCell(0, 0);
    // The row is fixed when edit is pressed, so the save below writes into the first warehouse.
    window.editRecord();
    window.list()->setCurrentCell(1, 0); // moving in the list does not change the edited row
    window.nameEdit()->setText("总库");
    window.saveRecord();
    EXPECT_EQ(Warehouses(db()).names(), (QStringList{"总库", "二号库"}));

    window.addRecord();
    // Add appends an empty row, and cancel removes it again.
    EXPECT_EQ(window.list()->rowCount(), 3);
    window.cancelRecord();
    EXPECT_EQ(window.list()->rowCount(), 2);
    window.addRecord();
    // The surrounding spaces are trimmed before the name is stored.
    window.nameEdit()->setText(" 三号库 ");
    window.saveRecord();
    EXPECT_EQ(Warehouses(db()).names().last(), "三号库");

    window.list()->setCurrentCell(2, 0);
    window.deleteRecord();
    // The deletion is confirmed through the helper, leaving two warehouses.
    EXPECT_EQ(messages.texts.last(), "你确定要删除这条记录吗？!");
    EXPECT_EQ(Warehouses(db()).names().size(), 2);
}

TEST_F(MasterDataWindows, DictionaryWindowCaptionsAndSharedActions)
{
    QAction add("新增"), edit("编辑"), remove("删除");
    // The window takes a dictionary type and the shared add, edit and remove actions. It shows the
    // caption for CD and registers itself as the open instance.
    TFrm_Other origins(session(), "CD", {&add, &edit, &remove});
    EXPECT_EQ(origins.windowTitle(), "产地");
    EXPECT_EQ(TFrm_Other::openInstance(), &origins);
    TFrm_Other::openInstance()->addRecord();
    // While adding, the shared add action is disabled; saving gives it back.
    EXPECT_FALSE(add.isEnabled());
    origins.nameEdit()->setText("鞍钢");
    origins.saveRecord();
    EXPECT_TRUE(add.isEnabled());
    EXPECT_EQ(origins.list()->rowCount(), 1);

    // An empty type lists no entries.
    TFrm_Other untyped(session(), "");
    EXPECT_TRUE(untyped.list()->rowCount() == 0);

    // Closed while adding, the window hands the shared actions back as it found them.
    {
        // Destroyed while still adding, the window must enable the shared actions again as it
        // found them.
        TFrm_Other units(session(), "unit", {&add, &edit, &remove});
        units.addRecord();
        EXPECT_FALSE(edit.isEnabled());
    }
    EXPECT_TRUE(add.isEnabled());
    EXPECT_TRUE(edit.isEnabled());
    edit.setEnabled(false); // not allowed to this operator
    {
        // A window opened and closed without adding leaves an action that was disabled beforehand
        // still disabled.
        TFrm_Other units(session(), "unit", {&add, &edit, &remove});
    }
    EXPECT_FALSE(edit.isEnabled());
}

TEST_F(MasterDataWindows, CompanyDialogSavesTrimmedTexts)
{
    TFrm_Company dialog(session());
    // The zip box accepts at most six characters.
    EXPECT_EQ(dialog.Edit_Zip->maxLength(), 6);
    // The surrounding spaces must be trimmed and the apostrophe kept in the stored text.
    dialog.Edit_Company->setText(" 钢's 公司 ");
    dialog.Btn_OkClick();
    EXPECT_EQ(messages.texts, QStringList{"您的公司信息已保存！"});
    EXPECT_EQ(db().scalar("SELECT Company FROM T_Company").toString(), "钢's 公司");
}

TEST_F(MasterDataWindows, OpenListsShowWhatOtherWindowsOfTheProgramSaveWithoutARefresh)
{
    TFrm_Goods products(session());
    TFrm_Custom partners(session());
    TFrm_Depot warehouses(session());
    // All three lists are open before anything is added.
    EXPECT_EQ(products.cursor().rows().rowCount(), 0);

    // The product editor, opened from elsewhere (not from this list), adds a product.
    RecordCursor cursor("GoodsCode", [this] { return Products(db()).list(); });
    cursor.reload();
    TFrm_AddGoods editor(session(), cursor, true);
    editor.Edit_GoodsCode->setText("N1");
    editor.Edit_GoodsName->setText("新钢材");
    ASSERT_TRUE(editor.TB_SaveClick()) << messages.texts.join('|').toStdString();
    // Processing events lets the open product list catch up with the editor's save, while the
    // partner list is not read again.
    QApplication::processEvents();
    EXPECT_EQ(products.cursor().rows().rowCount(), 1);
    EXPECT_EQ(products.statusBar()->currentMessage(), "当前共有 1 条记录");
    EXPECT_EQ(partners.cursor().rows().rowCount(), 0); // not its kind: not read again

    // A list keeps its search when it follows a change.
    products.Edit_Name->setText("圆");
    products.runSearch();
    // These are added directly through Products; with the name search kept, only R1 matches.
    Products(db()).add(product("R1", "圆钢"), {});
    Products(db()).add(product("F1", "扁钢"), {});
    QApplication::processEvents();
    ASSERT_EQ(products.cursor().rows().rowCount(), 1);
    EXPECT_EQ(products.cursor().currentCode(), "R1");

    Partner partner;
    partner.custCode = "C1";
    partner.custName = "华东钢贸";
    Partners(db()).add(partner);
    QApplication::processEvents();
    EXPECT_EQ(partners.cursor().rows().rowCount(), 1);

    // While a name is being typed the warehouse list waits, and catches up once back to browsing.
    warehouses.addRecord();
    Warehouses(db()).add("三号库");
    QApplication::processEvents();
    EXPECT_EQ(warehouses.list()->rowCount(), 3); // the two stored and the new empty row
    warehouses.cancelRecord();
    QApplication::processEvents();
    EXPECT_EQ(warehouses.list()->rowCount(), 3);
    EXPECT_EQ(warehouses.list()->item(2, 0)->text(), "三号库");
}

TEST_F(MasterDataWindows, ARecordWhoseFlagWasNeverWrittenIsEnabledInTheListsAndThePickersAlike)
{
    // Raw inserts leave the disabled flag unwritten. Lists and pickers must treat such records as
    // enabled, and the disabled-only search must find none.
    db().exec("INSERT INTO T_Goods (GoodsCode, GoodsName) VALUES ('N1', '无标记')");
    db().exec("INSERT INTO T_Custom (CustCode, CustName) VALUES ('C1', '无标记单位')");
    TFrm_Goods products(session());
    TFrm_SelectGoods productPicker(session());
    TFrm_Custom partners(session());
    TFrm_SelectCust partnerPicker(session());
    EXPECT_EQ(products.cursor().rows().rowCount(), 1);
    EXPECT_EQ(productPicker.availableGrid()->rows().rowCount(), 1);
    EXPECT_EQ(partners.cursor().rows().rowCount(), 1);
    partnerPicker.refresh(); // current partners only
    EXPECT_EQ(partnerPicker.list()->rows().rowCount(), 1);

    products.CB_Flag->setChecked(true);
    products.runSearch();
    EXPECT_EQ(products.cursor().rows().rowCount(), 0);
}
