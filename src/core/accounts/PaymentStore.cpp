/*
 * Reads payments back from T_Payment. load maps the one row with a trimmed number onto a Payment.
 * list builds a filtered query and returns its rows as a RowSet in PaymentColumns.
 */
#include "core/accounts/PaymentStore.h"

#include "core/accounts/AccountColumns.h"
#include "core/data/Database.h"

namespace kesvar {

std::optional<Payment> PaymentStore::load(const QString &payCode) const
{
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT PayCode, Kind, AddDate, CustName, Money, Method, memo, Maker, F_Flag, AddTime"
                       " FROM T_Payment WHERE PayCode = ?"),
        {payCode.trimmed()});
    // An unknown number gives nullopt rather than an empty Payment.
    if (rows.isEmpty())
        return std::nullopt;
    const auto field = [&rows](const char *column) { return rows.value(0, QString::fromLatin1(column)); };
    Payment p;
    p.payCode = field("PayCode").toString();
    p.kind = field("Kind").toString();
    p.addDate = field("AddDate").toDate();
    p.custName = field("CustName").toString();
    p.money = field("Money").toDouble();
    p.method = field("Method").toString();
    p.memo = field("memo").toString();
    p.maker = field("Maker").toString();
    // Read without COALESCE; a NULL flag converts to false.
    p.approved = field("F_Flag").toBool();
    p.addTime = field("AddTime").toDateTime();
    return p;
}

RowSet PaymentStore::list(const PaymentFilter &filter) const
{
    // The always-true start lets every filter append " AND ..." the same way.
    QString where = QStringLiteral(" WHERE 1 = 1");
    QVariantList params;
    if (filter.from.isValid()) {
        where += QStringLiteral(" AND AddDate >= ?");
        params << filter.from;
    }
    if (filter.to.isValid()) {
        where += QStringLiteral(" AND AddDate <= ?");
        params << filter.to;
    }
    if (!filter.partner.trimmed().isEmpty()) {
        where += QStringLiteral(" AND CustName %1 ?%2").arg(m_db.dialect().likeOperator(), m_db.dialect().likeEscape());
        params << containsPattern(filter.partner.trimmed());
    }
    // Kind is matched exactly and is not trimmed.
    if (!filter.kind.isEmpty()) {
        where += QStringLiteral(" AND Kind = ?");
        params << filter.kind;
    }
    // NULL flags are listed as FALSE, and payments on the same date are ordered by number.
    QSqlQuery rows = m_db.read(QStringLiteral("SELECT PayCode, Kind, AddDate, CustName, Money, Method, memo, Maker,"
                                              " COALESCE(F_Flag, FALSE) FROM T_Payment")
                                   + where + QStringLiteral(" ORDER BY AddDate, PayCode"),
                               params);
    return RowSet::fromQuery(rows, declared<PaymentColumns>());
}

} // namespace kesvar
