/*
 * Builds the column sets behind the business statistics grids. A summary set adds only its
 * subject's text columns and leaves the other subject members as invalid Columns. It then adds
 * nine summed figure columns in three groups, each titled "group|figure" with the group name taken
 * from the mode. businessSummaryColumns() builds all nine subject-and-mode sets once in a static
 * table and returns references to them. The detail set fixes the order its grid shows.
 */
#include "core/stats/StatsColumns.h"

#include <array>

namespace kesvar {

namespace {

// The titles above the three groups of a summary, by mode.
std::array<const char *, 3> groupTitles(StatsMode mode)
{
    // All breaks out of the switch, so the return after it covers All and any value outside the
    // three cases.
    switch (mode) {
    case StatsMode::Purchase: return {"本期采购", "采购退货", "采购合计"};
    case StatsMode::Sales: return {"本期销售", "销售退货", "销售合计"};
    case StatsMode::All: break;
    }
    return {"采购合计", "销售合计", "全部合计"};
}

ColumnSpec groupColumn(const char *key, StatsMode mode, int group, DecimalClass decimals, const char *title, int width)
{
    // Joins group and figure with '|': Sales mode, group 1, "数量" gives "销售退货|数量". The summed spec
    // is made with an empty title and the joined one is set afterwards.
    const QString groupTitle = QString::fromUtf8(groupTitles(mode).at(group)) + QLatin1Char('|') + QString::fromUtf8(title);
    ColumnSpec spec = ColumnSpec::summed(key, decimals, "", width);
    spec.title = groupTitle;
    return spec;
}

} // namespace

BusinessSummaryColumns::BusinessSummaryColumns(SummarySubject subject, StatsMode mode)
    : ColumnSet(BusinessStats::summaryGridKey(subject, mode))
    , CustName(subject == SummarySubject::Partner ? add(ColumnSpec::text("CustName", "往来单位名称", 200)) : Column())
    , GoodsCode(subject == SummarySubject::Product ? add(ColumnSpec::text("GoodsCode", "钢材编号", 85)) : Column())
    , GoodsName(subject == SummarySubject::Product ? add(ColumnSpec::text("GoodsName", "钢材名称", 90)) : Column())
    , GoodsUnit(subject == SummarySubject::Product ? add(ColumnSpec::text("GoodsUnit", "规格", 90)) : Column())
    , Units(subject == SummarySubject::Product ? add(ColumnSpec::text("Units", "单位", 40)) : Column())
    , GoodsType(subject == SummarySubject::Product ? add(ColumnSpec::text("GoodsType", "钢种", 70)) : Column())
    , Name(subject == SummarySubject::Salesperson ? add(ColumnSpec::text("Name", "业务员", 90)) : Column())
    , C_Num(add(groupColumn("C_Num", mode, 0, DecimalClass::Quantity, "数量", 85)))
    , c_weight(add(groupColumn("c_weight", mode, 0, DecimalClass::Quantity, "重量", 85)))
    , c_price(add(groupColumn("c_price", mode, 0, DecimalClass::Amount, "金额", 105)))
    , q_num(add(groupColumn("q_num", mode, 1, DecimalClass::Quantity, "数量", 85)))
    , q_weight(add(groupColumn("q_weight", mode, 1, DecimalClass::Quantity, "重量", 85)))
    , q_price(add(groupColumn("q_price", mode, 1, DecimalClass::Amount, "金额", 105)))
    , s_num(add(groupColumn("s_num", mode, 2, DecimalClass::Quantity, "数量", 85)))
    , s_weight(add(groupColumn("s_weight", mode, 2, DecimalClass::Quantity, "重量", 85)))
    , s_price(add(groupColumn("s_price", mode, 2, DecimalClass::Amount, "金额", 105)))
{
}

QList<Column> BusinessSummaryColumns::leading() const
{
    QList<Column> columns;
    // This order decides which valid column comes first and so becomes the grouping key: CustName,
    // GoodsCode or Name.
    for (const Column &c : {CustName, GoodsCode, GoodsName, GoodsUnit, Units, GoodsType, Name})
        if (c.isValid())
            columns << c;
    return columns;
}

const BusinessSummaryColumns &businessSummaryColumns(SummarySubject subject, StatsMode mode)
{
    // Rows must follow SummarySubject's order and columns StatsMode's, because the lookup below
    // indexes by the enums' int values.
    static const BusinessSummaryColumns all[3][3] = {
        {{SummarySubject::Partner, StatsMode::Purchase}, {SummarySubject::Partner, StatsMode::Sales}, {SummarySubject::Partner, StatsMode::All}},
        {{SummarySubject::Product, StatsMode::Purchase}, {SummarySubject::Product, StatsMode::Sales}, {SummarySubject::Product, StatsMode::All}},
        {{SummarySubject::Salesperson, StatsMode::Purchase}, {SummarySubject::Salesperson, StatsMode::Sales},
         {SummarySubject::Salesperson, StatsMode::All}},
    };
    return all[int(subject)][int(mode)];
}

BusinessDetailColumns::BusinessDetailColumns()
    : ColumnSet(QStringLiteral("R_BillDetail"))
{
    // Sets a grid order different from the declaration order; sign and BillDetailID are left out
    // of this list.
    setGridOrder({adddate, billcode, billtype, depotname, Custname, UserName, GoodsCode, GoodsName, GoodsUnit, goodstype,
                  GoodsCz, GoodsCd, Units, number, weight, cjtype, price, money, OldCode, maker, memo, inorout, F_Flag,
                  BillMemo, hxl, cbprice});
}

} // namespace kesvar
