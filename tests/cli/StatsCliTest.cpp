/*
 * Runs the command-line tool on a fresh home folder and checks the statistics reports it prints
 * and exports. The home is seeded through the database with one sale and one return. Reports are
 * compared as CSV and JSON text. Refused argument sets are checked by exit code, by empty standard
 * output and by a message on the error stream. The export is checked by reading back the written
 * workbook's cells.
 */
#include "CliTestSupport.h"

#include "../core/spreadsheet/XlsxReadBack.h"
#include "core/app/AppHome.h"
#include "core/data/Database.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using kesvar::test::readXlsx;
using kesvar::test::runCli;

namespace {

// One partner and two products; a delivery of 10 at 5 and a return of 2 at 5 of the first product.
void addBusiness(const QString &home)
{
    kesvar::AppHome appHome(home);
    auto db = appHome.openDatabase();
    // The rows are written with plain SQL, so bill numbering and the application's saving logic
    // never run for them.
    db->exec("INSERT INTO T_Custom (CustCode, CustName, flag) VALUES ('C1', '华东钢贸', FALSE)");
    db->exec("INSERT INTO T_Goods (GoodsCode, GoodsName, flag) VALUES ('A1', '螺纹钢', FALSE), ('A2', '圆钢', FALSE)");
    // The delivery carries sign -1 and the return +1. Both dates, 5 and 6 March, fall inside the
    // period that the test passes on every report.
    db->exec("INSERT INTO T_Bill (BillCode, BillType, AddDate, CustName, DepotName, InOrOut, sign) VALUES"
             " ('XC-1', '销售出库', ?, '华东钢贸', '一号库', '出库', -1), ('XT-1', '销售退货', ?, '华东钢贸', '一号库', '入库', 1)",
             {QDate(2026, 3, 5), QDate(2026, 3, 6)});
    // Money is Number times Price: 10 × 5 = 50 and 2 × 5 = 10. Both lines are for product A1, so
    // A2 has no movement at all.
    db->exec("INSERT INTO T_BillDetail (BillCode, GoodsCode, GoodsName, Number, weight, Price, Money, Cjtype) VALUES"
             " ('XC-1', 'A1', '螺纹钢', 10, 1, 5, 50, '数量'), ('XT-1', 'A1', '螺纹钢', 2, 0.2, 5, 10, '数量')");
}

} // namespace

TEST(CliStats, ReportsPrintTheWindowsRows)
{
    QTemporaryDir dir;
    // init has to succeed first, because addBusiness opens the database inside that home.
    ASSERT_EQ(runCli(dir.path(), {"init"}).exitCode, 0);
    addBusiness(dir.path());
    const QStringList period{"--from", "2026-03-01", "--to", "2026-03-31"};

    auto result = runCli(dir.path(), QStringList{"report", "partner-summary", "--mode", "XS"} + period);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Worked: the delivery gives -10, -1 and -50 in the C columns and the return gives 2, 0.2 and
    // 10 in the q columns. The s columns are their sums: -10 + 2 = -8, -1 + 0.2 = -0.8 and -50 +
    // 10 = -40. Each line ends in CRLF.
    EXPECT_EQ(result.out.toStdString(), "CustName,C_Num,c_weight,c_price,q_num,q_weight,q_price,s_num,s_weight,s_price\r\n"
                                        "华东钢贸,-10,-1,-50,2,0.2,10,-8,-0.8,-40\r\n");

    result = runCli(dir.path(), QStringList{"--format", "json", "report", "ranking"} + period);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(result.out.toUtf8()).array();
    // There is one row per product, A2 included even though it has no business. Its S_Price is
    // expected to be null rather than zero.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0)["Goodscode"].toString(), QStringLiteral("A1"));
    // Ranking shows net sales as positive numbers: 10 delivered minus 2 returned gives 8, and 50 -
    // 10 gives 40.
    EXPECT_EQ(rows.at(0)["S_Num"].toDouble(), 8);
    EXPECT_EQ(rows.at(0)["S_Price"].toDouble(), 40);
    EXPECT_TRUE(rows.at(1)["S_Price"].isNull());

    result = runCli(dir.path(), QStringList{"report", "detail", "--mode", "QB", "--code", "A"} + period);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Three newlines means a header and two rows, one per bill. The first data row is the delivery
    // of 5 March, so the earlier bill comes first.
    EXPECT_EQ(result.out.count('\n'), 3);
    EXPECT_TRUE(result.out.section('\n', 1, 1).startsWith("XC-1,销售出库,2026-03-05,"));

    struct Refusal { QStringList args; int exitCode; };
    // Exit code 2 is expected for the missing mode, the partner option given to detail and month
    // 13. Exit code 1 is expected for the unknown mode XX.
    const Refusal refusals[] = {
        {{"report", "product-summary"}, 2},                       // no mode
        {{"report", "salesperson-summary", "--mode", "XX"}, 1},   // not a mode
        {{"report", "detail", "--mode", "CG", "--partner", "x"}, 2},
        {{"report", "ranking", "--from", "2026-13-01"}, 2},
    };
    for (const Refusal &r : refusals) {
        result = runCli(dir.path(), r.args);
        EXPECT_EQ(result.exitCode, r.exitCode) << r.args.join(' ').toStdString();
        // A refusal must print nothing on standard output and something on the error stream.
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_FALSE(result.err.isEmpty());
    }
}

TEST(CliStats, ExportWritesTheGridsTitles)
{
    QTemporaryDir dir;
    ASSERT_EQ(runCli(dir.path(), {"init"}).exitCode, 0);
    addBusiness(dir.path());
    const QString file = dir.filePath("sales.xlsx");
    const auto result = runCli(dir.path(), {"export", "product-summary", file, "--mode", "XS", "--from", "2026-03-01",
                                            "--to", "2026-03-31"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The workbook is read back from the path given to export. valid must hold before any cell is
    // read.
    const auto sheet = readXlsx(file);
    ASSERT_TRUE(sheet.valid);
    // Two title rows: the groups above their own titles.
    EXPECT_EQ(sheet.text("A1"), QStringLiteral("钢材编号"));
    EXPECT_EQ(sheet.text("F1"), QStringLiteral("本期销售"));
    EXPECT_EQ(sheet.text("F2"), QStringLiteral("数量"));
    EXPECT_EQ(sheet.text("A3"), QStringLiteral("A1"));
    // Data begins on row 3, below the two title rows. F3 holds the same signed quantity, -10, that
    // the partner summary shows as C_Num.
    EXPECT_EQ(sheet.text("F3"), QStringLiteral("-10"));
}
