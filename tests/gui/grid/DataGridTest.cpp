/*
 * Tests the data grid widget against column settings written straight into T_FieldShow rows. Each
 * test seeds rows for a grid key, and most then load a RowSet and call setupGrid before checking
 * titles, number formats, footer totals, sort marks, the stored layout, editing, the ellipsis
 * button, the field chooser or Excel export. The fixture fixes the session's decimal options so
 * every expected text is stable. Clicks are sent as synthetic mouse events to the header or
 * viewport. Modal message boxes are answered by ModalCatcher or by a polling timer while the
 * export call blocks.
 */
#include "../../core/spreadsheet/XlsxReadBack.h"
#include "ModalCatcher.h"
#include "SessionFixture.h"

#include "core/app/AppHome.h"
#include "core/app/Session.h"
#include "core/data/DbError.h"
#include "core/maintenance/Options.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridCellDelegate.h"
#include "gui/grid/GridExporter.h"
#include "gui/grid/GridFooter.h"
#include "gui/grid/GridHeaderView.h"
#include "gui/grid/GridTableModel.h"
#include "gui/grid/TFrm_FieldShow.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

using namespace kesvar;
using namespace kesvar::gui;

namespace {

// One T_FieldShow row to seed. Brace lists are positional in member order (field, title, showId,
// width, sum, dotSize, showButton, showUp, shown), so a list must spell out every earlier member
// to reach a later one.
struct Meta
{
    QString field;
    QString title;
    int showId;
    int width = 80;
    // Non-zero asks for a footer total on this column.
    int sum = 0;
    // Picks the decimal setting that formats the column; the expected texts show 2 taking dotNum's
    // places and 3 taking dotMon's.
    int dotSize = 0;
    int showButton = 0;
    // Stored sort mark: per the title-click test, 1 shows Up (descending), 2 shows Down
    // (ascending) and 0 shows no mark.
    int showUp = 0;
    bool shown = true;
};

// Adds helpers to the session fixture for seeding and reading back column settings, a standard
// three-row data set, and clicking column titles.
class DataGridTest : public kesvar::test::SessionFixture
{
protected:
    void SetUp() override
    {
        // The base fixture's SetUp runs first, so the decimal options set here overwrite whatever
        // it leaves: prices 2 places, counts 3, money 2.
        SessionFixture::SetUp();
        m_session.options.dotPrice = 2;
        m_session.options.dotNum = 3;
        m_session.options.dotMon = 2;
    }

    // Inserts one T_FieldShow row per Meta under the given key, with combo, com_table and Color
    // fixed to 0 and empty strings, so no grid here has combo columns or colours.
    void addColumns(const QString &key, const QList<Meta> &columns)
    {
        for (const Meta &m : columns)
            m_db->exec("INSERT INTO T_FieldShow (TableName, Field, Name, ShowID, Width, show, SumField, DotSize,"
                       " ShowButton, combo, com_table, Color, ShowUp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '', '', ?)",
                       {key, m.field, m.title, m.showId, m.width, m.shown, m.sum, m.dotSize, m.showButton, m.showUp});
    }

    // Three goods lines: name, count, amount.
    static RowSet lines()
    {
        // memo is in the data, but addLineColumns stores it hidden, so the field stays in the rows
        // while only three columns show.
        RowSet rows = RowSet::withColumns({"GoodsName", "Number", "Money", "memo"});
        rows.appendRow({"圆钢", 5, 100.0, "a"});
        rows.appendRow({"角钢", 1.5, 20.125, "b"});
        rows.appendRow({"扁钢", 3, 7.5, "c"});
        return rows;
    }

    void addLineColumns(int numberShowUp = 0)
    {
        // The ShowIDs put name first, count second and amount third, whatever the listing order.
        // Count and amount carry footer sums, memo is stored hidden, and numberShowUp lets a test
        // pre-store a sort mark on the count.
        addColumns("Lines'Key", {{"Money", "金额", 2, 90, 1, 3}, {"GoodsName", "名称", 0, 120},
                                 {"Number", "数量", 1, 70, 1, 2, 0, numberShowUp}, {"memo", "备注", 3, 60, 0, 0, 0, 0, false}});
    }

    QVariant stored(const QString &field, const char *column)
    {
        // The settings column is spliced in with arg because a column name cannot be a bound
        // parameter. Key and field are bound, which also keeps the key's apostrophe out of the SQL
        // text.
        return m_db->scalar(QStringLiteral("SELECT %1 FROM T_FieldShow WHERE TableName = ? AND Field = ?").arg(column),
                            {QStringLiteral("Lines'Key"), field});
    }

    static QStringList columnTexts(const DataGrid &grid, int column)
    {
        QStringList texts;
        // Reads through the grid's model, so the texts come in displayed row order and carry the
        // grid's number formatting; the sort tests rely on this.
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            texts << grid.model()->index(r, column).data().toString();
        return texts;
    }

    static void clickTitle(DataGrid &grid, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QHeaderView *header = grid.horizontalHeader();
        // Aims at the horizontal middle of the section and three quarters of the header's height,
        // in viewport coordinates; the global position is derived from the same point.
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() * 3 / 4);
        QMouseEvent press(QEvent::MouseButtonPress, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, modifiers);
        QMouseEvent release(QEvent::MouseButtonRelease, at, header->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, modifiers);
        // Press then release are delivered synchronously, so the header sees a complete click
        // before the call returns. The modifiers ride on both events, which is how a Ctrl-click
        // reaches the header.
        QApplication::sendEvent(header->viewport(), &press);
        QApplication::sendEvent(header->viewport(), &release);
    }
};

} // namespace

TEST_F(DataGridTest, SetupBuildsColumnsInOrderWithFormatsAndFooterSums)
{
    addLineColumns();
    DataGrid grid(m_session);
    grid.setRows(lines());
    grid.setupGrid("lines'key"); // key letter case does not matter
    // memo is stored hidden, so only three columns exist, ordered by ShowID and not by insertion
    // order.
    ASSERT_EQ(grid.model()->columnCount(), 3);
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("名称"));
    EXPECT_EQ(grid.model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("金额"));
    EXPECT_EQ(grid.columnWidth(0), 120);
    // The count column (DotSize 2) gets dotNum's 3 places, so 1.5 becomes 1.500.
    EXPECT_EQ(columnTexts(grid, 1), (QStringList{"5.000", "1.500", "3.000"}));
    // The amount column (DotSize 3) gets dotMon's 2 places, so 20.125 rounds to 20.13.
    EXPECT_EQ(columnTexts(grid, 2), (QStringList{"100.00", "20.13", "7.50"}));
    EXPECT_TRUE(grid.isFooterShown());
    // 100 + 20.125 + 7.5 = 127.625, shown with two places as 127.63. The count total is 5 + 1.5 +
    // 3 = 9.5 with three places. The name column has no SumField, so its footer is empty.
    EXPECT_EQ(grid.tableModel()->footerText(2), QStringLiteral("127.63"));
    EXPECT_EQ(grid.tableModel()->footerText(1), QStringLiteral("9.500"));
    EXPECT_EQ(grid.tableModel()->footerText(0), QString());

    // New decimals reach a grid set up afterwards, without a restart.
    m_session.options.dotNum = 0;
    DataGrid later(m_session);
    // setupGrid runs before setRows here, the reverse of the first grid, and cells must still be
    // formatted; with dotNum at 0, 1.5 rounds to 2.
    later.setupGrid("Lines'Key");
    later.setRows(lines());
    EXPECT_EQ(columnTexts(later, 1), (QStringList{"5", "2", "3"}));
}

TEST_F(DataGridTest, FooterCellsStayUnderTheirColumns)
{
    addLineColumns();
    DataGrid grid(m_session);
    grid.resize(500, 300);
    grid.setRows(lines());
    grid.setupGrid("Lines'Key");
    // The grid is shown and events processed so the footer and header have real geometry to
    // compare.
    grid.show();
    QApplication::processEvents();
    QHeaderView *header = grid.horizontalHeader();
    auto check = [&] {
        for (int c = 0; c < 3; ++c) {
            // c is a logical column: its footer cell must follow that section's current visual x
            // and width, not its original slot.
            const QRect cell = grid.footer()->cellRect(c);
            EXPECT_EQ(grid.footer()->mapTo(&grid, cell.topLeft()).x(),
                      header->mapTo(&grid, QPoint(header->sectionViewportPosition(c), 0)).x()) << c;
            EXPECT_EQ(cell.width(), header->sectionSize(c));
        }
        // The footer lies under the rows and above the horizontal scroll bar, inside the grid.
        EXPECT_EQ(grid.footer()->geometry().top(), grid.viewport()->geometry().bottom() + 1);
        EXPECT_GT(grid.footer()->height(), 0);
        EXPECT_LE(grid.footer()->geometry().bottom(), grid.contentsRect().bottom());
        EXPECT_TRUE(grid.footer()->isVisible());
    };
    check();
    // Moves the amount to the front and widens the count, then repeats every check so the footer
    // must have followed both changes.
    header->moveSection(2, 0);
    header->resizeSection(1, 150);
    QApplication::processEvents();
    check();
}

TEST_F(DataGridTest, WideFooterTotalsBorrowEmptyNeighboursBeforeTheyAreElided)
{
    // A narrow summed column first, a text column, then a narrow summed column after it.
    addColumns("Narrow", {{"Number", "数量", 0, 24, 1, 2}, {"GoodsName", "名称", 1, 120}, {"Money", "金额", 2, 30, 1, 3}});
    // One row whose totals, 1234567.500 and 98765432.25, are far wider than their 24 and 30 pixel
    // columns.
    RowSet rows = RowSet::withColumns({"GoodsName", "Number", "Money"});
    rows.appendRow({"圆钢", 1234567.5, 98765432.25});
    DataGrid grid(m_session);
    grid.resize(400, 200);
    grid.setRows(rows);
    grid.setupGrid("Narrow");
    grid.show();
    QApplication::processEvents();
    const GridFooter *footer = grid.footer();

    // The amount's text rect extends left into the empty name footer but not past its left edge,
    // and keeps the amount cell's right edge. The whole total shows while the column itself stays
    // 30 wide.
    const QRect money = footer->textRect(2);
    EXPECT_LT(money.left(), footer->cellRect(2).left());
    EXPECT_GE(money.left(), footer->cellRect(1).left());
    EXPECT_EQ(money.right(), footer->cellRect(2).right());
    EXPECT_EQ(footer->shownText(2), QStringLiteral("98765432.25"));
    EXPECT_EQ(grid.columnWidth(2), 30);

    // Nothing to borrow at the left edge: the total is elided, not cut.
    EXPECT_EQ(footer->textRect(0), footer->cellRect(0));
    // The count is leftmost with no empty neighbour to its left, so its text stays in its own cell
    // and the shown text differs from the full total.
    EXPECT_NE(footer->shownText(0), grid.tableModel()->footerText(0));
    EXPECT_TRUE(footer->shownText(0).isEmpty() || footer->shownText(0).endsWith(QChar(0x2026)));
    // The name footer's own text rect is empty because its room was lent to the amount.
    EXPECT_TRUE(footer->textRect(1).isEmpty());
}

TEST_F(DataGridTest, TitleClicksToggleAndAddSortMarksAndStoreTheLast)
{
    // Pre-stores ShowUp 1 (the Up mark) on the count column before the grid opens.
    addLineColumns(1);
    DataGrid grid(m_session);
    grid.setSortMarkingEnabled(true);
    grid.resize(500, 300);
    grid.setRows(lines());
    grid.setupGrid("Lines'Key");
    grid.show();
    QApplication::processEvents();
    auto *header = static_cast<GridHeaderView *>(grid.horizontalHeader());
    // The stored mark shows, the rows stay in the order read.
    EXPECT_EQ(header->sortMark(1), SortMark::Up);
    EXPECT_EQ(columnTexts(grid, 0), (QStringList{"圆钢", "角钢", "扁钢"}));

    clickTitle(grid, 2); // amount, ascending
    // The first plain click sorts ascending and shows Down, stored as 2; it also clears the
    // count's mark and its stored value.
    EXPECT_EQ(header->sortMark(2), SortMark::Down);
    EXPECT_EQ(header->sortMark(1), SortMark::None);
    EXPECT_EQ(columnTexts(grid, 2), (QStringList{"7.50", "20.13", "100.00"}));
    EXPECT_EQ(stored("Money", "ShowUp").toInt(), 2);
    EXPECT_EQ(stored("Number", "ShowUp").toInt(), 0);

    clickTitle(grid, 2); // toggles to descending
    // A second click on the same title flips to descending, shown Up and stored as 1.
    EXPECT_EQ(header->sortMark(2), SortMark::Up);
    EXPECT_EQ(columnTexts(grid, 2), (QStringList{"100.00", "20.13", "7.50"}));
    EXPECT_EQ(stored("Money", "ShowUp").toInt(), 1);

    clickTitle(grid, 0, Qt::ControlModifier); // adds the name, ascending
    EXPECT_EQ(header->sortMark(2), SortMark::Up);
    EXPECT_EQ(header->sortMark(0), SortMark::Down);
    // Ctrl keeps the amount's mark and adds the name as a second key. Only the last-clicked column
    // keeps a stored ShowUp, so the amount's is reset to 0.
    ASSERT_EQ(grid.sortMarks().size(), 2);
    EXPECT_EQ(stored("Money", "ShowUp").toInt(), 0);
    EXPECT_EQ(stored("GoodsName", "ShowUp").toInt(), 2);
    // Selection still maps to the dataset row.
    grid.setCurrentIndex(grid.model()->index(0, 0));
    // The top row is the 100.00 line, which is dataset row 0. The sorted view must map back to
    // that source row.
    EXPECT_EQ(grid.currentSourceRow(), 0);

    // Reopening shows the stored mark without sorting.
    DataGrid reopened(m_session);
    reopened.setRows(lines());
    reopened.setupGrid("Lines'Key");
    // The stored value 2 on GoodsName comes back as the Down mark, but the rows keep the order
    // read.
    EXPECT_EQ(static_cast<GridHeaderView *>(reopened.horizontalHeader())->sortMark(0), SortMark::Down);
    EXPECT_EQ(columnTexts(reopened, 0), (QStringList{"圆钢", "角钢", "扁钢"}));

    // Names sort by pinyin (bian, jiao, yuan), not by code point.
    reopened.applySortMarks({{"GoodsName", SortMark::Down}});
    EXPECT_EQ(columnTexts(reopened, 0), (QStringList{"扁钢", "角钢", "圆钢"}));
}

TEST_F(DataGridTest, DaysShowInTheWorkstationFormatAndSortByDay)
{
    // Saved before the grid is built, so the day column shows in this format.
    WorkstationDateFormat::save(m_home->config(), QStringLiteral("dd.MM.yyyy"));
    addColumns("Days", {{"AddDate", "日期", 0}, {"BillCode", "单号", 1}});
    RowSet rows = RowSet::withColumns({"AddDate", "BillCode"});
    rows.appendRow({QStringLiteral("2026-02-01"), "B"}); // SQLite hands days over as text
    rows.appendRow({QStringLiteral("2025-12-31"), "A"});
    // A QDate mixed with day texts; both must show in the saved format and compare as days.
    rows.appendRow({QDate(2026, 1, 15), "C"});
    DataGrid grid(m_session);
    grid.setRows(rows);
    grid.setupGrid("Days");
    EXPECT_EQ(columnTexts(grid, 0), (QStringList{"01.02.2026", "31.12.2025", "15.01.2026"}));
    grid.applySortMarks({{"AddDate", SortMark::Down}});
    // Ascending by day gives 2025-12-31 (A), 2026-01-15 (C), 2026-02-01 (B). The check reads the
    // code column so it does not depend on the day format.
    EXPECT_EQ(columnTexts(grid, 1), (QStringList{"A", "C", "B"}));
}

TEST_F(DataGridTest, SavedLayoutKeepsTheMovedColumnFirst)
{
    addLineColumns();
    DataGrid grid(m_session);
    grid.setRows(lines());
    grid.setupGrid("Lines'Key");
    // Logical column 2 (amount) moves to visual position 0 and gets width 111. Saving writes
    // ShowID from the visual order and Width from the section size.
    grid.horizontalHeader()->moveSection(2, 0);
    grid.horizontalHeader()->resizeSection(2, 111);
    grid.saveGridLayout(false);
    EXPECT_EQ(stored("Money", "ShowID").toInt(), 0);
    EXPECT_EQ(stored("Money", "Width").toInt(), 111);
    EXPECT_EQ(stored("GoodsName", "ShowID").toInt(), 1);
    EXPECT_EQ(stored("Number", "ShowID").toInt(), 2);

    // Rebuilding from the stored rows now puts the amount first.
    grid.setupGrid("Lines'Key");
    EXPECT_EQ(grid.shownColumns().first().field, QStringLiteral("Money"));

    // Loading rows again keeps the columns where the user put them.
    grid.horizontalHeader()->moveSection(2, 0);
    grid.horizontalHeader()->resizeSection(1, 140);
    const QList<GridColumn> arranged = grid.shownColumns();
    // setRows must keep the current arrangement and widths rather than reapply the stored
    // settings.
    grid.setRows(lines());
    EXPECT_EQ(grid.shownColumns().first().field, arranged.first().field);
    EXPECT_EQ(grid.columnWidth(1), 140);

    // One column: nothing stored, no message.
    addColumns("single", {{"GoodsName", "名称", 5, 77}});
    DataGrid single(m_session);
    single.setupGrid("single");
    single.horizontalHeader()->resizeSection(0, 200);
    single.saveGridLayout(true);
    // The stored Width stays at the seeded 77 although the only section was resized to 200.
    EXPECT_EQ(m_db->scalar("SELECT Width FROM T_FieldShow WHERE TableName = 'single'").toInt(), 77);
}

TEST_F(DataGridTest, TwoLevelTitlesShareAnUpperBand)
{
    addColumns("depots", {{"GoodsName", "名称", 0}, {"Number", "一号库|数量", 1}, {"Money", "一号库|金额", 2}});
    addColumns("flat", {{"GoodsName", "名称", 0}});
    DataGrid grid(m_session);
    grid.setRows(lines());
    grid.setupGrid("depots");
    DataGrid flat(m_session);
    flat.setupGrid("flat");
    // The text after '|' is the column's own title and the part before it is the group title for
    // the upper band; a plain title has an empty group.
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("数量"));
    EXPECT_EQ(grid.model()->headerData(1, Qt::Horizontal, GridTableModel::GroupTitleRole).toString(),
              QStringLiteral("一号库"));
    EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal, GridTableModel::GroupTitleRole).toString(), QString());
    // A header with two title bands must be twice as tall as one with a single band. The flat grid
    // has no rows and serves only as the height reference.
    EXPECT_EQ(grid.horizontalHeader()->sizeHint().height(), 2 * flat.horizontalHeader()->sizeHint().height());
}

TEST_F(DataGridTest, EditedCellsReachTheRowsAndTheFooter)
{
    addLineColumns();
    DataGrid grid(m_session);
    grid.setupGrid("Lines'Key");
    grid.setRows(lines());
    grid.setEditable(true);
    // Field names match regardless of case: goodsname locks the GoodsName column against editing.
    grid.setReadOnlyFields({"goodsname"});
    GridTableModel *model = grid.tableModel();
    QList<std::pair<int, QString>> edits;
    QObject::connect(model, &GridTableModel::cellEdited, [&](int row, const QString &field, const QVariant &) {
        edits.append({row, field});
    });
    EXPECT_FALSE(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable);
    // The amount on row 1 goes from 20.125 to 30, so the footer becomes 100 + 30 + 7.5 = 137.50.
    EXPECT_TRUE(grid.model()->setData(grid.model()->index(1, 2), QStringLiteral("30")));
    // Text that is not a number is refused and leaves 1.5 in the rows.
    EXPECT_FALSE(grid.model()->setData(grid.model()->index(1, 1), QStringLiteral("abc"))); // not a figure
    EXPECT_EQ(model->rows().value(1, "Money").toDouble(), 30.0);
    EXPECT_EQ(model->rows().value(1, "Number").toDouble(), 1.5);
    EXPECT_EQ(model->footerText(2), QStringLiteral("137.50"));
    // Only the accepted edit emitted cellEdited.
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits.first(), std::make_pair(1, QStringLiteral("Money")));

    // The window changes cells and rows itself; fields no column shows are kept.
    model->setValue(0, "memo", "changed");
    // The appended row gets index 3 after three rows, and its 2.5 raises the total from 137.50 to
    // 140.00.
    const int added = model->appendRow({"方钢", 2, 2.5, "new"});
    EXPECT_EQ(model->footerText(2), QStringLiteral("140.00"));
    // Removing row 0 drops its 100.00, leaving 40.00, and shifts the appended row to index 2,
    // where its memo is read back.
    model->removeRow(0);
    EXPECT_EQ(model->footerText(2), QStringLiteral("40.00"));
    EXPECT_EQ(added, 3);
    EXPECT_EQ(model->rows().rowCount(), 3);
    EXPECT_EQ(model->value(2, "memo").toString(), QStringLiteral("new"));
}

TEST_F(DataGridTest, EllipsisButtonCallsTheWindowWithRowAndField)
{
    // ShowButton 1 on the name column gives its cells the ellipsis button.
    addColumns("picker", {{"GoodsName", "名称", 0, 120, 0, 0, 1}, {"Number", "数量", 1}});
    DataGrid grid(m_session);
    grid.resize(400, 200);
    grid.setRows(lines());
    grid.setupGrid("picker");
    grid.show();
    QApplication::processEvents();
    int clickedRow = -1;
    QString clickedField;
    grid.setEllipsisHandler([&](int row, const QString &field) {
        clickedRow = row;
        clickedField = field;
    });
    const QRect cell = grid.visualRect(grid.model()->index(2, 0));
    // Hits the centre of the button rect that the delegate computes for row 2's cell, so the click
    // lands on the button and not on plain cell area.
    const QPoint at = GridCellDelegate::buttonRect(cell).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QMouseEvent release(QEvent::MouseButtonRelease, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
    // Cell clicks are delivered to the viewport, not to the grid widget itself.
    QApplication::sendEvent(grid.viewport(), &press);
    QApplication::sendEvent(grid.viewport(), &release);
    EXPECT_EQ(clickedRow, 2);
    EXPECT_EQ(clickedField, QStringLiteral("GoodsName"));
}

TEST_F(DataGridTest, FieldChooserStoresOnlyOnOk)
{
    // B is stored hidden; A and C are shown.
    addColumns("chooser", {{"A", "甲", 0}, {"B", "乙", 1, 80, 0, 0, 0, 0, false}, {"C", "丙", 2}});
    auto shownCount = [&] {
        return m_db->scalar("SELECT COUNT(*) FROM T_FieldShow WHERE TableName = 'chooser' AND show = TRUE").toInt();
    };
    auto click = [](QDialog &dialog, const char *name) { dialog.findChild<QPushButton *>(name)->click(); };
    {
        TFrm_FieldShow dialog(*m_db, "chooser");
        auto *src = dialog.findChild<QListWidget *>("SrcList");
        // SrcList holds the hidden fields and DstList the shown ones.
        EXPECT_EQ(src->count(), 1);
        EXPECT_EQ(dialog.findChild<QListWidget *>("DstList")->count(), 2);
        click(dialog, "SP_allleft");
        EXPECT_EQ(src->count(), 3);
        // Once the source list holds all three fields, the move-left button is disabled.
        EXPECT_FALSE(dialog.findChild<QPushButton *>("SP_left")->isEnabled());
        // The dialog is closed with the exit button, and the count that follows proves nothing was
        // written.
        click(dialog, "Btn_exit");
    }
    EXPECT_EQ(shownCount(), 2);

    TFrm_FieldShow dialog(*m_db, "chooser");
    // Row 0 is B, the only hidden field left in this fresh dialog.
    dialog.findChild<QListWidget *>("SrcList")->setCurrentRow(0);
    click(dialog, "SP_right");
    EXPECT_EQ(dialog.findChild<QListWidget *>("DstList")->count(), 3);
    EXPECT_FALSE(dialog.findChild<QPushButton *>("SP_right")->isEnabled());
    // Catches the modal box that Btn_ok raises and records its text, so the click does not block.
    kesvar::test::ModalCatcher catcher;
    click(dialog, "Btn_ok");
    EXPECT_EQ(catcher.lastText(), QStringLiteral("修改完成！"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(shownCount(), 3);
}

TEST_F(DataGridTest, ExportWritesWhatTheGridShows)
{
    addLineColumns();
    DataGrid grid(m_session);
    QTemporaryDir dir;
    // Returns the RuleError message when export refuses, or an empty string when it goes ahead.
    auto refusal = [&] {
        try {
            GridExporter::exportGridTo(grid, dir.filePath("x"));
        } catch (const RuleError &e) {
            return e.message();
        }
        return QString();
    };
    grid.setupGrid("Lines'Key");
    // setupGrid without any rows is refused with the nothing-shown message.
    EXPECT_EQ(refusal(), QStringLiteral("数据没有显示不能导出成Excel文件!"));
    grid.setRows(RowSet::withColumns(lines().columns()));
    // Columns with no rows are refused with the no-data message.
    EXPECT_EQ(refusal(), QStringLiteral("没有数据,不能导出成Excel文件!"));

    grid.setRows(lines());
    grid.horizontalHeader()->moveSection(2, 0); // amount first
    grid.applySortMarks({{"GoodsName", SortMark::Down}});
    // Answers No to each box it catches; the export raises exactly one, and its text names the
    // written path.
    kesvar::test::ModalCatcher catcher(QMessageBox::No);
    // The trailing space is dropped from the name and .xlsx is appended.
    const QString written = GridExporter::exportGridTo(grid, dir.filePath("行情 "));
    EXPECT_EQ(written, dir.filePath("行情.xlsx"));
    ASSERT_EQ(catcher.seen().size(), 1);
    EXPECT_TRUE(catcher.lastText().contains(written));

    const auto sheet = kesvar::test::readXlsx(written);
    ASSERT_TRUE(sheet.valid);
    // Sheet columns follow the visual order, so the amount comes first.
    EXPECT_EQ(sheet.text("A1"), QStringLiteral("金额"));
    EXPECT_EQ(sheet.text("B1"), QStringLiteral("名称"));
    EXPECT_EQ(sheet.text("C1"), QStringLiteral("数量"));
    // Rows in the order shown (by name), figures as shown, the footer last.
    const QStringList names = {sheet.text("B2"), sheet.text("B3"), sheet.text("B4")};
    EXPECT_EQ(names, columnTexts(grid, 0));
    // Row 5 is the footer. The amount total is written as shown, while the count total is the
    // number 9.5 carrying a 0.000 format that displays three places.
    EXPECT_EQ(sheet.text("A5"), QStringLiteral("127.63"));
    EXPECT_EQ(sheet.text("C5"), QStringLiteral("9.5"));
    EXPECT_EQ(sheet.cells.value("C5").format, QStringLiteral("0.000"));
    // One title row, three data rows and one footer row.
    EXPECT_EQ(sheet.rowCount(), 5);
}

TEST_F(DataGridTest, ExportAsksBeforeReplacingTheWorkbookTheNameRuleLeadsTo)
{
    addLineColumns();
    DataGrid grid(m_session);
    grid.setupGrid("Lines'Key");
    grid.setRows(lines());
    QTemporaryDir dir;
    const QString existing = dir.filePath("月报.xlsx");
    for (const bool replace : {false, true}) {
        {
            // Rewritten on each pass with bytes that are no workbook, so a valid read-back proves
            // the file was replaced.
            QFile file(existing);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("keep");
        }
        QStringList asked;
        QTimer answers;
        // exportGridTo blocks in the modal question's own event loop, where this 10 ms timer still
        // fires. It records each visible box's text and answers Yes to the first question only on
        // the replace pass, No otherwise.
        QObject::connect(&answers, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            asked << box->text();
            box->button(asked.size() == 1 && replace ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        answers.start(10);
        const QString written = GridExporter::exportGridTo(grid, dir.filePath("月报"));
        answers.stop();
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_TRUE(asked.first().contains(QStringLiteral("已存在"))) << asked.first().toStdString();
        // Declining the replacement makes export return an empty path and leaves the old bytes in
        // place.
        EXPECT_EQ(written, replace ? existing : QString());
        EXPECT_EQ(kesvar::test::readXlsx(existing).valid, replace);
        EXPECT_EQ(asked.size(), replace ? 2 : 1); // the open-file question only after writing
    }
}
