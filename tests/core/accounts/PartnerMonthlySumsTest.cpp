/*
 * Checks that the per-partner monthly sums in T_PartnerMonth always match the bills and payments
 * they sum, however those rows change. Balances and ageing built on the sums must equal figures
 * worked out straight from the rows. The fixture draws bills, lines, payments and renames from a
 * generator with a fixed seed over six partner names. It keeps its own copies of saved bills and
 * payments so later steps can edit or delete them. PartnerMonthlySums::check lists the months that
 * differ and rebuild recomputes them. The upgrade test builds an older schema and opens it to see
 * the sums appear.
 */
#include "AccountFixture.h"

#include "core/accounts/AccountEntries.h"
#include "core/accounts/PartnerBalances.h"
#include "core/accounts/PartnerMonthlySums.h"
#include "core/accounts/ReceivableAgeing.h"
#include "core/data/Decimal.h"
#include "core/data/SchemaBuilder.h"
#include "core/data/Transaction.h"
#include "core/maintenance/DataInitialisation.h"
#include "core/maintenance/DatabaseBackup.h"
#include "core/masterdata/Partners.h"

#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <random>

using namespace kesvar;

namespace {

// Returns an empty string when nothing differs. Otherwise it gives the count plus the first row's
// partner, month and figure, for the failure message.
std::string firstDifference(const RowSet &differences)
{
    if (differences.isEmpty())
        return {};
    return std::to_string(differences.rowCount()) + " differences, the first "
           + differences.value(0, "CustName").toString().toStdString() + " "
           + differences.value(0, "Month").toString().toStdString() + " "
           + differences.value(0, "figure").toString().toStdString();
}

class PartnerMonthlySumsTest : public test::AccountTest
{
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        if (IsSkipped())
            return;
        for (int i = 0; i < 6; ++i)
            m_partners << QStringLiteral("单位%1").arg(i);
        // One partner gets a positive opening balance and another a negative one. Ageing then sees
        // an opening balance both as a debt and as something that settles debts.
        db().exec("UPDATE T_Custom SET OpenBalance = 250 WHERE CustName = ?", {m_partners.at(1)});
        db().exec("UPDATE T_Custom SET OpenBalance = -120.5 WHERE CustName = ?", {m_partners.at(2)});
    }

    // Uniform over 0 to n - 1, so n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    // 150 days from 1 November 2025 reach 30 March 2026, so the business spreads over five months.
    QDate randomDay() { return QDate(2025, 11, 1).addDays(pick(150)); }
    QString randomPartner() { return m_partners.at(pick(int(m_partners.size()))); }

    Bill randomBill()
    {
        // 其它出库 is included as a type that moves no balance.
        static const QStringList types{QStringLiteral("销售出库"), QStringLiteral("销售退货"), QStringLiteral("采购入库"),
                                       QStringLiteral("采购退货"), QStringLiteral("其它出库")};
        Bill b;
        b.header = header(types.at(pick(int(types.size()))), randomPartner(), randomDay());
        for (int i = 0, n = 1 + pick(3); i < n; ++i)
            b.lines << randomLine();
        return b;
    }

    // Quantity runs from 1 to 5. The price runs from 10 to 509.75 in steps of 0.25.
    BillLine randomLine() { return line(QStringLiteral("YG-20"), QStringLiteral("数量"), 1 + pick(5), 0, 10 + pick(500) + 0.25 * pick(4)); }

    Payment randomPayment()
    {
        Payment p;
        p.kind = pick(2) ? AccountEntries::Receipt : AccountEntries::Paid;
        p.custName = randomPartner();
        p.addDate = randomDay();
        // The amount runs from 1 to 3000.5 in steps of 0.5.
        p.money = 1 + pick(3000) + 0.5 * pick(2);
        p.maker = QStringLiteral("Admin");
        return p;
    }

    // A name not yet renamed is looked up by the name itself, a renamed one by the code recorded
    // at its rename. Appending 新 keeps every new name distinct. The stored copies of bills and
    // payments take the new name so that later saves use it.
    void renamePartner()
    {
        const int i = pick(int(m_partners.size()));
        const QString before = m_partners.at(i), after = before + QStringLiteral("新");
        Partner p = *Partners(db()).find(m_codes.value(before, before));
        p.custName = after;
        Partners(db()).update(p.custCode, p);
        m_codes[after] = p.custCode;
        m_partners[i] = after;
        for (Bill &b : m_bills)
            if (b.header.custName == before)
                b.header.custName = after;
        for (Payment &pay : m_payments)
            if (pay.custName == before)
                pay.custName = after;
    }

    // Every partner's balance as of `asOf` (invalid: everything) straight from the rows: the
    // opening balance, then each bill line and payment dated up to the day by its effect.
    QHash<QString, double> balancesFromTheRows(const QDate &asOf)
    {
        // Partners that share a name are added together, because the rows are matched by name
        // alone.
        QHash<QString, double> balances;
        const RowSet partners = db().select("SELECT CustName, COALESCE(OpenBalance, 0) FROM T_Custom");
        for (int r = 0; r < partners.rowCount(); ++r)
            balances[partners.value(r, 0).toString()] += partners.value(r, 1).toDouble();
        // With no cut-off every row counts, undated ones included. With a day, only rows dated on
        // or before it count.
        const auto counts = [&](const QVariant &date) { return !asOf.isValid() || (!date.isNull() && date.toDate() <= asOf); };
        const RowSet lines = db().select("SELECT b.CustName, b.BillType, b.AddDate, d.Money FROM T_Bill b"
                                         " JOIN T_BillDetail d ON d.BillCode = b.BillCode");
        for (int r = 0; r < lines.rowCount(); ++r)
            if (counts(lines.value(r, 2)))
                balances[lines.value(r, 0).toString()] +=
                    AccountEntries::effectOfBillType(lines.value(r, 1).toString()) * lines.value(r, 3).toDouble();
        const RowSet payments = db().select("SELECT CustName, Kind, AddDate, Money FROM T_Payment");
        for (int r = 0; r < payments.rowCount(); ++r)
            if (counts(payments.value(r, 2)))
                balances[payments.value(r, 0).toString()] +=
                    AccountEntries::effectOfPaymentKind(payments.value(r, 1).toString()) * payments.value(r, 3).toDouble();
        return balances;
    }

    void expectBalancesAsFromTheRows(const QDate &asOf)
    {
        SCOPED_TRACE(asOf.isValid() ? asOf.toString(Qt::ISODate).toStdString() : std::string("everything"));
        const QHash<QString, double> expected = balancesFromTheRows(asOf);
        BalanceFilter filter;
        filter.asOf = asOf;
        const RowSet report = PartnerBalances(db()).report(filter);
        QHash<QString, double> reported;
        for (int r = 0; r < report.rowCount(); ++r)
            reported[report.value(r, "CustName").toString()] = report.value(r, "balance").toDouble();
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            // A partner missing from the report yields NaN, which fails EXPECT_NEAR.
            EXPECT_NEAR(reported.value(it.key(), qQNaN()), it.value(), 1e-6) << it.key().toStdString();
            EXPECT_NEAR(PartnerBalances(db()).balanceOf(it.key(), asOf), it.value(), 1e-6) << it.key().toStdString();
        }
        // Equal sizes also rule out extra names in the report.
        EXPECT_EQ(reported.size(), expected.size());
    }

    QStringList m_partners;
    QHash<QString, QString> m_codes; // renamed partner -> its code
    QList<Bill> m_bills;
    QList<Payment> m_payments;
    // The fixed seed makes every run draw the same sequence of steps.
    std::mt19937 m_random{20261213};
};

// Saves, edits (amount, partner, date, type), deletes of bills and payments, partner renames and
// units of work abandoned half-way: the sums stay what the bills and payments say, and balances as
// of any day (mid-month, a month's first and last day, everything) equal a sum of the rows.
TEST_F(PartnerMonthlySumsTest, RandomChangesKeepTheSumsEqualToTheBillsAndPayments)
{
    BillActions actions(db(), 2, 3);
    for (int step = 0; step < 160; ++step) {
        // Out of 20: 0-5 saves a new bill, 6-9 edits one, 10-11 deletes one, 12-14 adds a payment,
        // 15 edits a payment, 16 deletes one, 17 renames, and 18-19 abandons a unit of work. With
        // no payments yet, 15 and 16 fall through to the rename. With no bills yet, a new bill is
        // always saved.
        const int what = m_bills.isEmpty() ? 0 : pick(20);
        if (what < 6) {
            m_bills << saveNew(randomBill()).bill;
        } else if (what < 10) {
            Bill &b = m_bills[pick(int(m_bills.size()))];
            const Bill other = randomBill();
            // One header field or the first price changes. Then the bill either loses a random
            // line, when it has more than one, or gains a new one.
            switch (pick(4)) {
            case 0: b.header.addDate = other.header.addDate; break;
            case 1: b.header.custName = other.header.custName; break;
            case 2: b.header.billType = other.header.billType, b.header.inOrOut = other.header.inOrOut; break;
            default: b.lines.first().setPrice(b.lines.first().price() + 7); break;
            }
            if (b.lines.size() > 1 && pick(2) == 0)
                b.lines.removeAt(pick(int(b.lines.size())));
            else
                b.lines << randomLine();
            // The stored copy is replaced with what the save returns, so later steps work on the
            // saved state.
            b = actions.save(b, false).bill;
        } else if (what < 12) {
            actions.remove(m_bills.takeAt(pick(int(m_bills.size()))).header.billCode);
        } else if (what < 15) {
            m_payments << PaymentActions(db()).save(randomPayment(), true);
        } else if (what < 16 && !m_payments.isEmpty()) {
            Payment &p = m_payments[pick(int(m_payments.size()))];
            const Payment other = randomPayment();
            p.money = other.money;
            p.addDate = other.addDate;
            p.custName = other.custName;
            p = PaymentActions(db()).save(p, false);
        } else if (what < 17 && !m_payments.isEmpty()) {
            PaymentActions(db()).remove(m_payments.takeAt(pick(int(m_payments.size()))).payCode);
        } else if (what < 18) {
            renamePartner();
        } else {
            // killed half-way: written, never committed
            Transaction abandoned(db());
            saveNew(randomBill());
            PaymentActions(db()).save(randomPayment(), true);
            actions.remove(m_bills.at(pick(int(m_bills.size()))).header.billCode);
            abandoned.rollback();
        }
    }
    const RowSet differences = PartnerMonthlySums::check(db());
    EXPECT_TRUE(differences.isEmpty()) << firstDifference(differences);
    // More than 10 stored month rows show the sums were actually exercised.
    EXPECT_GT(db().scalar("SELECT COUNT(*) FROM T_PartnerMonth").toInt(), 10);
    // The days are mid-month, a month's last day, a month's first day, the day before the earliest
    // possible business, and no cut-off.
    for (const QDate &asOf : {QDate(2026, 1, 15), QDate(2026, 1, 31), QDate(2026, 2, 1), QDate(2025, 10, 31), QDate()})
        expectBalancesAsFromTheRows(asOf);
}

// Whatever order header and lines are written and removed in, by whatever statement: a line counts
// only beside its header, checked after every step.
TEST_F(PartnerMonthlySumsTest, HeaderAndLinesInEitherOrder)
{
    const QDate may(2026, 5, 20);
    // Each step is plain SQL with no application code, followed by a full check. Lines written
    // before their header count only once the header arrives. The payment of kind 其它 must move
    // nothing. Deleting every line and payment must leave no month rows behind.
    const struct
    {
        const char *what;
        const char *sql;
        QVariantList params;
    } steps[] = {
        {"lines before their header", "INSERT INTO T_BillDetail (BillCode, Money) VALUES ('XS-1', 100), ('XS-1', 50.5)", {}},
        {"the header after", "INSERT INTO T_Bill (BillCode, BillType, CustName, AddDate) VALUES ('XS-1', '销售出库', '单位0', ?)", {may}},
        {"a line's amount", "UPDATE T_BillDetail SET Money = 70 WHERE Money = 100", {}},
        {"a second bill", "INSERT INTO T_Bill (BillCode, BillType, CustName, AddDate) VALUES ('CT-1', '采购退货', '单位1', ?)", {may}},
        {"a line moved to it", "UPDATE T_BillDetail SET BillCode = 'CT-1' WHERE Money = 70", {}},
        {"a type without effect", "UPDATE T_Bill SET BillType = '其它出库' WHERE BillCode = 'CT-1'", {}},
        {"its effect back, another partner and month",
         "UPDATE T_Bill SET BillType = '销售退货', CustName = '单位2', AddDate = ? WHERE BillCode = 'CT-1'", {may.addMonths(1)}},
        {"without a date", "UPDATE T_Bill SET AddDate = NULL WHERE BillCode = 'XS-1'", {}},
        {"the header before its lines", "DELETE FROM T_Bill WHERE BillCode = 'XS-1'", {}},
        {"the lines after", "DELETE FROM T_BillDetail WHERE BillCode = 'XS-1'", {}},
        {"payments of both kinds and none",
         "INSERT INTO T_Payment (PayCode, Kind, CustName, AddDate, Money) VALUES ('SK-1', '收款', '单位2', ?, 30),"
         " ('FK-1', '付款', '单位2', ?, 20), ('XX-1', '其它', '单位2', ?, 99)", {may, may, may}},
        {"a payment's kind, amount and partner", "UPDATE T_Payment SET Kind = '付款', Money = 31, CustName = '单位3' WHERE PayCode = 'SK-1'", {}},
        {"every line at once", "DELETE FROM T_BillDetail", {}},
        {"every payment at once", "DELETE FROM T_Payment", {}},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        db().exec(QString::fromUtf8(step.sql), step.params);
        const RowSet differences = PartnerMonthlySums::check(db());
        EXPECT_TRUE(differences.isEmpty()) << firstDifference(differences);
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T_PartnerMonth").toInt(), 0) << "emptied months stay behind";
}

// The check finds a month changed, missing or made up, and a rebuild mends them.
TEST_F(PartnerMonthlySumsTest, CheckListsEveryDifferingMonthAndRebuildMendsIt)
{
    for (int i = 0; i < 12; ++i) {
        saveNew(randomBill());
        PaymentActions(db()).save(randomPayment(), true);
    }
    ASSERT_TRUE(PartnerMonthlySums::check(db()).isEmpty());
    const RowSet months = db().select("SELECT CustName, Month FROM T_PartnerMonth ORDER BY CustName, Month");
    ASSERT_GE(months.rowCount(), 2);
    // months.row(0) supplies the CustName and Month parameters directly.
    db().exec("UPDATE T_PartnerMonth SET Debit = Debit + 0.01 WHERE CustName = ? AND Month = ?", months.row(0));
    db().exec("DELETE FROM T_PartnerMonth WHERE CustName = ? AND Month = ?", months.row(1));
    db().exec("INSERT INTO T_PartnerMonth (CustName, Month, Entries, Credit) VALUES ('无此单位', ?, 1, 5)", {QDate(2026, 1, 1)});

    const RowSet differences = PartnerMonthlySums::check(db());
    QStringList found;
    for (int r = 0; r < differences.rowCount(); ++r)
        found << differences.value(r, "CustName").toString() + QLatin1Char('/') + differences.value(r, "figure").toString()
                     + (differences.value(r, "stored").isNull() ? QStringLiteral(" not stored") : QString())
                     + (differences.value(r, "computed").isNull() ? QStringLiteral(" not computed") : QString());
    EXPECT_TRUE(found.contains(months.value(0, 0).toString() + QStringLiteral("/Debit"))) << found.join(", ").toStdString();
    EXPECT_TRUE(found.contains(months.value(1, 0).toString() + QStringLiteral("/Entries not stored")))
        << found.join(", ").toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("无此单位/Credit not computed"))) << found.join(", ").toStdString();

    // After the rebuild the changed month is corrected, the deleted one restored and the invented
    // one gone.
    PartnerMonthlySums::rebuild(db());
    EXPECT_TRUE(PartnerMonthlySums::check(db()).isEmpty());
}

// Data initialisation clears bills and payments by plain statements: their months go with them.
TEST_F(PartnerMonthlySumsTest, DataInitialisationLeavesNoMonths)
{
    for (int i = 0; i < 6; ++i) {
        saveNew(randomBill());
        PaymentActions(db()).save(randomPayment(), true);
    }
    QTemporaryDir folder;
    for (const QString &action : {QStringLiteral("收付款单据"), QStringLiteral("业务单据")}) {
        SCOPED_TRACE(action.toStdString());
        // Each clearing action gets its own backup object, written into the temporary folder.
        DatabaseBackup backup(db(), QStringLiteral("Kesvar"));
        DataInitialisation(db()).run({action}, backup, folder.path());
        const RowSet differences = PartnerMonthlySums::check(db());
        EXPECT_TRUE(differences.isEmpty()) << firstDifference(differences);
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM T_PartnerMonth").toInt(), 0);
}

// Ageing by the newest-first buckets equals settling the oldest entries first, computed from the
// rows day by day, on random business and several days.
TEST_F(PartnerMonthlySumsTest, AgeingEqualsSettlingTheOldestFirst)
{
    // 60 bills and 30 payments, one after every second bill.
    for (int i = 0; i < 60; ++i) {
        saveNew(randomBill());
        if (i % 2)
            PaymentActions(db()).save(randomPayment(), true);
    }
    for (const QDate &asOf : {QDate(2026, 1, 20), QDate(2026, 3, 31)}) {
        SCOPED_TRACE(asOf.toString(Qt::ISODate).toStdString());
        const RowSet ageing = ReceivableAgeing(db()).report(asOf);
        int listed = 0;
        for (const QString &partner : std::as_const(m_partners)) {
            // What raised the balance, dated (the opening balance undated, older than all), and what lowered it.
            QList<std::pair<QDate, double>> raised;
            double settling = 0, balance = 0;
            // A positive opening becomes the oldest raising entry. A negative opening adds to what
            // settles debts.
            const double open = db().scalar("SELECT COALESCE(OpenBalance, 0) FROM T_Custom WHERE CustName = ?", {partner}).toDouble();
            if (open > 0)
                raised.append({QDate(), open});
            else
                settling -= open;
            balance += open;
            const RowSet rows = db().select(
                "SELECT b.BillType, b.AddDate, d.Money, 0 FROM T_Bill b JOIN T_BillDetail d ON d.BillCode = b.BillCode"
                " WHERE b.CustName = ? UNION ALL SELECT Kind, AddDate, Money, 1 FROM T_Payment WHERE CustName = ?",
                {partner, partner});
            for (int r = 0; r < rows.rowCount(); ++r) {
                const QDate day = rows.value(r, 1).toDate();
                if (day > asOf)
                    continue;
                const QString kind = rows.value(r, 0).toString();
                // The last column is 0 for a bill line and 1 for a payment, which picks the effect
                // function.
                const int effect = rows.value(r, 3).toInt() ? AccountEntries::effectOfPaymentKind(kind)
                                                            : AccountEntries::effectOfBillType(kind);
                const double money = rows.value(r, 2).toDouble();
                balance += effect * money;
                if (effect > 0)
                    raised.append({day, money});
                else if (effect < 0)
                    settling += money;
            }
            // stable_sort keeps same-day entries in row order.
            std::stable_sort(raised.begin(), raised.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
            std::array<double, 4> expected{};
            for (const auto &[day, money] : std::as_const(raised)) {
                // The settling total is used up oldest first. Each raising entry keeps only its
                // unsettled remainder in its bucket.
                const double settled = std::min(settling, money);
                settling -= settled;
                // The undated opening gets age 1000, which falls in the bucket over 90 days. The
                // bounds are 30, 60 and 90 days inclusive.
                const qint64 age = day.isValid() ? day.daysTo(asOf) : 1000;
                expected[age <= 30 ? 0 : age <= 60 ? 1 : age <= 90 ? 2 : 3] += money - settled;
            }
            const int r = rowOf(ageing, partner);
            // A balance of zero or below after rounding to cents must not be listed.
            if (Decimal::round(balance, 2) <= 0) {
                EXPECT_EQ(r, -1) << partner.toStdString();
                continue;
            }
            ++listed;
            ASSERT_GE(r, 0) << partner.toStdString();
            const char *names[] = {"d0_30", "d31_60", "d61_90", "d90_"};
            for (int b = 0; b < 4; ++b)
                EXPECT_NEAR(ageing.value(r, QString::fromLatin1(names[b])).toDouble(), expected[size_t(b)], 1e-6)
                    << partner.toStdString() << " " << names[b];
        }
        // At least one partner must be listed on each day, so the comparison is never empty.
        EXPECT_GT(listed, 0);
    }
}

// A database of an older program has bills and payments but no sums: the upgrade sums them, and
// from then on the triggers keep them.
TEST(PartnerMonthlySumsUpgrade, OlderDatabaseGetsItsBillsAndPaymentsSummed)
{
    KESVAR_SKIP_WITHOUT_ENGINE();
    test::TestDatabase testDb;
    {
        auto old = testDb.connectOnly();
        // The tables are built as an older schema and filled while no monthly sums exist.
        SchemaBuilder(*old).createAt(12);
        old->exec("INSERT INTO T_Bill (BillCode, BillType, CustName, AddDate) VALUES ('XS-1', '销售出库', '甲', ?),"
                  " ('XT-1', '销售退货', '甲', ?), ('CR-1', '采购入库', '乙', ?)",
                  {QDate(2024, 5, 6), QDate(2024, 5, 20), QDate(2024, 6, 1)});
        old->exec("INSERT INTO T_BillDetail (BillCode, Money) VALUES ('XS-1', 100), ('XS-1', 20), ('XT-1', 30), ('CR-1', 80)");
        old->exec("INSERT INTO T_Payment (PayCode, Kind, CustName, AddDate, Money) VALUES ('SK-1', '收款', '甲', ?, 40)",
                  {QDate(2024, 6, 2)});
    }
    // Opening the database through open() is expected to upgrade it and sum the existing rows.
    auto upgraded = testDb.open();
    EXPECT_TRUE(PartnerMonthlySums::check(*upgraded).isEmpty());
    const RowSet months = upgraded->select("SELECT CustName, Entries, Debit, Credit FROM T_PartnerMonth WHERE Month = ?"
                                           " ORDER BY CustName", {QDate(2024, 5, 1)});
    ASSERT_EQ(months.rowCount(), 1);
    // In May 2024 甲 has three lines: 100 + 20 debit from the sale and 30 credit from the return.
    EXPECT_EQ(months.row(0), QVariantList({"甲", 3, 120.0, 30.0}));
    // June has two rows: 乙's purchase and 甲's receipt.
    EXPECT_EQ(upgraded->scalar("SELECT COUNT(*) FROM T_PartnerMonth WHERE Month = ?", {QDate(2024, 6, 1)}).toInt(), 2);
    upgraded->exec("UPDATE T_BillDetail SET Money = 25 WHERE BillCode = 'XT-1'");
    EXPECT_TRUE(PartnerMonthlySums::check(*upgraded).isEmpty());
    // After the change, 甲 stands at 120 - 25 = 95 as of 31 May. The June receipt is excluded.
    EXPECT_DOUBLE_EQ(PartnerBalances(*upgraded).balanceOf(QStringLiteral("甲"), QDate(2024, 5, 31)), 95);
}

} // namespace
