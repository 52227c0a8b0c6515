/*
 * Stores and proposes the last price per partner, product and bill type. lastPrice reads the row
 * of the key, RememberLinePrice writes it in one upsert when a line is saved, and propose combines
 * the remembered price with the line's pricing basis, falling back to the product's list price.
 */
#include "core/bills/PriceMemory.h"

#include "core/bills/BillLine.h"
#include "core/bills/BillProduct.h"
#include "core/data/Database.h"
#include "core/data/Decimal.h"

namespace kesvar::PriceMemory {

namespace {

// A missing key text is stored as '' so that the unique key covers it (NULLs never conflict).
QString keyText(const QString &text)
{
    // A null text becomes '' while an empty one stays as it is, so reads and writes use the same
    // key value.
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

bool RememberedPrice::appliesTo(const QString &basis) const
{
    // Only whether each side is priced by count matters, so two different weight bases accept each
    // other's price.
    return cjtype.isEmpty() || BillLine::pricedByCount(cjtype) == BillLine::pricedByCount(basis);
}

std::optional<RememberedPrice> lastPrice(const Database &db, const QString &partner, const QString &goodsCode,
                                         const QString &billType)
{
    const RowSet rows = db.select(
        QStringLiteral("SELECT lastprice, cjtype FROM T_momeryprice WHERE CustName = ? AND GoodsCode = ? AND Sort = ?"),
        {keyText(partner), keyText(goodsCode), keyText(billType)});
    // No row, or a row whose price is NULL, gives no remembered price; the basis is trimmed of
    // surrounding blanks before it is compared.
    if (rows.isEmpty() || rows.value(0, QStringLiteral("lastprice")).isNull())
        return std::nullopt;
    return RememberedPrice{rows.value(0, QStringLiteral("lastprice")).toDouble(),
                           rows.value(0, QStringLiteral("cjtype")).toString().trimmed()};
}

// The key texts pass through keyText, as in lastPrice, so a null partner is stored under the ''
// that the lookup asks for.
void RememberLinePrice(Database &db, const QString &partner, const QString &goodsCode, const QString &billType,
                       double price, const QString &cjtype, const QDate &today)
{
    // One statement: two workstations saving the first bill of the same key at once leave one row.
    db.exec(db.dialect().upsert(QStringLiteral("T_momeryprice"),
                                {QStringLiteral("GoodsCode"), QStringLiteral("CustName"), QStringLiteral("Sort")},
                                {QStringLiteral("lastprice"), QStringLiteral("cjtype"), QStringLiteral("lastdate")}),
            {keyText(goodsCode), keyText(partner), keyText(billType), price, cjtype, today});
}

Proposal propose(const Database &db, const QString &partner, const BillProduct &product, const QString &billType,
                 const QString &requestedBasis)
{
    const std::optional<RememberedPrice> remembered = lastPrice(db, partner, product.goodsCode, billType);
    Proposal proposal;
    // Example: with no requested basis and a remembered row with an empty cjtype, the basis is
    // BillLine::ByCount, and appliesTo still accepts the old row's price because an empty basis
    // applies to any.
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
