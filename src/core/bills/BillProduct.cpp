/*
 * Reads one product row from T_Goods into a BillProduct. It also chooses the product's list price
 * from a line's pricing basis.
 */
#include "core/bills/BillProduct.h"

#include "core/bills/BillLine.h"
#include "core/data/Database.h"
#include "core/data/Values.h"

namespace kesvar {

std::optional<double> BillProduct::listPrice(const QString &cjtype) const
{
    // Uses gprice when BillLine::pricedByCount accepts the basis, otherwise dprice. The result is
    // whatever Values::optionalNumber made of that stored column, so it may be empty.
    return BillLine::pricedByCount(cjtype) ? gprice : dprice;
}

std::optional<BillProduct> BillProducts::find(const Database &db, const QString &goodsCode)
{
    const RowSet rows = db.select(
        QStringLiteral("SELECT GoodsCode, GoodsName, GoodsUnit, goodscz, goodscd, Units, hxl, Gprice, Dprice,"
                       " goodstype, barcode, flag FROM T_Goods WHERE GoodsCode = ?"),
        {goodsCode});
    // An unknown code gives nullopt. When rows exist, only the first is read.
    if (rows.isEmpty())
        return std::nullopt;
    BillProduct p;
    p.goodsCode = rows.value(0, QStringLiteral("GoodsCode")).toString();
    p.goodsName = rows.value(0, QStringLiteral("GoodsName")).toString();
    p.goodsUnit = rows.value(0, QStringLiteral("GoodsUnit")).toString();
    p.goodsCz = rows.value(0, QStringLiteral("goodscz")).toString();
    p.goodsCd = rows.value(0, QStringLiteral("goodscd")).toString();
    p.units = rows.value(0, QStringLiteral("Units")).toString();
    p.hxl = Values::optionalNumber(rows.value(0, QStringLiteral("hxl")));
    p.gprice = Values::optionalNumber(rows.value(0, QStringLiteral("Gprice")));
    p.dprice = Values::optionalNumber(rows.value(0, QStringLiteral("Dprice")));
    p.goodsType = rows.value(0, QStringLiteral("goodstype")).toString();
    p.barcode = rows.value(0, QStringLiteral("barcode")).toString();
    // The stored flag column, read as a bool, becomes the disabled mark.
    p.disabled = rows.value(0, QStringLiteral("flag")).toBool();
    return p;
}

} // namespace kesvar
