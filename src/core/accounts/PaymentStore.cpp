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
    if (rows.isEmpty())
        return std::nullopt;
    Payment p;
    p.payCode = rows.value(0, 0).toString();
    p.kind = rows.value(0, 1).toString();
    p.addDate = rows.value(0, 2).toDate();
    p.custName = rows.value(0, 3).toString();
    p.money = rows.value(0, 4).toDouble();
    p.method = rows.value(0, 5).toString();
    p.memo = rows.value(0, 6).toString();
    p.maker = rows.value(0, 7).toString();
    p.approved = rows.value(0, 8).toBool();
    p.addTime = rows.value(0, 9).toDateTime();
    return p;
}

RowSet PaymentStore::list(const PaymentFilter &filter) const
{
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
    if (!filter.kind.isEmpty()) {
        where += QStringLiteral(" AND Kind = ?");
        params << filter.kind;
    }
    QSqlQuery rows = m_db.read(QStringLiteral("SELECT PayCode, Kind, AddDate, CustName, Money, Method, memo, Maker,"
                                              " COALESCE(F_Flag, FALSE) FROM T_Payment")
                                   + where + QStringLiteral(" ORDER BY AddDate, PayCode"),
                               params);
    return RowSet::fromQuery(rows, declared<PaymentColumns>());
}

} // namespace kesvar
