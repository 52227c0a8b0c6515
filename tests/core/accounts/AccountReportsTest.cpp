/*
 * Checks the partner statement and the receivable ageing report against figures worked out by
 * hand. The bills and payments for customer 宏达建筑 are saved through the AccountTest fixture. The
 * statement must open with the balance carried to the period start and list each balance-moving
 * entry with a running balance. It must close at the figure the balances report gives for the
 * period end. Ageing must place the unsettled part of each sale in an age bucket, and the buckets
 * must add up to the balance.
 */
#include "AccountFixture.h"

#include "core/accounts/PartnerBalances.h"
#include "core/accounts/PartnerStatement.h"
#include "core/accounts/ReceivableAgeing.h"

using namespace kesvar;

namespace {

using AccountReportsTest = test::AccountTest;

const QString kCustomer = QStringLiteral("宏达建筑");

TEST_F(AccountReportsTest, StatementRunsFromTheOpeningToTheClosingBalanceOfTheBalancesReport)
{
    db().exec("UPDATE T_Custom SET OpenBalance = 100 WHERE CustName = ?", {kCustomer});
    const QDate d(2026, 1, 10);
    // This bill falls before the period, so it goes into the opening balance: 100 + 1000 = 1100.
    bill(QStringLiteral("销售出库"), kCustomer, d, 1000);            // before the period
    const QString sale = bill(QStringLiteral("销售出库"), kCustomer, d.addDays(10), 500);
    const QString receipt = payment(QStringLiteral("收款"), kCustomer, d.addDays(10), 300);
    const QString ret = bill(QStringLiteral("销售退货"), kCustomer, d.addDays(12), 50);
    bill(QStringLiteral("其它出库"), kCustomer, d.addDays(12), 70);  // moves no balance
    bill(QStringLiteral("销售出库"), kCustomer, d.addDays(40), 900); // after the period
    // This sale belongs to another partner and must not appear in the statement.
    bill(QStringLiteral("销售出库"), QStringLiteral("客户"), d.addDays(11), 999);

    // The period runs from 15 to 30 January. It takes the sale and receipt of 20 January and the
    // return of 22 January, and leaves out the sale of 19 February.
    const QDate from = d.addDays(5), to = d.addDays(20);
    const RowSet s = PartnerStatement(db()).report(kCustomer, from, to);
    // There are five rows: opening, three entries and closing. The 其它出库 bill gets no row.
    ASSERT_EQ(s.rowCount(), 5);
    EXPECT_EQ(s.value(0, QStringLiteral("kind")).toString(), QStringLiteral("期初余额"));
    EXPECT_DOUBLE_EQ(s.value(0, QStringLiteral("balance")).toDouble(), 1100);
    const QStringList codes{sale, receipt, ret};
    double running = s.value(0, QStringLiteral("balance")).toDouble();
    // Worked: 1100 + 500 = 1600, then 1600 - 300 = 1300, then 1300 - 50 = 1250. On the same day
    // the sale is listed before the receipt.
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(s.value(r, QStringLiteral("billcode")).toString(), codes.at(r - 1));
        running += s.value(r, QStringLiteral("debit")).toDouble() - s.value(r, QStringLiteral("credit")).toDouble();
        EXPECT_DOUBLE_EQ(s.value(r, QStringLiteral("balance")).toDouble(), running);
    }
    EXPECT_EQ(s.value(2, QStringLiteral("kind")).toString(), QStringLiteral("收款"));
    EXPECT_EQ(s.value(4, QStringLiteral("kind")).toString(), QStringLiteral("期末余额"));
    EXPECT_DOUBLE_EQ(PartnerStatement::closingBalance(s), 1100 + 500 - 300 - 50);
    // The closing row carries the period totals: 500 debit, and 300 + 50 = 350 credit.
    EXPECT_DOUBLE_EQ(s.value(4, QStringLiteral("debit")).toDouble(), 500);
    EXPECT_DOUBLE_EQ(s.value(4, QStringLiteral("credit")).toDouble(), 350);

    BalanceFilter filter;
    filter.asOf = to;
    const RowSet balances = PartnerBalances(db()).report(filter);
    EXPECT_DOUBLE_EQ(balances.value(rowOf(balances, kCustomer), QStringLiteral("balance")).toDouble(),
                     PartnerStatement::closingBalance(s));

    // Without a period: from the opening balance over everything.
    const RowSet all = PartnerStatement(db()).report(kCustomer, {}, {});
    EXPECT_DOUBLE_EQ(all.value(0, QStringLiteral("balance")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(PartnerStatement::closingBalance(all), PartnerBalances(db()).balanceOf(kCustomer));
}

TEST_F(AccountReportsTest, AgeingSettlesTheOldestSalesFirstAndAddsUpToTheBalance)
{
    const QDate asOf(2026, 6, 30);
    db().exec("UPDATE T_Custom SET OpenBalance = 80 WHERE CustName = ?", {kCustomer});
    bill(QStringLiteral("销售出库"), kCustomer, asOf.addDays(-100), 1000); // > 90 days
    bill(QStringLiteral("销售出库"), kCustomer, asOf.addDays(-75), 400);   // 61-90
    bill(QStringLiteral("销售出库"), kCustomer, asOf.addDays(-45), 300);   // 31-60
    bill(QStringLiteral("销售出库"), kCustomer, asOf.addDays(-30), 200);   // 0-30 (30 days is still the first)
    // 1200 settle the opening 80, the oldest sale and 120 of the next.
    payment(QStringLiteral("收款"), kCustomer, asOf.addDays(-10), 1100);
    bill(QStringLiteral("销售退货"), kCustomer, asOf.addDays(-5), 100);
    // This sale is dated after the day, so it is not aged at all.
    bill(QStringLiteral("销售出库"), kCustomer, asOf.addDays(1), 5000);    // after the day
    bill(QStringLiteral("采购入库"), QStringLiteral("华东钢贸"), asOf, 700); // a payable: not listed

    const RowSet ageing = ReceivableAgeing(db()).report(asOf);
    // Only the customer is listed. The supplier's purchase is a payable and does not appear.
    ASSERT_EQ(ageing.rowCount(), 1);
    EXPECT_EQ(ageing.value(0, QStringLiteral("CustName")).toString(), kCustomer);
    // Worked: the receipt of 1100 plus the return of 100 gives 1200 to settle. That clears the
    // opening 80 and the 1000 sale, leaving 120 against the 400 sale, so 280 remains in 61-90. The
    // 300 and 200 sales are untouched.
    const double buckets[] = {200, 300, 280, 0};
    const char *names[] = {"d0_30", "d31_60", "d61_90", "d90_"};
    double sum = 0;
    for (int b = 0; b < 4; ++b) {
        const double value = ageing.value(0, QString::fromLatin1(names[b])).toDouble();
        EXPECT_DOUBLE_EQ(value, buckets[b]) << names[b];
        sum += value;
    }
    // 80 + 1900 - 1200 = 780, which is also 200 + 300 + 280.
    const double balance = 80 + 1000 + 400 + 300 + 200 - 1100 - 100;
    EXPECT_DOUBLE_EQ(ageing.value(0, QStringLiteral("balance")).toDouble(), balance);
    EXPECT_DOUBLE_EQ(sum, balance);

    // Without the payment the oldest sale is unpaid and ages past 90 days.
    db().exec("DELETE FROM T_Payment");
    const RowSet unpaid = ReceivableAgeing(db()).report(asOf);
    EXPECT_DOUBLE_EQ(unpaid.value(0, QStringLiteral("d90_")).toDouble(), 980); // opening 80 + 1000 - 100 returned

}

} // namespace
