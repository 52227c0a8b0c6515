/*
 * Enforces a customer's credit limit when a sales delivery is saved. It reads the limit, the
 * bill's new total and the partner's resulting balance. When the balance ends above the limit, it
 * refuses with CreditLimitError, or lets the save through and logs the override if the operator is
 * authorised.
 */
#include "core/accounts/CreditLimit.h"

#include "core/accounts/AccountEntries.h"
#include "core/accounts/PartnerBalances.h"
#include "core/bills/Bill.h"
#include "core/bills/BillTypes.h"
#include "core/data/Database.h"
#include "core/data/Decimal.h"
#include "core/users/AuthorityLoader.h"
#include "core/users/OperationLog.h"
#include "core/users/OperatorAuthority.h"

namespace kesvar {

namespace {

const QString kOverrideAction = QStringLiteral("超信用额度");

bool operatorMayOverride(Database &db)
{
    // An empty operator name counts as allowed; otherwise the operator's loaded authority must
    // include SellOverCredit.
    return db.operatorName().isEmpty()
           || OperatorAuthority::allows(AuthorityLoader(db).load(db.operatorName()), Permission::SellOverCredit);
}

} // namespace

QString CreditLimit::question(const QString &refusal)
{
    return refusal + QStringLiteral("\n确定要超信用额度销售吗？");
}

void CreditLimit::check(const BillHeader &header, double amountBefore, bool override)
{
    if (header.billType != BillTypes::SalesDelivery)
        return;
    const QString partner = header.custName.trimmed();
    const double limit =
        m_db.scalar(QStringLiteral("SELECT COALESCE(CreditLimit, 0) FROM T_Custom WHERE CustName = ?"), {partner})
            .toDouble();
    // A missing customer row or a limit of zero or less means no limit is applied.
    if (limit <= 0)
        return;
    const int places = AccountEntries::moneyPlaces(m_db);
    const double amount = Decimal::round(
        m_db.scalar(QStringLiteral("SELECT COALESCE(SUM(Money), 0) FROM T_BillDetail WHERE BillCode = ?"),
                    {header.billCode}).toDouble(), places);
    // Both totals are rounded to the money places before comparing, so at 2 places 100.004 against
    // 100.00 counts as no rise and passes.
    if (amount <= Decimal::round(amountBefore, places))
        return; // lowering a delivery is never refused
    // Read with the default day, so it covers everything saved, including this bill's lines
    // written earlier in the same transaction.
    const double balance = PartnerBalances(m_db).balanceOf(partner);
    if (balance <= limit)
        return;
    const QString refusal = QStringLiteral("超出信用额度：往来单位【%1】的信用额度为%2，保存后余额为%3！")
                                .arg(partner, Decimal::format(limit, places), Decimal::format(balance, places));
    const bool allowed = operatorMayOverride(m_db);
    // `allowed` travels with the error even without an override, so the caller knows whether
    // asking question() can lead anywhere.
    if (!override || !allowed)
        throw CreditLimitError(refusal, allowed);
    OperationLog(m_db).write(kOverrideAction, DataKind::Bill, header.billCode,
                             QStringLiteral("信用额度 %1，余额 %2").arg(Decimal::format(limit, places),
                                                                     Decimal::format(balance, places)));
}

} // namespace kesvar
