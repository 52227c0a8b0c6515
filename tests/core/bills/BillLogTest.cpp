/*
 * Tests the operation log written by bill actions. Each successful new save, edit, approval,
 * unapproval and deletion adds one T_OperationLog row. The row names the operator, the
 * workstation, the action, the kind 单据 and the bill code, with a detail giving the amount. A
 * refused change, or a save that fails partway, leaves no row and no bill.
 */
#include "BillFixture.h"

#include "core/data/DbError.h"
#include "core/users/OperationLog.h"
#include "core/users/OperatorAccounts.h"

using namespace kesvar;

namespace {

class BillLogTest : public test::BillTest
{
protected:
    // Ordered by LogID, so row r corresponds to the r-th action performed.
    RowSet log()
    {
        return db().select(QStringLiteral("SELECT UserName, Workstation, Action, ObjectKind, ObjectKey, Detail"
                                          " FROM T_OperationLog ORDER BY LogID"));
    }
};

TEST_F(BillLogTest, SaveEditApproveAndDeleteEachLeaveOneRowNamingTheOperator)
{
    OperatorAccounts(db()).add({QStringLiteral("张三"), QString(), QStringLiteral("超级管理员"), QString()});
    db().exec("DELETE FROM T_OperationLog"); // the operator's own creation
    // This name is written to the UserName column of every later log row.
    db().setOperatorName(QStringLiteral("张三"));
    Bill bill;
    bill.header = header(QStringLiteral("采购入库"));
    bill.lines = {line(QStringLiteral("LW-18"), QStringLiteral("数量"), 10, 5, 100)};
    SaveOutcome saved = saveNew(bill);
    const QString code = saved.bill.header.billCode;

    Bill edited = saved.bill;
    // The edit sets 20 pieces at 100, so the amount becomes 2000, the value after the arrow in the
    // edit's detail.
    edited.lines[0].setStoredValues(QStringLiteral("数量"), 20, 10, 100, 0);
    edited.lines[0].setPrice(100);
    BillActions actions(db(), 2, 3);
    actions.save(edited, false);
    actions.setApproved(code, true);
    actions.setApproved(code, false);
    actions.remove(code);

    const RowSet rows = log();
    // One action per row, in the order the calls were made.
    const char *expected[] = {"新增", "修改", "审核", "反审核", "删除"};
    ASSERT_EQ(rows.rowCount(), 5);
    for (int r = 0; r < rows.rowCount(); ++r) {
        EXPECT_EQ(rows.value(r, 0).toString(), QStringLiteral("张三"));
        EXPECT_FALSE(rows.value(r, 1).toString().isEmpty());
        EXPECT_EQ(rows.value(r, 2).toString(), QString::fromUtf8(expected[r]));
        EXPECT_EQ(rows.value(r, 3).toString(), QStringLiteral("单据"));
        EXPECT_EQ(rows.value(r, 4).toString(), code);
    }
    // The new save logs its amount of 10 × 100. The edit logs the old and new amounts, and the
    // deletion logs the amount the bill had when it was deleted.
    EXPECT_EQ(rows.value(0, 5).toString(), QStringLiteral("金额 1000"));
    EXPECT_EQ(rows.value(1, 5).toString(), QStringLiteral("金额 1000 → 2000"));
    EXPECT_EQ(rows.value(4, 5).toString(), QStringLiteral("金额 2000"));
}

TEST_F(BillLogTest, ARefusedOrFailedChangeLeavesNoRow)
{
    Bill bill;
    bill.header = header(QStringLiteral("采购入库"));
    bill.lines = {line(QStringLiteral("LW-18"), QStringLiteral("数量"), 10, 5, 100)};
    // An edit of a bill that does not exist fails inside the transaction.
    bill.header.billCode = QStringLiteral("CR-2026-03-05-9999");
    EXPECT_THROW(BillActions(db(), 2, 3).save(bill, false), RuleError);
    EXPECT_THROW(BillActions(db(), 2, 3).remove(QStringLiteral("CR-2026-03-05-9999")), RuleError);
    // A save that fails after its header was written: the price memory cannot be stored.
    db().exec(QStringLiteral("ALTER TABLE T_momeryprice RENAME TO T_momeryprice_gone"));
    EXPECT_THROW(saveNew(bill), DbError);
    // The header written before the failure was rolled back together with any log row.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM T_Bill")).toInt(), 0);
    EXPECT_EQ(log().rowCount(), 0);
}

} // namespace
