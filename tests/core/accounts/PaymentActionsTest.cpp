/*
 * Exercises PaymentActions, which checks, numbers, saves, approves, deletes and logs payments,
 * against the AccountTest fixture's database, reading results back through PaymentStore and raw
 * SQL. The fixture's payment() helper saves a new payment and returns its code. Tests then load
 * that payment, change it and hand it back to save(), with false when editing and true when saving
 * a new one. The checks cover numbering per kind and day, refusal messages thrown as RuleError,
 * the lock an approval puts on a payment, the operation log, operator authority, and two
 * connections racing for one number.
 */
#include "AccountFixture.h"

#include "core/accounts/PaymentStore.h"
#include "core/data/DbError.h"
#include "core/users/OperatorAccounts.h"

#include <QThread>
#include <atomic>

using namespace kesvar;

namespace {

using PaymentActionsTest = test::AccountTest;

// Partner name shared by the tests; the refusal cases rely on it existing in the fixture's
// database, unlike the unknown name they also try.
const QString kCustomer = QStringLiteral("宏达建筑");

TEST_F(PaymentActionsTest, NumbersFollowKindAndDayAndTheEditKeepsTheNumber)
{
    // Codes are prefix, day and a four-digit sequence, counted per kind: two receipts get 0001 and
    // 0002, then the first payment of the other kind starts again at 0001.
    const QDate d(2026, 3, 5);
    EXPECT_EQ(payment(QStringLiteral("收款"), kCustomer, d, 10), QStringLiteral("SK-2026-03-05-0001"));
    EXPECT_EQ(payment(QStringLiteral("收款"), kCustomer, d, 10), QStringLiteral("SK-2026-03-05-0002"));
    EXPECT_EQ(payment(QStringLiteral("付款"), kCustomer, d, 10), QStringLiteral("FK-2026-03-05-0001"));

    // load() returns an optional-like value that is empty for an unknown code, so dereferencing
    // assumes the code saved just above.
    Payment p = *PaymentStore(db()).load(QStringLiteral("SK-2026-03-05-0002"));
    p.money = 123.456;
    p.memo = QStringLiteral("电汇");
    const Payment saved = PaymentActions(db()).save(p, false);
    EXPECT_EQ(saved.payCode, QStringLiteral("SK-2026-03-05-0002"));
    // Money is rounded to two decimals on save, so 123.456 is stored as 123.46.
    EXPECT_DOUBLE_EQ(saved.money, 123.46);
    EXPECT_EQ(saved.memo, QStringLiteral("电汇"));
    // Still three rows: the edit updated the payment in place instead of inserting a copy.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T_Payment").toInt(), 3);
}

TEST_F(PaymentActionsTest, RefusesWhatIsNoPayment)
{
    struct Case
    {
        const char *kind;
        const char *partner;
        double money;
        const char *message;
    };
    // Each case trips exactly one check. NaN fails every comparison, so it gets the same message
    // as zero and negative amounts; 1e13 is over the upper bound of 1e12.
    const Case cases[] = {
        {"收据", "宏达建筑", 10, "收付款类型必须是“收款”或“付款”！"},
        {"收款", "", 10, "请填写往来单位！"},
        {"收款", "不存在的单位", 10, "往来单位【不存在的单位】不存在！"},
        {"收款", "宏达建筑", 0, "金额必须大于0！"},
        {"付款", "宏达建筑", -5, "金额必须大于0！"},
        {"付款", "宏达建筑", qQNaN(), "金额必须大于0！"},
        {"付款", "宏达建筑", 1e13, "金额必须小于1000000000000！"},
    };
    for (const Case &c : cases) {
        Payment p;
        p.kind = QString::fromUtf8(c.kind);
        p.custName = QString::fromUtf8(c.partner);
        p.addDate = QDate(2026, 3, 5);
        p.money = c.money;
        try {
            PaymentActions(db()).save(p, true);
            // Reaching this line means save() accepted the payment; the expected message names the
            // case.
            ADD_FAILURE() << c.message;
        } catch (const RuleError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
    }
    // No refused payment left a row behind.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T_Payment").toInt(), 0);
}

TEST_F(PaymentActionsTest, ApprovedPaymentsAreNeitherEditedNorDeletedAndEveryChangeIsLogged)
{
    // Emptied so that the count below sees only this test's entries.
    db().exec("DELETE FROM T_OperationLog");
    const QString code = payment(QStringLiteral("收款"), kCustomer, QDate(2026, 3, 5), 100);
    PaymentActions actions(db());
    actions.setApproved(code, true);
    Payment p = *PaymentStore(db()).load(code);
    EXPECT_TRUE(p.approved);
    p.money = 1;
    EXPECT_THROW(actions.save(p, false), RuleError);
    EXPECT_THROW(actions.remove(code), RuleError);
    // Approving an already approved payment is refused as well.
    EXPECT_THROW(actions.setApproved(code, true), RuleError);
    EXPECT_DOUBLE_EQ(PaymentStore(db()).load(code)->money, 100);
    actions.setApproved(code, false);
    // The same object with money 1 now saves, because the approval was withdrawn.
    actions.save(p, false);
    actions.remove(code);
    EXPECT_FALSE(PaymentStore(db()).load(code));
    // Deleting a payment that no longer exists is refused too.
    EXPECT_THROW(actions.remove(code), RuleError);

    const RowSet log = db().select("SELECT Action, ObjectKind, ObjectKey FROM T_OperationLog ORDER BY LogID");
    // One entry per successful call, in order: add, approve, unapprove, edit, delete. The refused
    // calls above logged nothing.
    const char *expected[] = {"新增", "审核", "反审核", "修改", "删除"};
    ASSERT_EQ(log.rowCount(), 5);
    for (int r = 0; r < log.rowCount(); ++r) {
        EXPECT_EQ(log.value(r, 0).toString(), QString::fromUtf8(expected[r]));
        EXPECT_EQ(log.value(r, 1).toString(), QStringLiteral("收付款单"));
        EXPECT_EQ(log.value(r, 2).toString(), code);
    }
}

TEST_F(PaymentActionsTest, AnOperatorWithoutTheAuthorityIsRefused)
{
    // Adds a new ordinary operator, revokes one authority row for them, then makes them the
    // current operator.
    OperatorAccounts(db()).add({QStringLiteral("李四"), QString(), QStringLiteral("普通用户"), QString()});
    db().exec("UPDATE T_UserAuthority SET Authority = FALSE WHERE UserName = ? AND Code = '1701'",
              {QStringLiteral("李四")});
    db().setOperatorName(QStringLiteral("李四"));
    // The save is refused before anything is written.
    EXPECT_THROW(payment(QStringLiteral("收款"), kCustomer, QDate(2026, 3, 5), 100), RuleError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T_Payment").toInt(), 0);
}

// Two workstations saving the first payment of a day at once: both are saved, under two numbers.
TEST_F(PaymentActionsTest, TwoConnectionsRacingForOneNumberBothSave)
{
    const QDate d(2026, 3, 5);
    std::atomic<int> ready{0};
    QStringList codes(2);
    QStringList errors(2);
    // Each thread opens its own connection and presets the same code, as two workstations would.
    auto work = [&](int i) {
        try {
            auto db = testDatabase().open();
            Payment p;
            p.kind = QStringLiteral("收款");
            p.custName = kCustomer;
            p.addDate = d;
            p.money = 10 + i;
            // Both take the same number before either writes.
            p.payCode = QStringLiteral("SK-2026-03-05-0001");
            // Simple barrier: each thread counts itself and spins until both are ready, so the two
            // saves overlap.
            ++ready;
            while (ready < 2)
                QThread::yieldCurrentThread();
            codes[i] = PaymentActions(*db).save(p, true).payCode;
        } catch (const std::exception &e) {
            errors[i] = QString::fromUtf8(e.what());
        }
    };
    std::unique_ptr<QThread> a(QThread::create(work, 0)), b(QThread::create(work, 1));
    a->start();
    b->start();
    a->wait();
    b->wait();
    // QStringList(2) holds two empty strings, so neither thread caught an error.
    EXPECT_EQ(errors, QStringList(2));
    EXPECT_NE(codes[0], codes[1]);
    QStringList sorted = codes;
    sorted.sort();
    // One payment keeps 0001 and the other is moved to the next free number, 0002.
    EXPECT_EQ(sorted, (QStringList{QStringLiteral("SK-2026-03-05-0001"), QStringLiteral("SK-2026-03-05-0002")}));
}

} // namespace
