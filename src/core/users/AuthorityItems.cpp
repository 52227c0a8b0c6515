/*
 * Holds the fixed list of authority items, each with its code, function name and whether the
 * ordinary-user template grants it, and finds an item's 1-based row from its code.
 */
#include "core/users/AuthorityItems.h"

namespace kesvar::AuthorityItems {

const std::vector<AuthorityItem> &all()
{
    // Built once, on the first call, and kept for the program's life. The order of entries is the
    // row numbering that AuthorityFlags and GovernedEntries use, so inserting or moving an entry
    // shifts every later row, and the entry count must stay equal to AuthorityItems::Count (56).
    static const std::vector<AuthorityItem> items = {
        {"10", "钢材资料", true},
        {"1001", "添加钢材资料", true},
        {"1002", "修改钢材资料", true},
        {"1003", "删除钢材资料", true},
        {"1004", "打印钢材资料", true},
        {"11", "往来单位", true},
        {"1101", "添加往来单位", true},
        {"1102", "修改往来单位", true},
        {"1103", "删除往来单位", true},
        {"1104", "打印往来单位", true},
        {"12", "基础资料", true},
        {"1201", "添加基础资料", true},
        {"1202", "修改基础资料", true},
        {"1203", "删除基础资料", true},
        {"13", "业务单据", true},
        {"1301", "添加单据", true},
        {"1302", "修改单据", true},
        {"1303", "删除单据", true},
        {"1304", "打印单据", true},
        {"1305", "审核单据", true},
        {"1306", "反审核单据", true},
        {"14", "仓库维护", true},
        {"1401", "单据查询", true},
        {"1402", "查看钢材库存", true},
        {"1403", "库存报警", true},
        {"1404", "库存台账", true},
        {"1405", "库存汇总", true},
        {"1406", "分仓库存", true},
        {"15", "统计分析", true},
        {"1501", "汇总统计表-往来单位", true},
        {"1502", "汇总统计表-钢材", true},
        {"1503", "汇总统计表-业务员", true},
        {"1504", "通用业务明细表", true},
        {"1505", "钢材销售排行", true},
        {"1506", "经营概况", true},
        {"16", "系统设置", true},
        {"1601", "操作员管理", false},
        {"1602", "数据初始化", false},
        {"1603", "修改我的登录密码", true},
        {"1604", "重新登录", true},
        {"1605", "报表打印设计", true},
        {"1606", "数据导入", true},
        {"1607", "选项设置", false},
        {"1608", "数据库备份", true},
        {"1609", "数据库恢复", false},
        {"17", "往来账务", true},
        {"1701", "添加收付款单", true},
        {"1702", "修改收付款单", true},
        {"1703", "删除收付款单", true},
        {"1704", "打印收付款单", true},
        {"1705", "审核收付款单", true},
        {"1706", "反审核收付款单", true},
        {"1707", "往来余额", true},
        {"1708", "往来对账单", true},
        {"1709", "应收账龄", true},
        {"1710", "超信用额度销售", false},
    };
    return items;
}

int rowOf(const QString &code)
{
    const std::vector<AuthorityItem> &items = all();
    // Linear search comparing codes exactly, without trimming: "1001" sits at index 1 and gives
    // row 2.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].code == code)
            return int(i) + 1;
    // Rows start at 1, so 0 can mean not found; AuthorityFlags ignores row 0.
    return 0;
}

} // namespace kesvar::AuthorityItems
