/*
 * Runs the spreadsheet import dialog on a fixture workbook of products against a test database.
 * Its message and file-choice callbacks are replaced by lambdas, so no real boxes or file pickers
 * open. The mapping is prefilled from the sheet headers, the Dprice row is unmapped in the grid,
 * and the import runs twice. The first run imports five rows; the second rejects the same five as
 * duplicates, and the failed rows are saved to a workbook that is read back.
 */
#include "TestDatabase.h"

#include "core/app/Session.h"
#include "core/maintenance/ImportMapping.h"
#include "core/spreadsheet/SpreadsheetReader.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridTableModel.h"
#include "gui/maintenance/TFrm_Import.h"

#include <QTemporaryDir>

using namespace kesvar;
using namespace kesvar::gui;

TEST(ImportDialog, ImportsThroughTheMappingTheUserCorrectedAndSavesTheFailedRows)
{
    test::TestDatabase testDb;
    std::unique_ptr<Database> db = testDb.open();
    Session session;
    session.db = db.get();

    const Worksheet sheet =
        SpreadsheetReader::read(QStringLiteral(KESVAR_TEST_SOURCE_DIR "/core/spreadsheet/fixtures/products.xlsx"));
    // Prefill stores a mapping for the sheet's headers before the dialog is built, so the grid
    // opens with it.
    ImportMapping(*db, QStringLiteral("Goods")).prefill(sheet.headers());
    TFrm_Import dialog(session, QStringLiteral("Goods"), sheet);
    QStringList messages;
    dialog.inform = [&](const QString &message) { messages << message; };
    QTemporaryDir dir;
    // The chooser returns a name without an extension; the saved file is then read at that name
    // plus .xlsx.
    const QString failedFile = dir.filePath(QStringLiteral("失败"));
    dialog.chooseFailedRowsFile = [&] { return failedFile; };
    dialog.show();

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("字段映射"));
    EXPECT_EQ(dialog.countText(), QStringLiteral("Excel中共有 6 条记录"));
    DataGrid *grid = dialog.mappingGrid();
    EXPECT_EQ(grid->columns().at(1).field, QStringLiteral("F_Field"));
    // Each pick list is a single space, meaning no column, followed by the sheet headers in order.
    EXPECT_EQ(grid->pickList(QStringLiteral("F_Field")), QStringList{QStringLiteral(" ")} + sheet.headers());

    // The user leaves the price per ton out, so the row with "4,050" imports as well.
    GridTableModel *model = grid->tableModel();
    const int fField = model->columnOfField(QStringLiteral("F_Field"));
    // Setting F_Field to a space on the Dprice row unmaps it; the edit goes through the model, as
    // a user's change in the grid would.
    for (int r = 0; r < grid->rows().rowCount(); ++r)
        if (grid->rows().value(r, QStringLiteral("S_Field")).toString() == QLatin1String("Dprice"))
            ASSERT_TRUE(model->setData(model->index(r, fField), QStringLiteral(" "), Qt::EditRole));
    dialog.Btn_StartClick();
    ASSERT_EQ(messages, QStringList{QStringLiteral("导入数据完成,导入成功 5 条,导入失败 0 条")});
    EXPECT_TRUE(dialog.failureText().isEmpty());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_Goods")).toInt(), 5);
    // With Dprice unmapped, the stored product's Dprice is left null.
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT Dprice FROM T_Goods WHERE GoodsCode = 'JG-50'")).isNull());
    // The corrected mapping is kept for the next run.
    for (const MappingRow &row : ImportMapping(*db, QStringLiteral("goods")).rows())
        if (row.sField == QLatin1String("Dprice"))
            EXPECT_FALSE(row.isMapped());

    messages.clear();
    // The same rows again: each code already exists, so all five fail and none is stored twice.
    dialog.Btn_StartClick();
    EXPECT_EQ(messages, QStringList{QStringLiteral("导入数据完成,导入成功 0 条,导入失败 5 条")});
    EXPECT_TRUE(dialog.failureText().startsWith(QStringLiteral("第 2 行：货品编码重复,请换一个货品编码!")));
    dialog.Btn_SaveFailedClick();
    const Worksheet failed = SpreadsheetReader::read(failedFile + QStringLiteral(".xlsx"));
    // The failed-rows workbook has six rows for the five failures, and its cell at (2, 2) holds a
    // failed product code.
    EXPECT_EQ(failed.rowCount(), 6);
    EXPECT_EQ(failed.cell(2, 2), QStringLiteral("LWG-12"));
}
