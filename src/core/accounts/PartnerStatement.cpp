/*
 * Builds one partner's statement: an opening row, then the partner's bills and payments of the
 * period read in one UNION query in date order, each added to a running balance as a debit or
 * credit by its type's or kind's effect, then a closing row with the period's totals. Amounts and
 * the running balance are rounded to the money places at every step.
 */
#include "core/accounts/PartnerStatement.h"

#include "core/accounts/AccountColumns.h"
#include "core/accounts/AccountEntries.h"
#include "core/accounts/PartnerBalances.h"
#include "core/data/Database.h"
#include "core/data/Decimal.h"

namespace kesvar {

const QString PartnerStatement::OpeningRow = QStringLiteral("期初余额");
const QString PartnerStatement::ClosingRow = QStringLiteral("期末余额");

RowSet PartnerStatement::report(const QString &custName, const QDate &from, const QDate &to) const
{
    // Trimmed once, so the balance lookup and both halves of the query use the same name.
    const QString partner = custName.trimmed();
    const int places = AccountEntries::moneyPlaces(m_db);
    // With a start day, the balance as of the day before it, so the first day's own entries appear
    // below the opening row. Without one, the partner's stored OpenBalance, rounded like the rest.
    const double opening =
        from.isValid()
            ? PartnerBalances(m_db).balanceOf(partner, from.addDays(-1))
            : Decimal::round(m_db.scalar(QStringLiteral("SELECT COALESCE(OpenBalance, 0) FROM T_Custom"
                                                        " WHERE CustName = ?"),
                                         {partner}).toDouble(),
                             places);

    // Each condition carries %1 as a column prefix, filled with "b." for the bills and with
    // nothing for the payments, so one list serves both halves and its values are bound twice.
    QString period;
    QVariantList periodParams;
    if (from.isValid()) {
        period += QStringLiteral(" AND %1AddDate >= ?");
        periodParams << from;
    }
    if (to.isValid()) {
        period += QStringLiteral(" AND %1AddDate <= ?");
        periodParams << to;
    }

    // Bound in placeholder order: partner, the bill types, the bill period, partner, the payment
    // period. The IN list has four placeholders, so the two type lists together must give four
    // types.
    QVariantList params{partner};
    for (const QString &type : AccountEntries::debitBillTypes() + AccountEntries::creditBillTypes())
        params << type;
    params += periodParams;
    params << partner;
    params += periodParams;
    // Bills sort before payments of the same day (0 before 1), each kind in the order it was entered.
    const QString sql =
        QStringLiteral("SELECT b.AddDate, b.BillCode, b.BillType, COALESCE(SUM(d.Money), 0), 0, b.BillID"
                       " FROM T_Bill b LEFT JOIN T_BillDetail d ON d.BillCode = b.BillCode"
                       " WHERE b.CustName = ? AND b.BillType IN (?, ?, ?, ?)%1"
                       " GROUP BY b.BillID, b.AddDate, b.BillCode, b.BillType"
                       " UNION ALL"
                       " SELECT AddDate, PayCode, Kind, Money, 1, PayID FROM T_Payment WHERE CustName = ?%2"
                       " ORDER BY 1, 5, 6")
            .arg(period.arg(QStringLiteral("b.")), period.arg(QString()));

    const auto &c = declared<StatementColumns>();
    RowSet result(c);
    auto append = [&](const QVariant &date, const QString &code, const QString &kind, double debit, double credit,
                      double balance) {
        RowValues row(c);
        row[c.adddate] = date;
        row[c.billcode] = code;
        row[c.kind] = kind;
        row[c.debit] = debit;
        row[c.credit] = credit;
        row[c.balance] = balance;
        result.appendRow(std::move(row));
    };
    append(from.isValid() ? QVariant(from) : QVariant(), QString(), OpeningRow, 0.0, 0.0, opening);
    double balance = opening, debits = 0, credits = 0;
    // Through the LEFT JOIN, a bill with no lines still appears, with an amount of 0.
    QSqlQuery rows = m_db.read(sql, params);
    while (rows.next()) {
        const QString kind = rows.value(2).toString();
        const bool payment = rows.value(4).toInt() == 1;
        const int effect = payment ? AccountEntries::effectOfPaymentKind(kind) : AccountEntries::effectOfBillType(kind);
        const double amount = Decimal::round(rows.value(3).toDouble(), places);
        // An effect of 0 puts the amount in neither column and leaves the balance unchanged.
        const double debit = effect > 0 ? amount : 0, credit = effect < 0 ? amount : 0;
        debits += debit;
        credits += credit;
        // Rounded after each step so the running figure does not drift. For example, an opening of
        // 100, then a bill of positive effect for 30, then a payment of negative effect for 20
        // give rows of 130 and 110. The closing row then shows debit 30, credit 20 and balance
        // 110.
        balance = Decimal::round(balance + debit - credit, places);
        append(rows.value(0).toDate(), rows.value(1).toString(), kind, debit, credit, balance);
    }
    Database::requireAllRowsRead(rows);
    append(to.isValid() ? QVariant(to) : QVariant(), QString(), ClosingRow, Decimal::round(debits, places),
           Decimal::round(credits, places), balance);
    return result;
}

double PartnerStatement::closingBalance(const RowSet &statement)
{
    // report always appends opening and closing rows, so on its output this reads the closing
    // row's balance. An empty RowSet gives 0.
    return statement.isEmpty() ? 0
                               : statement.value(statement.rowCount() - 1, declared<StatementColumns>().balance).toDouble();
}

} // namespace kesvar
