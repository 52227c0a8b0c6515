/*
 * Tests importing products and partners from spreadsheets through MasterImport. A test gets its
 * column mapping as the menu command would: it prefills the stored ImportMapping for the target's
 * key with the sheet's headers. It then runs the import row by row, collecting successes and
 * per-row failures in an ImportOutcome. Static helpers turn that outcome into the end message,
 * failure lines, a note of skipped fields and a workbook of the failed rows.
 */
#include "TestDatabase.h"

#include "core/data/DbError.h"
#include "core/maintenance/ImportMapping.h"
#include "core/maintenance/MasterImport.h"
#include "core/masterdata/QuickCode.h"
#include "core/spreadsheet/SpreadsheetReader.h"

#include <QTemporaryDir>

using namespace kesvar;
using namespace kesvar::test;

namespace {

QString fixture(const char *name)
{
    // KESVAR_TEST_SOURCE_DIR is joined as an adjacent string literal, so it must be defined as one
    // at build time.
    return QStringLiteral(KESVAR_TEST_SOURCE_DIR "/core/spreadsheet/fixtures/") + QLatin1String(name);
}

Worksheet sheetOf(const QList<QStringList> &rows)
{
    // Cells are 1-based, so the first list becomes row 1, the header row, and data start at row 2.
    Worksheet sheet;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            sheet.setCell(r + 1, c + 1, rows.at(r).at(c));
    return sheet;
}

class MasterImportTest : public DatabaseTest
{
protected:
    // The stored mapping of a target offered the sheet's headers, as the menu command does.
    QList<MappingRow> preparedMapping(ImportTarget target, const Worksheet &sheet)
    {
        // keyOf picks which stored mapping is read and written, so each target keeps its own.
        ImportMapping mapping(db(), MasterImport::keyOf(target));
        mapping.prefill(sheet.headers());
        return mapping.rows();
    }

    ImportOutcome import(ImportTarget target, const Worksheet &sheet)
    {
        return MasterImport(db(), target).run(sheet, preparedMapping(target, sheet));
    }

    int count(const char *table) { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(); }
};

} // namespace

TEST_F(MasterImportTest, ProductListImportsWithQuickCodesAndTheSecondRunOnlyFails)
{
    const Worksheet sheet = SpreadsheetReader::read(fixture("products.xlsx"));
    int lastDone = 0;
    const ImportOutcome first = MasterImport(db(), ImportTarget::Products)
                                    .run(sheet, preparedMapping(ImportTarget::Products, sheet),
                                         [&](int done, int total) {
                                             EXPECT_EQ(total, 6);
                                             lastDone = done;
                                         });
    EXPECT_EQ(lastDone, 6);
    EXPECT_EQ(first.successes, 4);
    // Of six data rows, four are imported, one is empty and skipped without being counted, and one
    // fails, reported as row 6, because its ton price is not a number.
    ASSERT_EQ(first.failures.size(), 1); // the empty row is passed over, not failed
    EXPECT_EQ(first.failures.at(0).row, 6);
    EXPECT_EQ(first.failures.at(0).reason, QStringLiteral("吨价必须是数字!"));
    EXPECT_EQ(MasterImport::endMessage(first), QStringLiteral("导入数据完成,导入成功 4 条,导入失败 1 条"));

    const RowSet rz = db().select("SELECT GoodsName, GoodsUnit, barcode, Dprice, Gprice, hxl, flag, memo FROM T_Goods"
                                  " WHERE GoodsCode = 'RZJ-3.0'");
    ASSERT_EQ(rz.rowCount(), 1);
    EXPECT_EQ(rz.value(0, 0).toString(), QStringLiteral("热轧卷板"));
    EXPECT_EQ(rz.value(0, 1).toString(), QStringLiteral("3.0*1500"));
    // The quick code is not in the sheet; it is derived from the product name with QuickCode.
    EXPECT_EQ(rz.value(0, 2).toString(), QuickCode(QStringLiteral("热轧卷板")));
    EXPECT_DOUBLE_EQ(rz.value(0, 3).toDouble(), 4120);
    // Gprice ends NULL, while flag is stored as false rather than NULL.
    EXPECT_TRUE(rz.value(0, 4).isNull());
    EXPECT_FALSE(rz.value(0, 6).isNull());
    EXPECT_FALSE(rz.value(0, 6).toBool());
    EXPECT_EQ(rz.value(0, 7).toString(), QStringLiteral("按吨计价"));
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Dprice FROM T_Goods WHERE GoodsCode = 'LWG-12'").toDouble(), 3950);

    const int products = count("T_Goods");
    // Re-importing the same sheet gives 5 failures: the four saved codes now clash and the
    // bad-price row fails again. The table size is unchanged.
    const ImportOutcome second = import(ImportTarget::Products, sheet);
    EXPECT_EQ(second.successes, 0);
    EXPECT_EQ(second.failures.size(), 5);
    EXPECT_EQ(second.failures.at(0).reason, QStringLiteral("货品编码重复,请换一个货品编码!"));
    EXPECT_EQ(count("T_Goods"), products);
}

TEST_F(MasterImportTest, PartnerRowsFailOneByOneAndTheFailedRowsCanBeSaved)
{
    const Worksheet sheet = SpreadsheetReader::read(fixture("partners.xls"));
    const ImportOutcome outcome = import(ImportTarget::Partners, sheet);
    EXPECT_EQ(outcome.successes, 3);
    ASSERT_EQ(outcome.failures.size(), 1);
    // Each failure line prefixes the reason with its row number, here 第 4 行.
    EXPECT_EQ(MasterImport::failureLines(outcome), QStringList{QStringLiteral("第 4 行：请输入编码！!")});
    EXPECT_EQ(db().scalar("SELECT barCode FROM T_Custom WHERE CustCode = 'G001'").toString(),
              QuickCode(QStringLiteral("江苏沙钢集团")));
    // The bank account comes back as the exact sixteen-digit string.
    EXPECT_EQ(db().scalar("SELECT BankAccount FROM T_Custom WHERE CustCode = 'K001'").toString(),
              QStringLiteral("6222020200112233"));

    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("失败的行.xlsx"));
    // The saved workbook holds the header row and one row per failure: the original columns plus
    // an appended 失败原因 column holding each reason.
    MasterImport::writeFailedRows(saved, sheet, outcome);
    const Worksheet failed = SpreadsheetReader::read(saved);
    EXPECT_EQ(failed.rowCount(), 2);
    EXPECT_EQ(failed.headers().mid(0, 2), QStringList({"单位编号", "单位名称"}));
    EXPECT_EQ(failed.headers().last(), QStringLiteral("失败原因"));
    EXPECT_EQ(failed.cell(2, 2), QStringLiteral("没有编号的单位"));
    EXPECT_EQ(failed.cell(2, failed.columnCount()), QStringLiteral("请输入编码！!"));
}

TEST_F(MasterImportTest, MappingRulesOfTheRun)
{
    // A sheet with a header row and no data rows imports nothing and reports no failures.
    const Worksheet onlyHeaders = sheetOf({{"钢材编号", "钢材名称"}});
    const ImportOutcome nothing = import(ImportTarget::Products, onlyHeaders);
    EXPECT_EQ(nothing.successes, 0);
    EXPECT_TRUE(nothing.failures.isEmpty());

    // A mapping row whose header is a single blank takes no part; one naming a header the sheet
    // lacks stops the run before anything is written.
    ImportMapping mapping(db(), ImportMapping::ProductKey);
    QList<MappingRow> rows = mapping.rows();
    // Only code and name are mapped; every other field gets a single blank, which leaves it
    // unmapped.
    for (MappingRow &row : rows)
        row.fField = row.sField == QLatin1String("GoodsCode") ? QStringLiteral("编号")
                   : row.sField == QLatin1String("GoodsName") ? QStringLiteral("名称")
                                                              : QStringLiteral(" ");
    const Worksheet sheet = sheetOf({{"编号", "名称", "吨价"}, {"A1", "圆钢", "1,000"}});
    const ImportOutcome outcome = MasterImport(db(), ImportTarget::Products).run(sheet, rows);
    EXPECT_EQ(outcome.successes, 1); // the price column is not mapped, so its text does not matter
    // The last mapping row now names 库存, which is absent from the sheet's headers, so run throws
    // RuleError.
    rows.last().fField = QStringLiteral("库存");
    EXPECT_THROW(MasterImport(db(), ImportTarget::Products).run(sheet, rows), RuleError);

    // The offered mapping follows the headers by name, not by position, and leaves the partner
    // mapping alone.
    const QStringList partnerBefore = [&] {
        QStringList f;
        for (const MappingRow &row : ImportMapping(db(), ImportMapping::PartnerKey).rows())
            f << row.fField;
        return f;
    }();
    // Prefill against headers in another order and case: goodscode still reaches GoodsCode, and
    // fields with no matching header go back to a single blank.
    mapping.prefill({"备注", "goodscode", "钢材名称"});
    for (const MappingRow &row : mapping.rows()) {
        const QString expected = row.sField == QLatin1String("GoodsCode") ? QStringLiteral("goodscode")
                               : row.sField == QLatin1String("GoodsName") ? QStringLiteral("钢材名称")
                               : row.sField == QLatin1String("memo")      ? QStringLiteral("备注")
                                                                          : QStringLiteral(" ");
        EXPECT_EQ(row.fField, expected) << row.sField.toStdString();
    }
    QStringList partnerAfter;
    // A new ImportMapping reads the partner rows again and must find them as they were, so
    // prefilling the product key wrote only its own rows.
    for (const MappingRow &row : ImportMapping(db(), ImportMapping::PartnerKey).rows())
        partnerAfter << row.fField;
    EXPECT_EQ(partnerAfter, partnerBefore);
    // A mapped column the partner record does not hold is passed over and named, the row imported.
    const ImportOutcome typed = import(ImportTarget::Partners, sheetOf({{"单位编号", "单位名称", "单位类型"},
                                                                        {"K9", "华北钢铁", "客户"}}));
    EXPECT_EQ(typed.successes, 1);
    // Prefill maps 单位类型, but the partner import does not write it, so the note names it while the
    // row still counts as a success.
    EXPECT_EQ(MasterImport::unwrittenNote(typed), QStringLiteral("以下字段不由导入写入，已略过：单位类型"));
    // Both of these key spellings resolve to their targets.
    EXPECT_EQ(MasterImport::targetOfKey(QStringLiteral("goods")), ImportTarget::Products);
    EXPECT_EQ(MasterImport::targetOfKey(QStringLiteral("Custom")), ImportTarget::Partners);
}
