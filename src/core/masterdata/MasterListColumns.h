/*
 * Declares, one struct per grid, which table columns the product list, the partner list and the
 * opening-stock grid show, and their settings. Each struct hands its grid name to the ColumnSet
 * base, then adds its columns through default member initialisers, which run in declaration order.
 * Moving a member therefore changes the order of the add() calls. Each identifier string names a
 * column of a select result: the product and partner ones match the column names in
 * Products::fields() and Partners::fields(), and the warehouse ones match the query in
 * Products::openingStock().
 */
#pragma once

#include "core/data/ColumnSet.h"

namespace kesvar {

// The columns of the master-data lists' grids, declared once. Their rows hold every column of the
// table (the record's fields); these are the ones the grids show. Identifiers are the keys.

// The pricing bases ("数量", "重量") as the pick list of a grid cell reads them.
inline constexpr const char *PricingBasisPickList = "(SELECT '数量' AS name UNION ALL SELECT '重量' AS name) cjtypes";

// The product list (grid "goods").
struct ProductListColumns : ColumnSet
{
    // GoodsID and flag are in the rows but are not added, so the grid never offers them.
    ProductListColumns() : ColumnSet(QStringLiteral("goods")) {}

    const Column GoodsCode = add(ColumnSpec::text("GoodsCode", "编号", 90));
    const Column GoodsName = add(ColumnSpec::text("GoodsName", "名称", 120));
    const Column GoodsUnit = add(ColumnSpec::text("GoodsUnit", "规格型号", 115));
    const Column goodstype = add(ColumnSpec::text("goodstype", "钢种", 70));
    const Column goodscz = add(ColumnSpec::text("goodscz", "材质", 95));
    const Column goodscd = add(ColumnSpec::text("goodscd", "产地", 80));
    const Column Units = add(ColumnSpec::text("Units", "数量单位", 60));
    // The conversion value takes DecimalClass::None, unlike the prices (Price) and stock limits
    // (Quantity).
    const Column hxl = add(ColumnSpec::figure("hxl", DecimalClass::None, "理论换算值", 80));
    const Column Dprice = add(ColumnSpec::figure("Dprice", DecimalClass::Price, "最新吨价", 80));
    // Both price dates start hidden, while the prices beside them show.
    const Column Ddate = add(ColumnSpec::date("Ddate", "吨价日期", 85).hiddenByDefault());
    const Column Gprice = add(ColumnSpec::figure("Gprice", DecimalClass::Price, "最新根价", 80));
    const Column Gdate = add(ColumnSpec::date("Gdate", "根价日期", 85).hiddenByDefault());
    const Column Upnum = add(ColumnSpec::figure("Upnum", DecimalClass::Quantity, "库存上限", 75));
    const Column downnum = add(ColumnSpec::figure("downnum", DecimalClass::Quantity, "库存下限", 75));
    const Column Goodwz = add(ColumnSpec::text("Goodwz", "货位", 70));
    const Column barcode = add(ColumnSpec::text("barcode", "速查码", 70));
    const Column memo = add(ColumnSpec::text("memo", "备注", 150));
};

// The partner list (grid "Custom").
struct PartnerListColumns : ColumnSet
{
    PartnerListColumns() : ColumnSet(QStringLiteral("Custom")) {}

    const Column CustCode = add(ColumnSpec::text("CustCode", "编号", 80));
    const Column CustName = add(ColumnSpec::text("CustName", "往来单位名称", 180));
    const Column barCode = add(ColumnSpec::text("barCode", "速查码", 110));
    const Column Contact = add(ColumnSpec::text("Contact", "联系人", 70));
    const Column Tel = add(ColumnSpec::text("Tel", "联系电话", 105));
    const Column Mobile = add(ColumnSpec::text("Mobile", "手机", 100));
    const Column Fax = add(ColumnSpec::text("Fax", "传真号", 100));
    const Column Address = add(ColumnSpec::text("Address", "地址", 180));
    // Zip through BankAccount start hidden; the contact columns before them show.
    const Column Zip = add(ColumnSpec::text("Zip", "邮编", 60).hiddenByDefault());
    const Column Email = add(ColumnSpec::text("Email", "Email", 120).hiddenByDefault());
    const Column URL = add(ColumnSpec::text("URL", "网址", 120).hiddenByDefault());
    const Column BankName = add(ColumnSpec::text("BankName", "开户银行", 120).hiddenByDefault());
    const Column BankAccount = add(ColumnSpec::text("BankAccount", "账户名称", 120).hiddenByDefault());
    const Column gys = add(ColumnSpec::boolean("gys", "供应商", 50));
    const Column kh = add(ColumnSpec::boolean("kh", "客户", 50));
    const Column Memo = add(ColumnSpec::text("Memo", "备注", 150));
    // The opening balance is declared with summed(), while the credit limit next to it uses
    // figure().
    const Column OpenBalance = add(ColumnSpec::summed("OpenBalance", DecimalClass::Amount, "期初余额", 100));
    const Column CreditLimit = add(ColumnSpec::figure("CreditLimit", DecimalClass::Amount, "信用额度", 100));
};

// A product's opening stock per warehouse (grid "DepotStart").
struct OpeningStockColumns : ColumnSet
{
    OpeningStockColumns() : ColumnSet(QStringLiteral("DepotStart")) {}

    const Column DictName = add(ColumnSpec::text("DictName", "仓库", 110));
    // Quantity and weight are declared with summed(), and the price with figure().
    const Column StartNum = add(ColumnSpec::summed("StartNum", DecimalClass::Quantity, "期初数量", 80));
    const Column Startweight = add(ColumnSpec::summed("Startweight", DecimalClass::Quantity, "期初重量", 80));
    const Column StartPrice = add(ColumnSpec::figure("StartPrice", DecimalClass::Price, "期初单价", 80));
    // The pricing basis reads its choices from PricingBasisPickList.
    // Products::replaceOpeningStock() length-checks the chosen text before storing it in cjtype.
    const Column Cjtype = add(ColumnSpec::text("Cjtype", "计价方式", 70).withPickList(PricingBasisPickList));
};

} // namespace kesvar
