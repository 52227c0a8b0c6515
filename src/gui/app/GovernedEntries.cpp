/*
 * Holds the fixed table of governed entry names and their authority codes, built on first use, and
 * finds a name in it by linear search. Several names may share one code: Menu_UserList and
 * Menu_OperationLog both use 1601, and fcImageBtn26 to fcImageBtn28 all use 1501. rowFor turns a
 * code into an AuthorityFlags row through AuthorityItems.
 */
#include "gui/app/GovernedEntries.h"

#include "core/users/AuthorityItems.h"

namespace kesvar::gui::GovernedEntries {

const std::vector<GovernedEntry> &all()
{
    // As a function-local static, the table is built once on the first call and the returned
    // reference stays valid for the rest of the program.
    static const std::vector<GovernedEntry> entries = {
        // shared commands
        {"AddGoods", "1001"}, {"EditGoods", "1002"}, {"DelGoods", "1003"}, {"PrintGoods", "1004"},
        {"AddCust", "1101"}, {"EditCust", "1102"}, {"DelCust", "1103"}, {"PrictCust", "1104"},
        {"addother", "1201"}, {"Editother", "1202"}, {"DelOther", "1203"},
        {"AddBill", "1301"}, {"EditBill", "1302"}, {"DelBill", "1303"}, {"Print", "1304"}, {"CheckBill", "1305"}, {"UnCheckBill", "1306"},
        // menu items and submenus
        {"Menu_AllBill", "1401"}, {"Menu_ViewDepot", "1402"}, {"Menu_DepotWarn", "1403"}, {"Menu_DepotDetail", "1404"},
        {"Menu_DepotCount", "1405"}, {"Menu_DepotNum", "1406"},
        {"Sub_CountCust", "1501"}, {"Sub_CountGoods", "1502"}, {"Sub_UserCount", "1503"}, {"Sub_BillDetail", "1504"},
        {"Menu_SalePH", "1505"}, {"Menu_Dashboard", "1506"},
        {"Menu_UserList", "1601"}, {"Menu_OperationLog", "1601"}, {"Menu_ClearData", "1602"}, {"Menu_ChangePass", "1603"}, {"Menu_Relogin", "1604"},
        {"Sub_ReportDesign", "1605"}, {"Sub_DataImport", "1606"}, {"Menu_Option", "1607"}, {"Menu_Backup", "1608"},
        {"Menu_Restore", "1609"},
        {"Menu_Balances", "1707"}, {"Menu_Statement", "1708"}, {"Menu_Ageing", "1709"},
        // navigation chart, page "仓库管理"
        {"fcImageBtn21", "1401"}, {"fcImageBtn20", "1402"}, {"fcImageBtn22", "1403"}, {"fcImageBtn23", "1404"},
        {"fcImageBtn24", "1405"}, {"fcImageBtn25", "1406"},
        // navigation chart, page "统计分析"
        {"fcImageBtn26", "1501"}, {"fcImageBtn27", "1501"}, {"fcImageBtn28", "1501"},
        {"fcImageBtn29", "1502"}, {"fcImageBtn30", "1502"}, {"fcImageBtn31", "1502"},
        {"fcImageBtn32", "1503"}, {"fcImageBtn33", "1503"}, {"fcImageBtn34", "1503"},
        {"fcImageBtn35", "1504"}, {"fcImageBtn36", "1504"}, {"fcImageBtn37", "1504"},
        {"fcImageBtn38", "1505"},
    };
    return entries;
}

// The first matching entry wins; a name not in the table, which means an entry that is always
// enabled, gives an empty code.
QString codeFor(const QString &name)
{
    for (const GovernedEntry &entry : all())
        if (entry.name == name)
            return entry.code;
    return {};
}

// This is the same search as codeFor: a name not in the table gives 0, and for a listed name the
// result of rowOf is returned unchanged.
int rowFor(const QString &name)
{
    for (const GovernedEntry &entry : all())
        if (entry.name == name)
            return AuthorityItems::rowOf(entry.code);
    return 0;
}

} // namespace kesvar::gui::GovernedEntries
