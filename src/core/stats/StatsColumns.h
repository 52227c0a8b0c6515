#pragma once

#include "core/data/ColumnSet.h"
#include "core/stats/BusinessStats.h"

namespace kesvar {

// The columns of the business statistics, declared once: the rows' names, the grids' defaults, the
// command line's names and types. Identifiers are the keys.

// A business summary: the columns of its subject, then three groups of count, weight and amount
// whose titles follow the mode (for purchases: this period's receipts, returns, both). One set per
// subject and mode, each with its own grid ("R_CustCountRk" …): businessSummaryColumns().
struct BusinessSummaryColumns : ColumnSet
{
    BusinessSummaryColumns(SummarySubject subject, StatsMode mode);

    // the subject's columns; the others' stay invalid
    const Column CustName;
    const Column GoodsCode, GoodsName, GoodsUnit, Units, GoodsType;
    const Column Name;

    // first, second and both groups, as BusinessStats::summary() describes them
    const Column C_Num, c_weight, c_price;
    const Column q_num, q_weight, q_price;
    const Column s_num, s_weight, s_price;

    // The subject's columns, leading each row; the first is the key the lines are grouped on.
    QList<Column> leading() const;
};
const BusinessSummaryColumns &businessSummaryColumns(SummarySubject subject, StatsMode mode);

// Business detail (grid "R_BillDetail"): every column of the bill lines with their headers
// (S_BillDetail), in the order the statement selects them.
struct BusinessDetailColumns : ColumnSet
{
    BusinessDetailColumns();

    const Column billcode = add(ColumnSpec::text("billcode", "单据编号", 130));
    const Column billtype = add(ColumnSpec::text("billtype", "单据类型", 70));
    const Column adddate = add(ColumnSpec::date("adddate", "日期", 80));
    const Column depotname = add(ColumnSpec::text("depotname", "仓库", 70));
    const Column Custname = add(ColumnSpec::text("Custname", "往来单位", 150));
    const Column OldCode = add(ColumnSpec::text("OldCode", "原始单号", 90));
    const Column UserName = add(ColumnSpec::text("UserName", "业务员", 60));
    const Column maker = add(ColumnSpec::text("maker", "制单人", 60));
    const Column inorout = add(ColumnSpec::text("inorout", "出入库", 50).hiddenByDefault());
    const Column sign = add(ColumnSpec::figure("sign", DecimalClass::None, "", 0));
    const Column F_Flag = add(ColumnSpec::boolean("F_Flag", "审核", 40).hiddenByDefault());
    const Column BillMemo = add(ColumnSpec::text("BillMemo", "单据备注", 100).hiddenByDefault());
    const Column BillDetailID = add(ColumnSpec::figure("BillDetailID", DecimalClass::None, "", 0));
    const Column GoodsCode = add(ColumnSpec::text("GoodsCode", "钢材编号", 85));
    const Column GoodsName = add(ColumnSpec::text("GoodsName", "钢材名称", 85));
    const Column GoodsUnit = add(ColumnSpec::text("GoodsUnit", "规格", 90));
    const Column Units = add(ColumnSpec::text("Units", "单位", 40));
    const Column goodstype = add(ColumnSpec::text("goodstype", "钢种", 70));
    const Column GoodsCz = add(ColumnSpec::text("GoodsCz", "材质", 70));
    const Column GoodsCd = add(ColumnSpec::text("GoodsCd", "产地", 60));
    const Column number = add(ColumnSpec::summed("number", DecimalClass::Quantity, "数量", 85));
    const Column weight = add(ColumnSpec::summed("weight", DecimalClass::Quantity, "重量", 85));
    const Column price = add(ColumnSpec::figure("price", DecimalClass::Price, "单价", 70));
    const Column money = add(ColumnSpec::summed("money", DecimalClass::Amount, "金额", 105));
    const Column cjtype = add(ColumnSpec::text("cjtype", "计价方式", 60));
    const Column hxl = add(ColumnSpec::figure("hxl", DecimalClass::None, "理论换算值", 70).hiddenByDefault());
    const Column cbprice = add(ColumnSpec::figure("cbprice", DecimalClass::Price, "成本价", 70).hiddenByDefault());
    const Column memo = add(ColumnSpec::text("memo", "备注", 100));
};

// Sales ranking (grid "saleph").
struct SalesRankingColumns : ColumnSet
{
    SalesRankingColumns() : ColumnSet(QStringLiteral("saleph")) {}

    const Column Goodscode = add(ColumnSpec::text("Goodscode", "钢材编号", 85));
    const Column GoodsName = add(ColumnSpec::text("GoodsName", "钢材名称", 90));
    const Column GoodsUnit = add(ColumnSpec::text("GoodsUnit", "规格", 90));
    const Column Units = add(ColumnSpec::text("Units", "单位", 40));
    const Column GoodsType = add(ColumnSpec::text("GoodsType", "钢种", 70));
    const Column GoodsCz = add(ColumnSpec::text("GoodsCz", "材质", 70));
    const Column GoodsCd = add(ColumnSpec::text("GoodsCd", "产地", 60));
    // sold, net of returns
    const Column S_Num = add(ColumnSpec::summed("S_Num", DecimalClass::Quantity, "销售数量", 85));
    const Column S_Weight = add(ColumnSpec::summed("S_Weight", DecimalClass::Quantity, "销售重量", 85));
    const Column S_Price = add(ColumnSpec::summed("S_Price", DecimalClass::Amount, "销售金额", 105));
};

} // namespace kesvar
