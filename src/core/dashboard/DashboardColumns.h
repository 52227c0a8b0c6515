#pragma once

#include "core/data/ColumnSet.h"

namespace kesvar {

// The columns of the dashboard's row sets, declared once: the rows' names, the command line's names
// and types, and the titles the charts give their series. No grid shows them.

// The cards: one row per card.
struct DashboardCardColumns : ColumnSet
{
    const Column key = add(ColumnSpec::text("key", "项目", 100));
    const Column caption = add(ColumnSpec::text("caption", "名称", 100));
    const Column value = add(ColumnSpec::figure("value", DecimalClass::Amount, "本期", 100));
    // the same figure for the same days of last month; empty where a card has no comparison
    const Column previous = add(ColumnSpec::figure("previous", DecimalClass::Amount, "上月同期", 100));
};

// Sales and purchases per month.
struct DashboardBusinessColumns : ColumnSet
{
    const Column month = add(ColumnSpec::text("month", "月份", 70));
    const Column sales_amount = add(ColumnSpec::summed("sales_amount", DecimalClass::Amount, "销售金额", 100));
    const Column sales_weight = add(ColumnSpec::summed("sales_weight", DecimalClass::Quantity, "销售重量", 80));
    const Column purchase_amount = add(ColumnSpec::summed("purchase_amount", DecimalClass::Amount, "采购金额", 100));
    const Column purchase_weight = add(ColumnSpec::summed("purchase_weight", DecimalClass::Quantity, "采购重量", 80));
};

// Gross margin per month: sales at price, the same lines at cost, the difference.
struct DashboardMarginColumns : ColumnSet
{
    const Column month = add(ColumnSpec::text("month", "月份", 70));
    const Column sales_amount = add(ColumnSpec::summed("sales_amount", DecimalClass::Amount, "销售金额", 100));
    const Column cost = add(ColumnSpec::summed("cost", DecimalClass::Amount, "销售成本", 100));
    const Column margin = add(ColumnSpec::summed("margin", DecimalClass::Amount, "毛利", 100));
};

// Stock at cost per warehouse.
struct DashboardWarehouseColumns : ColumnSet
{
    const Column warehouse = add(ColumnSpec::text("warehouse", "仓库", 100));
    const Column value = add(ColumnSpec::summed("value", DecimalClass::Amount, "库存金额", 100));
    const Column weight = add(ColumnSpec::summed("weight", DecimalClass::Quantity, "库存重量", 80));
};

// The products sold most by weight.
struct DashboardTopColumns : ColumnSet
{
    const Column GoodsCode = add(ColumnSpec::text("GoodsCode", "钢材编码", 90));
    const Column GoodsName = add(ColumnSpec::text("GoodsName", "钢材名称", 110));
    const Column S_Weight = add(ColumnSpec::summed("S_Weight", DecimalClass::Quantity, "销售重量", 80));
    const Column S_Price = add(ColumnSpec::summed("S_Price", DecimalClass::Amount, "销售金额", 100));
};

} // namespace kesvar
