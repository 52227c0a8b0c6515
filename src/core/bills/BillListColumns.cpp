/*
 * Each constructor names its grid and sets the default column order. Yspiao, yfkuan, BillDetailID,
 * BillCode, Cmoney and the detail hxl are declared but left out of these orders.
 */
#include "core/bills/BillListColumns.h"

namespace kesvar {

BillListColumns::BillListColumns() : ColumnSet(QStringLiteral("Bill"))
{
    setGridOrder({BillCode, BillType, AddDate, DepotName, CustName, InOrOut, OldCode, UserName, Maker, F_Flag, Fptype,
                  Ystype, memo});
}

BillDetailColumns::BillDetailColumns() : ColumnSet(QStringLiteral("BillDetail"))
{
    setGridOrder({GoodsCode, GoodsName, GoodsUnit, GoodsCz, GoodsCd, Units, number, weight, cjtype, price, money, cbprice,
                  memo});
}

BillFormColumns::BillFormColumns() : ColumnSet(QStringLiteral("BillForm"))
{
    setGridOrder({GoodsCode, GoodsName, GoodsUnit, GoodsCz, GoodsCd, Units, Number, weight, Cjtype, Price, Money, hxl,
                  cbprice, memo});
}

} // namespace kesvar
