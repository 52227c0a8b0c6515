/*
 * Checks that each governed entry has a unique name and maps, through rowFor, to a 1-based row of
 * AuthorityItems::all() whose code matches and which is an item, not a group.
 */
#include "core/users/AuthorityItems.h"
#include "gui/app/GovernedEntries.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace kesvar;
using namespace kesvar::gui;

namespace {

TEST(GovernedEntries, NamesAreUniqueAndCodesAreItemsNotGroups)
{
    QSet<QString> names;
    for (const GovernedEntry &entry : GovernedEntries::all()) {
        EXPECT_FALSE(names.contains(entry.name)) << entry.name.toStdString();
        names.insert(entry.name);
        const int row = GovernedEntries::rowFor(entry.name);
        ASSERT_GE(row, 1) << entry.code.toStdString();
        ASSERT_LE(row, AuthorityItems::Count);
        EXPECT_EQ(AuthorityItems::all()[size_t(row - 1)].code, entry.code);
        EXPECT_FALSE(AuthorityItems::isGroup(AuthorityItems::all()[size_t(row - 1)])) << entry.name.toStdString();
    }
    // These rows pin the mapping to fixed positions, so an item added or moved in the list makes
    // these checks fail.
    EXPECT_EQ(GovernedEntries::rowFor(QStringLiteral("AddBill")), 16);
    EXPECT_EQ(GovernedEntries::rowFor(QStringLiteral("UnCheckBill")), 21);
    EXPECT_EQ(GovernedEntries::rowFor(QStringLiteral("Menu_ViewDepot")), 24);
    // A name that is not governed gives row 0, which lies outside the valid range of 1 to Count.
    EXPECT_EQ(GovernedEntries::rowFor(QStringLiteral("SaveBill")), 0);
}

} // namespace
