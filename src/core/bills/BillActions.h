#pragma once

#include "core/bills/Bill.h"
#include "core/bills/NegativeStock.h"
#include "core/data/DbError.h"

#include <QDate>
#include <optional>

namespace kesvar {

class Database;

// The header field a refused save points the user to.
enum class BillField { None, Destination, Depot, Partner };

// A save refused by one of the header checks, with the field to put the focus on.
class BillRuleError : public RuleError
{
public:
    BillRuleError(const QString &message, BillField field) : RuleError(message), m_field(field) {}
    BillField field() const { return m_field; }

private:
    BillField m_field;
};

struct SaveOutcome
{
    Bill bill;          // as stored: final number, rounded lines with their ids
    bool renumbered = false; // the number shown at Add had been taken by another workstation meanwhile
    // Under the option "提示": the lines that took a warehouse below zero (saved all the same).
    QList<StockShortfall> shortfalls;
};

// Save, delete, approve and unapprove. Each save and each delete is one transaction; on any error
// nothing of it stays written and the caller's bill is untouched, so the user can save again. Each
// is refused (RuleError) for an operator without the authority for it (OperatorAuthority).
class BillActions
{
public:
    BillActions(Database &db, int pricePlaces, int quantityPlaces)
        : m_db(db), m_pricePlaces(pricePlaces), m_quantityPlaces(quantityPlaces) {}

    static const QString SaveFailedMessage;   // "数据出错导致单据不能保存成功,请重新点击保存按钮保存单据!"
    static const QString DeleteQuestion;      // "您确定要删除这条单据吗?"
    static const QString DeletedMessage;      // "删除单据成功"
    static const QString DeleteFailedMessage; // "删除单据失败"
    static const QString ApproveQuestion;     // "审核后，单据不能进行修改操作！"
    static const QString UnapproveQuestion;   // "反审后，单据可以进行修改操作！"
    static QString notFoundMessage(const QString &billCode);
    static QString renumberedMessage(const QString &billCode);

    // The header checks, in order; the first failing one throws BillRuleError. Blank text counts as
    // empty (a warehouse or partner of blanks would be stored empty).
    static void validate(const BillHeader &header);

    // Writes a new bill under its number (surrounding blanks removed; an empty number is issued from
    // the type's prefix and the bill's date) or an edit of the bill with that number: header with the
    // direction and sign of its type (whatever the header says), lines rounded to the decimal places
    // (amount recomputed from the rounded figures; cost price = rounded price except for a sales
    // delivery, whose stock cost is rounded), one price-memory row per line dated `today`. When the
    // number of a new bill is already taken, the next free number of its prefix and day is used
    // instead. An edit is refused inside the transaction (RuleError "该单据已经审核！", or the
    // not-found message) when the stored bill is approved or gone, so an approval made on another
    // workstation after this one loaded the bill is never overwritten. Inside the transaction the
    // rounded bill also goes through BillValidation, and a bill that takes a warehouse below zero is
    // refused under the option "禁止" (NegativeStock), reported in the outcome under "提示".
    // A sales delivery that takes its customer above the credit limit is refused with a
    // CreditLimitError, unless overCredit() was given by an operator allowed to (CreditLimit).
    SaveOutcome save(const Bill &bill, bool isNew, const QDate &today = QDate::currentDate());

    // The operator confirmed selling above the customer's credit limit (the next saves may).
    void setOverCredit(bool confirmed) { m_overCredit = confirmed; }

    // Deletes the header and all its lines, approved or not, in one transaction. Throws RuleError
    // when there is no such bill (another workstation may have deleted it meanwhile).
    void remove(const QString &billCode);

    // Refuses (RuleError "该单据已经审核！") to edit an approved bill; RuleError when it does not exist.
    // What the bill window asks before it opens a bill for editing; save() checks again.
    void requireEditable(const QString &billCode) const;

    // Whether the bill is stored (with no bill, approving does nothing).
    bool exists(const QString &billCode) const;
    // Refuses (RuleError) to approve an approved bill ("该单据已经审核！"), to unapprove one that is
    // not approved ("该单据未经审核！!") and either for a bill that does not exist.
    void requireApprovable(const QString &billCode, bool approve) const;
    // Approves or unapproves in one transaction, checking the stored state again inside it: the same
    // RuleErrors as above, or the not-found message.
    void setApproved(const QString &billCode, bool approved);

private:
    std::optional<bool> approvedFlag(const QString &billCode) const;
    QString insertHeaderUnderFreeNumber(const BillHeader &header, const QString &requestedCode);
    void writeLines(const BillHeader &header, const QList<BillLine> &lines, bool isNew);

    Database &m_db;
    int m_pricePlaces;
    int m_quantityPlaces;
    bool m_overCredit = false;
};

} // namespace kesvar
