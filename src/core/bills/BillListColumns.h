/*
 * Declares the column sets for the bill grids and for the product and partner pickers. Each set is
 * a struct whose members are Column handles, registered through add in declaration order. Each
 * ColumnSpec gives a key, a title, a width and a kind: text, date, boolean, a figure with its
 * decimal class, or a summed figure. Default member initialisers run before a constructor body, so
 * the grid orders set by the constructors see every column.
 */
#pragma once

#include "core/data/ColumnSet.h"
#include "core/masterdata/MasterListColumns.h"

namespace kesvar {

// The columns of the bill lists and pickers, declared once: the rows' names, the grids' defaults,
// the command line's names. Identifiers are the keys.

// The bill search's found bills (grid "Bill"): T_Bill columns.
struct BillListColumns : ColumnSet
{
    BillListColumns();

    // Member order is the registration order, not the grid order; in the grid, UserName, Maker and
    // F_Flag come before Fptype and Ystype.
    const Column BillCode = add(ColumnSpec::text("BillCode", "单据编号", 140));
    const Column BillType = add(ColumnSpec::text("BillType", "单据类型", 70));
    const Column AddDate = add(ColumnSpec::date("AddDate", "单据日期", 80));
    const Column DepotName = add(ColumnSpec::text("DepotName", "仓库", 80));
    const Column CustName = add(ColumnSpec::text("CustName", "往来单位", 150));
    const Column InOrOut = add(ColumnSpec::text("InOrOut", "出入库", 50));
    const Column OldCode = add(ColumnSpec::text("OldCode", "原始单号", 90));
    const Column Fptype = add(ColumnSpec::text("Fptype", "发票类型", 70).hiddenByDefault());
    const Column Ystype = add(ColumnSpec::text("Ystype", "运输方式", 70).hiddenByDefault());
    const Column UserName = add(ColumnSpec::text("UserName", "业务员", 60));
    const Column Maker = add(ColumnSpec::text("Maker", "制单人", 60));
    const Column F_Flag = add(ColumnSpec::boolean("F_Flag", "已审核", 50));
    // Yspiao and yfkuan have no title and width 0, and are absent from the grid order.
    const Column Yspiao = add(ColumnSpec::boolean("Yspiao", "", 0));
    const Column yfkuan = add(ColumnSpec::boolean("yfkuan", "", 0));
    const Column memo = add(ColumnSpec::text("memo", "备注", 120));
};

// The lines of a found bill (grid "BillDetail"): `money` is price × priced quantity.
struct BillDetailColumns : ColumnSet
{
    BillDetailColumns();

    // BillDetailID and BillCode have no title and width 0, and no place in the grid order.
    const Column BillDetailID = add(ColumnSpec::figure("BillDetailID", DecimalClass::None, "", 0));
    const Column BillCode = add(ColumnSpec::text("BillCode", "", 0));
    const Column GoodsCode = add(ColumnSpec::text("GoodsCode", "钢材编号", 85));
    const Column GoodsName = add(ColumnSpec::text("GoodsName", "钢材名称", 90));
    const Column GoodsUnit = add(ColumnSpec::text("GoodsUnit", "规格", 95));
    const Column GoodsCz = add(ColumnSpec::text("GoodsCz", "材质", 70));
    const Column GoodsCd = add(ColumnSpec::text("GoodsCd", "产地", 60));
    const Column Units = add(ColumnSpec::text("Units", "单位", 40));
    // Keys here are lower-case where BillFormColumns capitalises them (Cjtype, Number, Price,
    // Money), so a case-sensitive match across the two sets fails.
    const Column cjtype = add(ColumnSpec::text("cjtype", "计价方式", 60));
    // Count, weight and money are summed columns; price and cost price are plain figures of the
    // Price class.
    const Column number = add(ColumnSpec::summed("number", DecimalClass::Quantity, "数量", 60));
    const Column weight = add(ColumnSpec::summed("weight", DecimalClass::Quantity, "重量", 70));
    const Column price = add(ColumnSpec::figure("price", DecimalClass::Price, "单价", 70));
    const Column money = add(ColumnSpec::summed("money", DecimalClass::Amount, "金额", 85));
    const Column cbprice = add(ColumnSpec::figure("cbprice", DecimalClass::Price, "成本价", 70).hiddenByDefault());
    // hxl is declared with no title and width 0, and left out of the grid order.
    const Column hxl = add(ColumnSpec::figure("hxl", DecimalClass::None, "", 0));
    const Column memo = add(ColumnSpec::text("memo", "备注", 100));
};

// The bill window's lines (grid "BillForm"): `Cmoney` is the line's amount for the sums.
struct BillFormColumns : ColumnSet
{
    BillFormColumns();

    const Column BillDetailID = add(ColumnSpec::figure("BillDetailID", DecimalClass::None, "", 0));
    // Only the code column gets a button, and only the basis column gets a pick list,
    // PricingBasisPickList.
    const Column GoodsCode = add(ColumnSpec::text("GoodsCode", "钢材编号", 85).withButton());
    const Column GoodsName = add(ColumnSpec::text("GoodsName", "钢材名称", 70));
    const Column GoodsUnit = add(ColumnSpec::text("GoodsUnit", "规格", 112));
    const Column GoodsCz = add(ColumnSpec::text("GoodsCz", "材质", 92));
    const Column GoodsCd = add(ColumnSpec::text("GoodsCd", "产地", 45));
    const Column Units = add(ColumnSpec::text("Units", "单位", 40));
    const Column Number = add(ColumnSpec::summed("Number", DecimalClass::Quantity, "数量", 74));
    const Column weight = add(ColumnSpec::summed("weight", DecimalClass::Quantity, "重量", 74));
    const Column Cjtype = add(ColumnSpec::text("Cjtype", "计价方式", 60).withPickList(PricingBasisPickList));
    const Column Price = add(ColumnSpec::figure("Price", DecimalClass::Price, "单价", 70));
    const Column Money = add(ColumnSpec::summed("Money", DecimalClass::Amount, "金额", 85));
    // Cmoney is a plain figure with no title and width 0, outside the grid order; BillLineRows
    // fills it with BillLine::amount, while Money holds the stored amount.
    const Column Cmoney = add(ColumnSpec::figure("Cmoney", DecimalClass::Amount, "", 0));
    // The ratio column here has a title and is hidden by default, unlike the untitled hxl in
    // BillDetailColumns.
    const Column hxl = add(ColumnSpec::figure("hxl", DecimalClass::None, "理论换算值", 80).hiddenByDefault());
    const Column cbprice = add(ColumnSpec::figure("cbprice", DecimalClass::Price, "成本价", 80).hiddenByDefault());
    const Column memo = add(ColumnSpec::text("memo", "备注", 56));
};

// The product picker (grid "SelectGoods").
struct ProductPickerColumns : ColumnSet
{
    // Neither picker set calls setGridOrder in its constructor.
    ProductPickerColumns() : ColumnSet(QStringLiteral("SelectGoods")) {}

    const Column GoodsCode = add(ColumnSpec::text("GoodsCode", "钢材编号", 100));
    const Column GoodsName = add(ColumnSpec::text("GoodsName", "钢材名称", 110));
    const Column GoodsUnit = add(ColumnSpec::text("GoodsUnit", "规格", 115));
    const Column goodstype = add(ColumnSpec::text("goodstype", "钢种", 70));
    // Material and origin keys are lower-case here (goodscz, goodscd), against GoodsCz and GoodsCd
    // in the line sets.
    const Column goodscz = add(ColumnSpec::text("goodscz", "材质", 95));
    const Column goodscd = add(ColumnSpec::text("goodscd", "产地", 70));
    const Column Units = add(ColumnSpec::text("Units", "单位", 45));
    const Column Gprice = add(ColumnSpec::figure("Gprice", DecimalClass::Price, "最新根价", 80));
    const Column Dprice = add(ColumnSpec::figure("Dprice", DecimalClass::Price, "最新吨价", 80));
    const Column hxl = add(ColumnSpec::figure("hxl", DecimalClass::None, "理论换算值", 80));
    const Column barcode = add(ColumnSpec::text("barcode", "速查码", 70));
    const Column Goodwz = add(ColumnSpec::text("Goodwz", "存放位置", 80).hiddenByDefault());
};

// The partner picker (grid "SelectCust").
struct PartnerPickerColumns : ColumnSet
{
    PartnerPickerColumns() : ColumnSet(QStringLiteral("SelectCust")) {}

    const Column CustCode = add(ColumnSpec::text("CustCode", "单位编号", 90));
    const Column CustName = add(ColumnSpec::text("CustName", "单位名称", 200));
    const Column barCode = add(ColumnSpec::text("barCode", "速查码", 110));
    const Column Contact = add(ColumnSpec::text("Contact", "联系人", 70));
    const Column Tel = add(ColumnSpec::text("Tel", "联系电话", 110));
    const Column Mobile = add(ColumnSpec::text("Mobile", "手机", 110));
    const Column Address = add(ColumnSpec::text("Address", "地址", 200));
    const Column CustType = add(ColumnSpec::text("CustType", "单位类型", 70).hiddenByDefault());
    // OpenBalance is summed; CreditLimit is a plain Amount figure.
    const Column OpenBalance = add(ColumnSpec::summed("OpenBalance", DecimalClass::Amount, "期初余额", 100));
    const Column CreditLimit = add(ColumnSpec::figure("CreditLimit", DecimalClass::Amount, "信用额度", 100));
};

} // namespace kesvar
