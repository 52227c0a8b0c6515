/*
 * Drives the command-line program through a CliHome data folder to check partner accounts:
 * payments, balances, statements, ageing, the credit limit and printed PDFs. The AccountCli
 * fixture builds the folder in SetUp, and its helpers wrap the common runs. sale() saves a
 * one-line sale to 宏达建筑, report() runs a report with JSON output and parses it as an array, and
 * balanceOf() picks one partner's balance out of the balances report. Each test saves bills or
 * payments first and then reads their effect back through these reports. Every expected balance
 * counts from the customer's opening balance of 100.
 */
#include "CliTestSupport.h"

#include "core/bills/AmountInCapitals.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using kesvar::test::CliHome;

namespace {

// A data folder with a product, a warehouse, a customer with a credit limit and a supplier.
class AccountCli : public ::testing::Test
{
protected:
    // ASSERT_EQ in SetUp stops the test at the first failed step, so no test runs on a half-built
    // folder. The customer's opening balance of 100 and credit limit of 5000 are the figures the
    // balance and credit tests count from.
    void SetUp() override
    {
        ASSERT_EQ(home.run({"init"}).exitCode, 0);
        ASSERT_EQ(home.run({"warehouse", "add", "一号库"}).exitCode, 0);
        ASSERT_EQ(home.run({"product", "add", "-"}, R"({"GoodsCode": "YG-20", "GoodsName": "圆钢", "Dprice": 3800})")
                      .exitCode, 0);
        auto added = home.run({"partner", "add", "-"},
                              R"({"CustCode": "K1", "CustName": "宏达建筑", "kh": true, "OpenBalance": 100,
                                  "CreditLimit": 5000})");
        ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
        ASSERT_EQ(home.run({"partner", "add", "-"}, R"({"CustCode": "G1", "CustName": "华东钢贸", "gys": true})").exitCode, 0);
    }

    // Saves a sale of one piece at `price`, dated 2026-03-05. `overCredit` adds --over-credit; a
    // non-empty `user` makes the run act as that operator.
    kesvar::test::CliResult sale(double price, bool overCredit = false, const QString &user = {})
    {
        const QByteArray json = QStringLiteral(R"({"BillType": "销售出库", "AddDate": "2026-03-05", "CustName": "宏达建筑",
            "DepotName": "一号库", "lines": [{"GoodsCode": "YG-20", "Cjtype": "数量", "Number": 1, "Price": %1}]})")
                                    .arg(price).toUtf8();
        QStringList args{"bill", "save", "-"};
        if (overCredit)
            args << QStringLiteral("--over-credit");
        if (!user.isEmpty())
            args = QStringList{QStringLiteral("--user"), user} + args;
        return home.run(args, json);
    }

    // A failed run is recorded but not fatal; its empty output then parses to an empty array, so
    // callers see no rows.
    QJsonArray report(const QStringList &args)
    {
        const auto result = home.run(QStringList{"--format", "json", "report"} + args);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return QJsonDocument::fromJson(result.out.toUtf8()).array();
    }

    // The default date of 2026-12-31 lies after every bill and payment these tests save.
    double balanceOf(const QString &partner, const QString &date = QStringLiteral("2026-12-31"))
    {
        for (const QJsonValue &row : report({"balances", "--date", date}))
            if (row[QStringLiteral("CustName")].toString() == partner)
                return row[QStringLiteral("balance")].toDouble();
        // NaN when the partner has no row, so an EXPECT_DOUBLE_EQ against it fails instead of
        // passing against zero.
        return qQNaN();
    }

    CliHome home;
};

TEST_F(AccountCli, PaymentsSaveShowApproveAndMoveTheBalance)
{
    ASSERT_EQ(sale(1000).exitCode, 0);
    auto saved = home.run({"payment", "save", "-"}, R"({"Kind": "收款", "AddDate": "2026-03-06", "CustName": "宏达建筑",
                                                       "Money": 300, "Method": "现金", "memo": "首付"})");
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    const QString code = saved.out.trimmed();
    // Receipt codes follow the bill pattern: a prefix, the payment's date and a four-digit
    // sequence that starts at 0001.
    EXPECT_EQ(code, QStringLiteral("SK-2026-03-06-0001"));
    // 100 opening + 1000 sold − 300 received leaves 800.
    EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("宏达建筑")), 100 + 1000 - 300);

    // The edit names the saved PayCode and gives only Money; the memo it leaves out must survive.
    const QByteArray edit = QStringLiteral(R"({"PayCode": "%1", "Money": 400})").arg(code).toUtf8();
    ASSERT_EQ(home.run({"payment", "save", "-"}, edit).out.trimmed(), code);
    const QJsonObject shown = QJsonDocument::fromJson(home.run({"payment", "show", code}).out.toUtf8()).object();
    EXPECT_DOUBLE_EQ(shown[QStringLiteral("Money")].toDouble(), 400);
    EXPECT_EQ(shown[QStringLiteral("memo")].toString(), QStringLiteral("首付"));

    // Once approved, the payment cannot be deleted (exit 1) until it is unapproved again.
    ASSERT_EQ(home.run({"payment", "approve", code}).exitCode, 0);
    const auto refused = home.run({"payment", "delete", code});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err.trimmed(), QStringLiteral("该单据已经审核！"));
    ASSERT_EQ(home.run({"payment", "unapprove", code}).exitCode, 0);
    ASSERT_EQ(home.run({"payment", "delete", code}).exitCode, 0);
    EXPECT_EQ(home.run({"payment", "show", code}).exitCode, 1);
    // A negative amount is refused with exit 1.
    EXPECT_EQ(home.run({"payment", "save", "-"}, R"({"Kind": "收款", "CustName": "宏达建筑", "Money": -1})").exitCode, 1);
}

TEST_F(AccountCli, StatementAndAgeingAgreeWithTheBalances)
{
    ASSERT_EQ(sale(1000).exitCode, 0);
    ASSERT_EQ(home.run({"payment", "save", "-"}, R"({"Kind": "收款", "AddDate": "2026-04-01", "CustName": "宏达建筑",
                                                    "Money": 250})").exitCode, 0);
    const QJsonArray statement = report({"statement", "--partner", "宏达建筑", "--from", "2026-01-01", "--to", "2026-12-31"});
    // Four rows: the opening balance, the sale, the receipt and the closing balance.
    ASSERT_EQ(statement.size(), 4);
    EXPECT_EQ(statement.first()[QStringLiteral("kind")].toString(), QStringLiteral("期初余额"));
    EXPECT_EQ(statement.last()[QStringLiteral("kind")].toString(), QStringLiteral("期末余额"));
    EXPECT_DOUBLE_EQ(statement.last()[QStringLiteral("balance")].toDouble(), balanceOf(QStringLiteral("宏达建筑")));

    const QJsonArray ageing = report({"ageing", "--date", "2026-12-31"});
    ASSERT_EQ(ageing.size(), 1);
    const QJsonObject row = ageing.first().toObject();
    // 100 + 1000 − 250 = 850; the four age buckets must add up to the same total.
    EXPECT_DOUBLE_EQ(row[QStringLiteral("balance")].toDouble(), 850);
    EXPECT_DOUBLE_EQ(row[QStringLiteral("d0_30")].toDouble() + row[QStringLiteral("d31_60")].toDouble()
                         + row[QStringLiteral("d61_90")].toDouble() + row[QStringLiteral("d90_")].toDouble(),
                     850);
    // Without the required options the run exits 2, which is apart from the exit 1 of a refused
    // action.
    EXPECT_EQ(home.run({"report", "statement"}).exitCode, 2);
}

TEST_F(AccountCli, TheCreditLimitRefusesUnlessOverriddenByAnOperatorWhoMay)
{
    // 100 + 4000 leaves 900 of the 5000 limit, so the next sale of 2000 would exceed it.
    ASSERT_EQ(sale(4000).exitCode, 0);
    const auto refused = sale(2000);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("超出信用额度："))) << refused.err.toStdString();

    ASSERT_EQ(home.run({"user", "add", "李四", "普通用户"}).exitCode, 0);
    // The override needs an authority that the 普通用户 role lacks; a run without --user is allowed
    // it.
    EXPECT_EQ(sale(2000, true, QStringLiteral("李四")).exitCode, 1); // the role does not hold the authority
    const auto allowed = sale(2000, true);
    ASSERT_EQ(allowed.exitCode, 0) << allowed.err.toStdString();
    EXPECT_DOUBLE_EQ(balanceOf(QStringLiteral("宏达建筑")), 100 + 4000 + 2000);
    // The allowed override is logged, and the log text holds the code the save printed.
    const auto log = home.run({"log", "--from", "2000-01-01", "--text", "超信用额度"});
    EXPECT_TRUE(log.out.contains(allowed.out.trimmed())) << log.out.toStdString();
}

TEST_F(AccountCli, PrintedStatementAndVoucherReadBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is needed";
    // 1234.5 and 234.5 check that the printed amounts keep two decimal places.
    ASSERT_EQ(sale(1234.5).exitCode, 0);
    const QString code = home.run({"payment", "save", "-"}, R"({"Kind": "收款", "AddDate": "2026-03-07",
                                                              "CustName": "宏达建筑", "Money": 234.5})").out.trimmed();
    const QString statementPdf = home.path() + QStringLiteral("/statement.pdf");
    const QString voucherPdf = home.path() + QStringLiteral("/voucher.pdf");
    ASSERT_EQ(home.run({"print", "statement", "--partner", "宏达建筑", "--from", "2026-03-01", "--to", "2026-03-31",
                        "--pdf", statementPdf}).exitCode, 0);
    ASSERT_EQ(home.run({"print", "payment", code, "--pdf", voucherPdf}).exitCode, 0);
    // Extracts the PDF's text layer as UTF-8 to standard output ("-"), waiting up to 60 seconds.
    auto text = [](const QString &pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString statement = text(statementPdf);
    // 1334.50 is the balance after the sale (100 + 1234.5); 1100.00 is the balance after the
    // receipt.
    EXPECT_TRUE(statement.contains(QStringLiteral("往来对账单")));
    EXPECT_TRUE(statement.contains(QStringLiteral("宏达建筑")));
    EXPECT_TRUE(statement.contains(QStringLiteral("2026-03-01")));
    // amounts padded to the money places, as on a bill
    for (const char *amount : {"1234.50", "234.50", "1334.50", "1100.00"})
        EXPECT_TRUE(statement.contains(QString::fromLatin1(amount))) << amount << "\n" << statement.toStdString();
    EXPECT_TRUE(statement.contains(kesvar::AmountInCapitals(1100))) << statement.toStdString(); // 100 + 1234.5 - 234.5
    const QString voucher = text(voucherPdf);
    EXPECT_TRUE(voucher.contains(QStringLiteral("收款单")));
    EXPECT_TRUE(voucher.contains(code));
    EXPECT_TRUE(voucher.contains(kesvar::AmountInCapitals(234.5))) << voucher.toStdString();
}

} // namespace
