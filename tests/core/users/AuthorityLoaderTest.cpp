/*
 * Checks how AuthorityLoader turns an operator's T_UserAuthority rows into flags indexed by item
 * row, with rows numbered from 1 in the order of AuthorityItems::all(). The seeded Admin is
 * allowed every item, and an operator with no rows is allowed none. Rows are matched to items by
 * their code, so a missing row denies only its own item.
 */
#include "TestDatabase.h"

#include "core/users/AuthorityItems.h"
#include "core/users/AuthorityLoader.h"

#include <QSet>

using namespace kesvar;

namespace {

class AuthorityLoaderTest : public test::DatabaseTest
{
protected:
    // Gives `name` the first `count` authority items, all allowed except the rows in `denied`.
    void addOperatorRows(const QString &name, int count, const QSet<int> &denied = {})
    {
        const auto &items = AuthorityItems::all();
        // Rows are 1-based to match isAllowed, so row n writes item n - 1, and count must not
        // exceed the number of items; Authority is stored as true unless the row is in denied.
        for (int row = 1; row <= count; ++row)
            db().exec(QStringLiteral("INSERT INTO T_UserAuthority (UserName, Code, FunctionName, Authority, Tag)"
                                     " VALUES (?, ?, ?, ?, 2)"),
                      {name, items[size_t(row - 1)].code, items[size_t(row - 1)].functionName, !denied.contains(row)});
    }
    // A fresh loader reads the test database on each call, so rows inserted or deleted earlier in
    // a test are always seen.
    AuthorityFlags load(const QString &name) { return AuthorityLoader(db()).load(name); }
};

TEST_F(AuthorityLoaderTest, SeededAdministratorMayDoEverything)
{
    const AuthorityFlags flags = load(QStringLiteral("Admin"));
    for (int row = 1; row <= AuthorityItems::Count; ++row)
        EXPECT_TRUE(flags.isAllowed(row)) << row;
}

TEST_F(AuthorityLoaderTest, OperatorWithoutRowsMayDoNothing)
{
    const AuthorityFlags flags = load(QStringLiteral("无权限"));
    for (int row = 1; row <= AuthorityItems::Count; ++row)
        EXPECT_FALSE(flags.isAllowed(row)) << row;
}

TEST_F(AuthorityLoaderTest, RowsSetTheirOwnItemAndMissingOnesStayDenied)
{
    // Rows 1..30 are written, with 10 and 24 denied; items 31 and above have no row at all and
    // must still read as denied.
    addOperatorRows(QStringLiteral("操作员"), 30, {24, 10});
    const AuthorityFlags flags = load(QStringLiteral("操作员"));
    for (int row = 1; row <= AuthorityItems::Count; ++row)
        EXPECT_EQ(flags.isAllowed(row), row <= 30 && row != 24 && row != 10) << row;
}

TEST_F(AuthorityLoaderTest, AGapInTheRowsDoesNotShiftLaterPermissions)
{
    // With every row written and 36 denied, removing the row for code 1402 (item 24) must deny
    // item 24 alone; a loader that filled flags by position would shift item 25 onto 24 and item
    // 37 onto 36.
    addOperatorRows(QStringLiteral("操作员"), AuthorityItems::Count, {36});
    // the row of "查看钢材库存" (1402) is lost: only that item may be denied, nothing after it moves
    db().exec(QStringLiteral("DELETE FROM T_UserAuthority WHERE UserName = ? AND Code = '1402'"),
              {QStringLiteral("操作员")});
    const AuthorityFlags flags = load(QStringLiteral("操作员"));
    EXPECT_FALSE(flags.isAllowed(24));
    EXPECT_TRUE(flags.isAllowed(25));
    EXPECT_FALSE(flags.isAllowed(36));
    EXPECT_TRUE(flags.isAllowed(37));
}

} // namespace
