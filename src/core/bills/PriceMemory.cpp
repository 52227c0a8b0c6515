#include "bills/PriceMemory.h"

#include "bills/BillLine.h"
#include "bills/BillProduct.h"
#include "data/Database.h"
#include "data/Decimal.h"

namespace kesvar::PriceMemory {

bool RememberedPrice::appliesTo(const QString &basis) const
{
    return cjtype.isEmpty() || BillLine::pricedByCount(cjtype) == BillLine::pricedByCount(basis);
}

std::optional<RememberedPrice> lastPrice(const Database &db, const QString &partner, const QString &goodsCode,
                                         const QString &billType)
{
    const RowSet rows = db.select(
        QStringLiteral("SELECT lastprice, cjtype FROM T_momeryprice WHERE CustName = ? AND GoodsCode = ? AND Sort = ?"),
        {partner, goodsCode, billType});
    if (rows.isEmpty() || rows.value(0, 0).isNull())
        return std::nullopt;
    return RememberedPrice{rows.value(0, 0).toDouble(), rows.value(0, 1).toString().trimmed()};
}

void RememberLinePrice(Database &db, const QString &partner, const QString &goodsCode, const QString &billType,
                       double price, const QString &cjtype, const QDate &today)
{
    const QVariantList key{partner, goodsCode, billType};
    QSqlQuery update = db.exec(
        QStringLiteral("UPDATE T_momeryprice SET lastprice = ?, cjtype = ?, lastdate = ? WHERE CustName = ?"
                       " AND GoodsCode = ? AND Sort = ?"),
        QVariantList{price, cjtype, today} + key);
    if (update.numRowsAffected() > 0)
        return;
    db.exec(QStringLiteral("INSERT INTO T_momeryprice (CustName, GoodsCode, Sort, lastprice, cjtype, lastdate)"
                           " VALUES (?, ?, ?, ?, ?, ?)"),
            key + QVariantList{price, cjtype, today});
}

Proposal propose(const Database &db, const QString &partner, const BillProduct &product, const QString &billType,
                 const QString &requestedBasis)
{
    const std::optional<RememberedPrice> remembered = lastPrice(db, partner, product.goodsCode, billType);
    Proposal proposal;
    proposal.cjtype = !requestedBasis.isEmpty()                   ? requestedBasis
                      : remembered && !remembered->cjtype.isEmpty() ? remembered->cjtype
                                                                    : BillLine::ByCount;
    if (remembered && remembered->appliesTo(proposal.cjtype))
        proposal.price = Decimal::round(remembered->price, 4);
    else
        proposal.price = product.listPrice(proposal.cjtype).value_or(0);
    return proposal;
}

} // namespace kesvar::PriceMemory
