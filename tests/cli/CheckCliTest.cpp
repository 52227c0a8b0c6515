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
    auto clean = runCli(dir.path(), {"check"});
    EXPECT_EQ(clean.exitCode, 0) << clean.out.toStdString() << clean.err.toStdString();
    EXPECT_EQ(clean.out, QString());

    QString code;
    {
        kesvar::AppHome home(dir.path());
        auto db = home.openDatabase();
        code = db->scalar("SELECT MIN(GoodsCode) FROM T_StockMonth").toString();
        ASSERT_FALSE(code.isEmpty());
        db->exec("UPDATE T_StockMonth SET Number = Number + 1 WHERE GoodsCode = ?", {code});
    }
    const auto differing = runCli(dir.path(), {"check"});
    EXPECT_EQ(differing.exitCode, 1);
    EXPECT_TRUE(differing.out.startsWith("GoodsCode,DepotName,Month,figure,stored,lines")) << differing.out.toStdString();
    EXPECT_TRUE(differing.out.contains(code + ",")) << differing.out.toStdString();
    EXPECT_TRUE(differing.err.contains("月度库存汇总与单据明细不符")) << differing.err.toStdString();
}
