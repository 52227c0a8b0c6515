/*
 * Drives a purchase-receipt BillEditSession through its states, browsing, authority verdicts,
 * product-code entry, the coupling of count and weight, typed figures and totals, bill numbering,
 * the prompt on leaving, and failed saves. session() gives a session holding every authority and
 * already reloaded. storeBill puts bills in the database through the fixture's saveNew path, so
 * the session finds them on reload. Most tests walk a table of cases and build a fresh session for
 * each, so one case's edits never reach the next.
 */
#include "BillFixture.h"

#include "core/bills/BillEditSession.h"
#include "core/bills/BillStore.h"
#include "core/users/AuthorityItems.h"

using namespace kesvar;
using namespace kesvar::test;

namespace {

using State = BillEditSession::State;
using Command = BillEditSession::Command;
using Verdict = BillEditSession::Verdict;

// The date of every stored and added bill unless a test changes it; the numbering test shows the
// codes built from it.
const QDate kDay(2026, 3, 5);

class BillEditSessionTest : public BillTest
{
protected:
    // Gives LW-18 the quick code LWG and adds LW-22, so typing "LW" matches two product codes and
    // "LW-2" matches one.
    void SetUp() override
    {
        BillTest::SetUp();
        // When the base SetUp skipped the test there is nothing to seed.
        if (IsSkipped())
            return;
        db().exec("UPDATE T_Goods SET barcode = 'LWG' WHERE GoodsCode = 'LW-18'");
        addProduct("LW-22", "螺纹钢", 0.8, 70, 4000);
    }

    // Authority is set before reload; a session never given authority refuses governed commands,
    // as the authority test shows with a bare session.
    std::unique_ptr<BillEditSession> session()
    {
        auto s = std::make_unique<BillEditSession>(db(), BillTypes::PurchaseReceipt, 2, 3);
        s->setAuthority(AuthorityFlags::everything());
        s->reload();
        return s;
    }

    // A stored bill of one line, approved or not.
    QString storeBill(bool approved)
    {
        Bill bill;
        bill.header = header(BillTypes::PurchaseReceipt, QStringLiteral("华东钢贸"), kDay);
        bill.lines = {line("LW-18", BillLine::ByCount, 2, 1, 50)};
        const QString code = saveNew(bill).bill.header.billCode;
        // Approval goes through BillActions on the stored bill, not through a session.
        if (approved)
            BillActions(db(), 2, 3).setApproved(code, true);
        return code;
    }
};

// Starting points for the state table; Empty means no stored bill, Adding and Editing are reached
// through the session.
enum class Situation { Empty, Unapproved, Approved, Adding, Editing };

const char *name(Situation s)
{
    // Indexed by enumerator value, so the order must stay in step with Situation.
    static const char *names[] = {"no bill", "unapproved bill", "approved bill", "adding", "editing"};
    return names[int(s)];
}

} // namespace

TEST_F(BillEditSessionTest, EachStateAllowsItsCommandsAndLeadsToTheNextState)
{
    // The order here is the order of the letters in each row of the table below.
    const Command commands[] = {Command::Add,     Command::Edit,      Command::Delete, Command::Save,
                                Command::Cancel,  Command::Approve,   Command::Unapprove, Command::Prior,
                                Command::Next,    Command::Print,     Command::ChangeLines};
    // One letter per command above: the command is allowed (upper case) or not (-).
    struct Row
    {
        Situation situation;
        const char *allowed;
    };
    // Any letter means allowed and '-' means refused. For example, an unapproved bill allows Add,
    // Edit, Delete, Approve, Unapprove, Prior, Next and Print, and refuses Save, Cancel and
    // ChangeLines.
    const Row table[] = {
        //                       A E D S C A U P N P L
        {Situation::Empty,      "A------NN--"},
        {Situation::Unapproved, "AED--AUNNP-"},
        {Situation::Approved,   "A-D--AUNNP-"},
        {Situation::Adding,     "---SC-----L"},
        {Situation::Editing,    "---SCAU---L"},
    };
    // Where each allowed command leads (approving and unapproving keep the state).
    const auto after = [](Command c, State from) {
        // Delete also returns to Browse; Approve, Unapprove, Prior, Next, Print and ChangeLines
        // fall to the default and keep the state.
        switch (c) {
        case Command::Add: return State::Adding;
        case Command::Edit: return State::Editing;
        case Command::Save:
        case Command::Cancel:
        case Command::Delete: return State::Browse;
        default: return from;
        }
    };
    for (const Row &row : table) {
        for (size_t i = 0; i < std::size(commands); ++i) {
            // Both tables are emptied before each command, so every command starts from the row's
            // situation alone.
            db().exec("DELETE FROM T_Bill");
            db().exec("DELETE FROM T_BillDetail");
            if (row.situation != Situation::Empty)
                storeBill(row.situation == Situation::Approved);
            auto s = session();
            if (row.situation == Situation::Adding) {
                s->add(kDay);
                s->addProducts({product("LW-18")}, QString());
                s->editLine(0, "Number", 2); // a bill saves only lines with a figure
            }
            if (row.situation == Situation::Editing)
                s->edit();
            const State from = s->state();
            // Only '-' marks a refusal; the letter itself is not checked.
            const bool expected = row.allowed[i] != '-';
            EXPECT_EQ(s->allows(commands[i]), expected) << name(row.situation) << ", command " << i;
            // A refused command is not run; only its verdict is tested.
            if (!expected)
                continue;
            switch (commands[i]) {
            case Command::Add: s->add(kDay); break;
            case Command::Edit: s->edit(); break;
            case Command::Delete: s->remove(); break;
            case Command::Save: s->save(header(BillTypes::PurchaseReceipt, QStringLiteral("华东钢贸"), kDay), kDay); break;
            case Command::Cancel: s->cancel(); break;
            case Command::Approve:
            case Command::Unapprove:
                // Approving an approved bill, or unapproving one that is not approved, throws
                // RuleError; the state check below still applies.
                try {
                    s->setApproved(commands[i] == Command::Approve);
                } catch (const RuleError &) {
                    // already (not) approved: the state stays all the same
                }
                break;
            case Command::Prior: s->prior(); break;
            case Command::Next: s->next(); break;
            // Print and ChangeLines are not run, so the state must match from.
            default: break;
            }
            EXPECT_EQ(s->state(), after(commands[i], from)) << name(row.situation) << ", command " << i;
        }
    }
}

// Reload shows the newest bill. The first Next past it keeps that bill and leaves Next allowed,
// the second turns Next off, and Prior moves to the older bill and turns Next back on.
TEST_F(BillEditSessionTest, BrowsingPastAnEndStaysOnceThenStops)
{
    const QString older = storeBill(false);
    const QString newer = storeBill(false);
    auto s = session();
    EXPECT_EQ(s->shownCode(), newer);
    s->next(); // at the newest: stays
    EXPECT_TRUE(s->allows(Command::Next));
    s->next();
    EXPECT_FALSE(s->allows(Command::Next));
    s->prior();
    EXPECT_EQ(s->shownCode(), older);
    EXPECT_TRUE(s->allows(Command::Next));
}

TEST_F(BillEditSessionTest, CommandsWithoutTheOperatorsAuthorityAreRefusedAndSaySo)
{
    const QString code = storeBill(false);
    auto s = session();
    AuthorityFlags noDelete = AuthorityFlags::everything();
    // Clearing the one item for deleting bills leaves every other authority in place.
    noDelete.set(AuthorityItems::rowOf(QStringLiteral("1303")), false); // "删除单据"
    s->setAuthority(noDelete);
    EXPECT_EQ(s->verdict(Command::Delete), Verdict::NoAuthority);
    EXPECT_EQ(s->verdict(Command::Edit), Verdict::Allowed);
    try {
        s->remove();
        ADD_FAILURE() << "deleted without the authority";
    } catch (const RuleError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("您没有【删除单据】的权限！"));
    }
    // The refused remove left the stored bill in the database.
    EXPECT_TRUE(BillStore(db()).exists(code));
    // What the state forbids is not a question of authority.
    s->add(kDay);
    // Adding forbids Delete, and the verdict is NotNow, not NoAuthority, even though the authority
    // is also missing.
    EXPECT_EQ(s->verdict(Command::Delete), Verdict::NotNow);
    // Without any authority set, nothing governed runs.
    BillEditSession bare(db(), BillTypes::PurchaseReceipt, 2, 3);
    bare.reload();
    EXPECT_EQ(bare.verdict(Command::Add), Verdict::NoAuthority);
    // Prior stays Allowed without any authority, so browsing is not governed.
    EXPECT_EQ(bare.verdict(Command::Prior), Verdict::Allowed);
}

TEST_F(BillEditSessionTest, TypedCodesCompleteTheLineOrAreLeftToThePicker)
{
    // YG-20 gets a quick code of its own, so quick codes are matched against more than one
    // product.
    db().exec("UPDATE T_Goods SET barcode = 'YG' WHERE GoodsCode = 'YG-20'");
    struct Case
    {
        const char *typed;
        const char *product; // nullptr: the picker decides
    };
    // A code that matches no product, or more than one by prefix, leaves the line empty and makes
    // enterProductCode return false.
    const Case cases[] = {
        {"LW-18", "LW-18"}, {"lw-18", "LW-18"}, // the code, any letter case
        {"lwg", "LW-18"},                       // the quick code
        {"LW-2", "LW-22"},                      // the one code beginning so
        {"LW", nullptr},                        // two codes begin so
        {"无此钢材", nullptr},
    };
    for (const Case &c : cases) {
        auto s = session();
        s->add(kDay);
        // Each case types into a fresh empty line of a newly added bill.
        const int row = s->addEmptyLine();
        EXPECT_EQ(s->enterProductCode(row, QString::fromUtf8(c.typed), QStringLiteral("华东钢贸")), c.product != nullptr)
            << c.typed;
        EXPECT_EQ(s->bill().lines.at(row).goodsCode, c.product ? QString::fromUtf8(c.product) : QString()) << c.typed;
    }
    // A completed line is the picker's: product values, list price per piece, cost at that price.
    auto s = session();
    s->add(kDay);
    // An empty partner is passed here; the line is still completed from the product alone.
    s->enterProductCode(s->addEmptyLine(), QStringLiteral("LW-22"), QString());
    const BillLine &line = s->bill().lines.at(0);
    EXPECT_EQ(line.goodsName, QStringLiteral("螺纹钢"));
    EXPECT_EQ(line.cjtype(), BillLine::ByCount);
    // 70 is LW-22's Gprice from SetUp, used both as the price per piece and as the cost price.
    EXPECT_DOUBLE_EQ(line.price(), 70);
    EXPECT_DOUBLE_EQ(line.cbprice, 70);
    ASSERT_TRUE(line.hxl);
    EXPECT_DOUBLE_EQ(*line.hxl, 0.8);
}

TEST_F(BillEditSessionTest, WeightFollowsCountUntilItIsWeighed)
{
    struct Step
    {
        const char *field;
        double value;
        double number, weight; // afterwards
        bool weighed;
    };
    struct Case
    {
        const char *product;
        std::vector<Step> steps;
    };
    // With LW-18's ratio of 0.5 a count of 8 gives weight 4 and a weight of 4 gives count 8. Once
    // a weight is typed the line is weighed and a later count no longer moves it. YG-20's ratio of
    // 0 leaves the weight at 0 until one is typed.
    const Case cases[] = {
        {"LW-18", {{"Number", 8, 8, 4, false}, {"Number", 10, 10, 5, false}}},      // ratio 0.5
        {"LW-18", {{"weight", 4, 8, 4, true}, {"weight", 5, 10, 5, true}}},         // weight first gives the count
        {"LW-18", {{"Number", 8, 8, 4, false}, {"weight", 3.9, 8, 3.9, true},       // a weighed weight stays
                   {"Number", 9, 9, 3.9, true}}},
        {"LW-18", {{"weight", 4, 8, 4, true}, {"Number", 7, 7, 4, true}, {"weight", 5, 7, 5, true}}},
        {"YG-20", {{"Number", 8, 8, 0, false}, {"weight", 2, 8, 2, true}}},        // ratio 0: nothing follows
    };
    for (const Case &c : cases) {
        auto s = session();
        s->add(kDay);
        s->addProducts({product(QString::fromUtf8(c.product))}, QString());
        for (const Step &step : c.steps) {
            // editLine returns true when it takes the value; each step must be taken.
            ASSERT_TRUE(s->editLine(0, QString::fromUtf8(step.field), step.value));
            const BillLine &line = s->bill().lines.at(0);
            EXPECT_DOUBLE_EQ(line.number(), step.number) << c.product << " " << step.field << " " << step.value;
            EXPECT_DOUBLE_EQ(line.weight(), step.weight) << c.product << " " << step.field << " " << step.value;
            EXPECT_EQ(line.isWeighed(), step.weighed) << c.product << " " << step.field << " " << step.value;
        }
    }
    // The whole bill at once; a line without a ratio says so.
    auto s = session();
    s->add(kDay);
    s->addProducts({product("LW-18"), product("YG-20")}, QString());
    s->editLine(0, "weight", 3.9);
    s->editLine(0, "Number", 10);
    // Weights are recomputed from counts: LW-18 becomes 10 × 0.5 = 5 and is no longer weighed,
    // while YG-20 gets back the message for a product without a ratio.
    EXPECT_EQ(s->applyTheoreticalWeights(),
              QStringList{QStringLiteral("圆钢没有定义理论换算值，不能进行数量到重量的转换")});
    EXPECT_DOUBLE_EQ(s->bill().lines.at(0).weight(), 5);
    EXPECT_FALSE(s->bill().lines.at(0).isWeighed());
}

// Text that is not a number is refused, a number padded with spaces is taken, and an empty price
// is also taken.
TEST_F(BillEditSessionTest, FiguresAreNumbersAndTheTotalsAddTheLinesUp)
{
    auto s = session();
    s->add(kDay);
    s->addProducts({product("LW-18"), product("LW-22")}, QString());
    const struct
    {
        const char *field;
        QVariant value;
        bool taken;
    } edits[] = {
        {"Number", QStringLiteral("abc"), false}, {"Price", QStringLiteral("12x"), false},
        {"Number", QStringLiteral(" 3 "), true},  {"Price", QStringLiteral(""), true},
        {"Price", 41.5, true},
    };
    // The refused edits leave the count that the later " 3 " sets.
    for (const auto &e : edits)
        EXPECT_EQ(s->editLine(0, QString::fromUtf8(e.field), e.value), e.taken) << e.field << " " << e.value.toString().toStdString();
    EXPECT_DOUBLE_EQ(s->bill().lines.at(0).number(), 3);
    s->editLine(1, "Number", 2);
    s->editLine(1, "Price", 60);

    // Recomputes the totals by hand: each line's money is its price times its count when it prices
    // by count, otherwise times its weight.
    double number = 0, weight = 0, money = 0;
    for (const BillLine &l : s->bill().lines) {
        number += l.number();
        weight += l.weight();
        money += l.price() * (l.cjtype() == BillLine::ByCount ? l.number() : l.weight());
    }
    EXPECT_DOUBLE_EQ(s->totals().number, number);
    EXPECT_DOUBLE_EQ(s->totals().weight, weight);
    EXPECT_DOUBLE_EQ(s->totals().money, money);
    // Both lines price by count here: 3 × 41.5 + 2 × 60 = 244.5.
    EXPECT_DOUBLE_EQ(money, 3 * 41.5 + 2 * 60);
}

// A new bill's code follows its date, with a sequence per date, until the first save; after that
// an edit keeps the saved code.
TEST_F(BillEditSessionTest, TheNumberFollowsTheDateUntilTheFirstSave)
{
    storeBill(false); // CR-2026-03-05-0001
    auto s = session();
    s->add(kDay);
    // One bill already exists for kDay, so the next one takes 0002; on a date without bills the
    // sequence starts again at 0001.
    EXPECT_EQ(s->shownCode(), QStringLiteral("CR-2026-03-05-0002"));
    s->changeDate(QDate(2026, 3, 9));
    EXPECT_EQ(s->shownCode(), QStringLiteral("CR-2026-03-09-0001"));
    s->addProducts({product("LW-18")}, QString());
    s->editLine(0, "Number", 2);
    // The empty line is dropped at save, so the stored bill has one line.
    s->addEmptyLine(); // begun and left without a code: not saved
    BillHeader typed = header(BillTypes::PurchaseReceipt, QStringLiteral("华东钢贸"), QDate(2026, 3, 9));
    const SaveOutcome saved = s->save(typed, kDay);
    EXPECT_EQ(saved.bill.header.billCode, QStringLiteral("CR-2026-03-09-0001"));
    EXPECT_EQ(BillStore(db()).load(saved.bill.header.billCode)->lines.size(), 1);

    // An edited bill keeps its number whatever its date becomes.
    s->edit();
    s->changeDate(QDate(2026, 3, 12));
    EXPECT_EQ(s->shownCode(), QStringLiteral("CR-2026-03-09-0001"));
}

TEST_F(BillEditSessionTest, LeavingAsksOnlyWhenSomethingWasTyped)
{
    storeBill(false);
    // The header a fresh session shows for the stored bill, used as the unchanged typed header in
    // every case.
    const BillHeader untouched = [&] {
        auto s = session();
        return s->bill().header;
    }();
    struct Case
    {
        const char *what;
        std::function<void(BillEditSession &, BillHeader &)> act;
        BillEditSession::Leaving expected;
    };
    using L = BillEditSession::Leaving;
    // Add cases reset the typed header to an empty BillHeader, as a new bill shows it. A
    // warehouse, a remark, a line or a changed count makes leaving ask to save; nothing typed
    // leaves freely.
    const Case cases[] = {
        {"browsing", [](BillEditSession &, BillHeader &) {}, L::Free},
        {"added, nothing typed", [](BillEditSession &s, BillHeader &h) { s.add(kDay); h = BillHeader(); }, L::Free},
        {"added, a warehouse", [](BillEditSession &s, BillHeader &h) { s.add(kDay); h = BillHeader(); h.depotName = "一号库"; }, L::AskToSave},
        {"added, a line", [this](BillEditSession &s, BillHeader &h) { s.add(kDay); h = BillHeader(); s.addProducts({product("LW-18")}, {}); }, L::AskToSave},
        {"editing, unchanged", [](BillEditSession &s, BillHeader &) { s.edit(); }, L::Free},
        {"editing, a remark", [](BillEditSession &s, BillHeader &h) { s.edit(); h.memo = "加急"; }, L::AskToSave},
        {"editing, a count", [](BillEditSession &s, BillHeader &) { s.edit(); s.editLine(0, "Number", 9); }, L::AskToSave},
    };
    for (const Case &c : cases) {
        auto s = session();
        BillHeader typed = untouched;
        c.act(*s, typed);
        EXPECT_EQ(s->leaving(typed), c.expected) << c.what;
    }
}

// A save refused for its empty partner throws BillRuleError and leaves the session Adding with its
// line. Typing the partner and saving again reaches Browse with the same line and header.
TEST_F(BillEditSessionTest, AFailedSaveKeepsTheBillBeingTyped)
{
    auto s = session();
    s->add(kDay);
    s->addProducts({product("LW-18")}, QString());
    s->editLine(0, "Number", 2);
    BillHeader typed = header(BillTypes::PurchaseReceipt, QString(), kDay);
    EXPECT_THROW(s->save(typed, kDay), BillRuleError); // no partner
    EXPECT_EQ(s->state(), State::Adding);
    EXPECT_EQ(s->bill().lines.size(), 1);
    typed.custName = QStringLiteral("华东钢贸");
    s->save(typed, kDay);
    EXPECT_EQ(s->state(), State::Browse);
    EXPECT_EQ(s->bill().lines.size(), 1);
    EXPECT_EQ(s->bill().header.custName, QStringLiteral("华东钢贸"));
}
