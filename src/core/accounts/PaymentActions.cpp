/*
 * Checks, writes, deletes and approves payments in T_Payment. save, remove and setApproved each
 * check the operator's permission first, then write inside Transaction::run. There, an update or
 * delete that hits no row is explained by requireEditable or a not-found message, and each change
 * goes to the operation log and to noteChange. A new payment takes the caller's number or one
 * issued from its kind's prefix and date. insertUnderFreeNumber retries under the next free number
 * after a unique violation.
 */
#include "core/accounts/PaymentActions.h"

#include "core/accounts/AccountEntries.h"
#include "core/accounts/PaymentStore.h"
#include "core/bills/BillNumbering.h"
#include "core/bills/BillValidation.h"
#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/data/Decimal.h"
#include "core/data/TextLimits.h"
#include "core/data/Transaction.h"
#include "core/data/Values.h"
#include "core/users/OperationLog.h"
#include "core/users/OperatorAuthority.h"

namespace kesvar {

const QString PaymentActions::ReceiptPrefix = QStringLiteral("SK");
const QString PaymentActions::PaidPrefix = QStringLiteral("FK");

namespace {

const QString kAlreadyApproved = QStringLiteral("该单据已经审核！");
const QString kNotApproved = QStringLiteral("该单据未经审核！!");
// Renumberings allowed before a conflicting insert's error is rethrown: at most 101 inserts in
// all.
constexpr int kMaxRenumbering = 100;
const BillNumbering::CodeColumn kCodes{QStringLiteral("T_Payment"), QStringLiteral("PayCode")};

QVariant text(const QString &value)
{
    // Null texts are stored as empty strings rather than NULL, and other texts are trimmed.
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value.trimmed());
}

// Kind, AddDate, CustName, Money, Method, memo, Maker: what an edit rewrites.
QVariantList values(const Payment &p)
{
    // The order matches both the UPDATE's SET list and the INSERT's first seven columns, and the
    // code is appended after it. The memo is kept untrimmed.
    return {p.kind, p.addDate, text(p.custName), p.money, text(p.method), p.memo.isNull() ? QStringLiteral("") : p.memo,
            text(p.maker)};
}

QString describe(const Payment &p)
{
    return QStringLiteral("%1 %2 金额 %3").arg(p.kind, p.custName.trimmed(), Values::plainNumber(p.money));
}

} // namespace

QString PaymentActions::prefixOf(const QString &kind)
{
    // Any kind but Paid gets the receipt prefix. validate has already refused other kinds before
    // save issues a number.
    return kind == AccountEntries::Paid ? PaidPrefix : ReceiptPrefix;
}

QString PaymentActions::notFoundMessage(const QString &payCode)
{
    return QStringLiteral("单据【%1】不存在！").arg(payCode);
}

void PaymentActions::validate(const Payment &p) const
{
    if (p.kind != AccountEntries::Receipt && p.kind != AccountEntries::Paid)
        throw RuleError(QStringLiteral("收付款类型必须是“收款”或“付款”！"));
    if (!p.addDate.isValid())
        throw RuleError(QStringLiteral("请填写日期！"));
    const QString partner = p.custName.trimmed();
    if (partner.isEmpty())
        throw RuleError(QStringLiteral("请填写往来单位！"));
    if (!m_db.hasRows(QStringLiteral("SELECT 1 FROM T_Custom WHERE CustName = ?"), {partner}))
        throw RuleError(QStringLiteral("往来单位【%1】不存在！").arg(partner));
    // Written as negations so that a NaN amount fails both checks.
    if (!(p.money > 0))
        throw RuleError(QStringLiteral("金额必须大于0！"));
    if (!(p.money < BillValidation::AmountLimit))
        throw RuleError(QStringLiteral("金额必须小于%1！").arg(Values::plainNumber(BillValidation::AmountLimit)));
    // Texts are measured as they will be stored: trimmed, with null as empty.
    TextLimits::require(QStringLiteral("T_Payment"),
                        {QStringLiteral("PayCode"), QStringLiteral("CustName"), QStringLiteral("Method"),
                         QStringLiteral("Maker")},
                        {text(p.payCode), text(p.custName), text(p.method), text(p.maker)});
}

Payment PaymentActions::save(const Payment &payment, bool isNew)
{
    OperatorAuthority::require(m_db, isNew ? Permission::AddPayment : Permission::EditPayment);
    validate(payment);
    Payment stored = payment;
    stored.payCode = stored.payCode.trimmed();
    // Rounded before writing, so the stored amount and the logged description show the same
    // figure.
    stored.money = Decimal::round(payment.money, AccountEntries::moneyPlaces(m_db));
    Transaction::run(m_db, [&] {
        if (isNew) {
            stored.payCode = insertUnderFreeNumber(stored);
            OperationLog(m_db).write(OperationLog::Added, DataKind::Payment, stored.payCode, describe(stored));
        } else {
            // Loaded before the update for the log's before-and-after text.
            const std::optional<Payment> before = PaymentStore(m_db).load(stored.payCode);
            QSqlQuery update = m_db.exec(
                QStringLiteral("UPDATE T_Payment SET Kind = ?, AddDate = ?, CustName = ?, Money = ?, Method = ?,"
                               " memo = ?, Maker = ? WHERE PayCode = ? AND COALESCE(F_Flag, FALSE) = FALSE"),
                values(stored) + QVariantList{stored.payCode});
            // The F_Flag condition leaves approved rows untouched. When no row is hit,
            // requireEditable throws for a missing or approved payment before anything is logged.
            if (update.numRowsAffected() == 0)
                requireEditable(stored.payCode);
            OperationLog(m_db).write(OperationLog::Edited, DataKind::Payment, stored.payCode,
                                     QStringLiteral("%1 → %2").arg(describe(*before), describe(stored)));
        }
        m_db.noteChange(DataKind::Payment, stored.payCode);
    });
    // Read back after the transaction so the caller gets what is stored, including an issued
    // number and trimmed texts.
    return *PaymentStore(m_db).load(stored.payCode);
}

QString PaymentActions::insertUnderFreeNumber(const Payment &payment)
{
    // A caller's number is tried as given and, like an issued one, is replaced by the next free
    // code if the insert finds it taken.
    QString code = payment.payCode.isEmpty()
                       ? BillNumbering::NewBillCode(m_db, prefixOf(payment.kind), payment.addDate, kCodes)
                       : payment.payCode;
    // Attempt 0 inserts the first code. Each unique violation moves on to nextFreeCodeLike of the
    // code just tried.
    for (int attempt = 0;; ++attempt) {
        // A savepoint of its own, so the transaction goes on after the engine refuses a taken number.
        Transaction insert(m_db);
        try {
            m_db.exec(QStringLiteral("INSERT INTO T_Payment (Kind, AddDate, CustName, Money, Method, memo, Maker,"
                                     " F_Flag, AddTime, PayCode) VALUES (?, ?, ?, ?, ?, ?, ?, FALSE, ?, ?)"),
                      values(payment) + QVariantList{QDateTime::currentDateTimeUtc(), code});
            insert.commit();
            return code;
        } catch (const DbError &error) {
            insert.rollback();
            // Any other database error, or a violation on attempt 100, is rethrown unchanged.
            if (!m_db.dialect().isUniqueViolation(error) || attempt >= kMaxRenumbering)
                throw;
            const QString next = BillNumbering::nextFreeCodeLike(m_db, code, kCodes);
            // With no free code to move to, the unique violation itself is rethrown.
            if (next.isEmpty())
                throw;
            code = next;
        }
    }
}

// Returns without throwing when the payment exists and is unapproved.
void PaymentActions::requireEditable(const QString &payCode) const
{
    const std::optional<Payment> stored = PaymentStore(m_db).load(payCode);
    if (!stored)
        throw RuleError(notFoundMessage(payCode));
    if (stored->approved)
        throw RuleError(kAlreadyApproved);
}

void PaymentActions::remove(const QString &payCode)
{
    OperatorAuthority::require(m_db, Permission::DeletePayment);
    Transaction::run(m_db, [&] {
        // Loaded before the delete, because the log needs its number and description after the row
        // is gone.
        const std::optional<Payment> stored = PaymentStore(m_db).load(payCode);
        QSqlQuery removed = m_db.exec(
            QStringLiteral("DELETE FROM T_Payment WHERE PayCode = ? AND COALESCE(F_Flag, FALSE) = FALSE"),
            {payCode.trimmed()});
        // As in save, a missing or approved payment is reported through requireEditable.
        if (removed.numRowsAffected() == 0)
            requireEditable(payCode.trimmed());
        OperationLog(m_db).write(OperationLog::Deleted, DataKind::Payment, stored->payCode, describe(*stored));
        m_db.noteChange(DataKind::Payment, stored->payCode);
    });
}

void PaymentActions::setApproved(const QString &payCode, bool approved)
{
    OperatorAuthority::require(m_db, approved ? Permission::ApprovePayment : Permission::UnapprovePayment);
    Transaction::run(m_db, [&] {
        // Matches only rows in the opposite state, with a NULL flag counted as unapproved, so
        // approving twice hits no row.
        QSqlQuery update = m_db.exec(
            QStringLiteral("UPDATE T_Payment SET F_Flag = ? WHERE PayCode = ? AND COALESCE(F_Flag, FALSE) = ?"),
            {approved, payCode.trimmed(), !approved});
        // No row hit means the payment is either missing or already in the requested state.
        if (update.numRowsAffected() == 0) {
            const std::optional<Payment> stored = PaymentStore(m_db).load(payCode);
            if (!stored)
                throw RuleError(notFoundMessage(payCode));
            throw RuleError(approved ? kAlreadyApproved : kNotApproved);
        }
        OperationLog(m_db).write(approved ? OperationLog::Approved : OperationLog::Unapproved, DataKind::Payment,
                                 payCode.trimmed());
        m_db.noteChange(DataKind::Payment, payCode.trimmed());
    });
}

} // namespace kesvar
