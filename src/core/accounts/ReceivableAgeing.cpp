#include "core/accounts/ReceivableAgeing.h"

#include "core/accounts/AccountColumns.h"
#include "core/accounts/AccountEntries.h"
#include "core/accounts/PartnerBalances.h"
#include "core/data/Database.h"
#include "core/data/Decimal.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace kesvar {

namespace {

struct Raised
{
    QDate date; // invalid: the opening balance, older than everything
    double amount;
};

int bucketOf(const QDate &date, const QDate &asOf)
{
    if (!date.isValid())
        return 3;
    const qint64 age = date.daysTo(asOf);
    return age <= 30 ? 0 : age <= 60 ? 1 : age <= 90 ? 2 : 3;
}

// What raised each partner's balance, per day, up to `asOf`.
QHash<QString, QList<Raised>> raisedByDay(const Database &db, const QDate &asOf)
{
    QHash<QString, QList<Raised>> byPartner;
    auto read = [&](const QString &sql, const QVariantList &params) {
        QSqlQuery rows = db.read(sql, params);
        while (rows.next())
            byPartner[rows.value(0).toString()].append({rows.value(1).toDate(), rows.value(2).toDouble()});
        Database::requireAllRowsRead(rows);
    };
    const QStringList types = AccountEntries::debitBillTypes();
    read(QStringLiteral("SELECT b.CustName, b.AddDate, SUM(d.Money) FROM T_Bill b"
                        " JOIN T_BillDetail d ON d.BillCode = b.BillCode"
                        " WHERE b.BillType IN (?, ?) AND b.AddDate <= ? GROUP BY b.CustName, b.AddDate"),
         {types.at(0), types.at(1), asOf});
    read(QStringLiteral("SELECT CustName, AddDate, SUM(Money) FROM T_Payment WHERE Kind = ? AND AddDate <= ?"
                        " GROUP BY CustName, AddDate"),
         {AccountEntries::Paid, asOf});
    return byPartner;
}

} // namespace

RowSet ReceivableAgeing::report(const QDate &asOfDay) const
{
    const QDate asOf = asOfDay.isValid() ? asOfDay : QDate::currentDate();
    BalanceFilter filter;
    filter.asOf = asOf;
    const RowSet balances = PartnerBalances(m_db).report(filter);
    const QHash<QString, QList<Raised>> raised = raisedByDay(m_db, asOf);
    const int places = AccountEntries::moneyPlaces(m_db);

    const auto &b = declared<BalanceColumns>();
    const auto &c = declared<AgeingColumns>();
    RowSet result(c);
    for (int r = 0; r < balances.rowCount(); ++r) {
        const double balance = balances.value(r, b.balance).toDouble();
        if (balance <= 0)
            continue;
        const QString name = balances.value(r, b.CustName).toString();
        const double open = balances.value(r, b.OpenBalance).toDouble();
        QList<Raised> entries = raised.value(name);
        if (open > 0)
            entries.append({QDate(), open});
        // Oldest first; the opening balance (no date) sorts before every day.
        std::sort(entries.begin(), entries.end(), [](const Raised &a, const Raised &b) { return a.date < b.date; });

        double settling = balances.value(r, b.credit).toDouble() + (open < 0 ? -open : 0);
        std::array<double, 4> buckets{};
        for (const Raised &entry : std::as_const(entries)) {
            const double settled = std::min(settling, entry.amount);
            settling -= settled;
            buckets[size_t(bucketOf(entry.date, asOf))] += entry.amount - settled;
        }
        // Each bucket rounded, the oldest takes what rounding left, so that they add up to the balance.
        double rest = balance;
        for (size_t i = 0; i < 3; ++i) {
            buckets[i] = Decimal::round(buckets[i], places);
            rest -= buckets[i];
        }
        RowValues row(c);
        row[c.CustName] = name;
        row[c.balance] = balance;
        row[c.d0_30] = buckets[0];
        row[c.d31_60] = buckets[1];
        row[c.d61_90] = buckets[2];
        row[c.d90_] = Decimal::round(rest, places);
        result.appendRow(std::move(row));
    }
    return result;
}

} // namespace kesvar
