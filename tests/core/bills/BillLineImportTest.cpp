/*
 * Tests reading bill lines from a spreadsheet through BillLineImport::read, which takes the
 * fixture database, a sheet, a bill type and a partner name. It returns ImportedLines with the
 * read lines, the rows it could not use (as problems) and a count of skipped rows. The sheet is
 * built from a fixed title row followed by the case's rows. The cases check pricing by basis, how
 * missing product fields are filled in, problem rows and the report text, and the cost of sales
 * lines taken from stock.
 */
#include "BillFixture.h"

#include "core/bills/BillLineImport.h"
#include "core/bills/StockCost.h"
#include "core/spreadsheet/Worksheet.h"

using namespace kesvar;
using namespace kesvar::test;

namespace {

// Cells are set at one-based row and column numbers, so rows.at(0).at(0) lands in cell (1, 1).
Worksheet sheetOf(const QList<QStringList> &rows)
{
    Worksheet sheet;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            sheet.setCell(r + 1, c + 1, rows.at(r).at(c));
    return sheet;
}

// These twelve titles always form sheet row 1, so the first data row is sheet row 2. That is why
// the problem rows below are numbered 2, 4 and 5.
const QStringList titles = {"编号", "名称", "规格", "材质", "产地", "计价方式", "单位", "单价", "数量", "重量", "金额", "备注"};

class BillLineImportTest : public BillTest
{
protected:
    // Defaults to a purchase receipt and always names 华东钢贸 as the partner.
    ImportedLines import(const QList<QStringList> &rows, const QString &type = BillTypes::PurchaseReceipt)
    {
        return BillLineImport::read(db(), sheetOf(QList<QStringList>{titles} + rows), type, QStringLiteral("华东钢贸"));
    }
};

} // namespace

TEST_F(BillLineImportTest, RowsBecomeLinesByTheirBasisSkippingEmptyFirstCells)
{
    // Row 2 has an empty first cell, so it is skipped and counted, not reported as a problem. Row
    // 1 is priced by count: 12 × 5 = 60, and its 999 in the amount column is ignored. Row 4's
    // basis 其他 is priced by weight: 4000 × 2 = 8000.
    const ImportedLines imported = import({
        {"LW-18", "螺纹钢(清单)", "", "", "", "数量", "", "12", "5", "2.5", "999", "第一行"},
        {"", "没有编号的行", "", "", "", "数量", "", "1", "1", "1"},
        {"YG-20", "", "Φ20", "Q235", "鞍钢", "重量", "吨", "4000", "3", "2"},
        {"LW-18", "", "", "", "", "其他", "", "4000", "0", "2", "", "按重量"},
    });
    ASSERT_TRUE(imported.problems.isEmpty());
    EXPECT_EQ(imported.skipped, 1);
    ASSERT_EQ(imported.lines.size(), 3);

    const BillLine &byCount = imported.lines.at(0);
    EXPECT_EQ(byCount.goodsCode, QStringLiteral("LW-18"));
    EXPECT_EQ(byCount.goodsName, QStringLiteral("螺纹钢(清单)")); // the sheet's text wins
    EXPECT_EQ(byCount.goodsUnit, QStringLiteral("Φ18"));        // completed from the product
    EXPECT_EQ(byCount.units, QStringLiteral("根"));
    EXPECT_DOUBLE_EQ(byCount.money(), 60);
    EXPECT_EQ(byCount.memo, QStringLiteral("第一行")); // column 12; column 11 is not read
    EXPECT_DOUBLE_EQ(byCount.cbprice, 12);

    const BillLine &byWeight = imported.lines.at(1);
    EXPECT_EQ(byWeight.goodsName, QStringLiteral("圆钢"));
    EXPECT_EQ(byWeight.goodsCz, QStringLiteral("Q235"));
    EXPECT_EQ(byWeight.units, QStringLiteral("吨"));
    EXPECT_DOUBLE_EQ(byWeight.money(), 8000);
    EXPECT_DOUBLE_EQ(imported.lines.at(2).money(), 8000); // any basis but "数量" prices by weight

    // Each line gets a ratio of 1, so applying the theoretical weight turns the count of 3 into a
    // weight of 3.
    for (const BillLine &line : imported.lines)
        EXPECT_EQ(line.hxl, std::optional<double>(1));
    BillLine theoretical = imported.lines.at(1);
    theoretical.applyTheoreticalWeight();
    EXPECT_DOUBLE_EQ(theoretical.weight(), 3);
}

TEST_F(BillLineImportTest, RowsThatCannotBeReadAreListedAndTheOthersImported)
{
    // Row 2 fails because the thousands separator in 1,200 is not accepted as a number. Row 4
    // names no product. In row 5 both the count and the weight fail, and their two reasons are
    // joined into one problem.
    const ImportedLines imported = import({
        {"LW-18", "", "", "", "", "数量", "", "1,200", "5", "1"},
        {"YG-20", "", "", "", "", "数量", "", "12", "5", "1"},
        {"NO-SUCH", "", "", "", "", "数量", "", "12", "5", "1"},
        {"YG-20", "", "", "", "", "数量", "", "12", "五", "abc"},
    });
    ASSERT_EQ(imported.lines.size(), 1);
    EXPECT_EQ(imported.lines.at(0).goodsCode, QStringLiteral("YG-20"));
    ASSERT_EQ(imported.problems.size(), 3);
    EXPECT_EQ(imported.problems.at(0).row, 2);
    EXPECT_EQ(imported.problems.at(0).reason, QStringLiteral("单价“1,200”不是数字"));
    EXPECT_EQ(imported.problems.at(1).row, 4);
    EXPECT_EQ(imported.problems.at(1).reason, QStringLiteral("钢材【NO-SUCH】不存在！"));
    EXPECT_EQ(imported.problems.at(2).reason, QStringLiteral("数量“五”不是数字，重量“abc”不是数字"));
    EXPECT_EQ(BillLineImport::report(imported),
              QStringLiteral("已导入 1 条明细，以下 3 行没有导入：\n第 2 行：单价“1,200”不是数字\n"
                             "第 4 行：钢材【NO-SUCH】不存在！\n第 5 行：数量“五”不是数字，重量“abc”不是数字"));
    // With no data rows the report is a single sentence rather than a count of imported lines.
    EXPECT_EQ(BillLineImport::report(import({})), QStringLiteral("文件中没有可以导入的明细行。"));
}

TEST_F(BillLineImportTest, SalesLinesCostAtTheStockAverageAndAnEmptyPriceIsProposed)
{
    Bill receipt;
    receipt.header = header(BillTypes::PurchaseReceipt);
    // Receipt of 10 pieces at 30 each, which sets the stock average per piece to 30.
    receipt.lines << line("LW-18", BillLine::ByCount, 10, 5, 30);
    saveNew(receipt);

    // The second row has an empty price, so one is proposed from the product's price per piece.
    const ImportedLines sales = import({{"LW-18", "", "", "", "", "数量", "", "55", "2", "1"},
                                        {"YG-20", "", "", "", "", "数量", "", "", "1", "1"}},
                                       BillTypes::SalesDelivery);
    ASSERT_EQ(sales.lines.size(), 2);
    EXPECT_DOUBLE_EQ(sales.lines.at(0).price(), 55);
    // The cost comes from the stock average, not from the sales price of 55.
    EXPECT_DOUBLE_EQ(sales.lines.at(0).cbprice, StockCost::averages(db(), "LW-18").perPiece);
    EXPECT_DOUBLE_EQ(sales.lines.at(0).cbprice, 30);
    EXPECT_DOUBLE_EQ(sales.lines.at(1).price(), 30); // the list price per piece

    Bill bill;
    bill.header = header(BillTypes::SalesDelivery);
    bill.lines = sales.lines;
    const SaveOutcome saved = saveNew(bill);
    // The cost taken at import is kept through the save into T_BillDetail.
    EXPECT_EQ(db().scalar("SELECT cbprice FROM T_BillDetail WHERE BillCode = ? AND GoodsCode = 'LW-18'",
                          {saved.bill.header.billCode}).toDouble(), 30);
}
