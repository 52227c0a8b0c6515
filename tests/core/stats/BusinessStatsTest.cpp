/*
 * Seeds a test database with partners, products and workers, and writes bills straight into T_Bill
 * and T_BillDetail. It checks BusinessStats' summary, detail and ranking results against figures
 * worked out by hand or, in one test, recomputed from the stored lines. StatsTest::bill takes each
 * header's direction and sign from BillTypes, so summary figures carry the stock sign. rowOf and
 * figure find a summary row by its first column and report an empty figure as no value. The last
 * test checks the mode codes.
 */
#include "TestDatabase.h"

#include "core/bills/BillTypes.h"
#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/stats/BusinessStats.h"
#include "core/stats/StatsColumns.h"

#include <QMap>

#include <array>
#include <optional>

using namespace kesvar;

namespace {

using S = BusinessSummaryColumns;
// References to the detail and ranking column declarations, so values are read by member rather
// than by key text.
const auto &kDetail = declared<BusinessDetailColumns>();
const auto &kRanking = declared<SalesRankingColumns>();

// One bill line. cjtype decides whether bill multiplies price by number or by weight for Money,
// and by default it prices by number.
struct Line
{
    QString code;
    double number;
    double weight;
    double price;
    QString cjtype = QStringLiteral("数量");
};

// Two partners, two salespersons, two products, two warehouses; bills are written directly, as a
// saved bill stores them (header sign from its type), so the figures depend on nothing but the rows.
class StatsTest : public test::DatabaseTest
{
protected:
    // Returns early when the base fixture is skipped. The fixture adds three partners, each with
    // gys and kh set, and three products with the same unit, material and origin but different
    // goodstype. It also adds three workers, one of whose names begins with another's.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        for (const auto &[code, name] : {std::pair{"P1", "华东钢贸"}, {"P2", "华东物资"}, {"P3", "北方钢铁"}})
            db().exec("INSERT INTO T_Custom (CustCode, CustName, gys, kh, flag) VALUES (?, ?, TRUE, TRUE, FALSE)",
                      {QString::fromUtf8(code), QString::fromUtf8(name)});
        for (const auto &[code, name, grade] : {std::tuple{"LW-18", "螺纹钢", "HRB400"}, {"LW-20", "螺纹钢", "HRB500"},
                                                {"YG-20", "圆钢", "Q235B"}})
            db().exec("INSERT INTO T_Goods (GoodsCode, GoodsName, GoodsUnit, Units, goodstype, goodscz, goodscd, flag)"
                      " VALUES (?, ?, 'Φ18', '根', ?, 'HRB400', '沙钢', FALSE)",
                      {QString::fromUtf8(code), QString::fromUtf8(name), QString::fromUtf8(grade)});
        for (const char *name : {"张伟", "张伟强", "李娜"})
            db().exec("INSERT INTO T_Other (Name, Type) VALUES (?, 'worker')", {QString::fromUtf8(name)});
    }

    // Codes come from m_bills, zero-padded to four digits, so the first bill is B0001. GoodsName
    // is copied from T_Goods by INSERT ... SELECT, so a line whose code is not in T_Goods is never
    // written; that is why products are deleted only after their bills are in.
    void bill(const QString &type, const QDate &date, const QList<Line> &lines,
              const QString &partner = QStringLiteral("华东钢贸"), const QString &depot = QStringLiteral("一号库"),
              const QString &user = QStringLiteral("张伟"))
    {
        const BillTypeInfo *info = BillTypes::find(type);
        const QString code = QStringLiteral("B%1").arg(++m_bills, 4, 10, QLatin1Char('0'));
        db().exec("INSERT INTO T_Bill (BillCode, BillType, AddDate, CustName, DepotName, UserName, InOrOut, sign,"
                  " F_Flag, diaobo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, FALSE, ?)",
                  {code, type, date, partner, depot, user, info->direction, info->sign(), info->isTransfer()});
        for (const Line &l : lines)
            db().exec("INSERT INTO T_BillDetail (BillCode, GoodsCode, GoodsName, Number, weight, Price, Money, Cjtype)"
                      " SELECT ?, GoodsCode, GoodsName, ?, ?, ?, ?, ? FROM T_Goods WHERE GoodsCode = ?",
                      {code, l.number, l.weight, l.price,
                       l.price * (l.cjtype == QStringLiteral("数量") ? l.number : l.weight), l.cjtype, l.code});
    }

    // Covers the whole month that contains kDay, with the other two conditions empty.
    static SummaryFilter period(const QDate &from = QDate(2026, 3, 1), const QDate &to = QDate(2026, 3, 31))
    {
        return {from, to, {}, {}};
    }

    // The row of `name` (first leading column) in a summary, or -1.
    // A summary's row by the name in its first column.
    static int rowOf(const RowSet &rows, const QString &name)
    {
        for (int r = 0; r < rows.rowCount(); ++r)
            if (rows.row(r).first().toString() == name)
                return r;
        return -1;
    }

    // A missing row fails the EXPECT_GE check but still returns nullopt. A null figure also
    // returns nullopt, so EXPECT_FALSE tests for no figure at all rather than for zero.
    static std::optional<double> figure(const RowSet &rows, const QString &name, const Column &column)
    {
        const int r = rowOf(rows, name);
        EXPECT_GE(r, 0) << name.toStdString();
        const QVariant v = r < 0 ? QVariant() : rows.value(r, column);
        return v.isNull() ? std::nullopt : std::optional<double>(v.toDouble());
    }
    // A figure of a summary's rows, named by its member of their declaration.
    static std::optional<double> figure(const RowSet &rows, const QString &name, const Column BusinessSummaryColumns::*column)
    {
        // Only valid for rows whose declaration is a BusinessSummaryColumns, as summary results
        // are.
        return figure(rows, name, static_cast<const BusinessSummaryColumns &>(*rows.declaration()).*column);
    }

    // Counter behind the bill codes; it starts at 0 for each test because each test builds its own
    // fixture.
    int m_bills = 0;
};

const QDate kDay(2026, 3, 10);

// In sales mode the first group is deliveries, the second is returns and the third is their net. A
// delivery carries sign -1, so selling 10 at 5 gives -10 and -50. The return of 2 gives +2 and
// +10, so the net is -8 and -40. The purchase bill does not count in this mode.
TEST_F(StatsTest, SalesSummaryKeepsTheStockSignPerGroup)
{
    bill(BillTypes::SalesDelivery, kDay, {{"LW-18", 10, 5, 5}});
    bill(BillTypes::SalesReturn, kDay, {{"LW-18", 2, 1, 5}});
    bill(BillTypes::PurchaseReceipt, kDay, {{"LW-18", 100, 50, 3}});

    const RowSet rows = BusinessStats(db()).summary(SummarySubject::Partner, StatsMode::Sales, period());
    EXPECT_EQ(rows.columns(), (QStringList{"CustName", "C_Num", "c_weight", "c_price", "q_num", "q_weight", "q_price",
                                           "s_num", "s_weight", "s_price"}));
    EXPECT_EQ(rows.rowCount(), 3);
    const QString p = QStringLiteral("华东钢贸");
    EXPECT_EQ(figure(rows, p, &S::C_Num), -10);
    EXPECT_EQ(figure(rows, p, &S::c_weight), -5);
    EXPECT_EQ(figure(rows, p, &S::c_price), -50);
    EXPECT_EQ(figure(rows, p, &S::q_num), 2);
    EXPECT_EQ(figure(rows, p, &S::q_price), 10);
    EXPECT_EQ(figure(rows, p, &S::s_num), -8);
    EXPECT_EQ(figure(rows, p, &S::s_price), -40);
    // Partners without bills are still listed, but every figure after the name column is null.
    for (const char *other : {"华东物资", "北方钢铁"})
        for (const Column &column : rows.declaration()->gridOrder().mid(1))
            EXPECT_FALSE(figure(rows, QString::fromUtf8(other), column)) << other << column.key().toStdString();
}

TEST_F(StatsTest, ModesChooseTheirGroupsAndOtherBillTypesNeverCount)
{
    bill(BillTypes::PurchaseReceipt, kDay, {{"LW-18", 100, 50, 3}});
    bill(BillTypes::PurchaseReturn, kDay, {{"LW-18", 10, 5, 3}});
    bill(BillTypes::SalesDelivery, kDay, {{"LW-18", 20, 10, 4, QStringLiteral("重量")}});
    bill(BillTypes::SalesReturn, kDay, {{"LW-18", 1, 0.5, 4, QStringLiteral("重量")}});
    for (const QString &type : {BillTypes::OtherReceipt, BillTypes::OtherIssue, BillTypes::Transfer, BillTypes::StockTake})
        bill(type, kDay, {{"LW-18", 1000, 1000, 1000}});

    struct Case
    {
        StatsMode mode;
        double c, q, s;             // counts of the three groups
        double cPrice, qPrice, sPrice;
    };
    // Purchase: 100 received and 10 returned with sign -1, net 90; money at 3 gives 300, -30 and
    // 270. The sales lines are priced by weight at 4: -10 × 4 = -40 and 0.5 × 4 = 2, net -38. All
    // mode puts every purchase bill in the first group and every sales bill in the second: 100 -
    // 10 = 90 and -20 + 1 = -19, net 71, money 270 - 38 = 232. The four bills of other types, with
    // their 1000s, add nothing.
    const Case cases[] = {
        {StatsMode::Purchase, 100, -10, 90, 300, -30, 270},
        {StatsMode::Sales, -20, 1, -19, -40, 2, -38},
        {StatsMode::All, 90, -19, 71, 270, -38, 232},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(StatsModes::code(c.mode).toStdString());
        // The same figures must come out whether rows are keyed by partner name, product code or
        // salesperson.
        for (SummarySubject subject : {SummarySubject::Partner, SummarySubject::Product, SummarySubject::Salesperson}) {
            const RowSet rows = BusinessStats(db()).summary(subject, c.mode, period());
            const QString name = subject == SummarySubject::Partner ? QStringLiteral("华东钢贸")
                : subject == SummarySubject::Product              ? QStringLiteral("LW-18")
                                                                  : QStringLiteral("张伟");
            EXPECT_EQ(figure(rows, name, &S::C_Num), c.c);
            EXPECT_EQ(figure(rows, name, &S::q_num), c.q);
            EXPECT_EQ(figure(rows, name, &S::s_num), c.s);
            EXPECT_EQ(figure(rows, name, &S::c_price), c.cPrice);
            EXPECT_EQ(figure(rows, name, &S::q_price), c.qPrice);
            EXPECT_EQ(figure(rows, name, &S::s_price), c.sPrice);
        }
    }
}

TEST_F(StatsTest, EveryMemberListsItsWholeRowSourceWithEmptyFigures)
{
    bill(BillTypes::SalesDelivery, kDay, {{"LW-18", 10, 5, 5}});
    BusinessStats stats(db());

    // A product summary leads with the product's master columns. A product without bills still
    // shows its goodstype from T_Goods and has no figures.
    const RowSet products = stats.summary(SummarySubject::Product, StatsMode::Sales, period());
    EXPECT_EQ(products.columns().mid(0, 5), (QStringList{"GoodsCode", "GoodsName", "GoodsUnit", "Units", "GoodsType"}));
    EXPECT_EQ(products.rowCount(), 3);
    EXPECT_FALSE(figure(products, "YG-20", &S::s_num));
    EXPECT_EQ(products.value(rowOf(products, "YG-20"), "GoodsType").toString(), QStringLiteral("Q235B"));

    // Salespersons come from the workers in T_Other, one row each, keyed by Name.
    const RowSet people = stats.summary(SummarySubject::Salesperson, StatsMode::Sales, period());
    EXPECT_EQ(people.columns().first(), QStringLiteral("Name"));
    EXPECT_EQ(people.rowCount(), 3);
    EXPECT_FALSE(figure(people, QStringLiteral("李娜"), &S::s_num));
}

TEST_F(StatsTest, NamesMissingFromTheMasterListsAreListedSoTheTotalsAreThePeriodsBills)
{
    // 钱七 was typed on the bill, never in the dictionary; one bill has no salesperson at all; 李娜
    // is entered twice in the dictionary; product LW-20 and partner 北方钢铁 were deleted after use.
    db().exec("INSERT INTO T_Other (Name, Type) VALUES (?, 'worker')", {QStringLiteral("李娜")});
    bill(BillTypes::PurchaseReceipt, kDay, {{"LW-18", 100, 50, 3}, {"LW-20", 10, 6, 4100, QStringLiteral("重量")}});
    bill(BillTypes::PurchaseReturn, kDay, {{"YG-20", 5, 2, 3}}, QStringLiteral("北方钢铁"), QStringLiteral("一号库"),
         QStringLiteral("李娜"));
    bill(BillTypes::SalesDelivery, kDay, {{"LW-18", 20, 10, 4, QStringLiteral("重量")}, {"LW-20", 3, 1.8, 4300}},
         QStringLiteral("华东物资"), QStringLiteral("二号库"), QStringLiteral("钱七"));
    // This bill has a null UserName and the next has an empty one; both fall under "(未指定)". The
    // transfer by an unlisted worker and the bill of the following month must not add rows.
    bill(BillTypes::SalesReturn, kDay, {{"LW-18", 1, 0.5, 4}}, QStringLiteral("华东物资"), QStringLiteral("二号库"),
         QString());
    bill(BillTypes::SalesDelivery, kDay, {{"YG-20", 7, 3, 9}}, QStringLiteral("临时客户"), QStringLiteral("一号库"),
         QStringLiteral(""));
    bill(BillTypes::Transfer, kDay, {{"YG-20", 9, 9, 9}}, QStringLiteral("二号库"), QStringLiteral("一号库"),
         QStringLiteral("赵八"));
    bill(BillTypes::SalesDelivery, kDay.addMonths(1), {{"LW-18", 50, 50, 50}}, QStringLiteral("下月客户"),
         QStringLiteral("一号库"), QStringLiteral("孙九"));
    db().exec("DELETE FROM T_Goods WHERE GoodsCode = 'LW-20'");
    db().exec("DELETE FROM T_Custom WHERE CustName = '北方钢铁'");
    BusinessStats stats(db());

    const RowSet people = stats.summary(SummarySubject::Salesperson, StatsMode::All, period());
    QStringList names;
    for (int r = 0; r < people.rowCount(); ++r)
        names << people.value(r, businessSummaryColumns(SummarySubject::Salesperson, StatsMode::All).Name).toString();
    // Workers from the master list come first, in their order, and the duplicate entry still gives
    // one row. Then comes "(未指定)", and then names found only on the period's bills.
    EXPECT_EQ(names, (QStringList{"张伟", "张伟强", "李娜", "(未指定)", "钱七"}));
    // The unlisted worker's delivery has two lines, -20 and -3, which fall in the all-mode second
    // group. The unnamed pair nets the return's +1 against the delivery's -7.
    EXPECT_EQ(figure(people, "钱七", &S::q_num), -20 - 3);
    EXPECT_EQ(figure(people, "(未指定)", &S::q_num), 1 - 7);
    // The purchase return carries sign -1, so in all mode it lands in the first group as -5.
    EXPECT_EQ(figure(people, "李娜", &S::C_Num), -5);

    // The deleted product still has a row, placed last, with the name saved on its line and money
    // 6 × 4100 because it is priced by weight. A partner missing from T_Custom is listed too, but
    // a bill outside the period adds no row.
    const RowSet products = stats.summary(SummarySubject::Product, StatsMode::Purchase, period());
    const int lw20 = rowOf(products, "LW-20");
    ASSERT_GE(lw20, 0);
    const auto &productColumns = businessSummaryColumns(SummarySubject::Product, StatsMode::Purchase);
    EXPECT_EQ(products.value(lw20, productColumns.GoodsName).toString(), QStringLiteral("螺纹钢"));
    EXPECT_EQ(products.value(lw20, productColumns.c_price).toDouble(), 6 * 4100);
    EXPECT_EQ(rowOf(products, "LW-20"), products.rowCount() - 1);
    const RowSet partners = stats.summary(SummarySubject::Partner, StatsMode::Sales, period());
    EXPECT_EQ(figure(partners, "临时客户", &S::C_Num), -7);
    EXPECT_EQ(rowOf(partners, "下月客户"), -1);

    // Every group of every row of every member and mode against a plain sum of the period's purchase
    // and sales lines by the row's name (a line without a salesperson under "(未指定)").
    const RowSet lines = db().select("SELECT b.BillType, b.sign, b.CustName, b.UserName, d.GoodsCode, d.Number, d.weight,"
                                     " d.Price, d.Cjtype FROM T_BillDetail d JOIN T_Bill b ON b.BillCode = d.BillCode"
                                     " WHERE b.AddDate BETWEEN ? AND ?",
                                     {period().from, period().to});
    const QString purchase = QStringLiteral("采购"), sales = QStringLiteral("销售");
    // Gives the name a line is summed under for the subject; an empty or null name maps to
    // "(未指定)", matching the summaries. The lines cover every bill type in the period, and inGroup
    // drops the types that belong to no group.
    const auto keyOf = [&](SummarySubject subject, int r) {
        const QString key = lines.value(r, subject == SummarySubject::Partner ? "CustName"
                                               : subject == SummarySubject::Product ? "GoodsCode"
                                                                                    : "UserName").toString();
        return key.isEmpty() ? QStringLiteral("(未指定)") : key;
    };
    using Figures = std::array<double, 9>;
    for (StatsMode mode : {StatsMode::Purchase, StatsMode::Sales, StatsMode::All}) {
        // which lines each of the three groups takes, by bill type
        const auto inGroup = [&](int group, const QString &type) {
            // In all mode the groups depend on the prefix of the type name instead of on two exact
            // types.
            const bool first = mode == StatsMode::Purchase ? type == BillTypes::PurchaseReceipt
                : mode == StatsMode::Sales                 ? type == BillTypes::SalesDelivery
                                                           : type.startsWith(purchase);
            const bool second = mode == StatsMode::Purchase ? type == BillTypes::PurchaseReturn
                : mode == StatsMode::Sales                  ? type == BillTypes::SalesReturn
                                                            : type.startsWith(sales);
            // The third group takes every line that either of the first two takes.
            return group == 0 ? first : group == 1 ? second : first || second;
        };
        for (SummarySubject subject : {SummarySubject::Partner, SummarySubject::Product, SummarySubject::Salesperson}) {
            // Nine figures per name: count, weight and money for each of the three groups in turn.
            QMap<QString, Figures> expected;
            for (int r = 0; r < lines.rowCount(); ++r) {
                const QString type = lines.value(r, "BillType").toString();
                const double sign = lines.value(r, "sign").toDouble();
                const double number = lines.value(r, "Number").toDouble(), weight = lines.value(r, "weight").toDouble();
                const double priced = lines.value(r, "Cjtype").toString() == QStringLiteral("数量") ? number : weight;
                for (int g = 0; g < 3; ++g)
                    if (inGroup(g, type)) {
                        // Only a line that falls in a group creates an entry, so a name seen only
                        // on other bill types has no expected row.
                        Figures &f = expected[keyOf(subject, r)];
                        // Money is Price times number or weight, chosen by Cjtype, times the
                        // header sign; this repeats bill()'s own rule.
                        f[3 * g] += number * sign;
                        f[3 * g + 1] += weight * sign;
                        f[3 * g + 2] += lines.value(r, "Price").toDouble() * priced * sign;
                    }
            }
            const RowSet rows = stats.summary(subject, mode, period());
            const S &d = businessSummaryColumns(subject, mode);
            const Column groups[9] = {d.C_Num, d.c_weight, d.c_price, d.q_num, d.q_weight, d.q_price, d.s_num, d.s_weight, d.s_price};
            QMap<QString, Figures> listed;
            for (int r = 0; r < rows.rowCount(); ++r) {
                // Rows are added up by their first column, so a name listed twice would be summed.
                // Null figures count as 0.
                Figures &f = listed[rows.row(r).first().toString()];
                for (int c = 0; c < 9; ++c)
                    f[c] += rows.value(r, groups[c]).toDouble();
            }
            // Every listed row must match its expected sums, which are zero for a row without
            // lines, and every expected name must be listed.
            for (auto it = listed.begin(); it != listed.end(); ++it)
                for (int c = 0; c < 9; ++c)
                    EXPECT_NEAR(it.value()[c], expected.value(it.key())[c], 1e-6)
                        << StatsModes::code(mode).toStdString() << " " << int(subject) << " " << it.key().toStdString()
                        << " " << groups[c].key().toStdString();
            for (const QString &key : expected.keys())
                EXPECT_TRUE(listed.contains(key)) << int(subject) << " " << key.toStdString();
        }
    }
}

TEST_F(StatsTest, ConditionsOfTheSummaries)
{
    bill(BillTypes::SalesDelivery, kDay, {{"LW-18", 1, 1, 1}}, QStringLiteral("华东钢贸"), QStringLiteral("一号库"),
         QStringLiteral("张伟"));
    bill(BillTypes::SalesDelivery, kDay, {{"LW-18", 2, 2, 1}}, QStringLiteral("华东物资"), QStringLiteral("二号库"),
         QStringLiteral("张伟强"));
    bill(BillTypes::SalesDelivery, kDay, {{"YG-20", 4, 4, 1}}, QStringLiteral("北方钢铁"), QStringLiteral("一号库"),
         QStringLiteral("李娜"));
    BusinessStats stats(db());

    struct Case
    {
        SummarySubject subject;
        QString warehouse, text;
        QString name;
        std::optional<double> sNum;
    };
    // The three deliveries of 1, 2 and 4 differ in partner, warehouse, worker and product, so a
    // net of -1, -2, -3 or -4 shows which bills passed a filter. LW-18's -3 comes from its two
    // bills, 1 + 2.
    const Case cases[] = {
        // The partner condition matches the beginning of the name, "%" and "_" literally.
        {SummarySubject::Partner, {}, "华东", "华东钢贸", -1},
        {SummarySubject::Partner, {}, "华东", "华东物资", -2},
        {SummarySubject::Partner, {}, "华东", "北方钢铁", std::nullopt},
        {SummarySubject::Partner, {}, "钢贸", "华东钢贸", std::nullopt},
        {SummarySubject::Partner, {}, "%钢", "华东钢贸", std::nullopt},
        // The warehouse is the whole name.
        {SummarySubject::Partner, "二号库", {}, "华东物资", -2},
        {SummarySubject::Partner, "二号库", {}, "华东钢贸", std::nullopt},
        {SummarySubject::Partner, "二号", {}, "华东物资", std::nullopt},
        // The product condition is the beginning of the product name.
        {SummarySubject::Product, {}, "螺纹", "LW-18", -3},
        {SummarySubject::Product, {}, "螺纹", "YG-20", std::nullopt},
        // The salesperson condition is the whole name: "张伟" is not "张伟强".
        {SummarySubject::Salesperson, {}, "张伟", "张伟", -1},
        {SummarySubject::Salesperson, {}, "张伟", "张伟强", std::nullopt},
        {SummarySubject::Salesperson, "一号库", {}, "李娜", -4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.warehouse + "/" + c.text + "/" + c.name).toStdString());
        // Each case sets either the warehouse or the subject text and leaves the other empty, then
        // compares the net count in sales mode.
        SummaryFilter filter = period();
        filter.warehouse = c.warehouse;
        filter.subject = c.text;
        const RowSet rows = stats.summary(c.subject, StatsMode::Sales, filter);
        EXPECT_EQ(figure(rows, c.name, &S::s_num), c.sNum);
    }
}

TEST_F(StatsTest, PeriodIncludesBothEndDaysAndNothingBeyond)
{
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    // Bills fall on the day before, the first day, the last day and the day after the period, with
    // counts 1000, 1, 10 and 100. A net of -11 means exactly the two inside were taken.
    bill(BillTypes::SalesDelivery, from.addDays(-1), {{"LW-18", 1000, 0, 1}});
    bill(BillTypes::SalesDelivery, from, {{"LW-18", 1, 0, 1}});
    bill(BillTypes::SalesDelivery, to, {{"LW-18", 10, 0, 1}});
    bill(BillTypes::SalesDelivery, to.addDays(1), {{"LW-18", 100, 0, 1}});
    BusinessStats stats(db());

    const RowSet partners = stats.summary(SummarySubject::Partner, StatsMode::Sales, period(from, to));
    EXPECT_EQ(figure(partners, "华东钢贸", &S::s_num), -11);

    // detail lists the same two lines, with the last day's line second.
    const RowSet lines = stats.detail(StatsMode::Sales, {from, to, {}, {}, {}});
    ASSERT_EQ(lines.rowCount(), 2);
    EXPECT_EQ(lines.value(1, kDetail.adddate).toDate(), to);

    const RowSet ranking = stats.ranking({from, to, {}, {}});
    // The ranking reports the same sales as a positive 11.
    EXPECT_EQ(ranking.value(0, kRanking.S_Num).toDouble(), 11);
}

TEST_F(StatsTest, DetailListsTheModesLinesOfTheWarehouseInDateOrder)
{
    bill(BillTypes::PurchaseReceipt, QDate(2026, 3, 20), {{"LW-18", 1, 1, 1}, {"YG-20", 2, 2, 1}});
    bill(BillTypes::PurchaseReturn, QDate(2026, 3, 5), {{"LW-18", 3, 3, 1}});
    bill(BillTypes::PurchaseReceipt, QDate(2026, 3, 12), {{"LW-20", 4, 4, 1}});
    bill(BillTypes::PurchaseReceipt, QDate(2026, 3, 12), {{"LW-18", 5, 5, 1}}, "华东钢贸", "二号库");
    bill(BillTypes::SalesDelivery, QDate(2026, 3, 6), {{"LW-18", 6, 6, 1}});
    bill(BillTypes::OtherReceipt, QDate(2026, 3, 7), {{"LW-18", 7, 7, 1}});
    BusinessStats stats(db());

    // Purchase mode in one warehouse, in date order: the return (3), the middle receipt (4), then
    // both lines of the latest receipt (1, 2). The other warehouse's 5, the delivery 6 and the
    // other receipt 7 drop out.
    const RowSet lines = stats.detail(StatsMode::Purchase, {QDate(2026, 3, 1), QDate(2026, 3, 31), "一号库", {}, {}});
    EXPECT_EQ(lines.columns(), declared<BusinessDetailColumns>().keys());
    QList<double> numbers;
    for (int r = 0; r < lines.rowCount(); ++r) {
        numbers << lines.value(r, kDetail.number).toDouble();
        EXPECT_EQ(lines.value(r, kDetail.depotname).toString(), QStringLiteral("一号库"));
    }
    EXPECT_EQ(numbers, (QList<double>{3, 4, 1, 2}));

    // All three optional conditions together.
    const RowSet narrowed = stats.detail(StatsMode::All, {QDate(2026, 3, 1), QDate(2026, 3, 31), "一号库", "HRB4", "LW"});
    // LW-20, whose goodstype is HRB500, drops out; for LW-18, all mode gives its return, delivery
    // and receipt as 3, 6, 1. The other receipt still does not count.
    numbers.clear();
    for (int r = 0; r < narrowed.rowCount(); ++r)
        numbers << narrowed.value(r, kDetail.number).toDouble();
    EXPECT_EQ(numbers, (QList<double>{3, 6, 1}));
    // Sales mode over the whole period finds only the single delivery.
    EXPECT_EQ(stats.detail(StatsMode::Sales, {QDate(2026, 3, 1), QDate(2026, 3, 31), {}, {}, {}}).rowCount(), 1);
}

TEST_F(StatsTest, RankingIsNetOfReturnsLargestFirstThenProductsWithoutSales)
{
    // The ranking is net of returns and positive: LW-18 gives 10 - 2 = 8, weight 5 - 1 = 4 and
    // money 50 - 10 = 40. LW-20 is priced by weight, 2 × 100 = 200, and ranks first even though it
    // sold fewer. YG-20 only has a purchase, so it comes last with null figures.
    bill(BillTypes::SalesDelivery, kDay, {{"LW-18", 10, 5, 5}});
    bill(BillTypes::SalesReturn, kDay, {{"LW-18", 2, 1, 5}});
    bill(BillTypes::SalesDelivery, kDay, {{"LW-20", 1, 2, 100, QStringLiteral("重量")}}, "北方钢铁", "二号库");
    bill(BillTypes::PurchaseReceipt, kDay, {{"YG-20", 500, 500, 500}});

    BusinessStats stats(db());
    const RowSet rows = stats.ranking({QDate(2026, 3, 1), QDate(2026, 3, 31), {}, {}});
    // The key here is Goodscode, with a small c, unlike GoodsCode in the summaries.
    EXPECT_EQ(rows.columns(), (QStringList{"Goodscode", "GoodsName", "GoodsUnit", "Units", "GoodsType", "GoodsCz",
                                           "GoodsCd", "S_Num", "S_Weight", "S_Price"}));
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(rows.value(0, kRanking.Goodscode).toString(), QStringLiteral("LW-20"));
    EXPECT_EQ(rows.value(0, kRanking.S_Price).toDouble(), 200);
    EXPECT_EQ(rows.value(1, kRanking.Goodscode).toString(), QStringLiteral("LW-18"));
    EXPECT_EQ(rows.value(1, kRanking.S_Num).toDouble(), 8);
    EXPECT_EQ(rows.value(1, kRanking.S_Weight).toDouble(), 4);
    EXPECT_EQ(rows.value(1, kRanking.S_Price).toDouble(), 40);
    EXPECT_EQ(rows.value(2, kRanking.Goodscode).toString(), QStringLiteral("YG-20"));
    EXPECT_TRUE(rows.value(2, kRanking.S_Price).isNull());

    // With warehouse 二号库 and product text LW, LW-20 leads, and the next row has no money.
    const RowSet inDepot = stats.ranking({QDate(2026, 3, 1), QDate(2026, 3, 31), "二号库", "LW"});
    EXPECT_EQ(inDepot.value(0, kRanking.Goodscode).toString(), QStringLiteral("LW-20"));
    EXPECT_TRUE(inDepot.value(1, kRanking.S_Price).isNull());
}

TEST(StatsModes, OnlyTheThreeCodesAreModes)
{
    EXPECT_EQ(StatsModes::fromCode("CG"), StatsMode::Purchase);
    EXPECT_EQ(StatsModes::fromCode("XS"), StatsMode::Sales);
    EXPECT_EQ(StatsModes::fromCode("QB"), StatsMode::All);
    // Only the exact upper-case codes are accepted. A lower-case, unknown or empty code, or one
    // with a trailing space, throws RuleError.
    for (const char *wrong : {"", "cg", "XX", "QB "})
        EXPECT_THROW(StatsModes::fromCode(QString::fromLatin1(wrong)), RuleError) << wrong;
    // summaryGridKey maps a subject and mode to a fixed key string.
    EXPECT_EQ(BusinessStats::summaryGridKey(SummarySubject::Product, StatsMode::Sales), QStringLiteral("R_GoodsCountCk"));
}

} // namespace
