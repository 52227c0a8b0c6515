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

// The ages in days at which the first three buckets end; older is the fourth.
constexpr std::array<qint64, 3> kBucketEnds{30, 60, 90};

// What raised each partner's balance in each of the first three buckets: the bills and payments of
// the last 90 days up to `asOf`, read by date.
QHash<QString, std::array<double, 3>> recentlyRaised(const Database &db, const QDate &asOf)
{
    QHash<QString, std::array<double, 3>> byPartner;
    const QDate since = asOf.addDays(-kBucketEnds.back());
    auto read = [&](const QString &sql, const QVariantList &params) {
        QSqlQuery rows = db.read(sql, params);
        while (rows.next()) {
            const qint64 age = rows.value(1).toDate().daysTo(asOf);
            const auto bucket = size_t(std::lower_bound(kBucketEnds.begin(), kBucketEnds.end(), age) - kBucketEnds.begin());
            byPartner[rows.value(0).toString()][bucket] += rows.value(2).toDouble(); // new entries start at zeros
        }
        Database::requireAllRowsRead(rows);
    };
    const QStringList types = AccountEntries::debitBillTypes();
    read(QStringLiteral("SELECT b.CustName, b.AddDate, SUM(d.Money) FROM T_Bill b"
                        " JOIN T_BillDetail d ON d.BillCode = b.BillCode"
                        " WHERE b.BillType IN (?, ?) AND b.AddDate >= ? AND b.AddDate <= ? GROUP BY b.CustName, b.AddDate"),
         {types.at(0), types.at(1), since, asOf});
    read(QStringLiteral("SELECT CustName, AddDate, SUM(Money) FROM T_Payment WHERE Kind = ? AND AddDate >= ? AND AddDate <= ?"
                        " GROUP BY CustName, AddDate"),
         {AccountEntries::Paid, since, asOf});
    return byPartner;
}

} // namespace

RowSet ReceivableAgeing::report(const QDate &asOfDay) const
{
    const QDate asOf = asOfDay.isValid() ? asOfDay : QDate::currentDate();
    BalanceFilter filter;
    filter.asOf = asOf;
    const RowSet balances = PartnerBalances(m_db).report(filter);
    const QHash<QString, std::array<double, 3>> raised = recentlyRaised(m_db, asOf);
    const int places = AccountEntries::moneyPlaces(m_db);

    const auto &b = declared<BalanceColumns>();
    const auto &c = declared<AgeingColumns>();
    RowSet result(c);
    for (int r = 0; r < balances.rowCount(); ++r) {
        const double balance = balances.value(r, b.balance).toDouble();
        if (balance <= 0)
            continue;
        const QString name = balances.value(r, b.CustName).toString();
        // Settled oldest first, what is still owed is the newest of what raised the balance: the
        // buckets fill newest first, each with at most what was raised in it, the oldest takes the
        // rest (a positive opening balance among it). Each is rounded, so that they add up.
        const std::array<double, 3> recent = raised.value(name);
        std::array<double, 3> buckets{};
        double rest = balance;
        for (size_t i = 0; i < buckets.size(); ++i) {
            buckets[i] = Decimal::round(std::max(0.0, std::min(recent[i], rest)), places);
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
