/*
 * Runs the command-line tool on a home initialised with demo data. It checks that the stock
 * reports agree with one another, that ledger and summary print to PDF with their headings, and
 * that demo-data adds business. jsonRows runs a report with JSON output and returns its row array.
 * pdfText recovers a PDF's text layer with the external pdftotext program. The StockCli fixture
 * makes a new temporary home for each test before the test body runs.
 */
#include "CliTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kesvar::test::runCli;

namespace {

// A failed run records a test failure but still returns. Output that does not parse gives an empty
// array, which the callers' size checks then catch.
QJsonArray jsonRows(const QString &home, const QStringList &args)
{
    const auto result = runCli(home, QStringList{"--format", "json", "report"} + args);
    EXPECT_EQ(result.exitCode, 0) << args.join(' ').toStdString() << result.err.toStdString();
    return QJsonDocument::fromJson(result.out.toUtf8()).array();
}

QString pdfText(const QString &file)
{
    QProcess process;
    // -layout keeps the column layout and "-" sends the text to standard output. If the program
    // cannot start, the output is empty and every contains check fails.
    process.start("pdftotext", {"-layout", file, "-"});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class StockCli : public ::testing::Test
{
protected:
    // An ASSERT in SetUp stops the test before its body when init fails.
    void SetUp() override { ASSERT_EQ(runCli(home(), {"init", "--demo"}).exitCode, 0); }
    QString home() const { return m_dir.filePath("home"); }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(StockCli, ReportsCarryTheWindowsColumnsAndAgree)
{
    const QJsonArray stock = jsonRows(home(), {"stock"});
    ASSERT_FALSE(stock.isEmpty());
    // QJsonObject returns its keys sorted, so this checks the exact set of columns and not their
    // order in the report.
    EXPECT_EQ(stock.first().toObject().keys(),
              QStringList({"GoodsName", "GoodsUnit", "Goodscode", "Units", "avgnumprice", "avgprice", "depotmoney", "depotnum",
                           "depotweight", "goodscd", "goodscz", "goodstype", "goodwz"}));
    // the alarm counts every movement, the stock query those up to today: the demo has no future bills
    const QJsonArray alarm = jsonRows(home(), {"alarm"});
    // Rows are compared by index, so the alarm and stock reports must list products in the same
    // order.
    ASSERT_EQ(alarm.size(), stock.size());
    for (int i = 0; i < stock.size(); ++i)
        EXPECT_DOUBLE_EQ(alarm.at(i)["depotnum"].toDouble(), stock.at(i)["depotnum"].toDouble());

    const QJsonArray byWarehouse = jsonRows(home(), {"by-warehouse"});
    ASSERT_EQ(byWarehouse.size(), stock.size());
    const QJsonObject first = byWarehouse.first().toObject();
    // Warehouse columns are named warehouse|measure. The first row's T_Price must match the stock
    // query's depotmoney for the same product.
    EXPECT_TRUE(first.contains("一号库|数量")) << first.keys().join(',').toStdString();
    EXPECT_NEAR(first["T_Price"].toDouble(), stock.first()["depotmoney"].toDouble(), 1e-6);

    const QJsonArray summary = jsonRows(home(), {"summary", "--from", "2000-01-01"});
    double summaryStock = 0, queryStock = 0;
    for (const QJsonValue &row : summary)
        summaryStock += row["endNum"].toDouble();
    for (const QJsonValue &row : stock)
        queryStock += row["depotnum"].toDouble();
    // Quantities summed over all summary rows must equal the total stock of the stock query,
    // within rounding.
    EXPECT_NEAR(summaryStock, queryStock, 1e-6);

    // A code filter on stock and a month 13 date are both refused with exit code 2. Exporting the
    // summary succeeds and creates the file.
    EXPECT_EQ(runCli(home(), {"report", "stock", "--code", "x"}).exitCode, 2);
    EXPECT_EQ(runCli(home(), {"report", "ledger", "--from", "2026-13-01"}).exitCode, 2);
    EXPECT_EQ(runCli(home(), {"export", "summary", m_dir.filePath("summary.xlsx")}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(m_dir.filePath("summary.xlsx")));
}

TEST_F(StockCli, LedgerAndSummaryPrintThroughTheirTemplates)
{
    const QString pdf = m_dir.filePath("out.pdf");
    // The ledger is printed for one warehouse only, from an early start date.
    ASSERT_EQ(runCli(home(), {"print", "ledger", "--pdf", pdf, "--from", "2000-01-01", "--warehouse", "一号库"}).exitCode, 0);
    QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("库存明细表")) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains("期初结存"));
    EXPECT_TRUE(text.contains("号库")); // the text layer may give 一 as its radical form
    // at cost, with each movement's own price and amount beside
    EXPECT_TRUE(text.contains("成本单价"));
    EXPECT_TRUE(text.contains("成本金额"));
    // Price and amount words must each appear at least twice.
    EXPECT_GE(text.count("单价"), 2);
    EXPECT_GE(text.count("金额"), 2);
    ASSERT_EQ(runCli(home(), {"print", "summary", "--pdf", pdf, "--from", "2000-01-01"}).exitCode, 0);
    text = pdfText(pdf);
    EXPECT_TRUE(text.contains("库存汇总表")) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains("2000-01-01"));
    // --date is refused for the ledger print with exit code 2.
    EXPECT_EQ(runCli(home(), {"print", "ledger", "--pdf", pdf, "--date", "2026-01-01"}).exitCode, 2);
}

TEST(StockCliDemoData, AddsBillsInOneGoWithProgress)
{
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    ASSERT_EQ(runCli(home, {"init"}).exitCode, 0);
    const auto result = runCli(home, {"demo-data", "--products", "30", "--partners", "8", "--warehouses", "3", "--bills",
                                      "120", "--lines-per-bill", "5", "--days", "60", "--seed", "7"});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Progress goes to the error stream and must reach 120 of 120 bills.
    EXPECT_TRUE(result.err.contains("120/120")) << result.err.toStdString();
    const QJsonArray stock = jsonRows(home, {"stock"});
    // There is one stock row for each of the 30 generated products.
    EXPECT_EQ(stock.size(), 30);
    // a second run adds to what is there
    ASSERT_EQ(runCli(home, {"demo-data", "--products", "10", "--bills", "10", "--lines-per-bill", "2"}).exitCode, 0);
    // The second run's 10 products come on top of the first 30, giving 40 rows.
    EXPECT_EQ(jsonRows(home, {"stock"}).size(), 40);

    // A non-numeric count is refused with 2. Zero lines per bill is refused with 1.
    EXPECT_EQ(runCli(home, {"demo-data", "--bills", "many"}).exitCode, 2);
    EXPECT_EQ(runCli(home, {"demo-data", "--lines-per-bill", "0"}).exitCode, 1);
}
