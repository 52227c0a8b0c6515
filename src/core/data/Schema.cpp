#include "core/data/Schema.h"

namespace kesvar::Schema {

namespace {

ColumnDef id(const char *name) { return {QString::fromLatin1(name), ColumnType::AutoId}; }
ColumnDef text(const char *name, int size = 50) { return {QString::fromLatin1(name), ColumnType::Text, size}; }
// Compared without regard to letter case by every statement (grid keys, dictionary codes, mapping keys).
ColumnDef key(const char *name, int size = 50) { return {QString::fromLatin1(name), ColumnType::CaseInsensitiveText, size}; }
ColumnDef memo(const char *name) { return {QString::fromLatin1(name), ColumnType::Memo}; }
ColumnDef dbl(const char *name) { return {QString::fromLatin1(name), ColumnType::Double}; }
ColumnDef integer(const char *name) { return {QString::fromLatin1(name), ColumnType::Integer}; }
ColumnDef boolean(const char *name) { return {QString::fromLatin1(name), ColumnType::Bool}; }
ColumnDef date(const char *name) { return {QString::fromLatin1(name), ColumnType::Date}; }
ColumnDef moment(const char *name) { return {QString::fromLatin1(name), ColumnType::DateTime}; }
// A column added to an existing table by a later schema version.
ColumnDef since(int version, ColumnDef column)
{
    column.since = version;
    return column;
}

std::vector<TableDef> buildTables()
{
    std::vector<TableDef> t;
    t.push_back({"T_Bill", {
        id("BillID"), text("BillCode", 30), text("DepotName"), text("CustName", 200), text("BillType"),
        date("AddDate"), text("InOrOut", 10), text("OldCode"), text("Fptype"), text("Ystype"),
        text("UserName"), text("Maker"), integer("sign"), boolean("F_Flag"), memo("memo"),
        boolean("Yspiao"), boolean("yfkuan"), boolean("diaobo")}});
    t.push_back({"T_BillDetail", {
        id("BillDetailID"), text("BillCode"), text("GoodsCode"), text("GoodsName"), text("GoodsUnit"),
        text("Units", 20), dbl("Number"), dbl("Price"), dbl("Money"), integer("f_flag"), text("GoodsCz"),
        text("GoodsCd"), dbl("weight"), text("memo"), text("Cjtype"), dbl("hxl"), dbl("cbprice"),
        // Copies of the bill's AddDate, sign and DepotName, and for a transfer its receiving warehouse
        // (NULL on other bills), kept by BillLineCopies: stock figures over millions of lines then
        // need no look-up of each line's bill.
        since(4, date("AddDate")), since(4, integer("sign")), since(4, text("DepotName")),
        since(4, text("ToDepot", 200))}});
    t.push_back({"T_Goods", {
        id("GoodsID"), text("GoodsCode"), text("GoodsName"), text("GoodsUnit"), text("Units"),
        text("barcode"), text("goodstype"), text("goodscz"), text("goodscd"), dbl("Dprice"), dbl("Gprice"),
        date("Ddate"), date("Gdate"), dbl("Upnum"), dbl("downnum"), dbl("hxl"), text("Goodwz"), memo("memo"),
        boolean("flag")}});
    t.push_back({"T_DepotStart", {
        text("GoodsCode"), text("DepotName"), dbl("StartNum"), dbl("startweight"), dbl("StartPrice"),
        text("cjtype")}});
    t.push_back({"T_Custom", {
        id("CustID"), text("CustCode", 100), text("CustName", 200), text("Contact"), text("Address", 200),
        text("Zip"), text("Fax"), text("Email", 100), text("Tel"), memo("Memo"), text("CustType", 20),
        text("Mobile"), text("BankName"), text("BankAccount"), text("URL", 120),
        text("Field1"), text("Field2"), text("Field3"), text("Field4"), text("Field5"),
        dbl("Field6"), dbl("Field7"), dbl("Field8"), date("Field9"), date("Field10"),
        text("barCode"), boolean("gys"), boolean("kh"), boolean("flag"),
        // What the partner owed (positive) or was owed (negative) before the first bill; a credit
        // limit of 0 means none.
        since(10, dbl("OpenBalance")), since(10, dbl("CreditLimit"))}});
    t.push_back({"T_DepotName", {id("ID"), text("DictName"), text("DictType")}});
    t.push_back({"T_Other", {id("ID"), text("Name"), key("Type")}});
    t.push_back({"T_Company", {
        text("Company", 200), text("Contact"), text("Address", 200), text("Zip"), text("Tel"), text("Fax"),
        text("Email", 100)}});
    t.push_back({"T_momeryprice", {
        text("CustName", 200), text("GoodsCode"), text("Sort"), dbl("lastprice"), date("lastdate"),
        // The basis the price was remembered under; empty in rows written before it was kept.
        since(3, text("cjtype"))}});
    t.push_back({"T_SoftInfo", {
        text("SoftName", 100), text("Version"), integer("DotPrice"), integer("DotNum"), integer("DotMon"),
        text("Cost"),
        // What a bill that takes a warehouse below zero meets: "允许", "提示" (empty counts as this) or "禁止".
        since(6, text("NegStock", 10)),
        // Which window is in front after login: "导航图" (empty counts as this) or "经营概况".
        since(8, text("FrontWindow", 10))}});
    t.push_back({"Dict_Bill", {text("Name"), text("BillType", 2), boolean("S_Cust"), boolean("show")}});
    t.push_back({"Dict_ClearData", {integer("id"), text("Action", 100), memo("SQL"), boolean("F_Flag")}});
    t.push_back({"T_Import", {
        id("ImportID"), key("TableName"), text("S_Field", 30), text("FieldName"), text("F_Field")}});
    t.push_back({"T_FieldShow", {
        key("TableName"), text("Field"), text("Name", 100), integer("ShowID"), integer("Width"),
        boolean("show"), integer("SumField"), integer("DotSize"), integer("ShowButton"), integer("combo"),
        text("com_table", 200), text("Color"), integer("ShowUp")}});
    t.push_back({"T_User", {
        id("UserID"), text("UserName"), text("Password", 255), text("PartName"), text("Remark", 200),
        integer("Permit"), boolean("IsUser")}});
    t.push_back({"T_Part", {id("PartID"), text("PartName"), text("Remark", 200)}});
    t.push_back({"T_PartAuthority", {
        id("PartAuthorityID"), text("PartName"), text("Code", 10), text("FunctionName"), boolean("Authority"),
        integer("Tag")}});
    t.push_back({"T_UserAuthority", {
        id("UserAuthorityID"), text("UserName"), text("Code", 10), text("FunctionName"), boolean("Authority"),
        integer("Tag")}});
    t.push_back({"T_System", {text("Code", 10), text("FunctionName"), boolean("Authority"), integer("Tag")}});
    t.push_back({"T_SchemaVersion", {integer("Version")}});
    // Who did what: rows are only ever added (data initialisation may clear them on request).
    t.push_back({"T_OperationLog", {
        id("LogID"), moment("LogTime"), text("UserName"), text("Workstation", 100), text("Action", 20),
        text("ObjectKind", 20), text("ObjectKey", 200), text("Detail", 500)}, 3});
    // The bill lines' movements summed per product, warehouse and month, kept by triggers on the
    // lines (MonthlySums): a cache of what the lines say, so that stock figures read a few rows per
    // product and month instead of ten years of lines. In* are the receipts, Out* the issues (signed),
    // the plain figures all movements; NetMoves counts the movements that are no side of a transfer.
    t.push_back({"T_StockMonth", {
        text("GoodsCode"), text("DepotName", 200), date("Month"), integer("Moves"), integer("NetMoves"),
        integer("InMoves"), integer("OutMoves"), dbl("Number"), dbl("Weight"), dbl("Value"), dbl("Priced"),
        dbl("InNumber"), dbl("InWeight"), dbl("InValue"), dbl("OutNumber"), dbl("OutWeight"), dbl("OutValue"),
        // The receipts as first in, first out layers (quantities below 0 count as 0): Layer* all that
        // enter this warehouse, NetLayer* those that are no side of a transfer (the layers over all
        // warehouses). Whole months of them value the stock on hand without reading their lines.
        since(14, dbl("LayerNumber")), since(14, dbl("LayerWeight")), since(14, dbl("LayerValue")),
        since(14, dbl("NetLayerNumber")), since(14, dbl("NetLayerWeight")), since(14, dbl("NetLayerValue"))}, 9});
    // Money received from (收款) or paid to (付款) a partner, numbered like bills.
    t.push_back({"T_Payment", {
        id("PayID"), text("PayCode", 30), text("Kind", 10), date("AddDate"), text("CustName", 200), dbl("Money"),
        text("Method"), memo("memo"), text("Maker"), boolean("F_Flag"), moment("AddTime")}, 10});
    // What raised (Debit) and lowered (Credit) each partner's balance per month, kept by triggers on
    // bills, their lines and payments (PartnerMonthlySums): balances over years of business read a
    // few rows per partner. Entries counts the lines and payments summed into the month.
    t.push_back({"T_PartnerMonth", {
        text("CustName", 200), date("Month"), integer("Entries"), dbl("Debit"), dbl("Credit")}, 13});
    // The monthly movement sums added up per year (the same keys and figures, the layers apart), so
    // that stock up to a date reads ten years from ten rows per product and warehouse; kept by the
    // same triggers as the months.
    t.push_back({"T_StockYear", {
        text("GoodsCode"), text("DepotName", 200), date("Year"), integer("Moves"), integer("NetMoves"),
        integer("InMoves"), integer("OutMoves"), dbl("Number"), dbl("Weight"), dbl("Value"), dbl("Priced"),
        dbl("InNumber"), dbl("InWeight"), dbl("InValue"), dbl("OutNumber"), dbl("OutWeight"), dbl("OutValue")}, 15});
    return t;
}

// The movement sums' figures that the stock reports add up, as index columns.
const QString kReportedStockSums = QStringLiteral("Moves, NetMoves, InMoves, OutMoves, Number, Weight, Value, InNumber,"
                                                  " InWeight, InValue, OutNumber, OutWeight, OutValue");

std::vector<IndexDef> buildIndexes()
{
    return {
        // Duplicate codes would merge two products' stock, two partners' business and make logins
        // ambiguous; the editors check first and show their own messages.
        {"UX_Goods_GoodsCode", "T_Goods", "GoodsCode", true},
        {"UX_Custom_CustCode", "T_Custom", "CustCode", true},
        {"UX_User_UserName", "T_User", "UserName", true},
        {"UX_Bill_BillCode", "T_Bill", "BillCode", true},
        {"IX_BillDetail_BillCode", "T_BillDetail", "BillCode", false, 2, 12},
        {"IX_BillDetail_GoodsCode", "T_BillDetail", "GoodsCode", false, 2, 11},
        {"IX_Bill_Type_Date", "T_Bill", "BillType, AddDate", false, 2},
        {"IX_Bill_AddDate", "T_Bill", "AddDate", false, 2},
        {"IX_DepotStart_GoodsCode", "T_DepotStart", "GoodsCode", false, 2},
        {"IX_FieldShow_TableName", "T_FieldShow", "TableName", false, 2},
        {"IX_momeryprice_Key", "T_momeryprice", "GoodsCode, CustName, Sort", false, 2, 6},
        // Two workstations saving the first bill of a partner and product at once must leave one row,
        // or the proposal would depend on which row the engine happens to read first.
        {"UX_momeryprice_Key", "T_momeryprice", "GoodsCode, CustName, Sort", true, 6},
        {"IX_OperationLog_LogTime", "T_OperationLog", "LogTime", false, 3},
        // Stock figures read lines through the header until the lines carried their own copies.
        {"IX_BillDetail_Stock", "T_BillDetail", "GoodsCode, BillCode, Number, weight, cbprice, Cjtype, Price", false, 3, 4},
        {"IX_Bill_Stock", "T_Bill", "BillCode, AddDate, sign, DepotName, diaobo", false, 3, 4},
        // Every stock figure reads this alone: a product's movements in date and entry order (the
        // order first in, first out consumes them), with all they carry.
        {"IX_BillDetail_Movement", "T_BillDetail",
         "GoodsCode, AddDate, BillDetailID, sign, Number, weight, cbprice, Cjtype, DepotName, ToDepot", false, 4},
        // The lines of one period (a month's receipts and issues, the ledger's rows) without reading ten years.
        {"IX_BillDetail_AddDate", "T_BillDetail", "AddDate", false, 4},
        // One row per product, warehouse and month; the triggers add to it by this key.
        {"UX_StockMonth_Key", "T_StockMonth", "GoodsCode, DepotName, Month", true, 9},
        // A product's layers month by month from the newest, over all warehouses or one.
        {"IX_StockMonth_Layers", "T_StockMonth",
         "GoodsCode, Month, DepotName, LayerNumber, LayerWeight, LayerValue, NetLayerNumber, NetLayerWeight, NetLayerValue",
         false, 14},
        // Partner accounts: one partner's bills and payments in date order, and each bill's amount
        // summed from its lines without visiting them.
        {"UX_Payment_PayCode", "T_Payment", "PayCode", true, 10},
        {"IX_Payment_Partner", "T_Payment", "CustName, AddDate", false, 10},
        {"IX_Bill_Partner", "T_Bill", "CustName, AddDate", false, 10},
        {"IX_BillDetail_Amount", "T_BillDetail", "BillCode, Money", false, 10},
        // The bill search by product: from a product code and each of its names on the lines to the
        // numbers of their bills, without reading the lines; it also serves every look-up by code.
        {"IX_BillDetail_Goods", "T_BillDetail", "GoodsCode, GoodsName, BillCode", false, 11},
        // A bill's lines with the figures the business statistics sum: a year of trading bills
        // (numbered by type and date, so neighbours here) is read without visiting ten years of
        // line rows. It also serves every look-up of a bill's lines, in place of the bare BillCode.
        {"IX_BillDetail_Trading", "T_BillDetail", "BillCode, GoodsCode, Number, weight, Price, Cjtype", false, 12},
        // One row per partner and month, which the triggers add to by this key; the payments of the
        // last days (the current month's balances, the ageing's three months) by date.
        {"UX_PartnerMonth_Key", "T_PartnerMonth", "CustName, Month", true, 13},
        {"IX_Payment_AddDate", "T_Payment", "AddDate", false, 13},
        // One row per product, warehouse and year, added to by this key like the months.
        {"UX_StockYear_Key", "T_StockYear", "GoodsCode, DepotName, Year", true, 15},
        // The figures the stock reports sum, read without the rows: every product's years, and the
        // months of a period for all products (a month's rows lie spread over the whole table).
        {"IX_StockYear_Figures", "T_StockYear", "GoodsCode, DepotName, Year, " + kReportedStockSums, false, 15},
        {"IX_StockMonth_Period", "T_StockMonth", "Month, GoodsCode, DepotName, " + kReportedStockSums, false, 15},
    };
}

} // namespace

QString createIndexSql(const IndexDef &index)
{
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), index.name, index.table, index.columns);
}

bool existsAt(const IndexDef &index, int version)
{
    return index.since <= version && (index.until == 0 || index.until > version);
}

std::vector<IndexDef> lookupIndexes(const QString &table)
{
    std::vector<IndexDef> found;
    for (const IndexDef &index : indexes())
        if (!index.unique && existsAt(index, CurrentVersion) && index.table.compare(table, Qt::CaseInsensitive) == 0)
            found.push_back(index);
    return found;
}

const std::vector<TableDef> &tables()
{
    static const std::vector<TableDef> all = buildTables();
    return all;
}

const std::vector<IndexDef> &indexes()
{
    static const std::vector<IndexDef> all = buildIndexes();
    return all;
}

const TableDef *table(const QString &name)
{
    for (const TableDef &t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

int textLength(const QString &tableName, const QString &column)
{
    const TableDef *def = table(tableName);
    if (!def)
        return 0;
    for (const ColumnDef &c : def->columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0)
            return c.type == ColumnType::Text || c.type == ColumnType::CaseInsensitiveText ? c.size : 0;
    return 0;
}

} // namespace kesvar::Schema
