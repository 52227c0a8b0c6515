/*
 * Saves, deletes, approves and unapproves bills, each after checking the operator's permission.
 * save takes direction, sign and transfer flag from the bill type, numbers a new bill and rounds
 * its lines. In one transaction it then writes the header, runs validation and the negative-stock
 * rule, remembers prices, writes the lines, checks credit and logs. Edits and approval changes put
 * the F_Flag condition into the UPDATE itself, so the engine settles races between workstations,
 * and the reason for a refusal is looked up afterwards.
 */
#include "core/bills/BillActions.h"

#include "core/accounts/CreditLimit.h"
#include "core/bills/BillNumbering.h"
#include "core/bills/BillStore.h"
#include "core/bills/BillTypes.h"
#include "core/bills/BillValidation.h"
#include "core/bills/PriceMemory.h"
#include "core/data/Database.h"
#include "core/data/TextLimits.h"
#include "core/data/Transaction.h"
#include "core/data/Values.h"
#include "core/maintenance/Options.h"
#include "core/users/OperationLog.h"
#include "core/users/OperatorAuthority.h"

#include <QSet>

namespace kesvar {

const QString BillActions::SaveFailedMessage =
    QStringLiteral("数据出错导致单据不能保存成功,请重新点击保存按钮保存单据!");
const QString BillActions::DeleteQuestion = QStringLiteral("您确定要删除这条单据吗?");
const QString BillActions::DeletedMessage = QStringLiteral("删除单据成功");
const QString BillActions::DeleteFailedMessage = QStringLiteral("删除单据失败");
const QString BillActions::ApproveQuestion = QStringLiteral("审核后，单据不能进行修改操作！");
const QString BillActions::UnapproveQuestion = QStringLiteral("反审后，单据可以进行修改操作！");

namespace {

const QString kAlreadyApproved = QStringLiteral("该单据已经审核！");
const QString kNotApproved = QStringLiteral("该单据未经审核！!");

// Enough for every workstation of a busy day to have saved in between.
constexpr int kMaxRenumbering = 100;

// Empty text is stored as '' rather than NULL, as a window's empty field is.
QVariant text(const QString &value)
{
    // Only a null string is replaced; an empty non-null string already binds as ''.
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// The columns an edit rewrites, in the order of the statements below.
const QStringList kHeaderColumns = QStringLiteral(
    "CustName, DepotName, BillType, InOrOut, AddDate, OldCode, Fptype, Ystype, UserName, Maker, memo, Yspiao, yfkuan,"
    " sign").split(QLatin1Char(','));
// Splitting on commas keeps the leading spaces. keptLineUpdate trims each name, while the INSERT
// joins the names back with commas, where the spaces do no harm.
const QStringList kLineColumns = QStringLiteral(
    "GoodsCode, GoodsName, GoodsUnit, Units, Number, Price, Money, f_flag, GoodsCz, GoodsCd, weight, memo, Cjtype, hxl,"
    " cbprice").split(QLatin1Char(','));
// What each line copies from its header (as BillLineCopies describes them), in headerCopies() order.
const QStringList kCopyColumns = QStringLiteral("AddDate, sign, DepotName, ToDepot").split(QLatin1Char(','));

// One value per kHeaderColumns entry in the same order, for TextLimits::require and for the UPDATE
// and INSERT below. Names are trimmed; memo is kept as typed.
QVariantList headerValues(const BillHeader &h)
{
    return {text(h.custName.trimmed()), text(h.depotName.trimmed()), h.billType, h.inOrOut, h.addDate,
            text(h.oldCode.trimmed()), text(h.fptype.trimmed()), text(h.ystype.trimmed()), text(h.userName.trimmed()),
            text(h.maker.trimmed()), text(h.memo), h.yspiao, h.yfkuan, h.sign};
}

QVariantList lineValues(const BillLine &l)
{
    // A missing hxl binds as a typed null double rather than 0, so the column stays NULL.
    return {l.goodsCode, text(l.goodsName), text(l.goodsUnit), text(l.units), l.number(), l.price(), l.money(), l.fFlag,
            text(l.goodsCz), text(l.goodsCd), l.weight(), text(l.memo), l.cjtype(),
            l.hxl ? QVariant(*l.hxl) : QVariant(QMetaType(QMetaType::Double)), l.cbprice};
}

QVariantList headerCopies(const BillHeader &h)
{
    // ToDepot gets the destination warehouse only for a transfer; every other bill stores a typed
    // null string.
    const QVariant toDepot = h.diaobo ? text(h.custName.trimmed()) : QVariant(QMetaType(QMetaType::QString));
    return {h.addDate, h.sign, text(h.depotName.trimmed()), toDepot};
}

QString placeholders(qsizetype count)
{
    // For example count 3 gives "?, ?, ?".
    QStringList marks;
    marks.fill(QStringLiteral("?"), count);
    return marks.join(QStringLiteral(", "));
}

// Rewrites a kept line and its copies only where one of them differs from what is stored.
QString keptLineUpdate()
{
    // Each column gets both an assignment and an IS DISTINCT FROM test. The statement therefore
    // binds the values for SET, then the id and bill code, then the values again for the tests;
    // writeLines appends them in that order. Two NULLs are not distinct, so an unchanged NULL
    // column does not count as a change.
    QStringList assignments, differences;
    for (const QString &column : kLineColumns + kCopyColumns) {
        const QString name = column.trimmed();
        assignments << name + QStringLiteral(" = ?");
        differences << name + QStringLiteral(" IS DISTINCT FROM ?");
    }
    return QStringLiteral("UPDATE T_BillDetail SET %1 WHERE BillDetailID = ? AND BillCode = ? AND (%2)")
        .arg(assignments.join(QStringLiteral(", ")), differences.join(QStringLiteral(" OR ")));
}

// The bill's amount as stored.
double storedAmount(const Database &db, const QString &billCode)
{
    // COALESCE turns a bill with no lines, or no such bill, into 0 instead of NULL.
    return db.scalar(QStringLiteral("SELECT COALESCE(SUM(Money), 0) FROM T_BillDetail WHERE BillCode = ?"), {billCode})
        .toDouble();
}

// The same for the operation log's before/after text.
QString storedTotal(const Database &db, const QString &billCode)
{
    return Values::plainNumber(storedAmount(db, billCode));
}

} // namespace

QString BillActions::notFoundMessage(const QString &billCode)
{
    return QStringLiteral("单据【%1】不存在！").arg(billCode);
}

QString BillActions::renumberedMessage(const QString &billCode)
{
    return QStringLiteral("单据编码已被其他用户使用，本单据已保存为 %1").arg(billCode);
}

void BillActions::validate(const BillHeader &header)
{
    // An unknown type passes the transfer tests as a non-transfer and then needs a partner; save
    // rejects unknown types itself after this call. The checks throw at the first failure, each
    // naming the field it concerns.
    const BillTypeInfo *type = BillTypes::find(header.billType);
    const bool transfer = type && type->isTransfer();
    if (transfer && header.custName.trimmed().isEmpty())
        throw BillRuleError(QStringLiteral("调入仓不能为空！"), BillField::Destination);
    if (transfer && header.custName.trimmed() == header.depotName.trimmed())
        throw BillRuleError(QStringLiteral("调出仓和调入仓不能相同！"), BillField::None);
    if (header.depotName.trimmed().isEmpty())
        throw BillRuleError(QStringLiteral("请填写仓库名称！"), BillField::Depot);
    if ((!type || type->partnerRequired) && header.custName.trimmed().isEmpty())
        throw BillRuleError(QStringLiteral("请填写往来单位！"), BillField::Partner);
}

SaveOutcome BillActions::save(const Bill &bill, bool isNew, const QDate &today)
{
    // Permission comes first, before anything is validated or read, and differs between a new bill
    // and an edit.
    OperatorAuthority::require(m_db, isNew ? Permission::AddBill : Permission::EditBill);
    validate(bill.header);
    const BillTypeInfo *type = BillTypes::find(bill.header.billType);
    if (!type)
        throw RuleError(QStringLiteral("单据类型【%1】不存在！").arg(bill.header.billType));
    // Text lengths are checked on the values as they will be bound, before any transaction starts.
    TextLimits::require(QStringLiteral("T_Bill"), kHeaderColumns, headerValues(bill.header));
    for (const BillLine &line : bill.lines)
        TextLimits::require(QStringLiteral("T_BillDetail"), kLineColumns, lineValues(line));

    SaveOutcome outcome;
    // The caller's bill is copied; only the copy is normalised, saved and returned.
    outcome.bill = bill;
    BillHeader &header = outcome.bill.header;
    header.billCode = header.billCode.trimmed();
    // Direction and sign follow from the type alone, whatever the caller put into the header.
    header.inOrOut = type->direction;
    header.sign = type->sign();
    header.diaobo = type->isTransfer();
    // A code is generated only for a new bill without one. Numbering uses the bill's own date, and
    // today only when that date is invalid.
    if (isNew && header.billCode.isEmpty())
        header.billCode = BillNumbering::NewBillCode(m_db, BillTypes::settings(m_db, type->name).prefix,
                                                     header.addDate.isValid() ? header.addDate : today);
    // Lines are rounded to the configured places before they are validated, written and
    // remembered.
    for (BillLine &line : outcome.bill.lines)
        line.roundForSave(m_pricePlaces, m_quantityPlaces, type->costFromStock());

    // The code asked for is kept so that a renumbering can be detected after the insert.
    const QString requested = header.billCode;
    Transaction::run(m_db, [&] {
        if (isNew) {
            // A new bill always starts unapproved; renumbered tells the caller that the stored
            // code differs from the one asked for.
            header.billCode = insertHeaderUnderFreeNumber(header, requested);
            header.approved = false;
            outcome.renumbered = header.billCode != requested;
        } else {
            // Only an unapproved bill is rewritten: another workstation may have approved (or deleted)
            // it since this one loaded it, and the engine decides that race, not an earlier look.
            QSqlQuery update = m_db.exec(
                QStringLiteral("UPDATE T_Bill SET CustName = ?, DepotName = ?, BillType = ?, InOrOut = ?, AddDate = ?,"
                               " OldCode = ?, Fptype = ?, Ystype = ?, UserName = ?, Maker = ?, memo = ?, Yspiao = ?,"
                               " yfkuan = ?, sign = ?, diaobo = ? WHERE BillCode = ? AND COALESCE(F_Flag, FALSE) = FALSE"),
                headerValues(header) + QVariantList{header.diaobo, header.billCode});
            if (update.numRowsAffected() == 0)
                requireEditable(header.billCode); // throws the reason
        }
        // After the header, so that an approved or vanished bill is reported as such; a refusal rolls it back.
        BillValidation(m_db).check(outcome.bill, today);
        outcome.shortfalls.clear();
        // Under the allow rule stock is not checked at all. Under forbid, any shortfall refuses
        // the save. Under any other rule, the shortfalls go back with the outcome so the caller
        // can warn.
        const QString negativeStock = Options(m_db).load().negStockRule();
        if (negativeStock != SoftInfo::NegStockAllow) {
            const QList<StockShortfall> shortfalls = NegativeStock(m_db).shortfalls(outcome.bill);
            if (!shortfalls.isEmpty() && negativeStock == SoftInfo::NegStockForbid)
                throw RuleError(NegativeStock::refusal(shortfalls));
            outcome.shortfalls = shortfalls;
        }
        // A transfer's partner field holds the destination warehouse; its prices are remembered unpartnered.
        const QString partner = type->isTransfer() ? QString() : header.custName.trimmed();
        for (const BillLine &line : outcome.bill.lines)
            PriceMemory::RememberLinePrice(m_db, partner, line.goodsCode, header.billType, line.price(),
                                           line.cjtype(), today);
        // Read before writeLines replaces the lines, so the credit check and the log can compare
        // old with new. A new bill starts from 0; for example, an edit from 500 to 800 logs both
        // totals.
        const double amountBefore = isNew ? 0 : storedAmount(m_db, header.billCode);
        const QString totalBefore = Values::plainNumber(amountBefore);
        writeLines(header, outcome.bill.lines, isNew);
        // Runs after the lines are written, so it sees the new amount along with the old one.
        CreditLimit(m_db).check(header, amountBefore, m_overCredit);
        OperationLog(m_db).write(isNew ? OperationLog::Added : OperationLog::Edited, DataKind::Bill, header.billCode,
                                 isNew ? QStringLiteral("金额 %1").arg(storedTotal(m_db, header.billCode))
                                       : QStringLiteral("金额 %1 → %2").arg(totalBefore, storedTotal(m_db, header.billCode)));
        m_db.noteChange(DataKind::Bill, header.billCode);
    });

    // Reread after the transaction, so the caller gets the lines as the database now holds them
    // rather than the copies that were sent.
    outcome.bill.lines = BillStore(m_db).lines(header.billCode);
    return outcome;
}

QString BillActions::insertHeaderUnderFreeNumber(const BillHeader &header, const QString &requestedCode)
{
    const BillTypeInfo *type = BillTypes::find(header.billType);
    QString code = requestedCode;
    // When another workstation has just taken the requested code, the unique index refuses it.
    // nextFreeCodeLike then offers another code and the insert is retried, at most kMaxRenumbering
    // + 1 attempts in all.
    for (int attempt = 0;; ++attempt) {
        // A savepoint of its own, so the transaction goes on after the engine refuses a taken number.
        Transaction insert(m_db);
        try {
            m_db.exec(QStringLiteral("INSERT INTO T_Bill (CustName, DepotName, BillType, InOrOut, AddDate, OldCode,"
                                     " Fptype, Ystype, UserName, Maker, memo, Yspiao, yfkuan, sign, diaobo, F_Flag,"
                                     " BillCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, FALSE, ?)"),
                      headerValues(header) + QVariantList{type->isTransfer(), code});
            insert.commit();
            return code;
        } catch (const DbError &error) {
            // Rolling back only this savepoint undoes the failed insert and leaves the outer
            // transaction usable.
            insert.rollback();
            // Any other database error, too many attempts, or no further code to offer rethrows
            // the original error.
            if (!m_db.dialect().isUniqueViolation(error) || attempt >= kMaxRenumbering)
                throw;
            const QString next = BillNumbering::nextFreeCodeLike(m_db, code);
            if (next.isEmpty())
                throw;
            code = next;
        }
    }
}

void BillActions::writeLines(const BillHeader &header, const QList<BillLine> &lines, bool isNew)
{
    const QString &billCode = header.billCode;
    QSet<int> kept;
    // For an edit, every stored line whose id the bill no longer holds is deleted first. Lines
    // with an id of 0 or less are new and are never in kept.
    if (!isNew) {
        for (const BillLine &line : lines)
            if (line.id > 0)
                kept.insert(line.id);
        QSqlQuery stored = m_db.exec(QStringLiteral("SELECT BillDetailID FROM T_BillDetail WHERE BillCode = ?"),
                                     {billCode});
        QList<int> removed;
        while (stored.next())
            if (!kept.contains(stored.value(0).toInt()))
                removed << stored.value(0).toInt();
        // All ids are read before any DELETE runs on the same table.
        Database::requireAllRowsRead(stored);
        for (int id : removed)
            m_db.exec(QStringLiteral("DELETE FROM T_BillDetail WHERE BillDetailID = ?"), {id});
    }

    // Each line is written once, with its copies of the header: the stock sums' triggers then move
    // each line once rather than once for the line and again for its copies.
    const QVariantList copies = headerCopies(header);
    // One prepared INSERT serves every new line. Its placeholders cover the line columns, the copy
    // columns and BillCode.
    QSqlQuery insert = m_db.prepare(QStringLiteral("INSERT INTO T_BillDetail (%1, %2, BillCode) VALUES (%3)")
                                        .arg(kLineColumns.join(QLatin1Char(',')), kCopyColumns.join(QLatin1Char(',')),
                                             placeholders(kLineColumns.size() + kCopyColumns.size() + 1)));
    std::optional<QSqlQuery> update;
    for (const BillLine &line : lines) {
        const QVariantList values = lineValues(line) + copies;
        // On a new bill every line is inserted, whatever id it carries.
        if (isNew || line.id <= 0) {
            Database::execPrepared(insert, values + QVariantList{billCode});
            continue;
        }
        // A kept line that neither it nor its header changed is left alone, so its sums are not
        // taken away and added back.
        if (!update)
            update = m_db.prepare(keptLineUpdate());
        // A kept id that belongs to another bill matches no row, because BillCode is part of the
        // condition.
        Database::execPrepared(*update, values + QVariantList{line.id, billCode} + values);
    }
}

void BillActions::remove(const QString &billCode)
{
    OperatorAuthority::require(m_db, Permission::DeleteBill);
    // Committed only at the end, after the log, both deletes and the change notice have succeeded.
    Transaction tx(m_db);
    // Logged before the delete, while the bill's lines can still be summed; a bill that is already
    // gone logs 0 and then throws below.
    OperationLog(m_db).write(OperationLog::Deleted, DataKind::Bill, billCode,
                             QStringLiteral("金额 %1").arg(storedTotal(m_db, billCode)));
    QSqlQuery header = m_db.exec(QStringLiteral("DELETE FROM T_Bill WHERE BillCode = ?"), {billCode});
    // No header row means no such bill. The lines are deleted only when a header was found.
    if (header.numRowsAffected() == 0)
        throw RuleError(notFoundMessage(billCode));
    m_db.exec(QStringLiteral("DELETE FROM T_BillDetail WHERE BillCode = ?"), {billCode});
    m_db.noteChange(DataKind::Bill, billCode);
    tx.commit();
}

std::optional<bool> BillActions::approvedFlag(const QString &billCode) const
{
    // nullopt means no such bill. A NULL flag reads as false, which matches the COALESCE(F_Flag,
    // FALSE) guards.
    const RowSet rows = m_db.select(QStringLiteral("SELECT F_Flag FROM T_Bill WHERE BillCode = ?"), {billCode});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.value(0, QStringLiteral("F_Flag")).toBool();
}

void BillActions::requireEditable(const QString &billCode) const
{
    const auto approved = approvedFlag(billCode);
    if (!approved)
        throw RuleError(notFoundMessage(billCode));
    if (*approved)
        throw RuleError(kAlreadyApproved);
}

bool BillActions::exists(const QString &billCode) const
{
    return approvedFlag(billCode).has_value();
}

void BillActions::requireApprovable(const QString &billCode, bool approve) const
{
    const auto approved = approvedFlag(billCode);
    if (!approved)
        throw RuleError(notFoundMessage(billCode));
    // Approving an approved bill, or unapproving one that is not approved, is refused with the
    // matching message.
    if (*approved == approve)
        throw RuleError(approve ? kAlreadyApproved : kNotApproved);
}

void BillActions::setApproved(const QString &billCode, bool approved)
{
    OperatorAuthority::require(m_db, approved ? Permission::ApproveBill : Permission::UnapproveBill);
    Transaction tx(m_db);
    // The update matches only a bill whose flag still holds the opposite value, so when two
    // workstations approve the same bill only one of them succeeds.
    QSqlQuery update = m_db.exec(
        QStringLiteral("UPDATE T_Bill SET F_Flag = ? WHERE BillCode = ? AND COALESCE(F_Flag, FALSE) = ?"),
        {approved, billCode, !approved});
    if (update.numRowsAffected() == 0) {
        // Approved (unapproved) by another workstation since the question was asked: the check
        // throws that reason, or that the bill is gone.
        requireApprovable(billCode, approved);
        // Reached only when the recheck finds the bill changeable after all; it is then reported
        // as not found.
        throw RuleError(notFoundMessage(billCode));
    }
    // Only a change that actually happened is logged and announced.
    OperationLog(m_db).write(approved ? OperationLog::Approved : OperationLog::Unapproved, DataKind::Bill, billCode);
    m_db.noteChange(DataKind::Bill, billCode);
    tx.commit();
}

} // namespace kesvar
