#pragma once

#include "core/data/ColumnSet.h"

#include <QStringList>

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

// Stock ledger (grid "depotdetail"). `showid` and `rank` order and mark the rows for the window:
// rank 0 opening, 1 movement, 2 closing, 3 the blank separator.
struct LedgerColumns : ColumnSet
{
    LedgerColumns();

    const Column showid = add(ColumnSpec::text("showid", "", 0));
    const Column rank = add(ColumnSpec::figure("rank", DecimalClass::None, "", 0));
    const Column goodscode = add(ColumnSpec::text("goodscode", "钢材编码", 90));
    const Column goodsname = add(ColumnSpec::text("goodsname", "钢材名称", 100));
    const Column goodsunit = add(ColumnSpec::text("goodsunit", "规格型号", 100));
    const Column units = add(ColumnSpec::text("units", "单位", 45).hiddenByDefault());
    const Column goodstype = add(ColumnSpec::text("goodstype", "钢种", 70).hiddenByDefault());
    const Column depotname = add(ColumnSpec::text("depotname", "仓库", 80));
    const Column billtype = add(ColumnSpec::text("billtype", "业务类型", 80));
    const Column adddate = add(ColumnSpec::date("adddate", "日期", 85));
    const Column billcode = add(ColumnSpec::text("billcode", "单据编号", 140));
    const Column Custname = add(ColumnSpec::text("Custname", "往来单位", 150));
    const Column username = add(ColumnSpec::text("username", "业务员", 70).hiddenByDefault());
    const Column Cjtype = add(ColumnSpec::text("Cjtype", "计价方式", 60));
    // at cost and with the stock sign
    const Column S_num = add(ColumnSpec::figure("S_num", DecimalClass::Quantity, "数量", 80));
    const Column s_weight = add(ColumnSpec::figure("s_weight", DecimalClass::Quantity, "重量", 80));
    const Column S_Money = add(ColumnSpec::figure("S_Money", DecimalClass::Amount, "成本金额", 100).formerlyTitled("金额"));
    const Column s_price = add(ColumnSpec::figure("s_price", DecimalClass::Price, "成本单价", 80).formerlyTitled("单价"));
    const Column avgnumprice = add(ColumnSpec::figure("avgnumprice", DecimalClass::Price, "件均价", 80));
    // a movement's own price and amount
    const Column price = add(ColumnSpec::figure("price", DecimalClass::Price, "单价", 80));
    const Column money = add(ColumnSpec::figure("money", DecimalClass::Amount, "金额", 100));
};

// Stock summary (grid "DepotCount").
struct StockSummaryColumns : ColumnSet
{
    StockSummaryColumns();

    const Column goodscode = add(ColumnSpec::text("goodscode", "钢材编码", 90));
    const Column goodsname = add(ColumnSpec::text("goodsname", "钢材名称", 100));
    const Column GoodsUnit = add(ColumnSpec::text("GoodsUnit", "规格型号", 100));
    const Column Units = add(ColumnSpec::text("Units", "单位", 45));
    const Column Goodscz = add(ColumnSpec::text("Goodscz", "材质", 80).hiddenByDefault());
    const Column goodstype = add(ColumnSpec::text("goodstype", "钢种", 70).hiddenByDefault());
    const Column StartNum = add(ColumnSpec::summed("StartNum", DecimalClass::Quantity, "期初结存|数量", 80));
    const Column StartWeight = add(ColumnSpec::summed("StartWeight", DecimalClass::Quantity, "期初结存|重量", 80));
    const Column stratprice = add(ColumnSpec::summed("stratprice", DecimalClass::Amount, "期初结存|金额", 100));
    const Column inNum = add(ColumnSpec::summed("inNum", DecimalClass::Quantity, "本期收入|数量", 80));
    const Column inweight = add(ColumnSpec::summed("inweight", DecimalClass::Quantity, "本期收入|重量", 80));
    const Column inprice = add(ColumnSpec::summed("inprice", DecimalClass::Amount, "本期收入|金额", 100));
    const Column outnum = add(ColumnSpec::summed("outnum", DecimalClass::Quantity, "本期发出|数量", 80));
    const Column outweight = add(ColumnSpec::summed("outweight", DecimalClass::Quantity, "本期发出|重量", 80));
    const Column outprice = add(ColumnSpec::summed("outprice", DecimalClass::Amount, "本期发出|金额", 100));
    const Column endNum = add(ColumnSpec::summed("endNum", DecimalClass::Quantity, "期末结存|数量", 80));
    const Column endweight = add(ColumnSpec::summed("endweight", DecimalClass::Quantity, "期末结存|重量", 80));
    const Column endprice = add(ColumnSpec::summed("endprice", DecimalClass::Amount, "期末结存|金额", 100));
    const Column S_Aveprice = add(ColumnSpec::figure("S_Aveprice", DecimalClass::Price, "平均单价", 80));
    const Column avgnumprice = add(ColumnSpec::figure("avgnumprice", DecimalClass::Price, "件均价", 80));
};

// Stock by warehouse: no stored grid, its columns follow the warehouses. The rows hold the fixed
// columns, then one group per warehouse (`WarehouseGroupColumns`), then the averages; StockReports
// builds the set of the moment (`WarehouseStock`).
struct WarehouseStockColumns : ColumnSet
{
    const Column GoodsCode = add(ColumnSpec::text("GoodsCode", "货品编码", 100));
    const Column GoodsName = add(ColumnSpec::text("GoodsName", "货品名称", 200));
    const Column GoodsUnit = add(ColumnSpec::text("GoodsUnit", "货品规格", 100));
    const Column GoodsType = add(ColumnSpec::text("GoodsType", "钢种", 70).hiddenByDefault());
    const Column Units = add(ColumnSpec::text("Units", "单位", 50));
    // wider than the first layout's 60 pixels, which cut off the figures of a real business
    const Column T_Number = add(ColumnSpec::summed("T_Number", DecimalClass::Quantity, "总仓库|数量", 80));
    const Column T_Weight = add(ColumnSpec::summed("T_Weight", DecimalClass::Quantity, "总仓库|重量", 80));
    const Column T_Price = add(ColumnSpec::summed("T_Price", DecimalClass::Amount, "总仓库|金额", 100));
    // after the warehouse groups
    const Column avgprice = add(ColumnSpec::figure("avgprice", DecimalClass::Price, "平均单价", 80));
    const Column avgnumprice = add(ColumnSpec::figure("avgnumprice", DecimalClass::Price, "件均价", 80));
};

// One warehouse's group of the stock by warehouse. A group column's key is the warehouse name, a
// bar and the column's title ("一号库|数量"): the grid shows it as a two-level title.
struct WarehouseGroupColumns : ColumnSet
{
    const Column S_Number = add(ColumnSpec::summed("S_Number", DecimalClass::Quantity, "数量", 80));
    const Column S_Weight = add(ColumnSpec::summed("S_Weight", DecimalClass::Quantity, "重量", 80));
    const Column S_Price = add(ColumnSpec::summed("S_Price", DecimalClass::Amount, "金额", 100));

    // The key of a group column of `warehouse`.
    static QString keyOf(const QString &warehouse, const Column &column)
    {
        return warehouse + QLatin1Char('|') + column.spec().title;
    }
};

// The columns of the stock by warehouse for the warehouses of the moment, in the rows' order.
class WarehouseStockLayout : public ColumnSet
{
public:
    explicit WarehouseStockLayout(const QStringList &warehouses);

    struct Group
    {
        Column number, weight, value;
    };
    // The columns of the set that WarehouseStockColumns declares, by their declaration.
    Column fixed(const Column &declared) const { return find(declared.key()); }
    const QList<Group> &groups() const { return m_groups; } // one per warehouse, in order

private:
    QList<Group> m_groups;
};

} // namespace kesvar
