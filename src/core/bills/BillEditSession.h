#pragma once

#include "core/bills/Bill.h"
#include "core/bills/BillActions.h"
#include "core/bills/BillBrowser.h"
#include "core/bills/BillLineImport.h"
#include "core/users/AuthorityFlags.h"

#include <QDate>
#include <QList>
#include <QString>

namespace kesvar {

class Database;
struct BillProduct;

// The editing of the bills of one type, as a clerk does it in the bill window, without the window:
// which bill is shown, the browse / adding / editing states and what each command may do in each,
// the cached lines being typed and their completion from the product and the price memory, the
// totals, and whether leaving must ask about unsaved changes. The window shows what this holds;
// the command line enters bills through it too. Every write goes through BillActions.
//
// Commands a state does not allow do nothing; commands the operator's authority does not grant are
// refused with noAuthorityMessage(). The header as typed lives with the caller until it saves.
class BillEditSession
{
public:
    enum class State { Browse, Adding, Editing };
    enum class Command { Add, Edit, Delete, Save, Cancel, Approve, Unapprove, Prior, Next, Print, ChangeLines };
    enum class Verdict { Allowed, NotNow, NoAuthority };
    // What leaving the bill being typed needs.
    enum class Leaving { Free, AskToSave };

    BillEditSession(Database &db, const QString &billType, int pricePlaces, int quantityPlaces);

    // The operator's authority; until set, every governed command is refused.
    void setAuthority(const AuthorityFlags &authority) { m_authority = authority; }

    // --- Browsing -------------------------------------------------------------------------
    // Reads the type's bills again and shows the newest, or the one whose number begins with `locateCode`.
    void reload(const QString &locateCode = {});
    // "采购入库单 - 共12张此类单据", counted at the last reload.
    QString caption() const { return m_browser.caption(); }
    State state() const { return m_state; }
    bool isNewBill() const { return m_isNewBill; }
    // The shown (or typed) bill: its stored header and the cached lines.
    const Bill &bill() const { return m_bill; }
    QString shownCode() const { return m_bill.header.billCode; }
    bool hasBill() const { return !m_bill.header.billCode.isEmpty(); }
    // One bill back / forward. At the end the first press stays; the one after that disallows the
    // command until the other direction is used.
    void prior();
    void next();

    // --- Commands -------------------------------------------------------------------------
    Verdict verdict(Command command) const;
    bool allows(Command command) const { return verdict(command) == Verdict::Allowed; }
    // "您没有【删除单据】的权限！"
    static QString noAuthorityMessage(Command command);
    // The Code of the authority item that governs `command` (empty for none), e.g. "1303" for Delete.
    static QString authorityCode(Command command);

    // Starts a new bill numbered for `date`; throws RuleError when that day has no number left.
    // Add, Edit, Delete and the approvals throw RuleError(noAuthorityMessage()) without the authority.
    void add(const QDate &date = QDate::currentDate());
    // Starts editing the shown bill; RuleError when it is approved or gone.
    void edit();
    // Before the first save the number follows the bill's date.
    void changeDate(const QDate &date);
    // Saves the typed header with the cached lines (lines without a product are left out) and shows
    // the stored bill in the browse state. Throws as BillActions::save does (BillRuleError for the
    // header checks), leaving the state and the typed lines as they were.
    SaveOutcome save(const BillHeader &typed, const QDate &today = QDate::currentDate());
    // Whether the next saves sell above the customer's credit limit (the user confirmed; see CreditLimit).
    void setOverCredit(bool confirmed) { m_overCredit = confirmed; }
    // Back to the bill shown before Add or Edit; the cached changes are dropped.
    void cancel();
    // Deletes the shown bill and shows the following one (the preceding one after the newest).
    void remove();
    // Whether approving (unapproving) the shown bill needs the question: false when no bill is shown;
    // RuleError when the bill already is (is not) approved.
    bool needsApprovalQuestion(bool approve) const;
    void setApproved(bool approve);

    // Leaving while adding or editing asks only when something was typed since Add or Edit.
    Leaving leaving(const BillHeader &typed) const;

    // --- Lines (adding and editing only) ---------------------------------------------------
    // Lines for picked products, completed as the picker does; returns the index of the first.
    int addProducts(const QList<BillProduct> &products, const QString &partner);
    // Lines completed elsewhere (the command line's values), appended as they are.
    void appendLines(const QList<BillLine> &lines);
    void clearLines();
    // An empty line at the end, for a product code to be typed into.
    int addEmptyLine();
    // The product whose code, or else quick code, is `typed` (letter case ignored), when exactly one
    // current product has it; the line `row` becomes that product's line. False otherwise (the
    // caller offers the picker), the line unchanged.
    bool enterProductCode(int row, const QString &typed, const QString &partner);
    // Replaces line `row` by lines for the picked products; returns the index of the first.
    int replaceLine(int row, const QList<BillProduct> &products, const QString &partner);
    // A typed cell (see BillLineRows::applyEdit); false when refused, the line unchanged.
    bool editLine(int row, const QString &field, const QVariant &value);
    void removeLine(int row);
    // 理论计重 / 理论计量 over every line; the messages of lines whose ratio is 0.
    QStringList applyTheoreticalWeights();
    QStringList applyTheoreticalCounts();
    // Appends the lines read from a spreadsheet.
    ImportedLines importLines(const Worksheet &sheet, const QString &partner);

    struct Totals
    {
        double number = 0;
        double weight = 0;
        double money = 0;
    };
    Totals totals() const;

private:
    BillActions actions() const
    {
        BillActions actions(m_db, m_pricePlaces, m_quantityPlaces);
        actions.setOverCredit(m_overCredit);
        return actions;
    }
    void loadShown();
    void loadBill(const QString &billCode);
    void syncBrowser();
    void begin(State state);
    bool changing() const { return m_state != State::Browse; }
    QStringList convertAll(std::optional<QString> (BillLine::*conversion)());

    Database &m_db;
    QString m_billType;
    QString m_prefix;
    int m_pricePlaces;
    int m_quantityPlaces;
    bool m_overCredit = false;
    AuthorityFlags m_authority;
    BillBrowser m_browser;
    State m_state = State::Browse;
    bool m_isNewBill = false;
    bool m_linesChanged = false;
    bool m_hitBeginning = false;
    bool m_hitEnd = false;
    bool m_priorExhausted = false;
    bool m_nextExhausted = false;
    bool m_browserStale = false; // saved since the type's bills were read
    QString m_returnCode;
    Bill m_bill;
};

} // namespace kesvar
