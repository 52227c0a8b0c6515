/*
 * Defines the eight bill type names and a fixed table giving each type its direction and whether
 * it needs a partner. find looks a name up in that table and returns a pointer into it. settings
 * reads a type's number prefix and partner-field flag from Dict_Bill. sign, isTransfer and
 * costFromStock are derived from the name and the direction alone.
 */
#include "core/bills/BillTypes.h"

#include "core/data/Database.h"

namespace kesvar {

namespace BillTypes {

const QString Receipt = QStringLiteral("入库");
const QString Issue = QStringLiteral("出库");
const QString PurchaseReceipt = QStringLiteral("采购入库");
const QString PurchaseReturn = QStringLiteral("采购退货");
const QString SalesDelivery = QStringLiteral("销售出库");
const QString SalesReturn = QStringLiteral("销售退货");
const QString OtherReceipt = QStringLiteral("其它入库");
const QString OtherIssue = QStringLiteral("其它出库");
const QString Transfer = QStringLiteral("仓库调拨");
const QString StockTake = QStringLiteral("仓库盘点");

const QList<BillTypeInfo> &all()
{
    // The table is built once, on the first call, and lives until exit, so pointers returned by
    // find stay valid. Transfer and stock-take need no partner, and stock-take counts as a
    // receipt.
    static const QList<BillTypeInfo> types = {
        {PurchaseReceipt, Receipt, true},
        {PurchaseReturn, Issue, true},
        {SalesDelivery, Issue, true},
        {SalesReturn, Receipt, true},
        {OtherIssue, Issue, true},
        {OtherReceipt, Receipt, true},
        {Transfer, Issue, false},
        {StockTake, Receipt, false},
    };
    return types;
}

const BillTypeInfo *find(const QString &name)
{
    // Exact, case-sensitive comparison with no trimming.
    for (const BillTypeInfo &type : all())
        if (type.name == name)
            return &type;
    return nullptr;
}

Settings settings(const Database &db, const QString &typeName)
{
    const RowSet rows = db.select(QStringLiteral("SELECT BillType, S_Cust FROM Dict_Bill WHERE Name = ?"), {typeName});
    // A missing row gives an empty prefix and a hidden partner field.
    if (rows.isEmpty())
        return {};
    return {rows.value(0, QStringLiteral("BillType")).toString().trimmed(),
            rows.value(0, QStringLiteral("S_Cust")).toBool()};
}

} // namespace BillTypes

// Any direction other than Receipt gives -1, an empty one included.
int BillTypeInfo::sign() const { return direction == BillTypes::Receipt ? 1 : -1; }
bool BillTypeInfo::isTransfer() const { return name == BillTypes::Transfer; }
bool BillTypeInfo::costFromStock() const { return name == BillTypes::SalesDelivery || isTransfer(); }

} // namespace kesvar
