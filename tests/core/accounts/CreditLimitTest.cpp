/*
 * Checks the credit limit applied when sales are saved. The fixture gives 宏达建筑 a limit of 1000 and
 * an existing 800 sale, then empties the operation log. Each test saves further sales through
 * BillActions as a chosen operator, with or without the over-credit flag. A refusal throws
 * CreditLimitError, and its overridable flag follows the operator's authority row coded 1710. An
 * allowed override is logged as 超信用额度 under the saved bill's code.
 */
#include "AccountFixture.h"

#include "core/accounts/CreditLimit.h"
#include "core/accounts/PartnerBalances.h"
#include "core/bills/BillStore.h"
#include "core/users/OperatorAccounts.h"

using namespace kesvar;

namespace {

const QString kCustomer = QStringLiteral("宏达建筑");

class CreditLimitTest : public test::AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        if (IsSkipped())
            return;
        db().exec("UPDATE T_Custom SET CreditLimit = 1000 WHERE CustName = ?", {kCustomer});
        bill(QStringLiteral("销售出库"), kCustomer, QDate(2026, 3, 1), 800);
        // The log is emptied so that overrides() and the log query count only what the test itself
        // does.
        db().exec("DELETE FROM T_OperationLog");
    }

    // The returned bill is not yet saved. It has one line of quantity 1, so the amount equals the
    // price.
    Bill sale(double amount)
    {
        Bill b;
        b.header = header(QStringLiteral("销售出库"), kCustomer, QDate(2026, 3, 2));
        b.lines = {line(QStringLiteral("YG-20"), QStringLiteral("数量"), 1, 0, amount)};
        return b;
    }

    // isNew is false when an already stored bill is saved again.
    SaveOutcome save(const Bill &b, bool overCredit, bool isNew = true)
    {
        BillActions actions(db(), 2, 3);
        actions.setOverCredit(overCredit);
        return actions.save(b, isNew);
    }

    int overrides() { return db().scalar("SELECT COUNT(*) FROM T_OperationLog WHERE Action = ?", {QStringLiteral("超信用额度")}).toInt(); }

    // Adds a plain user, sets its 1710 authority row, and makes it the database's current
    // operator. The check and the log then both see that name.
    void addOperator(const QString &name, bool mayOverride)
    {
        OperatorAccounts(db()).add({name, QString(), QStringLiteral("普通用户"), QString()});
        db().exec("UPDATE T_UserAuthority SET Authority = ? WHERE UserName = ? AND Code = '1710'", {mayOverride, name});
        db().setOperatorName(name);
    }
};

TEST_F(CreditLimitTest, ASaleAboveTheLimitIsRefusedAndLeavesNothing)
{
    addOperator(QStringLiteral("李四"), false);
    try {
        // 800 + 300 = 1100 is over 1000. Without the authority the error is not overridable.
        save(sale(300), false);
        FAIL() << "saved above the limit";
    } catch (const CreditLimitError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("超出信用额度：")));
        EXPECT_FALSE(e.overridable());
    }
    // Not even with the override, without the authority.
    EXPECT_THROW(save(sale(300), true), CreditLimitError);
    // Both refusals leave the single fixture bill and the balance of 800 unchanged.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T_Bill").toInt(), 1);
    EXPECT_DOUBLE_EQ(PartnerBalances(db()).balanceOf(kCustomer), 800);
    // Up to the limit itself is allowed.
    save(sale(200), false);
    EXPECT_DOUBLE_EQ(PartnerBalances(db()).balanceOf(kCustomer), 1000);
    EXPECT_EQ(overrides(), 0);
}

TEST_F(CreditLimitTest, TheAuthorityAllowsItAfterTheQuestionAndTheLogKeepsIt)
{
    addOperator(QStringLiteral("王五"), true);
    try {
        save(sale(300), false);
        FAIL() << "saved without the override";
    } catch (const CreditLimitError &e) {
        EXPECT_TRUE(e.overridable());
    }
    // With the authority and the flag the sale goes through, raising the balance to 1100.
    const SaveOutcome saved = save(sale(300), true);
    EXPECT_DOUBLE_EQ(PartnerBalances(db()).balanceOf(kCustomer), 1100);
    const RowSet log = db().select("SELECT UserName, ObjectKey FROM T_OperationLog WHERE Action = ?",
                                   {QStringLiteral("超信用额度")});
    ASSERT_EQ(log.rowCount(), 1);
    EXPECT_EQ(log.value(0, 0).toString(), QStringLiteral("王五"));
    EXPECT_EQ(log.value(0, 1).toString(), saved.bill.header.billCode);
}

TEST_F(CreditLimitTest, OnlySalesThatRaiseTheBalanceAreChecked)
{
    // The limit of 500 is already below the existing balance of 800.
    db().exec("UPDATE T_Custom SET CreditLimit = 500 WHERE CustName = ?", {kCustomer}); // already above
    // Lowering a delivery above the limit, a return, and a customer without a limit all pass.
    Bill stored = *BillStore(db()).load(db().scalar("SELECT BillCode FROM T_Bill").toString());
    // The stored 800 sale is cut to 700. The balance stays above 500 but falls, so the save
    // passes.
    stored.lines[0].setStoredValues(QStringLiteral("数量"), 1, 0, 700, 0);
    stored.lines[0].setPrice(700);
    EXPECT_NO_THROW(save(stored, false, false));
    Bill ret = sale(100);
    ret.header = header(QStringLiteral("销售退货"), kCustomer, QDate(2026, 3, 2));
    EXPECT_NO_THROW(save(ret, false));
    Bill other = sale(100000);
    other.header.custName = QStringLiteral("客户");
    EXPECT_NO_THROW(save(other, false));
    // The balance is now 700 - 100 = 600, so even a sale of 1 raises it further over 500 and is
    // refused.
    EXPECT_THROW(save(sale(1), false), CreditLimitError);
}

} // namespace
