/*
 * Maps bill types and payment kinds to their effect on a partner's balance, and reads the money
 * decimal places; the type lists are rebuilt on every call.
 */
#include "core/accounts/AccountEntries.h"

#include "core/bills/BillTypes.h"
#include "core/data/Database.h"

namespace kesvar::AccountEntries {

const QString Receipt = QStringLiteral("收款");
const QString Paid = QStringLiteral("付款");

QStringList debitBillTypes()
{
    return {BillTypes::SalesDelivery, BillTypes::PurchaseReturn};
}

QStringList creditBillTypes()
{
    return {BillTypes::SalesReturn, BillTypes::PurchaseReceipt};
}

int effectOfBillType(const QString &billType)
{
    if (debitBillTypes().contains(billType))
        return 1;
    if (creditBillTypes().contains(billType))
        return -1;
    return 0;
}

int effectOfPaymentKind(const QString &kind)
{
    if (kind == Paid)
        return 1;
    if (kind == Receipt)
        return -1;
    return 0;
}

int moneyPlaces(const Database &db)
{
    const QVariant places = db.scalar(QStringLiteral("SELECT DotMon FROM T_SoftInfo"));
    // A NULL result gives 2 places; any stored value is clamped to 0–9, so 12 becomes 9 and -1
    // becomes 0.
    return places.isNull() ? 2 : qBound(0, places.toInt(), 9);
}

} // namespace kesvar::AccountEntries
