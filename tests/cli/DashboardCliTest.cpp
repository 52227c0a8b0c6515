#include "CliTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace kesvar::test;

// The cards as rows, the same figures in both formats, and the dashboard's page as a PDF whose
// Chinese text reads back.
TEST(CliDashboard, CardsAsRowsAndThePageAsAPdf)
{
    CliHome home;
    ASSERT_EQ(home.run({"init", "--demo"}).exitCode, 0);

    const CliResult csv = home.run({"report", "dashboard"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    EXPECT_TRUE(csv.out.startsWith("key,caption,value,previous\r\nstock_value,库存金额,")) << csv.out.toStdString();

    const CliResult json = home.run({"--format", "json", "report", "dashboard", "--date",
                                     QDate::currentDate().toString("yyyy-MM-dd")});
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray cards = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(cards.size(), 9);
    EXPECT_GT(cards.at(0).toObject().value("value").toDouble(), 0);
    EXPECT_TRUE(cards.at(0).toObject().value("previous").isNull()); // stock has no comparison
    EXPECT_TRUE(cards.at(2).toObject().value("previous").isDouble());

    EXPECT_EQ(home.run({"report", "dashboard", "--from", "2026-01-01"}).exitCode, 2);

    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
    const QString pdf = home.path() + QStringLiteral("/dashboard.pdf");
    const CliResult written = home.run({"export", "dashboard", pdf});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString page = QString::fromUtf8(text.readAllStandardOutput());
    for (const char *expected : {"经营概况", "库存金额", "本月毛利", "近十二个月购销", "各仓库存金额", "本月销量前十", "月度毛利"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << "\n" << page.toStdString();
}
