/*
 * Computes partners' signed balances. Debits and credits are summed per partner name from the
 * monthly sums table, plus the bill lines and payments of the days that table does not cover. The
 * results are joined to the partner master for codes and opening balances. report walks the master
 * in code order and, for PartnerKind::Any, appends names that have movement but no master row;
 * balanceOf runs the same movements restricted to one name.
 */
#include "core/accounts/PartnerBalances.h"

#include "core/accounts/AccountColumns.h"
#include "core/accounts/AccountEntries.h"
#include "core/accounts/PartnerMonthlySums.h"
#include "core/data/Database.h"
#include "core/data/Decimal.h"

#include <QHash>
#include <algorithm>

namespace kesvar {

namespace {

struct Movement
{
    double debit = 0;
    double credit = 0;
};

// Turns each text into a bind value for the SQL IN lists.
QVariantList bound(const QStringList &texts)
{
    QVariantList values;
    for (const QString &t : texts)
        values << t;
    return values;
}

// Debit and credit per partner name, optionally of one partner: the whole months before the day's
// month (or up to the day, when it ends its month) from the monthly sums, the rest of the days from
// the bills and payments, through their date indexes.
QHash<QString, Movement> movements(const Database &db, const QDate &asOf, const QString *onlyPartner = nullptr)
{
    QHash<QString, Movement> byName;
    // Each query must return (name, debit, credit) rows; their sums add into the name's entry,
    // created at zero when first seen, so the three sources merge per name. A NULL name reads as
    // the empty name.
    auto add = [&](const QString &sql, const QVariantList &params) {
        QSqlQuery rows = db.read(sql, params);
        while (rows.next()) {
            Movement &m = byName[rows.value(0).toString()];
            m.debit += rows.value(1).toDouble();
            m.credit += rows.value(2).toDouble();
        }
        Database::requireAllRowsRead(rows);
    };
    const PartnerMonthlySums::AsOf split = PartnerMonthlySums::splitAt(asOf);

    QVariantList params;
    QString where;
    // For an invalid day, splitAt returns an empty split: no Month bound applies, every monthly
    // sum is read, and the early return below skips the day queries.
    if (split.monthsBefore.isValid()) {
        where += QStringLiteral(" AND Month < ?");
        params << split.monthsBefore;
    }
    if (onlyPartner) {
        where += QStringLiteral(" AND CustName = ?");
        params << *onlyPartner;
    }
    add(QStringLiteral("SELECT CustName, SUM(Debit), SUM(Credit) FROM T_PartnerMonth WHERE 1 = 1%1 GROUP BY CustName")
            .arg(where),
        params);
    if (!split.daysFrom.isValid())
        return byName;

    const QStringList debitTypes = AccountEntries::debitBillTypes(), creditTypes = AccountEntries::creditBillTypes();
    // Bind order follows the placeholders: the debit types for the first CASE, the credit types
    // for the second, all of them for the IN list, then the date range and the optional name. The
    // SQL holds exactly two placeholders per CASE and four in the IN list, matching two types per
    // list.
    params = bound(debitTypes) + bound(creditTypes) + bound(debitTypes + creditTypes);
    params << split.daysFrom << asOf;
    where.clear();
    if (onlyPartner) {
        where = QStringLiteral(" AND b.CustName = ?");
        params << *onlyPartner;
    }
    add(QStringLiteral("SELECT b.CustName, SUM(CASE WHEN b.BillType IN (?, ?) THEN d.Money ELSE 0 END),"
                       " SUM(CASE WHEN b.BillType IN (?, ?) THEN d.Money ELSE 0 END)"
                       " FROM T_Bill b JOIN T_BillDetail d ON d.BillCode = b.BillCode"
                       " WHERE b.BillType IN (?, ?, ?, ?) AND b.AddDate >= ? AND b.AddDate <= ?%1 GROUP BY b.CustName")
            .arg(where),
        params);

    // The first sum is Paid (debit, raising the balance) and the second Receipt (credit), as in
    // AccountEntries.
    params = {AccountEntries::Paid, AccountEntries::Receipt, split.daysFrom, asOf};
    where.clear();
    if (onlyPartner) {
        where = QStringLiteral(" AND CustName = ?");
        params << *onlyPartner;
    }
    add(QStringLiteral("SELECT CustName, SUM(CASE WHEN Kind = ? THEN Money ELSE 0 END),"
                       " SUM(CASE WHEN Kind = ? THEN Money ELSE 0 END) FROM T_Payment WHERE AddDate >= ? AND AddDate <= ?%1"
                       " GROUP BY CustName").arg(where),
        params);
    return byName;
}

// Any value outside the switch falls through to true.
bool ofKind(PartnerKind kind, bool supplier, bool customer)
{
    switch (kind) {
    case PartnerKind::Any: return true;
    case PartnerKind::Suppliers: return supplier;
    case PartnerKind::Customers: return customer;
    case PartnerKind::SuppliersOrCustomers: return supplier || customer;
    }
    return true;
}

} // namespace

RowSet PartnerBalances::report(const BalanceFilter &filter) const
{
    // Movements are gathered for every partner; the name filter is applied per row in `append`.
    QHash<QString, Movement> moved = movements(m_db, filter.asOf);
    const int places = AccountEntries::moneyPlaces(m_db);
    const auto &c = declared<BalanceColumns>();
    RowSet result(c);
    auto append = [&](const QString &code, const QString &name, double open, const Movement &m) {
        // The filter matches the name, not the code, and is trimmed first; a filter of only spaces
        // trims to empty, which every name contains.
        if (!filter.partner.isEmpty() && !name.contains(filter.partner.trimmed(), Qt::CaseInsensitive))
            return;
        // Rounding happens before the non-zero test, so a balance of 0.001 at 2 places counts as
        // zero and is dropped.
        const double balance = Decimal::round(open + m.debit - m.credit, places);
        if (filter.nonZeroOnly && balance == 0)
            return;
        RowValues row(c);
        row[c.CustCode] = code;
        row[c.CustName] = name;
        row[c.OpenBalance] = Decimal::round(open, places);
        row[c.debit] = Decimal::round(m.debit, places);
        row[c.credit] = Decimal::round(m.credit, places);
        row[c.balance] = balance;
        result.appendRow(std::move(row));
    };

    QSqlQuery partners = m_db.read(QStringLiteral(
        "SELECT CustCode, CustName, COALESCE(OpenBalance, 0), COALESCE(gys, FALSE), COALESCE(kh, FALSE)"
        " FROM T_Custom ORDER BY CustCode"));
    while (partners.next()) {
        const QString name = partners.value(1).toString();
        // take() removes the name even when the kind filter excludes the partner. Afterwards only
        // names absent from the master remain, and an excluded partner never reappears below; a
        // name without movement gets zeros.
        const Movement m = moved.take(name);
        if (ofKind(filter.kind, partners.value(3).toBool(), partners.value(4).toBool()))
            append(partners.value(0).toString(), name, partners.value(2).toDouble(), m);
    }
    Database::requireAllRowsRead(partners);

    // Names without a master row have no supplier or customer flags, so they are listed only for
    // Any: sorted by name, after every master row, with an empty code and a zero opening balance.
    if (filter.kind == PartnerKind::Any) {
        QStringList unknown = moved.keys();
        std::sort(unknown.begin(), unknown.end());
        for (const QString &name : std::as_const(unknown))
            append(QString(), name, 0, moved.value(name));
    }
    return result;
}

double PartnerBalances::balanceOf(const QString &custName, const QDate &asOf) const
{
    // A name without movement gets zero debit and credit from value().
    const Movement m = movements(m_db, asOf, &custName).value(custName);
    const double open =
        m_db.scalar(QStringLiteral("SELECT COALESCE(OpenBalance, 0) FROM T_Custom WHERE CustName = ?"), {custName})
            .toDouble();
    return Decimal::round(open + m.debit - m.credit, AccountEntries::moneyPlaces(m_db));
}

} // namespace kesvar
