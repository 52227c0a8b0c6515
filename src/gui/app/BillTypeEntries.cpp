/*
 * Fixed table of the eight bill types, each with a menu object name, a caption and further
 * per-type values, built once on first use; of() finds an entry by its type name.
 */
#include "gui/app/BillTypeEntries.h"

#include "core/bills/BillTypes.h"

namespace kesvar::gui::BillTypeEntries {

const QList<BillTypeEntry> &all()
{
    using namespace BillTypes;
    // A function-local static is initialised once, even when first reached from several threads,
    // and the returned reference stays valid for the rest of the program.
    static const QList<BillTypeEntry> entries = {
        {PurchaseReceipt, "Menu_Bill_CR", "采购入库", false, "fcImageBtn9", "采购入库单"},
        {PurchaseReturn, "Menu_Bill_CT", "采购退货", true, "fcImageBtn10", "采购退货单"},
        {SalesDelivery, "Menu_Bill_XC", "销售出库", false, "fcImageBtn6", "销售出库单"},
        {SalesReturn, "Menu_Bill_XT", "销售退货", true, "fcImageBtn7", "销售退货单"},
        {OtherIssue, "Menu_Bill_QC", "其他出库", false, "fcImageBtn8", "其它出库"},
        {OtherReceipt, "Menu_Bill_QR", "其他入库", true, "fcImageBtn11", "其它入库"},
        {Transfer, "Menu_Bill_DB", "仓库调拨", false, "fcImageBtn39", "仓库调拨"},
        {StockTake, "Menu_Bill_PD", "仓库盘点", false, "fcImageBtn19", "仓库盘点单"},
    };
    return entries;
}

const BillTypeEntry &of(const QString &typeName)
{
    // Callers must pass one of the type names in the table; the function has no return path for
    // any other name.
    for (const BillTypeEntry &entry : all())
        if (entry.typeName == typeName)
            return entry;
    Q_UNREACHABLE();
}

} // namespace kesvar::gui::BillTypeEntries
