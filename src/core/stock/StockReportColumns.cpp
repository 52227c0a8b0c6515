#include "stock/StockReportColumns.h"

namespace kesvar {

StockQueryColumns::StockQueryColumns()
    : ColumnSet(QStringLiteral("viewdepot"))
{
    setGridOrder({Goodscode, GoodsName, GoodsUnit, goodstype, goodscz, goodscd, Units, depotnum, depotweight, avgprice,
                  avgnumprice, depotmoney, goodwz});
}

} // namespace kesvar
