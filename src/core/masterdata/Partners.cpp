/*
 * Reads and writes trading partners in T_Custom; the select, insert and update statements and the
 * row conversion all come from the description in fields(). A save first trims the partner and
 * fills in its quick code, then checks the operator's permission. Validation and the writes then
 * run inside one MasterSave::run, where a unique violation surfaces as the duplicate-code message.
 * A changed name is carried into bills, payments and remembered prices unless another partner
 * still uses the old name. Disabling and deletion are handed to MasterCodes.
 */
#include "core/masterdata/Partners.h"

#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/data/TextLimits.h"
#include "core/masterdata/MasterCodes.h"
#include "core/masterdata/MasterSave.h"
#include "core/masterdata/QuickCode.h"
#include "core/masterdata/SearchCriteria.h"
#include "core/masterdata/ValidationError.h"
#include "core/users/OperationLog.h"
#include "core/users/OperatorAuthority.h"

#include <QSqlQuery>

namespace kesvar {

namespace {

const QString kDuplicateCode = QStringLiteral("往来单位编码重复,请换一个编码!");

Partner normalized(const Partner &input)
{
    Partner p = input;
    // Trimming follows the per-column settings in fields(). The quick code is built only when
    // blank, so a typed one is kept.
    Partners::fields().trim(p);
    // a search aid: a long name's quick code is kept to its column
    if (p.barCode.isEmpty())
        p.barCode = TextLimits::cut(QuickCode(p.custName),
                                    TextLimits::maxChars(QStringLiteral("T_Custom"), QStringLiteral("barCode")));
    return p;
}

// Bills and payments name their partner by its name: a new name is carried into them (and into the
// partner's remembered prices), so its balance and history follow it.
void carryNameChange(Database &db, const QString &code, const QString &previousName, const QString &name)
{
    // While another partner still answers to the old name, its bills cannot be told apart: they stay.
    if (db.hasRows(QStringLiteral("SELECT 1 FROM T_Custom WHERE CustName = ?"), {previousName}))
        return;
    // Transfers keep their receiving warehouse in the same column: they are no partner's business.
    db.exec(QStringLiteral("UPDATE T_Bill SET CustName = ? WHERE CustName = ? AND COALESCE(diaobo, FALSE) = FALSE"),
            {name, previousName});
    db.exec(QStringLiteral("UPDATE T_Payment SET CustName = ? WHERE CustName = ?"), {name, previousName});
    // A price remembered under both names keeps the one already under the new name.
    db.exec(QStringLiteral("UPDATE T_momeryprice SET CustName = ? WHERE CustName = ? AND NOT EXISTS"
                           " (SELECT 1 FROM T_momeryprice m WHERE m.CustName = ?"
                           " AND m.GoodsCode = T_momeryprice.GoodsCode AND m.Sort = T_momeryprice.Sort)"),
            {name, previousName, name});
    // Logged under the partner's current code with old and new names. The early return above skips
    // it, so no entry is written when nothing was carried.
    OperationLog(db).write(OperationLog::Renamed, DataKind::Partner, code,
                           QStringLiteral("%1 → %2").arg(previousName, name));
}

} // namespace

const FieldTable<Partner> &Partners::fields()
{
    using F = FieldType;
    // A static local, built on the first call and shared by columns() and every Partners object.
    // CustID and CustType have no member, so no Partner value is read into them or written from
    // them.
    static const FieldTable<Partner> table(QStringLiteral("T_Custom"), QStringLiteral("flag"), {
        {"CustID", {}, F::Number, 0, false, false},
        {"CustCode", &Partner::custCode, F::Text, 0, true, true},
        {"CustName", &Partner::custName, F::Text, 0, true, true},
        {"barCode", &Partner::barCode, F::Text, 0, false, true},
        {"Contact", &Partner::contact, F::Text, 0, false, true},
        {"Tel", &Partner::tel, F::Text, 0, false, true},
        {"Mobile", &Partner::mobile, F::Text, 0, false, true},
        {"Fax", &Partner::fax, F::Text, 0, false, true},
        {"Zip", &Partner::zip, F::Text, 0, false, true},
        {"Email", &Partner::email, F::Text, 0, false, true},
        {"Address", &Partner::address, F::Text, 0, false, true},
        {"URL", &Partner::url, F::Text, 0, false, true},
        {"BankName", &Partner::bankName, F::Text, 0, false, true},
        {"BankAccount", &Partner::bankAccount, F::Text, 0, false, true},
        {"CustType", {}, F::Text, 0, false, false}, // listed as stored; no window writes it
        {"gys", &Partner::gys, F::Bool, 0, false, true},
        {"kh", &Partner::kh, F::Bool, 0, false, true},
        {"Memo", &Partner::memo, F::Text, 0, false, true},
        {"OpenBalance", &Partner::openBalance, F::Number, 0, false, true},
        {"CreditLimit", &Partner::creditLimit, F::Number, 0, false, true},
        {"flag", &Partner::flag, F::Bool, 0, false, false},
    });
    return table;
}

const QStringList &Partners::columns()
{
    // Built once from the static field table, so the list never changes during a run.
    static const QStringList names = fields().columns();
    return names;
}

RowSet Partners::select(const QString &tail, const QVariantList &params) const
{
    return m_db.select(fields().selectStatement() + tail, params, columns());
}

RowSet Partners::list(bool disabled) const
{
    // A search with no text filled in; only the disabled filter differs, and rows come in
    // search()'s code order.
    PartnerSearch everyKind;
    everyKind.disabled = disabled;
    return search(everyKind);
}

RowSet Partners::all() const
{
    // No WHERE clause at all, so disabled partners are included too.
    return select(QStringLiteral(" ORDER BY CustID"), {});
}

RowSet Partners::search(const PartnerSearch &c) const
{
    SearchCriteria where(m_db.dialect());
    where.contains(QStringLiteral("CustCode"), c.custCode);
    where.equals(QStringLiteral("barCode"), c.barCode);
    where.equals(QStringLiteral("CustName"), c.custName);
    where.equals(QStringLiteral("Contact"), c.contact);
    where.equals(QStringLiteral("Tel"), c.tel);
    // Any adds no condition; the other kinds test the supplier flag, the customer flag or either.
    switch (c.kind) {
    case PartnerKind::Any:
        break;
    case PartnerKind::Suppliers:
        where.add(QStringLiteral("gys = TRUE"));
        break;
    case PartnerKind::Customers:
        where.add(QStringLiteral("kh = TRUE"));
        break;
    case PartnerKind::SuppliersOrCustomers:
        where.add(QStringLiteral("gys = TRUE OR kh = TRUE"));
        break;
    }
    where.disabled(QStringLiteral("flag"), c.disabled);
    return select(where.whereClause() + QStringLiteral(" ORDER BY CustCode"), where.params());
}

std::optional<Partner> Partners::find(const QString &code) const
{
    // Exact match on the trimmed code. Since codes are kept unique, row 0 is the partner.
    const RowSet rows = select(QStringLiteral(" WHERE CustCode = ?"), {code.trimmed()});
    if (rows.isEmpty())
        return std::nullopt;
    return fromRow(rows, 0);
}

Partner Partners::fromRow(const RowSet &rows, int r)
{
    return fields().fromRow(rows, r);
}

void Partners::validate(const Partner &input, bool adding) const
{
    // Normalizes its own copy, so the editor can pass raw input. The checks then run in order:
    // code, name, text lengths, credit limit, and duplicate code when adding.
    const Partner p = normalized(input);
    if (p.custCode.isEmpty())
        throw ValidationError(QStringLiteral("请输入编码！!"), QStringLiteral("CustCode"));
    if (p.custName.isEmpty())
        throw ValidationError(QStringLiteral("请输入往来单位名称！!"), QStringLiteral("CustName"));
    TextLimits::require(fields().table(), fields().editableColumns(), fields().editableValues(p));
    // Only a negative limit is refused; 0 passes. For example, -1 fails on CreditLimit, while 0
    // and an empty box are accepted.
    if (p.creditLimit && *p.creditLimit < 0)
        throw ValidationError(QStringLiteral("信用额度不能为负数！"), QStringLiteral("CreditLimit"));
    // Only new partners are checked here; update() does its own check that excludes the record's
    // old code.
    if (adding && codes().taken(p.custCode))
        throw ValidationError::duplicate(kDuplicateCode, QStringLiteral("CustCode"));
}

void Partners::add(const Partner &input)
{
    // The permission is checked before the transaction opens, so a refused operator causes no
    // database work.
    OperatorAuthority::require(m_db, Permission::AddPartner);
    const Partner p = normalized(input);
    // validate() runs inside the work, so its taken() read and the insert share the transaction. A
    // duplicate that slips in meanwhile and is refused by a unique key gets the same message
    // through MasterSave.
    MasterSave::run(m_db, kDuplicateCode, QStringLiteral("CustCode"), [&] {
        validate(p, true);
        m_db.exec(fields().insertStatement(), fields().editableValues(p));
        m_db.noteChange(DataKind::Partner, p.custCode);
    });
}

void Partners::update(const QString &previousCodeInput, const Partner &input)
{
    OperatorAuthority::require(m_db, Permission::EditPartner);
    const Partner p = normalized(input);
    // Trimmed like the new code, so " P01" saved as "P01" is not treated as a code change.
    const QString previousCode = previousCodeInput.trimmed();
    MasterSave::run(m_db, kDuplicateCode, QStringLiteral("CustCode"), [&] {
        validate(p, false);
        // Renaming P01 to P02 asks whether any row other than P01 already has P02.
        if (p.custCode != previousCode && codes().taken(p.custCode, previousCode))
            throw ValidationError::duplicate(kDuplicateCode, QStringLiteral("CustCode"));
        // Read before the update overwrites the name. If the row is gone, it comes back empty and
        // no name is carried.
        const QString previousName =
            m_db.scalar(QStringLiteral("SELECT CustName FROM T_Custom WHERE CustCode = ?"), {previousCode}).toString();
        // The update statement's WHERE takes the old code as its last parameter, appended after
        // the editable values.
        QSqlQuery update = m_db.exec(fields().updateStatement(QStringLiteral("CustCode")),
                                     fields().editableValues(p) + QVariantList{previousCode});
        codes().requireUpdated(update, previousCode);
        // This runs after the update, so this partner's own row already holds the new name.
        // carryNameChange() therefore finds only other partners still named the old way.
        if (!previousName.isEmpty() && previousName != p.custName)
            carryNameChange(m_db, p.custCode, previousName, p.custName);
        if (p.custCode != previousCode) {
            OperationLog(m_db).write(OperationLog::Renamed, DataKind::Partner, p.custCode,
                                     QStringLiteral("%1 → %2").arg(previousCode, p.custCode));
            // Both the old code and the new code are announced, so anything showing either one is
            // told.
            m_db.noteChange(DataKind::Partner, previousCode);
        }
        m_db.noteChange(DataKind::Partner, p.custCode);
    });
}

MasterCodes Partners::codes() const
{
    // A fresh MasterCodes on each call, holding only the database reference and these constants.
    return MasterCodes(m_db, DataKind::Partner, QStringLiteral("T_Custom"), QStringLiteral("CustCode"),
                       QStringLiteral("往来单位编码\"%1\"不存在!"));
}

void Partners::setDisabled(const QString &code, bool disabled)
{
    OperatorAuthority::require(m_db, Permission::EditPartner);
    codes().setDisabled(code, disabled);
}

void Partners::remove(const QString &code)
{
    OperatorAuthority::require(m_db, Permission::DeletePartner);
    // Deletes the T_Custom row only; bills and payments keep the name.
    codes().remove(code);
}

} // namespace kesvar
