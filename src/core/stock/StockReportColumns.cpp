/*
 * Sets the grid column order of the stock query, ledger and summary column sets. Also builds the
 * by-warehouse layout, whose columns depend on the warehouses passed in.
 */
#include "core/stock/StockReportColumns.h"

namespace kesvar {

StockQueryColumns::StockQueryColumns()
    : ColumnSet(QStringLiteral("viewdepot"))
{
    setGridOrder({Goodscode, GoodsName, GoodsUnit, goodstype, goodscz, goodscd, Units, depotnum, depotweight, avgprice,
                  avgnumprice, depotmoney, goodwz});
}

LedgerColumns::LedgerColumns()
    : ColumnSet(QStringLiteral("depotdetail"))
{
    setGridOrder({goodscode, goodsname, goodsunit, billtype, adddate, billcode, depotname, Custname, Cjtype, s_price, S_num,
                  s_weight, S_Money, avgnumprice, price, money, units, goodstype, username});
}

StockSummaryColumns::StockSummaryColumns()
    : ColumnSet(QStringLiteral("DepotCount"))
{
    setGridOrder({goodscode, goodsname, GoodsUnit, Units, StartNum, StartWeight, stratprice, inNum, inweight, inprice,
                  outnum, outweight, outprice, endNum, endweight, endprice, S_Aveprice, avgnumprice, Goodscz, goodstype});
}

WarehouseStockLayout::WarehouseStockLayout(const QStringList &warehouses)
{
    const auto &c = declared<WarehouseStockColumns>();
    for (const Column &column : {c.GoodsCode, c.GoodsName, c.GoodsUnit, c.GoodsType, c.Units, c.T_Number, c.T_Weight, c.T_Price})
        add(column.spec());
    const auto &g = declared<WarehouseGroupColumns>();
    for (const QString &warehouse : warehouses) {
        auto groupColumn = [&](const Column &column) {
            ColumnSpec spec = column.spec();
            // Key and title both become keyOf(warehouse, column), so each warehouse's columns are
            // distinct and headed by it.
            spec.key = spec.title = WarehouseGroupColumns::keyOf(warehouse, column);
            return add(spec);
        };
        // m_groups gets one entry per warehouse, in the order of `warehouses`, each holding what
        // add returned for its S_Number, S_Weight and S_Price columns.
        m_groups.append({groupColumn(g.S_Number), groupColumn(g.S_Weight), groupColumn(g.S_Price)});
    }
    // the averages of all warehouses, after the groups so that the groups follow the totals
    add(c.avgprice.spec());
    // With warehouses A and B the columns run: the eight fixed ones, then A's three, then B's
    // three, then the two averages.
    add(c.avgnumprice.spec());
}

} // namespace kesvar
