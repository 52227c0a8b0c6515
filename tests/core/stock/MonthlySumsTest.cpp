/*
 * Tests that the stored monthly and yearly stock sums (T_StockMonth, T_StockYear) stay equal to
 * what the bill lines add up to. A randomized test saves, edits, deletes and renames through the
 * fixture and keeps a copy of every live bill in m_bills, so that later edits resave them
 * correctly. It then expects MonthlySums::check to return no rows, and every StockReports report
 * to read the same from the sums as from the lines. A second test corrupts stored rows, expects
 * check to list each of them, and expects rebuild to clear them. A third builds old schemas
 * holding raw lines and expects opening them to sum those lines.
 */
#include "../bills/BillFixture.h"

#include "core/accounts/PartnerMonthlySums.h"
#include "core/bills/BillLineFactory.h"
#include "core/data/SchemaBuilder.h"
#include "core/data/Transaction.h"
#include "core/masterdata/Products.h"
#include "core/masterdata/Warehouses.h"
#include "core/stock/MonthlySums.h"
#include "core/stock/StockReports.h"

#include <cmath>
#include <random>

using namespace kesvar;
using kesvar::test::BillTest;

namespace {

// Two reports cell by cell: the same rows, texts equal, figures equal but for rounding.
void expectSameRows(const RowSet &sums, const RowSet &lines, const std::string &what)
{
    // Columns and row count must agree first; the ASSERTs leave the function, so the cell loop
    // never reads past the shorter set.
    ASSERT_EQ(sums.columns(), lines.columns()) << what;
    ASSERT_EQ(sums.rowCount(), lines.rowCount()) << what;
    for (int r = 0; r < sums.rowCount(); ++r) {
        for (int c = 0; c < sums.columnCount(); ++c) {
            const QVariant a = sums.value(r, c), b = lines.value(r, c);
            const std::string where = what + " row " + std::to_string(r) + " " + sums.columns().at(c).toStdString();
            ASSERT_EQ(a.isNull(), b.isNull()) << where;
            bool numeric = false;
            const double x = a.toDouble(&numeric), y = b.toDouble();
            // Only non-string numeric values get a relative tolerance: for y = 1000 that is
            // 0.001001. Numeric-looking strings are still compared as text.
            if (numeric && a.typeId() != QMetaType::QString)
                EXPECT_NEAR(x, y, 1e-6 * (1 + std::abs(y))) << where;
            else
                EXPECT_EQ(a.toString(), b.toString()) << where;
        }
    }
}

class MonthlySumsTest : public BillTest
{
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        // When the base fixture skipped, nothing is set up.
        if (IsSkipped())
            return;
        // The warehouses must exist before any bill names them.
        for (const QString &depot : m_depots)
            Warehouses(db()).add(depot);
        addProduct("P-1", "型材", 0.2, 300, 4000);
        addProduct("P-2", "角钢", 0.3, 300, 4000);
    }

    BillLine randomLine(const QString &type)
    {
        const QString code = m_codes.at(pick(int(m_codes.size())));
        // About one line in three is by count, the rest by weight.
        const QString cjtype = pick(3) == 0 ? BillLine::ByCount : BillLine::ByWeight;
        BillLine l = BillLineFactory::newLine(db(), product(code), type, QStringLiteral("华东钢贸"), cjtype);
        double number = 1 + pick(30);
        // Only stock-take lines turn negative, half the time; other types always get 1 to 30.
        if (type == BillTypes::StockTake && pick(2) == 0)
            number = -number;
        l.setNumber(number);
        // Weight is the number times 0.1 to 0.55 in steps of 0.05, rounded to three decimals: 12
        // with pick 4 gives 12 × 0.3 = 3.6.
        l.setWeight(std::round(number * (0.1 + 0.05 * pick(10)) * 1000) / 1000);
        // The price lies from 3000 to 4999 and always carries a .37 fraction.
        l.setPrice(3000 + pick(2000) + 0.37);
        return l;
    }

    Bill randomBill()
    {
        // The purchase receipt is listed twice, so it is drawn 2 times in 6.
        static const QStringList types{BillTypes::PurchaseReceipt, BillTypes::PurchaseReceipt, BillTypes::SalesDelivery,
                                       BillTypes::SalesReturn,     BillTypes::Transfer,        BillTypes::StockTake};
        const QString type = types.at(pick(int(types.size())));
        const int depot = pick(int(m_depots.size()));
        Bill b{header(type, QStringLiteral("华东钢贸"), randomDay()), {}};
        b.header.depotName = m_depots.at(depot);
        // A transfer's destination, kept in custName, is the next depot, wrapping from the last
        // back to the first, so it never equals the source.
        if (type == BillTypes::Transfer)
            b.header.custName = m_depots.at((depot + 1) % m_depots.size());
        // The bound is redrawn on each pass, so a bill gets at least one line and at most three.
        for (int l = 0; l < 1 + pick(3); ++l)
            b.lines << randomLine(type);
        return b;
    }

    // Days run from 2025-11-01 to 2026-03-30, across five months and a year end.
    QDate randomDay() { return QDate(2025, 11, 1).addDays(pick(150)); }
    // The result is uniform in 0..n-1, so n must be at least 1. The fixed seed replays the same
    // sequence on every run.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }

    void renameWarehouse()
    {
        const int k = pick(int(m_depots.size()));
        const QString old = m_depots.at(k), renamed = old + QStringLiteral("新");
        Warehouses(db()).rename(old, renamed);
        m_depots[k] = renamed;
        // Tracked bills take the new name so that their next save doesn't bring back the old one.
        for (Bill &b : m_bills) {
            if (b.header.depotName == old)
                b.header.depotName = renamed;
            if (b.header.billType == BillTypes::Transfer && b.header.custName == old)
                b.header.custName = renamed;
        }
    }

    void renameProduct()
    {
        const int k = pick(int(m_codes.size()));
        const QString old = m_codes.at(k), renamed = old + QStringLiteral("X");
        Product p = *Products(db()).find(old);
        p.goodsCode = renamed;
        if (p.hxl && *p.hxl == 0)
            p.hxl.reset(); // the editor refuses a conversion of 0; none is what it means
        // The current opening stock is passed back unchanged, so only the code changes.
        Products(db()).update(old, p, Products(db()).openingStock(old));
        m_codes[k] = renamed;
        // Lines carry the code, so edited bills resave under the new one.
        for (Bill &b : m_bills)
            for (BillLine &l : b.lines)
                if (l.goodsCode == old)
                    l.goodsCode = renamed;
    }

    // Every report over periods with whole and partial months, from the sums and from the lines.
    void expectReportsAsFromTheLines()
    {
        // One whole month, a span crossing the year with partial ends, a window inside one month,
        // and two whole months.
        const QList<std::pair<QDate, QDate>> periods{{QDate(2025, 12, 1), QDate(2025, 12, 31)},
                                                     {QDate(2025, 11, 17), QDate(2026, 2, 3)},
                                                     {QDate(2026, 1, 10), QDate(2026, 1, 20)},
                                                     {QDate(2026, 2, 1), QDate(2026, 3, 31)}};
        for (const CostMethod method : {CostMethod::MovingAverage, CostMethod::Fifo}) {
            // The reports built with true serve as the line-based reference that the sum-based
            // ones must match.
            const StockReports sums(db(), method), lines(db(), method, true);
            // Each period is run with no warehouse set and with the first depot.
            for (const QString &depot : {QString(), m_depots.at(0)}) {
                for (const auto &[from, to] : periods) {
                    StockFilter f;
                    f.warehouse = depot;
                    f.date = to;
                    f.from = from;
                    f.to = to;
                    const std::string what = QStringLiteral("%1..%2 %3 %4")
                                                 .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate), depot)
                                                 .arg(int(method)).toStdString();
                    expectSameRows(sums.stockQuery(f), lines.stockQuery(f), "stock " + what);
                    expectSameRows(sums.summary(f), lines.summary(f), "summary " + what);
                    expectSameRows(sums.ledger(f), lines.ledger(f), "ledger " + what);
                    expectSameRows(sums.byWarehouse(f).rows, lines.byWarehouse(f).rows, "by warehouse " + what);
                }
                // A fresh filter with no dates is used for the alarm and for the undated stock
                // query.
                StockFilter f;
                f.warehouse = depot;
                expectSameRows(sums.alarm(f), lines.alarm(f), "alarm " + depot.toStdString());
                expectSameRows(sums.stockQuery(f), lines.stockQuery(f), "stock, no date " + depot.toStdString());
            }
        }
    }

    QStringList m_depots{QStringLiteral("1号库"), QStringLiteral("2号库"), QStringLiteral("3号库")};
    QStringList m_codes{QStringLiteral("LW-18"), QStringLiteral("YG-20"), QStringLiteral("P-1"), QStringLiteral("P-2")};
    QList<Bill> m_bills;
    std::mt19937 m_random{20261213};
};

} // namespace

// Saves, edits (date, warehouse and lines), deletes, renames of warehouses and product codes, and
// units of work abandoned half-way as a killed program leaves them: the sums stay the lines' sums,
// and every report reads the same figures from them as from the lines.
TEST_F(MonthlySumsTest, RandomChangesKeepTheSumsEqualToTheLines)
{
    BillActions actions(db(), 2, 3);
    for (int step = 0; step < 160; ++step) {
        // While nothing is tracked, only a save is possible. Otherwise, out of 20 draws, 8 save, 5
        // edit, 2 remove, 1 renames a warehouse, 1 renames a product and 3 abandon a unit of work.
        const int what = m_bills.isEmpty() ? 0 : pick(20);
        if (what < 8) {
            m_bills << saveNew(randomBill()).bill;
        } else if (what < 13) {
            Bill &b = m_bills[pick(int(m_bills.size()))];
            b.header.addDate = randomDay();
            // A transfer keeps its depot, so a random draw can't make its source equal its
            // destination.
            if (b.header.billType != BillTypes::Transfer)
                b.header.depotName = m_depots.at(pick(int(m_depots.size())));
            if (b.lines.size() > 1 && pick(2) == 0)
                b.lines.removeAt(pick(int(b.lines.size())));
            // Raising the first line's number makes every edit change the figures, even when no
            // line is removed.
            b.lines.first().setNumber(b.lines.first().number() + 1);
            b.lines << randomLine(b.header.billType);
            // The saved result replaces the tracked copy, so later edits start from what is
            // stored.
            b = actions.save(b, false).bill;
        } else if (what < 15) {
            // takeAt stops tracking the bill as it is deleted.
            actions.remove(m_bills.takeAt(pick(int(m_bills.size()))).header.billCode);
        } else if (what < 16) {
            renameWarehouse();
        } else if (what < 17) {
            renameProduct();
        } else {
            // killed half-way: the save's lines were written, the unit of work never committed
            Transaction abandoned(db());
            // This bill is never tracked, and the removed bill stays tracked, because the rollback
            // undoes both.
            saveNew(randomBill());
            if (!m_bills.isEmpty())
                actions.remove(m_bills.at(pick(int(m_bills.size()))).header.billCode);
            abandoned.rollback();
        }
    }
    // check returns one row per differing figure, naming the goods code, the month and the figure.
    const RowSet differences = MonthlySums::check(db());
    EXPECT_TRUE(differences.isEmpty()) << differences.rowCount() << " differences, the first in "
                                       << differences.value(0, "GoodsCode").toString().toStdString() << " "
                                       << differences.value(0, "Month").toString().toStdString() << " "
                                       << differences.value(0, "figure").toString().toStdString();
    // More than 20 month rows show that the steps touched many goods, depot and month
    // combinations.
    EXPECT_GT(db().scalar("SELECT COUNT(*) FROM T_StockMonth").toInt(), 20);
    // the same changes move the partners' monthly sums
    EXPECT_TRUE(PartnerMonthlySums::check(db()).isEmpty());
    expectReportsAsFromTheLines();
}

// The check finds a month changed, missing or made up and a year changed, and a rebuild mends them.
TEST_F(MonthlySumsTest, CheckListsEveryDifferingMonthAndRebuildMendsIt)
{
    // Twelve random bills give several month rows to tamper with.
    for (int b = 0; b < 12; ++b)
        m_bills << saveNew(randomBill()).bill;
    ASSERT_TRUE(MonthlySums::check(db()).isEmpty());

    // The fixed order makes rows 0 and 1 known targets for the changes below.
    const RowSet months = db().select("SELECT GoodsCode, DepotName, Month FROM T_StockMonth ORDER BY GoodsCode, DepotName, Month");
    ASSERT_GE(months.rowCount(), 2);
    db().exec("UPDATE T_StockMonth SET Value = Value + 0.01 WHERE GoodsCode = ? AND DepotName = ? AND Month = ?",
              months.row(0));
    // A deleted month should show its figures as lines-only; Moves is the one looked for.
    db().exec("DELETE FROM T_StockMonth WHERE GoodsCode = ? AND DepotName = ? AND Month = ?", months.row(1));
    // Goods NONE has no lines at all, so this whole row counts as made up.
    db().exec("INSERT INTO T_StockMonth (GoodsCode, DepotName, Month, Moves, Number) VALUES ('NONE', '1号库', ?, 1, 5)",
              {QDate(2026, 1, 1)});
    // Newest year first; the year in row 0 gets its Weight changed.
    const RowSet years = db().select("SELECT GoodsCode, DepotName, Year FROM T_StockYear ORDER BY Year DESC, GoodsCode");
    ASSERT_GE(years.rowCount(), 1);
    db().exec("UPDATE T_StockYear SET Weight = Weight + 1 WHERE GoodsCode = ? AND DepotName = ? AND Year = ?", years.row(0));

    const RowSet differences = MonthlySums::check(db());
    QStringList found;
    for (int r = 0; r < differences.rowCount(); ++r)
        found << differences.value(r, "GoodsCode").toString() + QLatin1Char('/') + differences.value(r, "figure").toString()
                     + (differences.value(r, "stored").isNull() ? QStringLiteral(" not stored") : QString())
                     + (differences.value(r, "lines").isNull() ? QStringLiteral(" not in lines") : QString());
    EXPECT_TRUE(found.contains(months.value(0, 0).toString() + QStringLiteral("/Value"))) << found.join(", ").toStdString();
    EXPECT_TRUE(found.contains(months.value(1, 0).toString() + QStringLiteral("/Moves not stored")))
        << found.join(", ").toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("NONE/Number not in lines"))) << found.join(", ").toStdString();
    // Year rows report the year number in the Month column. Exactly one such row must appear, for
    // the Weight change.
    const QString changedYear = QString::number(years.value(0, "Year").toDate().year());
    int yearRows = 0;
    for (int r = 0; r < differences.rowCount(); ++r) {
        if (differences.value(r, "Month").toString() != changedYear)
            continue;
        ++yearRows;
        EXPECT_EQ(differences.value(r, "GoodsCode").toString(), years.value(0, "GoodsCode").toString());
        EXPECT_EQ(differences.value(r, "figure").toString(), QStringLiteral("Weight"));
    }
    EXPECT_EQ(yearRows, 1) << "the changed year " << changedYear.toStdString();

    // rebuild recomputes the sums from the lines, so afterwards check finds nothing.
    MonthlySums::rebuild(db());
    EXPECT_TRUE(MonthlySums::check(db()).isEmpty());
}

// A database of an older program has lines but no sums, or sums without the receipt layers: the
// upgrade sums them, and from then on the triggers keep them.
TEST(MonthlySumsUpgrade, OlderDatabaseGetsItsLinesSummed)
{
    // Without a database engine the test is skipped.
    KESVAR_SKIP_WITHOUT_ENGINE();
    for (const int version : {6, 12}) {
        test::TestDatabase testDb;
        {
            auto old = testDb.connectOnly();
            SchemaBuilder(*old).createAt(version);
            // Each value row lists goods, number, weight, price, type, date, sign, depot and
            // destination. CR-1 receives 3 at 10 on May 6, DB-1 moves 2 from 一号库 to 二号库 on May 20,
            // and CR-2 receives 1 at 12 on June 1.
            old->exec("INSERT INTO T_BillDetail (BillCode, GoodsCode, Number, weight, cbprice, Cjtype, AddDate, sign,"
                      " DepotName, ToDepot) VALUES ('CR-1', 'G1', 3, 1.5, 10, '数量', ?, 1, '一号库', NULL),"
                      " ('DB-1', 'G1', 2, 1, 10, '数量', ?, -1, '一号库', '二号库'), ('CR-2', 'G1', 1, 0.5, 12, '数量', ?, 1,"
                      " '一号库', NULL)", {QDate(2024, 5, 6), QDate(2024, 5, 20), QDate(2024, 6, 1)});
        }
        auto upgraded = testDb.open();
        EXPECT_TRUE(MonthlySums::check(*upgraded).isEmpty()) << version;
        const RowSet may = upgraded->select("SELECT DepotName, Moves, NetMoves, Number, Value, InNumber, OutNumber,"
                                            " LayerNumber, LayerValue, NetLayerNumber FROM T_StockMonth"
                                            " WHERE Month = ? ORDER BY DepotName", {QDate(2024, 5, 1)});
        ASSERT_EQ(may.rowCount(), 2) << version;
        // For 一号库 in May there are 2 moves, 3 − 2 = 1 left, and value 30 − 20 = 10. In is 3 and
        // out is −2, and the receipt layer is 3 at 30.
        EXPECT_EQ(may.row(0), QVariantList({"一号库", 2, 1, 1.0, 10.0, 3.0, -2.0, 3.0, 30.0, 3.0})) << version;
        // 二号库 receives the 2 transferred at 10, value 20, which gives a layer of 2 at 20.
        EXPECT_EQ(may.row(1), QVariantList({"二号库", 1, 0, 2.0, 20.0, 2.0, 0.0, 2.0, 20.0, 0.0})) << version;
        // Editing a line after the upgrade must move the sums by itself: June's layer goes from 1
        // to 5.
        upgraded->exec("UPDATE T_BillDetail SET Number = 5 WHERE BillCode = 'CR-2'");
        EXPECT_DOUBLE_EQ(upgraded->scalar("SELECT LayerNumber FROM T_StockMonth WHERE Month = ?", {QDate(2024, 6, 1)}).toDouble(), 5)
            << version;
    }
}
