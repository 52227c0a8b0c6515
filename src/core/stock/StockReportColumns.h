#pragma once

#include "data/ColumnSet.h"

namespace kesvar {

// The columns of the stock reports, declared once: the rows' names, the grids' defaults, the
// command line's names and types. Identifiers are the keys.

// Stock query (grid "viewdepot").
struct StockQueryColumns : ColumnSet
{
    StockQueryColumns();

    const Column Goodscode = add(ColumnSpec::text("Goodscode", "钢材编码", 90));
    const Column GoodsName = add(ColumnSpec::text("GoodsName", "钢材名称", 110));
    const Column GoodsUnit = add(ColumnSpec::text("GoodsUnit", "规格型号", 110));
    const Column Units = add(ColumnSpec::text("Units", "单位", 45));
    const Column goodstype = add(ColumnSpec::text("goodstype", "钢种", 70));
    const Column depotmoney = add(ColumnSpec::summed("depotmoney", DecimalClass::Amount, "库存金额", 100));
    const Column depotnum = add(ColumnSpec::summed("depotnum", DecimalClass::Quantity, "库存数量", 80));
    // per weight (per piece for a product without weight)
    const Column avgprice = add(ColumnSpec::figure("avgprice", DecimalClass::Price, "平均单价", 80));
    const Column avgnumprice = add(ColumnSpec::figure("avgnumprice", DecimalClass::Price, "件均价", 80));
    const Column goodscd = add(ColumnSpec::text("goodscd", "产地", 70));
    const Column goodscz = add(ColumnSpec::text("goodscz", "材质", 90));
    const Column goodwz = add(ColumnSpec::text("goodwz", "货位", 80));
    const Column depotweight = add(ColumnSpec::summed("depotweight", DecimalClass::Quantity, "库存重量", 80));
};

// Stock alarm (grid "depotwarn").
struct AlarmColumns : ColumnSet
{
    AlarmColumns() : ColumnSet(QStringLiteral("depotwarn")) {}

    const Column goodscode = add(ColumnSpec::text("goodscode", "钢材编码", 90));
    const Column goodsname = add(ColumnSpec::text("goodsname", "钢材名称", 110));
    const Column goodsunit = add(ColumnSpec::text("goodsunit", "规格型号", 110));
    const Column goodscz = add(ColumnSpec::text("goodscz", "材质", 90));
    const Column goodscd = add(ColumnSpec::text("goodscd", "产地", 70));
    const Column units = add(ColumnSpec::text("units", "单位", 45));
    const Column depotnum = add(ColumnSpec::summed("depotnum", DecimalClass::Quantity, "库存数量", 80));
    const Column depotweight = add(ColumnSpec::summed("depotweight", DecimalClass::Quantity, "库存重量", 80));
    const Column Upnum = add(ColumnSpec::figure("Upnum", DecimalClass::Quantity, "库存上限", 80));
    const Column downnum = add(ColumnSpec::figure("downnum", DecimalClass::Quantity, "库存下限", 80));
};

} // namespace kesvar
