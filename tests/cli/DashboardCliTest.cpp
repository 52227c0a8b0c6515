/*
 * Runs the command-line program on fresh demo data folders and checks the dashboard in two ways.
 * The first test reads the cards as CSV and as JSON, then renders the dashboard page to a PDF and
 * pulls its text out with pdftotext. The second test sets the decimal places for money and
 * quantities through "options set". It then compares each printed card with the same figures,
 * computed in this process by DashboardFigures and rounded by Decimal::round. Each test owns its
 * own CliHome, and "init --demo" has to run first, because a CliHome never creates a database.
 */
#include "CliTestSupport.h"

#include "core/dashboard/DashboardFigures.h"
#include "core/data/Decimal.h"
#include "core/maintenance/Options.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace kesvar;
using namespace kesvar::test;

// The cards as rows, the same figures in both formats, and the dashboard's page as a PDF whose
// Chinese text reads back.
TEST(CliDashboard, CardsAsRowsAndThePageAsAPdf)
{
    CliHome home;
    ASSERT_EQ(home.run({"init", "--demo"}).exitCode, 0);

    const CliResult csv = home.run({"report", "dashboard"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    // The CSV header ends in CRLF, and the first card row must be the stock value. Only its key
    // and caption are fixed here, because the demo's amount is not known in advance.
    EXPECT_TRUE(csv.out.startsWith("key,caption,value,previous\r\nstock_value,库存金额,")) << csv.out.toStdString();

    // Today's date is passed explicitly through --date. The JSON output is one array, with one
    // object per card, in the same order as the CSV rows.
    const CliResult json = home.run({"--format", "json", "report", "dashboard", "--date",
                                     QDate::currentDate().toString("yyyy-MM-dd")});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray cards = QJsonDocument::fromJson(json.out.toUtf8()).array();
    // Nine cards, matching the nine keys in the places table of the next test. Card 0 has a null
    // "previous", while card 2 carries a number there.
    ASSERT_EQ(cards.size(), 9);
    EXPECT_GT(cards.at(0).toObject().value("value").toDouble(), 0);
    EXPECT_TRUE(cards.at(0).toObject().value("previous").isNull()); // stock has no comparison
    EXPECT_TRUE(cards.at(2).toObject().value("previous").isDouble());

    // The dashboard takes no --from filter, so the command is refused as a usage error (status 2)
    // rather than a failed run (status 1).
    EXPECT_EQ(home.run({"report", "dashboard", "--from", "2026-01-01"}).exitCode, 2);

    // This is asserted rather than skipped, so a machine without pdftotext fails the test instead
    // of passing without checking the PDF.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
    const QString pdf = home.path() + QStringLiteral("/dashboard.pdf");
    const CliResult written = home.run({"export", "dashboard", pdf});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    // Each heading must appear in the extracted text, so these characters have to be readable back
    // as text, not only drawn on the page.
    for (const char *expected : {"经营概况", "库存金额", "本月毛利", "近十二个月购销", "各仓库存金额", "本月销量前十", "月度毛利"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << "\n" << page.toStdString();
}

// The printed cards are the figures rounded to the places the options give their kind (money,
// quantity), the limit cards whole counts, in CSV as in JSON.
TEST(CliDashboard, CardsArePrintedToTheProgramsPlaces)
{
    CliHome home;
    ASSERT_EQ(home.run({"init", "--demo"}).exitCode, 0);
    // These settings give money one decimal place and quantities two, which is what the places
    // table below mirrors.
    ASSERT_EQ(home.run({"options", "set", "DotMon=1", "DotNum=2"}).exitCode, 0);
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    const CliResult json = home.run({"--format", "json", "report", "dashboard", "--date", today});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const CliResult csv = home.run({"report", "dashboard", "--date", today});
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();

    RowSet raw;
    {
        // The database is opened in its own block, so the handle is released once the unrounded
        // cards have been read.
        auto db = AppHome(home.path()).openDatabase();
        // The cards are computed with the cost method stored in the options, the same one the CLI
        // uses, so only the rounding can differ.
        raw = DashboardFigures(*db, StockValuation::methodOf(Options(*db).load().cost)).cards({QDate::currentDate(), {}});
    }
    // Money cards get 1 place (DotMon), weight cards get 2 (DotNum), and the two limit counts get
    // 0.
    const QHash<QString, int> places{{"stock_value", 1}, {"stock_weight", 2}, {"sales_amount", 1},
                                     {"sales_weight", 2}, {"gross_margin", 1}, {"receivable", 1},
                                     {"payable", 1}, {"below_lower", 0}, {"above_upper", 0}};
    const QJsonArray cards = QJsonDocument::fromJson(json.out.toUtf8()).array();
    const QStringList lines = csv.out.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(cards.size(), raw.rowCount());
    // One CSV line per card, plus one for the header.
    ASSERT_EQ(lines.size(), raw.rowCount() + 1);
    bool anyCut = false;
    for (int r = 0; r < raw.rowCount(); ++r) {
        const QString key = raw.value(r, "key").toString();
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(places.contains(key));
        const QJsonObject card = cards.at(r).toObject();
        const QStringList cells = lines.at(r + 1).split(',');
        for (const char *figure : {"value", "previous"}) {
            const QVariant unrounded = raw.value(r, figure);
            // "value" and "previous" are the third and fourth CSV cells (indexes 2 and 3), after
            // key and caption. Splitting on commas holds only while no caption contains a comma.
            const int cell = QString(figure) == "value" ? 2 : 3;
            if (unrounded.isNull()) {
                EXPECT_TRUE(card.value(figure).isNull());
                EXPECT_TRUE(cells.at(cell).isEmpty());
                continue;
            }
            // Example: with one place, 1234.567 becomes 1234.6, and both the JSON number and the
            // CSV cell must equal it exactly.
            const double expected = Decimal::round(unrounded.toDouble(), places[key]);
            anyCut = anyCut || expected != unrounded.toDouble();
            EXPECT_EQ(card.value(figure).toDouble(), expected) << figure;
            EXPECT_EQ(cells.at(cell).toDouble(), expected) << figure;
            const qsizetype point = cells.at(cell).indexOf('.');
            // Counts the digits after the point. For "1234.6" the point is at index 4 and the size
            // is 6, so 6 - 4 - 1 = 1 digit. A cell with no point counts as 0.
            EXPECT_LE(point < 0 ? 0 : cells.at(cell).size() - point - 1, places[key]) << cells.at(cell).toStdString();
        }
    }
    // Without this check the test would pass even if every figure already had few enough places
    // and rounding was never used.
    EXPECT_TRUE(anyCut); // the demo's figures have more places than these
}
