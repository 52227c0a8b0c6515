/*
 * Keeps T_PartnerMonth, a per-partner, per-month cache of entry counts, debits and credits, in
 * step with bill lines, bill headers and payments through database triggers on SQLite or
 * PostgreSQL. On each change a trigger subtracts the old row's figures, adds the new row's, and
 * deletes a month left without entries. The same SQL expressions drive a full rebuild and a check
 * that compares stored months with freshly computed ones. Suspension passes the drop, rebuild and
 * install steps to CachedSums, and splitAt tells readers which months the cache answers.
 */
#include "core/accounts/PartnerMonthlySums.h"

#include "core/accounts/AccountEntries.h"
#include "core/app/LogCategories.h"
#include "core/data/Database.h"
#include "core/data/SqlDialect.h"

namespace kesvar::PartnerMonthlySums {

namespace {

// The month of bills and payments without a date: beyond every date bound, as they are.
const QDate kUndated(9999, 12, 1);

// The key is CustName and Month, with Entries as the count and Debit and Credit as figures. Values
// are later matched to kTable.columns() by position, so each value list below runs partner, month,
// entries, debit, credit.
const CachedSums::Table kTable{QStringLiteral("T_PartnerMonth"), {QStringLiteral("CustName"), QStringLiteral("Month")},
                               QStringLiteral("yyyy-MM"), {QStringLiteral("Entries")},
                               {QStringLiteral("Debit"), QStringLiteral("Credit")}};
const QString kColumns = kTable.columns().join(QStringLiteral(", "));

// Trigger bodies cannot bind values: the bill types and payment kinds go in as text constants.
QString textConstant(QString text)
{
    // Doubles each single quote, so a'b becomes 'a''b'.
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString textConstants(const QStringList &texts)
{
    QStringList quoted;
    for (const QString &text : texts)
        quoted << textConstant(text);
    return QLatin1Char('(') + quoted.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString billEffect(const QString &billType)
{
    // Yields +1 for the debit types, -1 for the credit types and 0 otherwise; arg() fills both
    // occurrences of %1.
    return QStringLiteral("(CASE WHEN %1 IN %2 THEN 1 WHEN %1 IN %3 THEN -1 ELSE 0 END)")
        .arg(billType, textConstants(AccountEntries::debitBillTypes()), textConstants(AccountEntries::creditBillTypes()));
}

QString accountBillTypes()
{
    return textConstants(AccountEntries::debitBillTypes() + AccountEntries::creditBillTypes());
}

QString paymentEffect(const QString &kind)
{
    return QStringLiteral("(CASE WHEN %1 = %2 THEN 1 WHEN %1 = %3 THEN -1 ELSE 0 END)")
        .arg(kind, textConstant(AccountEntries::Paid), textConstant(AccountEntries::Receipt));
}

QString accountPaymentKinds()
{
    return textConstants({AccountEntries::Paid, AccountEntries::Receipt});
}

QString partnerOf(const QString &row)
{
    // A NULL name is stored as empty text, because NULL keys never collide in ON CONFLICT and
    // would not merge into one month row.
    return QStringLiteral("COALESCE(%1.CustName, '')").arg(row);
}

QString monthOf(const SqlDialect &dialect, const QString &row)
{
    // When the month start comes out NULL, the row falls into the kUndated month.
    return QStringLiteral("COALESCE(%1, %2)")
        .arg(dialect.monthStart(row + QStringLiteral(".AddDate")), dialect.dateLiteral(kUndated));
}

// Entries, Debit and Credit of `entries` entries of `money` moving a balance by `effect`, taken
// away when `factor` is negative.
QStringList figuresOf(const QString &entries, const QString &effect, const QString &money, int factor)
{
    const QString sign = factor < 0 ? QStringLiteral("-") : QString();
    // A positive effect puts the money into Debit and a negative one into Credit. A negative
    // factor prefixes "-" to each value, so an OLD line of 50 on a debit bill type adds -1
    // entries, -50 debit and 0 credit.
    return {sign + entries, QStringLiteral("%1(CASE WHEN %2 > 0 THEN %3 ELSE 0 END)").arg(sign, effect, money),
            QStringLiteral("%1(CASE WHEN %2 < 0 THEN %3 ELSE 0 END)").arg(sign, effect, money)};
}

QString addTo(const QStringList &selected, const QString &fromWhere)
{
    QStringList updates;
    for (const QString &column : kTable.figures())
        updates << QStringLiteral("%1 = T_PartnerMonth.%1 + excluded.%1").arg(column);
    // An upsert: a new partner and month inserts the row, and an existing one adds each of
    // kTable.figures() to the stored value, so negative deltas subtract. It relies on a unique key
    // over (CustName, Month).
    return QStringLiteral("INSERT INTO T_PartnerMonth (%1) SELECT %2 %3 ON CONFLICT (CustName, Month) DO UPDATE SET %4")
        .arg(kColumns, selected.join(QStringLiteral(", ")), fromWhere, updates.join(QStringLiteral(", ")));
}

// A month left without entries goes, so that an emptied month reads as one that never had any.
QString dropEmpty(const QString &partner, const QString &month)
{
    // Uses `<= 0` rather than `= 0`, so a count pushed below zero is removed as well.
    return QStringLiteral("DELETE FROM T_PartnerMonth WHERE CustName = %1 AND Month = %2 AND Entries <= 0")
        .arg(partner, month);
}

// One table whose rows the sums follow: what a row (NEW or OLD) adds to its month and the
// statement that drops its month when emptied.
struct Upkept
{
    const char *table;
    const char *trigger;
    const char *function; // PostgreSQL
    const char *watched;  // the columns whose change moves the row's figures
    QString (*add)(const SqlDialect &, const QString &row, int factor);
    QString (*drop)(const SqlDialect &, const QString &row);
};

// A line counts through its bill's header, found by number: without one it counts nothing.
QString addLine(const SqlDialect &d, const QString &row, int factor)
{
    // A line inserted before its header finds no T_Bill row and adds nothing. addBill then counts
    // the lines already present when the header is inserted, so either order counts each line
    // once.
    return addTo(QStringList{partnerOf(QStringLiteral("b")), monthOf(d, QStringLiteral("b"))}
                     + figuresOf(QStringLiteral("1"), billEffect(QStringLiteral("b.BillType")),
                                 QStringLiteral("COALESCE(%1.Money, 0)").arg(row), factor),
                 QStringLiteral("FROM T_Bill b WHERE b.BillCode = %1.BillCode AND b.BillType IN %2").arg(row, accountBillTypes()));
}

QString dropLine(const SqlDialect &d, const QString &row)
{
    // arg(row) fills only %1 and leaves %2 for the next arg() call. If the header is already gone,
    // both subqueries are NULL, `= NULL` matches nothing, and no month is deleted.
    const QString header = QStringLiteral("(SELECT %2 FROM T_Bill b WHERE b.BillCode = %1.BillCode)").arg(row);
    return dropEmpty(header.arg(partnerOf(QStringLiteral("b"))), header.arg(monthOf(d, QStringLiteral("b"))));
}

// A header counts the lines that carry its number as they stand.
QString addBill(const SqlDialect &d, const QString &row, int factor)
{
    // `s.n > 0` means a header without lines never creates a month row. On an update, OLD's
    // figures leave its partner and month and NEW's go to theirs, so changing CustName moves the
    // whole bill's lines.
    return addTo(QStringList{partnerOf(row), monthOf(d, row)}
                     + figuresOf(QStringLiteral("s.n"), billEffect(row + QStringLiteral(".BillType")), QStringLiteral("s.m"), factor),
                 QStringLiteral("FROM (SELECT COUNT(*) AS n, COALESCE(SUM(d.Money), 0) AS m FROM T_BillDetail d"
                                " WHERE d.BillCode = %1.BillCode) s WHERE s.n > 0 AND %1.BillType IN %2")
                     .arg(row, accountBillTypes()));
}

QString dropOwn(const SqlDialect &d, const QString &row)
{
    return dropEmpty(partnerOf(row), monthOf(d, row));
}

QString addPayment(const SqlDialect &d, const QString &row, int factor)
{
    return addTo(QStringList{partnerOf(row), monthOf(d, row)}
                     + figuresOf(QStringLiteral("1"), paymentEffect(row + QStringLiteral(".Kind")),
                                 QStringLiteral("COALESCE(%1.Money, 0)").arg(row), factor),
                 QStringLiteral("WHERE %1.Kind IN %2").arg(row, accountPaymentKinds()));
}

// `watched` limits the update triggers to changes of the listed columns; other updates leave the
// sums untouched.
const Upkept kUpkept[] = {
    {"T_BillDetail", "TR_PartnerMonth_Line", "kesvar_partner_month_line", "Money, BillCode", addLine, dropLine},
    {"T_Bill", "TR_PartnerMonth_Bill", "kesvar_partner_month_bill", "BillCode, CustName, AddDate, BillType", addBill, dropOwn},
    {"T_Payment", "TR_PartnerMonth_Payment", "kesvar_partner_month_payment", "Kind, CustName, AddDate, Money", addPayment,
     dropOwn},
};

void dropUpkeep(Database &db)
{
    // SQLite has three triggers per table, named with a suffix, while PostgreSQL has one, dropped
    // by table name; the PostgreSQL functions are not dropped here.
    for (const Upkept &u : kUpkept) {
        if (db.dialect().isSqlite()) {
            for (const char *when : {"Insert", "Delete", "Update"})
                db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1_%2").arg(QLatin1String(u.trigger), QLatin1String(when)));
        } else {
            db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(QLatin1String(u.trigger), QLatin1String(u.table)));
        }
    }
}

// Every bill line and payment as one entry of its month, named as T_PartnerMonth's columns.
QString entries(const SqlDialect &d)
{
    // Pairs each value with kTable's column of the same position as "value AS column".
    const auto named = [](const QStringList &values) {
        static const QStringList names = kTable.columns();
        QStringList selected;
        for (qsizetype i = 0; i < values.size(); ++i)
            selected << values.at(i) + QStringLiteral(" AS ") + names.at(i);
        return selected.join(QStringLiteral(", "));
    };
    const QString lines =
        named(QStringList{partnerOf(QStringLiteral("b")), monthOf(d, QStringLiteral("b"))}
              + figuresOf(QStringLiteral("1"), billEffect(QStringLiteral("b.BillType")), QStringLiteral("COALESCE(l.Money, 0)"), 1));
    const QString payments =
        named(QStringList{partnerOf(QStringLiteral("p")), monthOf(d, QStringLiteral("p"))}
              + figuresOf(QStringLiteral("1"), paymentEffect(QStringLiteral("p.Kind")), QStringLiteral("COALESCE(p.Money, 0)"), 1));
    // UNION ALL keeps identical entries apart so each line and payment counts once. Lines join
    // their header, so a line without one counts nothing, as in addLine.
    return QStringLiteral("SELECT %1 FROM T_Bill b JOIN T_BillDetail l ON l.BillCode = b.BillCode WHERE b.BillType IN %2"
                          " UNION ALL SELECT %3 FROM T_Payment p WHERE p.Kind IN %4")
        .arg(lines, accountBillTypes(), payments, accountPaymentKinds());
}

QString entriesByMonth(const SqlDialect &d)
{
    // One row per partner and month, the same shape the triggers maintain, for the refill and the
    // comparison.
    return QStringLiteral("SELECT CustName, Month, SUM(Entries) AS Entries, SUM(Debit) AS Debit, SUM(Credit) AS Credit"
                          " FROM (%1) e GROUP BY CustName, Month")
        .arg(entries(d));
}

} // namespace

void installUpkeep(Database &db)
{
    const SqlDialect &d = db.dialect();
    // Existing triggers are dropped first, so installing twice does not fail on triggers that
    // already exist.
    dropUpkeep(db);
    const QString oldRow = QStringLiteral("OLD"), newRow = QStringLiteral("NEW");
    for (const Upkept &u : kUpkept) {
        // `take` removes OLD's figures, `add` applies NEW's, and `drop` deletes OLD's month if it
        // ended empty.
        const QString take = u.add(d, oldRow, -1) + QLatin1Char(';'), add = u.add(d, newRow, 1) + QLatin1Char(';');
        const QString drop = u.drop(d, oldRow) + QLatin1Char(';');
        const QString table = QLatin1String(u.table), trigger = QLatin1String(u.trigger);
        if (d.isSqlite()) {
            db.exec(QStringLiteral("CREATE TRIGGER %1_Insert AFTER INSERT ON %2 BEGIN %3 END").arg(trigger, table, add));
            // For an update, drop runs after add: if NEW stays in OLD's month, the count is
            // restored before the test; if it moved, OLD's emptied month is deleted.
            db.exec(QStringLiteral("CREATE TRIGGER %1_Delete AFTER DELETE ON %2 BEGIN %3 %4 END").arg(trigger, table, take, drop));
            db.exec(QStringLiteral("CREATE TRIGGER %1_Update AFTER UPDATE OF %2 ON %3 BEGIN %4 %5 %6 END")
                        .arg(trigger, QLatin1String(u.watched), table, take, add, drop));
            continue;
        }
        // The TG_OP tests reproduce the three SQLite triggers in one function: inserts only add,
        // deletes take and drop, and updates run all three steps in the same order.
        db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $body$"
                               " BEGIN"
                               " IF TG_OP <> 'INSERT' THEN %2 END IF;"
                               " IF TG_OP <> 'DELETE' THEN %3 END IF;"
                               " IF TG_OP <> 'INSERT' THEN %4 END IF;"
                               " RETURN NULL;"
                               " END $body$")
                    .arg(QLatin1String(u.function), take, add, drop));
        // Like the SQLite update trigger, an update fires only when one of the watched columns is
        // named in it.
        db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT OR DELETE OR UPDATE OF %2 ON %3"
                               " FOR EACH ROW EXECUTE FUNCTION %4()")
                    .arg(trigger, QLatin1String(u.watched), table, QLatin1String(u.function)));
    }
}

// Gives CachedSums the three steps for this table: dropping the triggers, rebuilding the sums and
// installing the triggers again.
Suspension::Suspension(Database &db) : CachedSums::Suspension(db, dropUpkeep, rebuild, installUpkeep)
{
}

void rebuild(Database &db)
{
    // The refill recomputes every month from the bill lines and payments, the same query that
    // check() compares against.
    CachedSums::refill(db, kTable, entriesByMonth(db.dialect()));
    qCInfo(lcData) << "monthly partner sums rebuilt:"
                   << db.scalar(QStringLiteral("SELECT COUNT(*) FROM T_PartnerMonth")).toLongLong() << "months";
}

RowSet check(Database &db)
{
    // Compares the stored months with ones computed from scratch, returning the differences under
    // the label "computed".
    return CachedSums::Comparison(db, kTable, entriesByMonth(db.dialect())).differences(QStringLiteral("computed"));
}

// For the 15th of a 31-day month, months before that month come from the cache and days from its
// 1st to the 15th from the bills. For the last day of a month, every month up to and including it
// comes from the cache and no days are read. An invalid day gives an empty split: the whole cache
// and no day bounds.
AsOf splitAt(const QDate &asOf)
{
    if (!asOf.isValid())
        return {};
    const QDate monthStart(asOf.year(), asOf.month(), 1);
    if (asOf.day() == asOf.daysInMonth())
        return {monthStart.addMonths(1), QDate()};
    return {monthStart, monthStart};
}

} // namespace kesvar::PartnerMonthlySums
