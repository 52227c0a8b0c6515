/*
 * Checks that the check command compares the stored monthly stock and partner summaries against
 * the bill lines and payments. Each test builds a demo company and changes one summary table
 * directly. It then expects exit 1, a CSV listing on standard output with that table's header, and
 * a message on standard error that names only that summary.
 */
#include "CliTestSupport.h"

#include "core/app/AppHome.h"
#include "core/data/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using kesvar::test::runCli;

// A sample company checks clean; a month changed behind the program's back is listed, exit 1.
TEST(CliCheck, ListsTheMonthsThatDifferFromTheLines)
{
    QTemporaryDir dir;
    ASSERT_EQ(runCli(dir.path(), {"init", "--demo"}).exitCode, 0);
    // A company built by the program itself must check clean: exit 0 and nothing printed.
    auto clean = runCli(dir.path(), {"check"});
    EXPECT_EQ(clean.exitCode, 0) << clean.out.toStdString() << clean.err.toStdString();
    EXPECT_EQ(clean.out, QString());

    QString code;
    {
        kesvar::AppHome home(dir.path());
        auto db = home.openDatabase();
        code = db->scalar("SELECT MIN(GoodsCode) FROM T_StockMonth").toString();
        ASSERT_FALSE(code.isEmpty());
        // Adds 1 to every stored month of that one product, which no bill line accounts for.
        db->exec("UPDATE T_StockMonth SET Number = Number + 1 WHERE GoodsCode = ?", {code});
    }
    const auto differing = runCli(dir.path(), {"check"});
    EXPECT_EQ(differing.exitCode, 1);
    EXPECT_TRUE(differing.out.startsWith("GoodsCode,DepotName,Month,figure,stored,lines")) << differing.out.toStdString();
    EXPECT_TRUE(differing.out.contains(code + ",")) << differing.out.toStdString();
    EXPECT_TRUE(differing.err.contains("月度库存汇总与单据明细不符")) << differing.err.toStdString();
    EXPECT_FALSE(differing.err.contains("月度往来汇总")) << differing.err.toStdString();
}

// A partner's month changed behind the program's back is listed beside clean stock months, exit 1.
TEST(CliCheck, ListsThePartnerMonthsThatDifferFromTheBillsAndPayments)
{
    QTemporaryDir dir;
    ASSERT_EQ(runCli(dir.path(), {"init", "--demo"}).exitCode, 0);
    QString partner;
    {
        kesvar::AppHome home(dir.path());
        auto db = home.openDatabase();
        partner = db->scalar("SELECT MIN(CustName) FROM T_PartnerMonth").toString();
        ASSERT_FALSE(partner.isEmpty());
        // Raises every stored month of that partner by 1, so it differs from what the bills and
        // payments give.
        db->exec("UPDATE T_PartnerMonth SET Credit = Credit + 1 WHERE CustName = ?", {partner});
    }
    const auto differing = runCli(dir.path(), {"check"});
    EXPECT_EQ(differing.exitCode, 1);
    EXPECT_TRUE(differing.out.startsWith("CustName,Month,figure,stored,computed")) << differing.out.toStdString();
    EXPECT_TRUE(differing.out.contains(partner + ",")) << differing.out.toStdString();
    EXPECT_TRUE(differing.err.contains("月度往来汇总与单据、收付款不符")) << differing.err.toStdString();
    EXPECT_FALSE(differing.err.contains("月度库存汇总")) << differing.err.toStdString();
}
