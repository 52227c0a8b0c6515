/*
 * Tests BillActions, which checks, numbers, saves, edits, approves and deletes bills with their
 * lines, through the BillTest fixture's header(), line(), product() and saveNew() helpers. Results
 * are read back from T_Bill, T_BillDetail and T_momeryprice, and MonthlySums and
 * PartnerMonthlySums are checked against them. The two numbers given to BillActions are decimal
 * places: the first for prices and costs, the second for number and weight. The tests also cover
 * BillLineFactory's proposed prices and costs, StockCost averages, BillNumbering across
 * connections, change notices, and several workstations that each use their own connection.
 */
#include "BillFixture.h"

#include "core/accounts/PartnerMonthlySums.h"
#include "core/bills/BillLineFactory.h"
#include "core/bills/BillStore.h"
#include "core/bills/PriceMemory.h"
#include "core/bills/StockCost.h"
#include "core/stock/MonthlySums.h"

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

using namespace kesvar;
using kesvar::test::BillTest;

namespace {

// Reads the first column of the first row of a query as an int, used for COUNT queries.
int count(Database &db, const QString &sql, const QVariantList &params = {})
{
    return db.scalar(sql, params).toInt();
}

} // namespace

TEST_F(BillTest, HeaderChecksRunInOrderWithTheirMessages)
{
    // The case order shows the order of the checks: a transfer's destination first, then source
    // equal to destination, then the warehouse, then the partner. Whitespace-only text counts as
    // empty, and field() says which input the message refers to.
    struct Case { const char *type; const char *depot; const char *partner; const char *message; BillField field; };
    const Case cases[] = {
        {"仓库调拨", "", "", "调入仓不能为空！", BillField::Destination},
        {"仓库调拨", "一号库", "一号库", "调出仓和调入仓不能相同！", BillField::None},
        {"仓库调拨", "", "二号库", "请填写仓库名称！", BillField::Depot},
        {"采购入库", "", "", "请填写仓库名称！", BillField::Depot},
        {"采购入库", "  ", "华东钢贸", "请填写仓库名称！", BillField::Depot},
        {"采购入库", "一号库", "", "请填写往来单位！", BillField::Partner},
        {"其它入库", "一号库", " ", "请填写往来单位！", BillField::Partner},
    };
    for (const Case &c : cases) {
        // For a transfer the partner argument is the destination warehouse, which is stored in
        // custName.
        Bill bill{header(QString::fromUtf8(c.type), QString::fromUtf8(c.partner)), {}};
        bill.header.depotName = QString::fromUtf8(c.depot);
        try {
            saveNew(bill);
            ADD_FAILURE() << "saved: " << c.type << " " << c.message;
        } catch (const BillRuleError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.type;
            EXPECT_EQ(e.field(), c.field) << c.message;
        }
    }
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM T_Bill"), 0);

    // A stock-take needs no partner.
    EXPECT_NO_THROW(saveNew({header(BillTypes::StockTake, QString()), {line("LW-18", "数量", 1, 0.5, 10)}}));
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM T_Bill"), 1);
}

// Each line carries its bill's date, sign and warehouses from its first write on, and edits of the
// header alone, of the lines alone, of the type or of nothing keep them (and the monthly sums) in step.
TEST_F(BillTest, LinesCarryTheirHeaderThroughEveryEdit)
{
    // Shared across the steps so that each edit goes through the same actions object.
    BillActions actions(db(), 2, 3);
    Bill bill{header(BillTypes::Transfer, QStringLiteral("二号库")),
              {line("LW-18", BillLine::ByCount, 2, 1, 10), line("YG-20", BillLine::ByWeight, 1, 3, 3800)}};
    bill = saveNew(bill).bill;

    struct Step
    {
        const char *what;
        std::function<void(Bill &)> change;
    };
    // The steps apply cumulatively to one bill, and each result is saved over the previous one.
    const QList<Step> steps = {
        {"as saved", [](Bill &) {}},
        {"nothing changed", [](Bill &) {}},
        {"the date into another month", [](Bill &b) { b.header.addDate = QDate(2026, 1, 31); }},
        {"source and destination swapped",
         [](Bill &b) {
             b.header.depotName = QStringLiteral("二号库");
             b.header.custName = QStringLiteral("一号库");
         }},
        {"one line changed, one added", [&](Bill &b) {
             b.lines.first().setNumber(5);
             b.lines << line("LW-18", BillLine::ByCount, 1, 0.5, 11);
         }},
        {"a line removed", [](Bill &b) { b.lines.removeAt(1); }},
        {"no longer a transfer", [](Bill &b) {
             b.header.billType = BillTypes::PurchaseReceipt;
             b.header.custName = QStringLiteral("华东钢贸");
         }},
    };
    for (qsizetype i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps.at(i).what);
        // Step 0 only checks the bill as first saved.
        if (i > 0) {
            steps.at(i).change(bill);
            bill = actions.save(bill, false).bill;
        }
        const int lines = count(db(), "SELECT COUNT(*) FROM T_BillDetail WHERE BillCode = ?", {bill.header.billCode});
        EXPECT_EQ(lines, bill.lines.size());
        // Each copy recomputed from the stored header.
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM T_BillDetail d JOIN T_Bill b ON b.BillCode = d.BillCode"
                              " WHERE d.AddDate = b.AddDate AND d.sign = b.sign AND d.DepotName = b.DepotName"
                              " AND ((b.diaobo = TRUE AND d.ToDepot = b.CustName) OR (b.diaobo = FALSE AND d.ToDepot IS NULL))"),
                  lines);
        // check() returns the months whose stored sums differ from the lines; an empty result
        // means they agree.
        const RowSet differences = MonthlySums::check(db());
        EXPECT_TRUE(differences.isEmpty()) << differences.rowCount() << " months differ from the lines";
        EXPECT_TRUE(PartnerMonthlySums::check(db()).isEmpty()) << "partner months differ from the bills";
    }
}

TEST_F(BillTest, SaveRoundsLinesAndCostsAtTheRoundedPrice)
{
    // With 2 and 0 decimals: price 12.346 becomes 12.35, number 2.5 becomes 3, weight 1.23456
    // becomes 1.
    Bill bill{header(BillTypes::PurchaseReceipt), {line("LW-18", BillLine::ByCount, 2.5, 1.23456, 12.346)}};
    const SaveOutcome saved = saveNew(bill, 2, 0);
    const RowSet row = db().select("SELECT Price, Number, cbprice, Money, weight FROM T_BillDetail WHERE BillCode = ?",
                                   {saved.bill.header.billCode});
    ASSERT_EQ(row.rowCount(), 1);
    EXPECT_DOUBLE_EQ(row.value(0, 0).toDouble(), 12.35);
    EXPECT_DOUBLE_EQ(row.value(0, 1).toDouble(), 3);
    // A purchase line costs at its rounded price.
    EXPECT_DOUBLE_EQ(row.value(0, 2).toDouble(), 12.35);
    // Money is the rounded number times the rounded price: 3 × 12.35 = 37.05.
    EXPECT_DOUBLE_EQ(row.value(0, 3).toDouble(), 37.05);
    EXPECT_DOUBLE_EQ(row.value(0, 4).toDouble(), 1);
    EXPECT_EQ(saved.bill.lines.size(), 1);
    // The new line's id is written back into the returned bill.
    EXPECT_GT(saved.bill.lines.at(0).id, 0);
}

TEST_F(BillTest, SalesLineKeepsItsOwnCostRounded)
{
    // A sales line keeps the cost the caller set, not its price. Both are rounded to 2 decimals:
    // 99.999 becomes 100 and 10.126 becomes 10.13.
    BillLine l = line("LW-18", BillLine::ByCount, 1, 0, 99.999);
    l.cbprice = 10.126;
    const SaveOutcome saved = saveNew({header(BillTypes::SalesDelivery), {l}}, 2, 3);
    const RowSet row = db().select("SELECT Price, cbprice FROM T_BillDetail WHERE BillCode = ?", {saved.bill.header.billCode});
    EXPECT_DOUBLE_EQ(row.value(0, 0).toDouble(), 100);
    EXPECT_DOUBLE_EQ(row.value(0, 1).toDouble(), 10.13);
}

TEST_F(BillTest, PriceMemoryProposesTheLastPriceForTheSamePartnerAndType)
{
    const QString customer = QStringLiteral("华北建工");
    // With nothing remembered, the product's per-piece list price of 50 is proposed.
    EXPECT_EQ(BillLineFactory::newLine(db(), product("LW-18"), BillTypes::SalesDelivery, customer).price(), 50);

    saveNew({header(BillTypes::SalesDelivery, customer), {line("LW-18", BillLine::ByCount, 2, 0, 123.45)}});
    EXPECT_DOUBLE_EQ(BillLineFactory::newLine(db(), product("LW-18"), BillTypes::SalesDelivery, customer).price(), 123.45);
    // The memory is keyed by partner and bill type: a return, or another customer, still gets the
    // list price.
    EXPECT_EQ(BillLineFactory::newLine(db(), product("LW-18"), BillTypes::SalesReturn, customer).price(), 50);
    EXPECT_EQ(BillLineFactory::newLine(db(), product("LW-18"), BillTypes::SalesDelivery, "别的客户").price(), 50);
    // Without a remembered price the list price of the line's basis is proposed.
    EXPECT_EQ(BillLineFactory::newLine(db(), product("LW-18"), BillTypes::SalesReturn, customer, BillLine::ByWeight).price(), 4000);

    // One row per key, updated by the next save, typed as number and date.
    const QDate today = QDate::currentDate();
    // A second sale to the same customer updates the one row instead of adding one. It stores
    // today's date, while the bill carries the fixture's date.
    BillActions(db(), 2, 3).save({header(BillTypes::SalesDelivery, customer), {line("LW-18", BillLine::ByCount, 1, 0, 130)}},
                                 true);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM T_momeryprice"), 1);
    const RowSet memory = db().select("SELECT lastprice, lastdate FROM T_momeryprice WHERE CustName = ? AND Sort = ?",
                                      {customer, BillTypes::SalesDelivery});
    EXPECT_DOUBLE_EQ(memory.value(0, 0).toDouble(), 130);
    EXPECT_EQ(memory.value(0, 1).toDate(), today);
    // Binding a number and a date shows that the columns compare as number and date, not as text.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM T_momeryprice WHERE lastprice > ? AND lastdate = ?", {129.5, today}), 1);
}

TEST_F(BillTest, RememberedPriceKeepsItsPricingBasis)
{
    const QString customer = QStringLiteral("华东建工集团有限公司");
    // A weight-priced line is remembered together with its basis.
    saveNew({header(BillTypes::SalesDelivery, customer), {line("LW-18", BillLine::ByWeight, 50, 1.13, 4194)}});
    EXPECT_EQ(db().scalar("SELECT cjtype FROM T_momeryprice").toString(), BillLine::ByWeight);

    // The next pick for that customer is a weight line at the remembered ton price.
    BillLine picked = BillLineFactory::newLine(db(), product("LW-18"), BillTypes::SalesDelivery, customer);
    EXPECT_EQ(picked.cjtype(), BillLine::ByWeight);
    EXPECT_DOUBLE_EQ(picked.price(), 4194);
    picked.setNumber(50);
    picked.setWeight(1.13);
    // A weight-priced line's money is weight times price, not number times price.
    EXPECT_DOUBLE_EQ(picked.money(), 1.13 * 4194);

    struct Case { const char *why; QString requested; QString cjtype; double price; };
    const Case cases[] = {
        // A line asked for per piece does not take a ton price: the piece list price instead.
        {"count asked", BillLine::ByCount, BillLine::ByCount, 50},
        {"weight asked", BillLine::ByWeight, BillLine::ByWeight, 4194},
        // Any basis other than "数量" is a price per weight.
        {"other weight word", QStringLiteral("吨"), QStringLiteral("吨"), 4194},
    };
    for (const Case &c : cases) {
        const BillLine l = BillLineFactory::newLine(db(), product("LW-18"), BillTypes::SalesDelivery, customer, c.requested);
        EXPECT_EQ(l.cjtype(), c.cjtype) << c.why;
        EXPECT_DOUBLE_EQ(l.price(), c.price) << c.why;
    }

    // A later count-priced sale is remembered with its own basis.
    saveNew({header(BillTypes::SalesDelivery, customer), {line("LW-18", BillLine::ByCount, 10, 0, 95)}});
    picked = BillLineFactory::newLine(db(), product("LW-18"), BillTypes::SalesDelivery, customer);
    EXPECT_EQ(picked.cjtype(), BillLine::ByCount);
    EXPECT_DOUBLE_EQ(picked.price(), 95);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM T_momeryprice"), 1);

    // A row remembered before the basis was kept proposes "数量" and its price, as it always did.
    db().exec("UPDATE T_momeryprice SET cjtype = NULL, lastprice = 88");
    picked = BillLineFactory::newLine(db(), product("LW-18"), BillTypes::SalesDelivery, customer);
    EXPECT_EQ(picked.cjtype(), BillLine::ByCount);
    EXPECT_DOUBLE_EQ(picked.price(), 88);
    // A product without memory: "数量" and the piece list price.
    picked = BillLineFactory::newLine(db(), product("YG-20"), BillTypes::SalesDelivery, customer);
    EXPECT_EQ(picked.cjtype(), BillLine::ByCount);
    // A product without remembered prices gets per-piece pricing and its own list price.
    EXPECT_DOUBLE_EQ(picked.price(), 30);
}

TEST_F(BillTest, SalesCostIsTheStockAverageOfCostPrices)
{
    // With no stock movements the proposed sales cost is 0.
    EXPECT_EQ(BillLineFactory::newLine(db(), product("LW-18"), BillTypes::SalesDelivery, "客户").cbprice, 0);

    saveNew({header(BillTypes::PurchaseReceipt), {line("LW-18", BillLine::ByCount, 10, 0, 5)}});
    saveNew({header(BillTypes::PurchaseReceipt), {line("LW-18", BillLine::ByCount, 10, 0, 8)}});
    addProduct("XX-1", "其它钢材", 1, 1, 1); // another product's movements do not count
    saveNew({header(BillTypes::PurchaseReceipt), {line("XX-1", BillLine::ByCount, 100, 0, 1000)}});

    BillLine sale = BillLineFactory::newLine(db(), product("LW-18"), BillTypes::SalesDelivery, "客户");
    // Average over this product's receipts only: (10 × 5 + 10 × 8) / 20 = 6.5.
    EXPECT_DOUBLE_EQ(sale.cbprice, 6.5);
    sale.setNumber(5);
    sale.setPrice(100);
    saveNew({header(BillTypes::SalesDelivery, "客户"), {sale}});
    // A sale costed at the average takes stock out at 6.5 and leaves the average at 6.5.
    EXPECT_DOUBLE_EQ(StockCost::averages(db(), "LW-18").perPiece, 6.5);

    // A transfer moves stock between warehouses and leaves the company-wide cost unchanged.
    Bill transfer{header(BillTypes::Transfer, "二号库"), {line("LW-18", BillLine::ByCount, 4, 0, 50)}};
    saveNew(transfer);
    EXPECT_DOUBLE_EQ(StockCost::averages(db(), "LW-18").perPiece, 6.5);
    EXPECT_DOUBLE_EQ(BillLineFactory::newLine(db(), product("LW-18"), BillTypes::SalesDelivery, "客户").cbprice, 6.5);
    // Other types cost at their price.
    EXPECT_EQ(BillLineFactory::newLine(db(), product("LW-18"), BillTypes::PurchaseReceipt, "x").cbprice, 50);
}

TEST_F(BillTest, SavingUnderATakenNumberIssuesTheNextFreeOne)
{
    // Two workstations start a bill of the same prefix and day; the other one saves first.
    auto other = testDatabase().open();
    Bill mine{header(BillTypes::PurchaseReceipt), {line("LW-18", BillLine::ByCount, 1, 0, 10),
                                                   line("YG-20", BillLine::ByCount, 2, 0, 20)}};
    mine.header.billCode = BillNumbering::NewBillCode(db(), "CR", mine.header.addDate);
    Bill theirs{header(BillTypes::PurchaseReceipt, "别的单位"), {line("LW-18", BillLine::ByCount, 7, 0, 10)}};
    theirs.header.billCode = BillNumbering::NewBillCode(*other, "CR", theirs.header.addDate);
    // Both got the same number because neither bill was saved yet.
    ASSERT_EQ(mine.header.billCode, theirs.header.billCode);
    EXPECT_FALSE(BillActions(*other, 2, 3).save(theirs, true).renumbered);

    const SaveOutcome saved = BillActions(db(), 2, 3).save(mine, true);
    // The later save is moved to the next free number with both its lines, and the earlier bill
    // keeps 0001 with its one line and its partner.
    EXPECT_TRUE(saved.renumbered);
    EXPECT_EQ(saved.bill.header.billCode, "CR-2026-03-05-0002");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM T_BillDetail WHERE BillCode = ?", {"CR-2026-03-05-0002"}), 2);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM T_BillDetail WHERE BillCode = ?", {"CR-2026-03-05-0001"}), 1);
    EXPECT_EQ(db().scalar("SELECT CustName FROM T_Bill WHERE BillCode = ?", {"CR-2026-03-05-0001"}).toString(), "别的单位");
}

TEST_F(BillTest, AFailedSaveLeavesNothingWritten)
{
    // With the detail table renamed the save throws partway. The checks after restoring it show
    // that the header and the price memory were not kept either.
    db().exec("ALTER TABLE T_BillDetail RENAME TO T_BillDetail_away");
    Bill bill{header(BillTypes::PurchaseReceipt), {line("LW-18", BillLine::ByCount, 1, 0, 10)}};
    EXPECT_THROW(saveNew(bill), DbError);
    db().exec("ALTER TABLE T_BillDetail_away RENAME TO T_BillDetail");
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM T_Bill"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM T_momeryprice"), 0);
    EXPECT_NO_THROW(saveNew(bill)); // the same bill saves on the next attempt
}

TEST_F(BillTest, OpenWindowsHearOfSavedAndDeletedBillsButNotOfFailedSaves)
{
    QStringList announced;
    // Collects the keys of bill notices only; other kinds are ignored.
    QObject::connect(&db().notices(), &ChangeNotices::changed, &db().notices(), [&](DataKind kind, const QString &key) {
        if (kind == DataKind::Bill)
            announced << key;
    });
    Bill bill{header(BillTypes::PurchaseReceipt), {line("LW-18", BillLine::ByCount, 1, 0, 10)}};

    db().exec("ALTER TABLE T_BillDetail RENAME TO T_BillDetail_away");
    EXPECT_THROW(saveNew(bill), DbError);
    db().exec("ALTER TABLE T_BillDetail_away RENAME TO T_BillDetail");
    // The failed save sent no notice.
    EXPECT_TRUE(announced.isEmpty());

    const QString code = saveNew(bill).bill.header.billCode;
    BillActions(db(), 2, 3).remove(code);
    // One notice for the save and one for the delete, each carrying the bill code.
    EXPECT_EQ(announced, (QStringList{code, code}));
}

TEST_F(BillTest, EditRewritesHeaderAndLinesUnderTheSameNumber)
{
    Bill bill{header(BillTypes::PurchaseReceipt), {line("LW-18", BillLine::ByCount, 1, 0, 10),
                                                   line("YG-20", BillLine::ByCount, 2, 0, 20)}};
    const QString code = saveNew(bill).bill.header.billCode;

    Bill edited = *BillStore(db()).load(code);
    edited.header.custName = QStringLiteral("新单位");
    edited.header.addDate = QDate(2026, 4, 1);
    edited.lines[0].setNumber(5);
    edited.lines.removeAt(1);
    edited.lines.append(line("YG-20", BillLine::ByWeight, 0, 3, 3800));
    const SaveOutcome saved = BillActions(db(), 2, 3).save(edited, false);
    EXPECT_EQ(saved.bill.header.billCode, code);

    const Bill stored = *BillStore(db()).load(code);
    EXPECT_EQ(stored.header.custName, QStringLiteral("新单位"));
    EXPECT_EQ(stored.header.addDate, QDate(2026, 4, 1));
    ASSERT_EQ(stored.lines.size(), 2);
    // The kept line keeps its id, so it was updated and not reinserted.
    EXPECT_EQ(stored.lines[0].id, edited.lines[0].id);
    // 5 × 10 = 50 per piece.
    EXPECT_DOUBLE_EQ(stored.lines[0].money(), 50);
    // The added line is priced by weight: 3 × 3800 = 11400, whatever its number.
    EXPECT_DOUBLE_EQ(stored.lines[1].money(), 11400);
    // The removed line's row is gone.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM T_BillDetail"), 2);
}

TEST_F(BillTest, DeleteApproveAndUnapprove)
{
    BillActions actions(db(), 2, 3);
    const QString code = saveNew({header(BillTypes::PurchaseReceipt), {line("LW-18", BillLine::ByCount, 1, 0, 10)}})
                             .bill.header.billCode;

    // requireApprovable(code, false) asks whether the bill may be unapproved, which is refused
    // while it is not approved.
    EXPECT_THROW(actions.requireApprovable(code, false), RuleError);
    try {
        actions.requireApprovable(code, false);
    } catch (const RuleError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("该单据未经审核！!"));
    }
    ASSERT_NO_THROW(actions.requireApprovable(code, true));
    actions.setApproved(code, true);
    try {
        actions.requireApprovable(code, true);
        ADD_FAILURE() << "approved twice";
    } catch (const RuleError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("该单据已经审核！"));
    }
    // An approved bill cannot be edited until it is unapproved.
    EXPECT_THROW(actions.requireEditable(code), RuleError);
    ASSERT_NO_THROW(actions.requireApprovable(code, false));
    actions.setApproved(code, false);
    EXPECT_NO_THROW(actions.requireEditable(code));

    // With no bill shown nothing happens and no header appears.
    EXPECT_FALSE(actions.exists(QString()));
    EXPECT_THROW(actions.requireApprovable(QString(), true), RuleError);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM T_Bill"), 1);

    // An approved bill can still be deleted, with all its lines.
    actions.setApproved(code, true);
    actions.remove(code);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM T_Bill"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM T_BillDetail"), 0);
    // A second delete is refused because the bill is gone.
    EXPECT_THROW(actions.remove(code), RuleError);
}

TEST_F(BillTest, WorkstationsSavingAtTheSameTimeGetDistinctNumbers)
{
    constexpr int kWorkstations = 3;
    constexpr int kBillsEach = 4;
    std::vector<std::thread> workstations;
    std::atomic<int> failures{0};
    for (int w = 0; w < kWorkstations; ++w) {
        // Each thread uses its own connection and takes numbers with NewBillCode. Clashes are left
        // to save(bill, true) to renumber.
        workstations.emplace_back([&, w] {
            try {
                auto connection = testDatabase().open();
                BillActions actions(*connection, 2, 3);
                for (int b = 0; b < kBillsEach; ++b) {
                    Bill bill{header(BillTypes::PurchaseReceipt, QStringLiteral("单位%1").arg(w)), {}};
                    BillLine l;
                    l.goodsCode = QStringLiteral("LW-18");
                    l.setStoredValues(BillLine::ByCount, w * 100 + b + 1, 0, 1, 0);
                    // Two identical lines per bill, so the check below can tell whether lines
                    // ended up under the wrong number.
                    bill.lines = {l, l};
                    bill.header.billCode = BillNumbering::NewBillCode(*connection, "CR", bill.header.addDate);
                    actions.save(bill, true);
                }
            } catch (...) {
                ++failures;
            }
        });
    }
    for (std::thread &t : workstations)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    // Twelve bills under twelve distinct codes.
    EXPECT_EQ(count(db(), "SELECT COUNT(DISTINCT BillCode) FROM T_Bill"), kWorkstations * kBillsEach);
    // Every bill kept its own two lines.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM T_Bill b WHERE (SELECT COUNT(*) FROM T_BillDetail d"
                          " WHERE d.BillCode = b.BillCode) = 2"), kWorkstations * kBillsEach);
    // The highest code is sequence 0012, so the twelve numbers run from 0001 with no gaps.
    EXPECT_EQ(db().scalar("SELECT MAX(BillCode) FROM T_Bill").toString(),
              QStringLiteral("CR-2026-03-05-%1").arg(kWorkstations * kBillsEach, 4, 10, QLatin1Char('0')));
}

TEST_F(BillTest, AnEditSavedAfterAnotherWorkstationApprovedTheBillIsRefusedAndChangesNothing)
{
    const SaveOutcome saved = saveNew({header(BillTypes::PurchaseReceipt), {line("LW-18", BillLine::ByCount, 1, 0, 10)}});
    const QString code = saved.bill.header.billCode;

    // This workstation has the bill open for editing; another one approves it meanwhile.
    Bill edited = saved.bill;
    edited.header.custName = QStringLiteral("另一家");
    edited.lines[0].setNumber(99);
    auto other = testDatabase().open();
    BillActions(*other, 2, 3).setApproved(code, true);

    BillActions actions(db(), 2, 3);
    try {
        // The approval state is checked again when writing, so the stale edit is refused.
        actions.save(edited, false);
        ADD_FAILURE() << "the edit overwrote an approved bill";
    } catch (const RuleError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("该单据已经审核！"));
    }
    // Partner, line number and approval flag are all as they were before the refused edit.
    EXPECT_EQ(db().scalar("SELECT CustName FROM T_Bill WHERE BillCode = ?", {code}).toString(), QStringLiteral("华东钢贸"));
    EXPECT_DOUBLE_EQ(db().scalar("SELECT Number FROM T_BillDetail WHERE BillCode = ?", {code}).toDouble(), 1);
    EXPECT_TRUE(db().scalar("SELECT F_Flag FROM T_Bill WHERE BillCode = ?", {code}).toBool());

    // Deleted by the other workstation: the edit and the approval are refused as not found.
    BillActions(*other, 2, 3).remove(code);
    // Edit, approve and delete are each refused with the not-found message for the code.
    for (const auto &action : std::vector<std::function<void()>>{
             [&] { actions.save(edited, false); }, [&] { actions.setApproved(code, true); },
             [&] { actions.remove(code); }}) {
        try {
            action();
            ADD_FAILURE() << "a vanished bill was written";
        } catch (const RuleError &e) {
            EXPECT_EQ(e.message(), BillActions::notFoundMessage(code));
        }
    }
    // None of the refused actions wrote anything back for the deleted bill.
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM T_Bill"), 0);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM T_BillDetail"), 0);
}

TEST_F(BillTest, ApprovingTwiceFromTwoWorkstationsIsRefusedTheSecondTime)
{
    const QString code = saveNew({header(BillTypes::SalesDelivery), {line("LW-18", BillLine::ByCount, 1, 0, 10)}})
                             .bill.header.billCode;
    auto other = testDatabase().open();
    BillActions mine(db(), 2, 3);
    // Passes while the bill is unapproved, before the other workstation acts.
    ASSERT_NO_THROW(mine.requireApprovable(code, true)); // the question is on screen here
    BillActions(*other, 2, 3).setApproved(code, true);
    // setApproved checks the state again itself, so approving after the other workstation did is
    // refused, every time it is tried.
    EXPECT_THROW(mine.setApproved(code, true), RuleError);
    EXPECT_THROW(mine.setApproved(code, true), RuleError);
    mine.setApproved(code, false);
    // The other workstation's stale unapprove is refused, since the bill is already unapproved.
    EXPECT_THROW(BillActions(*other, 2, 3).setApproved(code, false), RuleError);
}

TEST_F(BillTest, DirectionAndSignComeFromTheTypeWhateverTheCallerSays)
{
    // Holds a reference to the BillTypes constants; the wrong direction and the inverted sign
    // passed in are overridden on save.
    struct Case { const QString &type; const char *wrongDirection; const char *stored; int sign; };
    const Case cases[] = {
        {BillTypes::SalesDelivery, "入库", "出库", -1},
        {BillTypes::SalesReturn, "出库", "入库", 1},
        {BillTypes::StockTake, "", "入库", 1},
    };
    for (const Case &c : cases) {
        Bill bill{header(c.type), {line("LW-18", BillLine::ByCount, 1, 0, 10)}};
        bill.header.inOrOut = QString::fromUtf8(c.wrongDirection);
        // Deliberately the opposite sign, so the check shows that the stored sign comes from the
        // type. A stock-take is stored as incoming with sign 1.
        bill.header.sign = -c.sign;
        const QString code = saveNew(bill).bill.header.billCode;
        const RowSet row = db().select("SELECT InOrOut, sign FROM T_Bill WHERE BillCode = ?", {code});
        EXPECT_EQ(row.value(0, 0).toString(), QString::fromUtf8(c.stored)) << c.type.toStdString();
        EXPECT_EQ(row.value(0, 1).toInt(), c.sign) << c.type.toStdString();

        // An edit handed the wrong direction keeps the type's.
        Bill edit = *BillStore(db()).load(code);
        edit.header.inOrOut = QString::fromUtf8(c.wrongDirection);
        BillActions(db(), 2, 3).save(edit, false);
        EXPECT_EQ(db().scalar("SELECT sign FROM T_Bill WHERE BillCode = ?", {code}).toInt(), c.sign);
    }
}
