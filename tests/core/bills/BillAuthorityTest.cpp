/*
 * Checks that an operator's authority rows, written from an edited role template, decide which
 * bill and option operations that operator may run. The fixture's addOperator unticks chosen items
 * in a full-role tree and stores the operator from it. The first test reads the stored
 * T_UserAuthority rows back, loads flags through AuthorityLoader, switches the database's operator
 * name and runs governed actions, expecting RuleError with the refusal message for the item. Bill
 * counts show that a refused action stored nothing. Work done before setOperatorName carries no
 * operator name.
 */
#include "BillFixture.h"

#include "core/data/DbError.h"
#include "core/data/SeedData.h"
#include "core/maintenance/Options.h"
#include "core/users/AuthorityItems.h"
#include "core/users/AuthorityLoader.h"
#include "core/users/OperatorAccounts.h"
#include "core/users/OperatorAuthority.h"

#include <functional>

using namespace kesvar;

namespace {

// Fixture adding operators with chosen items unticked, and saving or counting sales bills under
// whichever operator the database currently names.
class BillAuthorityTest : public test::BillTest
{
protected:
    // A new operator of the full role whose editor tree had the items of `unticked` unticked.
    void addOperator(const QString &name, const QStringList &unticked)
    {
        OperatorAccounts accounts(db());
        // The template starts from the full role, so every item is ticked until the loop below
        // unticks items by code through indexOf.
        AuthorityTree shown = accounts.roleTemplate(SeedData::SuperRole);
        for (const QString &code : unticked)
            shown.setChecked(shown.indexOf(code), false);
        // The edited tree goes to add, so the stored rows follow its ticks.
        accounts.add({name, QString(), SeedData::SuperRole, QString()}, shown);
    }

    // Saves one bill of one count-priced line through saveNew and returns the code the numbering
    // gave it; under an operator without the authority it throws RuleError, as the second test
    // relies on.
    QString savedSale()
    {
        Bill bill;
        bill.header = header(QStringLiteral("销售出库"));
        bill.lines = {line(QStringLiteral("LW-18"), QStringLiteral("数量"), 1, 0.5, 100)};
        return saveNew(bill).bill.header.billCode;
    }

    // Counts every stored bill, so a refused save or delete shows up as an unchanged count.
    int bills() { return db().scalar("SELECT COUNT(*) FROM T_Bill").toInt(); }
};

} // namespace

TEST_F(BillAuthorityTest, NewOperatorKeepsTheTicksOfTheTreeAndCoreHoldsToThem)
{
    addOperator(QStringLiteral("小王"), {Permission::DeleteBill, Permission::EditOptions});
    const RowSet stored = db().select("SELECT Code, Authority, Tag FROM T_UserAuthority WHERE UserName = ? ORDER BY Code",
                                      {QStringLiteral("小王")});
    // One row per authority item whatever the ticks, so an unticked item is stored as a row, not
    // left out.
    ASSERT_EQ(stored.rowCount(), AuthorityItems::Count);
    for (int r = 0; r < stored.rowCount(); ++r) {
        const QString code = stored.value(r, 0).toString();
        const bool unticked = code == Permission::DeleteBill || code == Permission::EditOptions;
        EXPECT_EQ(stored.value(r, 1).toBool(), !unticked) << code.toStdString();
        // Expected Tag per row: 1 for an unticked item, 3 for ticked codes "13" and "16", 2 for
        // every other ticked code.
        const int tag = unticked ? 1 : code == QLatin1String("13") || code == QLatin1String("16") ? 3 : 2;
        EXPECT_EQ(stored.value(r, 2).toInt(), tag) << code.toStdString();
    }
    const AuthorityFlags flags = AuthorityLoader(db()).load(QStringLiteral("小王"));
    EXPECT_FALSE(OperatorAuthority::allows(flags, Permission::DeleteBill));
    EXPECT_TRUE(OperatorAuthority::allows(flags, Permission::ApproveBill));

    const QString code = savedSale(); // no operator named: the program's own work
    db().setOperatorName(QStringLiteral("小王"));
    // 2 and 3 are the price and quantity places, the same defaults saveNew uses.
    BillActions actions(db(), 2, 3);
    // Each case runs one governed action and names the item whose refusal message it must raise.
    const struct { const char *what; std::function<void()> run; QString refused; } cases[] = {
        {"delete", [&] { actions.remove(code); }, Permission::DeleteBill},
        {"options", [&] { Options(db()).save(Options(db()).load()); }, Permission::EditOptions},
    };
    for (const auto &c : cases) {
        try {
            c.run();
            // Reached only when the action returned instead of throwing.
            ADD_FAILURE() << c.what << " was allowed";
        } catch (const RuleError &e) {
            EXPECT_EQ(e.message(), OperatorAuthority::refusalMessage(c.refused)) << c.what;
        }
    }
    EXPECT_EQ(OperatorAuthority::refusalMessage(Permission::DeleteBill), QStringLiteral("您没有【删除单据】的权限！"));
    // The refused delete left the single saved bill in place.
    EXPECT_EQ(bills(), 1);
    // What is ticked still goes.
    actions.setApproved(code, true);
    actions.setApproved(code, false);
    EXPECT_NO_THROW(savedSale());
    EXPECT_EQ(bills(), 2);
}

TEST_F(BillAuthorityTest, AnOperatorWithoutRowsMayDoNothingGoverned)
{
    const QString code = savedSale();
    // A name with no rows at all in T_UserAuthority.
    db().setOperatorName(QStringLiteral("无此人"));
    BillActions actions(db(), 2, 3);
    EXPECT_THROW(actions.remove(code), RuleError);
    EXPECT_THROW(actions.setApproved(code, true), RuleError);
    EXPECT_THROW(savedSale(), RuleError);
    EXPECT_EQ(bills(), 1);
    // F_Flag is still false, so the refused approval wrote nothing.
    EXPECT_FALSE(db().scalar("SELECT F_Flag FROM T_Bill").toBool());
}
