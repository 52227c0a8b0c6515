/*
 * Imports product and partner spreadsheets from the core spreadsheet fixtures through the CLI. It
 * checks the printed tally of saved and failed rows, including each failed row's number and
 * message. A second import must refuse every row, and a truncated file, or a list name that does
 * not match the file, must exit with status 2. A second test lists demo bills filtered by type, by
 * an unknown product and by a malformed date, then exports bills to a workbook.
 */
#include "CliTestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using kesvar::test::runCli;

namespace {

QString fixture(const char *name)
{
    // The source directory is fixed at build time, so the fixtures are found wherever the test is
    // run from.
    return QStringLiteral(KESVAR_TEST_SOURCE_DIR "/core/spreadsheet/fixtures/") + QLatin1String(name);
}

} // namespace

TEST(CliImport, ImportsListsReportingEachFailedRow)
{
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    ASSERT_EQ(runCli(home, {"init"}).exitCode, 0);

    auto result = runCli(home, {"import", "products", fixture("products.xlsx")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The fixture has five data rows. Four are saved, and the one on sheet row 6 (counting the
    // header as row 1) fails on its price column.
    EXPECT_EQ(result.out, QStringLiteral("成功 4\n失败 1\n第 6 行：吨价必须是数字!\n"));
    result = runCli(home, {"import", "partners", fixture("partners.xls")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("成功 3\n失败 1\n第 4 行：请输入编码！!\n"));
    result = runCli(home, {"--format", "json", "product", "list"});
    EXPECT_TRUE(result.out.contains(QStringLiteral("\"GZG-20a\""))) << result.out.toStdString();

    // Run again: every row is refused as a duplicate and nothing changes.
    result = runCli(home, {"import", "products", fixture("products.xlsx")});
    // 5 = the 4 rows stored by the first run, now duplicates, plus the row that failed before and
    // still fails.
    EXPECT_TRUE(result.out.startsWith(QStringLiteral("成功 0\n失败 5\n"))) << result.out.toStdString();

    EXPECT_EQ(runCli(home, {"import", "products", fixture("truncated.xlsx")}).exitCode, 2);
    EXPECT_EQ(runCli(home, {"import", "warehouses", fixture("products.xlsx")}).exitCode, 2);
}

TEST(CliReportBills, FindsDemoBillsByTypeAndProduct)
{
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    ASSERT_EQ(runCli(home, {"init", "--demo"}).exitCode, 0);
    // The window starts four months before today.
    const QString from = QDate::currentDate().addMonths(-4).toString("yyyy-MM-dd");

    auto result = runCli(home, {"report", "bills", "--from", from, "--type", "仓库调拨"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = result.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 1);
    // Each data row must have the type standing between commas, as one whole cell.
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("BillCode,BillType,AddDate,DepotName,CustName,InOrOut")));
    for (const QString &line : lines.mid(1))
        EXPECT_TRUE(line.contains(QStringLiteral(",仓库调拨,"))) << line.toStdString();

    result = runCli(home, {"report", "bills", "--from", from, "--goods", "没有这种钢材"});
    EXPECT_EQ(result.exitCode, 0);
    // An unknown product gives an empty result rather than an error, so the output is just the
    // header line.
    EXPECT_EQ(result.out.count('\n'), 1); // the header row only
    // "yesterday" is not a yyyy-MM-dd date, so the command is a usage error (status 2).
    EXPECT_EQ(runCli(home, {"report", "bills", "--from", "yesterday"}).exitCode, 2);

    const QString workbook = dir.filePath("bills.xlsx");
    EXPECT_EQ(runCli(home, {"export", "bills", workbook, "--from", from}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(workbook));
}
