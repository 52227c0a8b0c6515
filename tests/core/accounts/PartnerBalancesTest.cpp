/*
 * Checks the partner balances report and its helpers. It covers how each bill type and payment
 * kind moves a balance, the asOf cut-off, filters by kind, name part and non-zero balance, and the
 * receivable and payable totals. It also checks that a balance follows its partner through a
 * rename. balance() reads one partner's row from the full report and returns NaN when that partner
 * is not listed, so absence can be told apart from a zero balance.
 */
#include "AccountFixture.h"

#include "core/accounts/AccountTotals.h"
#include "core/accounts/PartnerBalances.h"
#include "core/accounts/PartnerStatement.h"
#include "core/masterdata/Partners.h"

#include <cmath>

using namespace kesvar;

namespace {

class PartnerBalancesTest : public test::AccountTest
{
protected:
    // The default, an invalid date, leaves the report without a cut-off.
    double balance(const QString &partner, const QDate &asOf = {})
    {
        BalanceFilter filter;
        filter.asOf = asOf;
        const RowSet rows = PartnerBalances(db()).report(filter);
        const int r = rowOf(rows, partner);
        return r < 0 ? qQNaN() : rows.value(r, QStringLiteral("balance")).toDouble();
    }
};

const QString kCustomer = QStringLiteral("宏达建筑");
const QString kSupplier = QStringLiteral("华东钢贸");

TEST_F(PartnerBalancesTest, EveryKindOfBillAndPaymentMovesTheBalanceItsOwnWay)
{
    db().exec("UPDATE T_Custom SET OpenBalance = 500 WHERE CustName = ?", {kCustomer});
    db().exec("UPDATE T_Custom SET OpenBalance = -300 WHERE CustName = ?", {kSupplier});
    const QDate d(2026, 3, 1);
    bill(QStringLiteral("销售出库"), kCustomer, d, 1000);      // +1000
    bill(QStringLiteral("销售退货"), kCustomer, d.addDays(1), 200); // -200
    payment(QStringLiteral("收款"), kCustomer, d.addDays(2), 600);  // -600
    payment(QStringLiteral("付款"), kCustomer, d.addDays(3), 50);   // +50 (a refund to the customer)
    bill(QStringLiteral("其它出库"), kCustomer, d, 999);        // no effect
    bill(QStringLiteral("采购入库"), kSupplier, d, 2000);       // -2000
    bill(QStringLiteral("采购退货"), kSupplier, d.addDays(1), 400); // +400
    payment(QStringLiteral("付款"), kSupplier, d.addDays(2), 1500); // +1500
    bill(QStringLiteral("其它入库"), kSupplier, d, 777);        // no effect

    // 500 + 1000 - 200 - 600 + 50 = 750. The supplier comes to -300 - 2000 + 400 + 1500 = -400.
    EXPECT_DOUBLE_EQ(balance(kCustomer), 500 + 1000 - 200 - 600 + 50);
    EXPECT_DOUBLE_EQ(balance(kSupplier), -300 - 2000 + 400 + 1500);
    // As of the second day only the sale and the return count: 1300. The payments are dated later.
    EXPECT_DOUBLE_EQ(balance(kCustomer, d.addDays(1)), 500 + 1000 - 200);
    EXPECT_DOUBLE_EQ(PartnerBalances(db()).balanceOf(kCustomer), 750);
    // As of the first day the supplier has only the opening balance and the purchase: -2300. The
    // return is dated a day later.
    EXPECT_DOUBLE_EQ(PartnerBalances(db()).balanceOf(kSupplier, d), -2300);

    BalanceFilter filter;
    const RowSet rows = PartnerBalances(db()).report(filter);
    const int r = rowOf(rows, kCustomer);
    EXPECT_DOUBLE_EQ(rows.value(r, QStringLiteral("OpenBalance")).toDouble(), 500);
    // Debit is 1000 for the sale plus the refund of 50. Credit is 200 + 600. The opening balance
    // is reported separately.
    EXPECT_DOUBLE_EQ(rows.value(r, QStringLiteral("debit")).toDouble(), 1050);
    EXPECT_DOUBLE_EQ(rows.value(r, QStringLiteral("credit")).toDouble(), 800);
}

TEST_F(PartnerBalancesTest, FiltersAndAPartnerNoLongerInTheMaster)
{
    const QDate d(2026, 3, 1);
    bill(QStringLiteral("销售出库"), kCustomer, d, 100);
    bill(QStringLiteral("采购入库"), kSupplier, d, 100);
    addPartner(QStringLiteral("已删除的单位"));
    payment(QStringLiteral("收款"), QStringLiteral("已删除的单位"), d, 30);
    // The partner is removed from the master table after its receipt is saved, but its business
    // stays.
    db().exec("DELETE FROM T_Custom WHERE CustName = ?", {QStringLiteral("已删除的单位")});

    BalanceFilter filter;
    filter.nonZeroOnly = true;
    RowSet rows = PartnerBalances(db()).report(filter);
    // Three rows have non-zero balances: the customer at 100, the supplier at -100 and the removed
    // partner at -30. The fixture's other partners are at zero and are left out.
    EXPECT_EQ(rows.rowCount(), 3);
    const int gone = rowOf(rows, QStringLiteral("已删除的单位"));
    ASSERT_GE(gone, 0);
    EXPECT_DOUBLE_EQ(rows.value(gone, QStringLiteral("balance")).toDouble(), -30);

    // Only 宏达建筑 carries the kh flag set in the fixture.
    filter.kind = PartnerKind::Customers;
    rows = PartnerBalances(db()).report(filter);
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.value(0, QStringLiteral("CustName")).toString(), kCustomer);

    filter.kind = PartnerKind::Any;
    // The name part "钢贸" selects only 华东钢贸.
    filter.partner = QStringLiteral("钢贸");
    rows = PartnerBalances(db()).report(filter);
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.value(0, QStringLiteral("CustName")).toString(), kSupplier);
}

TEST_F(PartnerBalancesTest, TotalsAddThePositiveAndTheNegativeBalancesOfTheReport)
{
    const QDate d(2026, 3, 1);
    bill(QStringLiteral("销售出库"), kCustomer, d, 1000.10);
    bill(QStringLiteral("销售出库"), QStringLiteral("客户"), d.addDays(5), 20.20);
    bill(QStringLiteral("采购入库"), kSupplier, d, 300.30);
    payment(QStringLiteral("收款"), QStringLiteral("新单位"), d, 40);

    // For each day, the totals must equal the sum of positive balances and the sum of negated
    // negative balances taken from the report.
    for (const QDate &day : {d, d.addDays(5)}) {
        BalanceFilter filter;
        filter.asOf = day;
        const RowSet rows = PartnerBalances(db()).report(filter);
        double receivable = 0, payable = 0;
        for (int r = 0; r < rows.rowCount(); ++r) {
            const double b = rows.value(r, QStringLiteral("balance")).toDouble();
            receivable += b > 0 ? b : 0;
            payable += b < 0 ? -b : 0;
        }
        const AccountTotals::Totals totals = AccountTotals::asOf(db(), day);
        EXPECT_NEAR(totals.receivable, receivable, 1e-9);
        EXPECT_NEAR(totals.payable, payable, 1e-9);
    }
    const AccountTotals::Totals totals = AccountTotals::asOf(db(), d.addDays(5));
    // On the later day the receivables are 1000.10 + 20.20 = 1020.30. The payables are the
    // supplier's 300.30 plus the 40 received from 新单位: 340.30.
    EXPECT_NEAR(totals.receivable, 1020.30, 1e-9);
    EXPECT_NEAR(totals.payable, 340.30, 1e-9);
}

} // namespace

namespace {

TEST_F(PartnerBalancesTest, ABalanceFollowsItsPartnerThroughARename)
{
    const QDate d(2026, 3, 1);
    bill(QStringLiteral("销售出库"), kCustomer, d, 1000);
    payment(QStringLiteral("收款"), kCustomer, d.addDays(1), 400);
    const QString renamed = QStringLiteral("宏达建筑集团");
    Partner p = *Partners(db()).find(kCustomer);
    p.custName = renamed;
    Partners(db()).update(kCustomer, p);

    EXPECT_DOUBLE_EQ(balance(renamed), 600);
    // No row is left under the old name, so balance() returns NaN.
    EXPECT_TRUE(std::isnan(balance(kCustomer))) << "the old name still holds money";
    EXPECT_EQ(PartnerStatement(db()).report(renamed, {}, {}).rowCount(), 4); // opening, sale, payment, closing
    // The rename is logged under the old name, with the old and new names in the Detail text.
    EXPECT_EQ(db().scalar("SELECT Detail FROM T_OperationLog WHERE Action = ? AND ObjectKey = ?",
                          {QStringLiteral("更名"), kCustomer}).toString(),
              kCustomer + QStringLiteral(" → ") + renamed);

    // A new partner under the old name starts with nothing of the renamed one's business.
    db().exec("INSERT INTO T_Custom (CustCode, CustName, flag) VALUES ('K3', ?, FALSE)", {kCustomer});
    // The new K3 row under the old name has a balance of 0, and the renamed partner keeps 600.
    EXPECT_DOUBLE_EQ(balance(kCustomer), 0);
    EXPECT_DOUBLE_EQ(balance(renamed), 600);

    // While two partners share a name their business cannot be told apart, so a rename of one moves none of it.
    bill(QStringLiteral("销售出库"), kCustomer, d, 70);
    db().exec("INSERT INTO T_Custom (CustCode, CustName, flag) VALUES ('K2', ?, FALSE)", {kCustomer});
    p = *Partners(db()).find(QStringLiteral("K2"));
    p.custName = QStringLiteral("另起的名字");
    Partners(db()).update(QStringLiteral("K2"), p);
    // The 70 sale stays under the shared old name after K2 is renamed.
    EXPECT_DOUBLE_EQ(balance(kCustomer), 70);
}

} // namespace
