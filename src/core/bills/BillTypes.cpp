#include "bills/BillTypes.h"

#include "data/Database.h"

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
    static const QList<BillTypeInfo> types = {
        {PurchaseReceipt, Receipt, true, "Menu_Bill_CR", "采购入库", false, "fcImageBtn9", "采购入库单"},
        {PurchaseReturn, Issue, true, "Menu_Bill_CT", "采购退货", true, "fcImageBtn10", "采购退货单"},
        {SalesDelivery, Issue, true, "Menu_Bill_XC", "销售出库", false, "fcImageBtn6", "销售出库单"},
        {SalesReturn, Receipt, true, "Menu_Bill_XT", "销售退货", true, "fcImageBtn7", "销售退货单"},
        {OtherIssue, Issue, true, "Menu_Bill_QC", "其他出库", false, "fcImageBtn8", "其它出库"},
        {OtherReceipt, Receipt, true, "Menu_Bill_QR", "其他入库", true, "fcImageBtn11", "其它入库"},
        {Transfer, Issue, false, "Menu_Bill_DB", "仓库调拨", false, "fcImageBtn39", "仓库调拨"},
        {StockTake, Receipt, false, "Menu_Bill_PD", "仓库盘点", false, "fcImageBtn19", "仓库盘点单"},
    };
    return types;
}

const BillTypeInfo *find(const QString &name)
{
    for (const BillTypeInfo &type : all())
        if (type.name == name)
            return &type;
    return nullptr;
}

Settings settings(const Database &db, const QString &typeName)
{
    const RowSet rows = db.select(QStringLiteral("SELECT BillType, S_Cust FROM Dict_Bill WHERE Name = ?"), {typeName});
    if (rows.isEmpty())
        return {};
    return {rows.value(0, 0).toString().trimmed(), rows.value(0, 1).toBool()};
}

} // namespace BillTypes

int BillTypeInfo::sign() const { return direction == BillTypes::Receipt ? 1 : -1; }
bool BillTypeInfo::isTransfer() const { return name == BillTypes::Transfer; }
bool BillTypeInfo::costFromStock() const { return name == BillTypes::SalesDelivery || isTransfer(); }

} // namespace kesvar
