/*
 * Runs the bill window's logic for one bill type. BillBrowser supplies the list of numbers,
 * loadBill reads the shown bill into the cached m_bill, and the Browse / Adding / Editing state
 * decides through verdict which commands may run now and whether the operator's authority allows
 * them. Line edits change only m_bill and set m_linesChanged. save passes a copy to a BillActions
 * built fresh for each call with the places and the over-credit flag. After a save the number list
 * is marked stale, and syncBrowser reads it again before the next move or delete.
 */
#include "core/bills/BillEditSession.h"

#include "core/bills/BillLineFactory.h"
#include "core/bills/BillLineRows.h"
#include "core/bills/BillNumbering.h"
#include "core/bills/BillProduct.h"
#include "core/bills/BillStore.h"
#include "core/bills/BillTypes.h"
#include "core/masterdata/Products.h"
#include "core/users/AuthorityItems.h"

namespace kesvar {

namespace {

// The header fields a clerk types (the number, type and flags are not typed).
bool sameTypedFields(const BillHeader &a, const BillHeader &b)
{
    // Every field but the memo is compared trimmed, so blanks added around a name or a warehouse
    // do not count as a change.
    return a.addDate == b.addDate && a.custName.trimmed() == b.custName.trimmed()
        && a.depotName.trimmed() == b.depotName.trimmed() && a.oldCode.trimmed() == b.oldCode.trimmed()
        && a.fptype.trimmed() == b.fptype.trimmed() && a.ystype.trimmed() == b.ystype.trimmed()
        && a.userName.trimmed() == b.userName.trimmed() && a.maker.trimmed() == b.maker.trimmed()
        && a.memo == b.memo;
}

// The one current product whose code, or else quick code, is `typed`; failing both, the one whose
// code, or else quick code, begins with it (what the completer offered). Letter case is ignored.
std::optional<BillProduct> productTyped(Database &db, const QString &typed)
{
    // A disabled product found by the exact lookup is not returned; the searches below are tried
    // instead.
    if (std::optional<BillProduct> exact = BillProducts::find(db, typed); exact && !exact->disabled)
        return exact;
    // Index 0 searches by barcode and index 1 by goods code, each with the typed text as its
    // criterion.
    RowSet found[2];
    for (const int byCode : {0, 1}) {
        ProductSearch criteria;
        (byCode ? criteria.goodsCode : criteria.barcode) = typed;
        found[byCode] = Products(db).search(criteria);
    }
    // Whole-key matches on both fields are tried before any prefix match, and the goods code
    // before the barcode in each pass. The first field with exactly one hit decides. For example,
    // typed "A1" with codes A1 and A10: the whole-key pass finds only A1 and returns it, even
    // though A10 also begins with it.
    for (const bool wholeKey : {true, false}) {
        for (const int byCode : {1, 0}) {
            const QString field = byCode ? QStringLiteral("GoodsCode") : QStringLiteral("barcode");
            QStringList codes;
            for (int row = 0; row < found[byCode].rowCount(); ++row) {
                const QString key = found[byCode].value(row, field).toString();
                if (wholeKey ? key.compare(typed, Qt::CaseInsensitive) == 0 : key.startsWith(typed, Qt::CaseInsensitive))
                    codes << found[byCode].value(row, QStringLiteral("GoodsCode")).toString();
            }
            // The product is read again by its goods code, whichever field matched.
            if (codes.size() == 1)
                return BillProducts::find(db, codes.first());
            if (codes.size() > 1)
                return std::nullopt; // several: the clerk chooses in the picker
        }
    }
    return std::nullopt;
}

} // namespace

// The type's prefix is read once here and is used for every number that add and changeDate issue.
BillEditSession::BillEditSession(Database &db, const QString &billType, int pricePlaces, int quantityPlaces)
    : m_db(db)
    , m_billType(billType)
    , m_prefix(BillTypes::settings(db, billType).prefix)
    , m_pricePlaces(pricePlaces)
    , m_quantityPlaces(quantityPlaces)
    , m_browser(db, billType)
{
}

void BillEditSession::reload(const QString &locateCode)
{
    m_browser.reload(locateCode);
    m_browserStale = false;
    m_state = State::Browse;
    m_hitBeginning = m_hitEnd = m_priorExhausted = m_nextExhausted = false;
    loadShown();
}

void BillEditSession::syncBrowser()
{
    if (!m_browserStale)
        return;
    // Reloading with the current number as the target keeps the cursor on the bill just saved
    // rather than jumping to the newest.
    m_browser.reload(m_bill.header.billCode);
    m_browserStale = false;
}

void BillEditSession::loadShown()
{
    // An empty list loads a blank Bill, so hasBill turns false.
    loadBill(m_browser.isEmpty() ? QString() : m_browser.currentCode());
}

void BillEditSession::loadBill(const QString &billCode)
{
    // A number whose bill no longer exists also gives a blank Bill.
    const std::optional<Bill> stored = billCode.isEmpty() ? std::nullopt : BillStore(m_db).load(billCode);
    m_bill = stored.value_or(Bill());
    for (BillLine &line : m_bill.lines)
        line.markWeighedIfNotTheoretical(m_quantityPlaces);
    // Resetting here makes leaving compare against the lines just loaded.
    m_linesChanged = false;
}

void BillEditSession::prior()
{
    if (!allows(Command::Prior))
        return;
    syncBrowser();
    // At the first bill, one press calls m_browser.prior, which fails and sets m_hitBeginning. The
    // next press sets m_priorExhausted, and verdict then answers NotNow for Prior until next
    // clears it.
    if (m_hitBeginning)
        m_priorExhausted = true;
    else
        m_hitBeginning = !m_browser.prior();
    // A move back makes the forward direction usable again.
    m_hitEnd = m_nextExhausted = false;
    loadShown();
}

void BillEditSession::next()
{
    if (!allows(Command::Next))
        return;
    syncBrowser();
    if (m_hitEnd)
        m_nextExhausted = true;
    else
        m_hitEnd = !m_browser.next();
    m_hitBeginning = m_priorExhausted = false;
    loadShown();
}

QString BillEditSession::authorityCode(Command command)
{
    switch (command) {
    case Command::Add: return QStringLiteral("1301");
    case Command::Edit: return QStringLiteral("1302");
    case Command::Delete: return QStringLiteral("1303");
    case Command::Print: return QStringLiteral("1304");
    case Command::Approve: return QStringLiteral("1305");
    case Command::Unapprove: return QStringLiteral("1306");
    default: return {};
    }
}

QString BillEditSession::noAuthorityMessage(Command command)
{
    // rowOf gives a 1-based row, so row - 1 indexes all(); no row leaves the item name empty.
    const int row = AuthorityItems::rowOf(authorityCode(command));
    const QString item = row > 0 ? AuthorityItems::all().at(size_t(row - 1)).functionName : QString();
    return QStringLiteral("您没有【%1】的权限！").arg(item);
}

BillEditSession::Verdict BillEditSession::verdict(Command command) const
{
    // The state is judged first, so a command that is not possible now is NotNow even for an
    // operator without the authority.
    const bool browse = m_state == State::Browse;
    bool now = false;
    switch (command) {
    case Command::Add: now = browse; break;
    case Command::Edit: now = browse && hasBill() && !m_bill.header.approved; break;
    case Command::Delete:
    case Command::Print: now = browse && hasBill(); break;
    case Command::Save:
    case Command::Cancel:
    case Command::ChangeLines: now = !browse; break;
    // While editing the stored flag may change; the approval itself does not end the editing.
    case Command::Approve:
    // Approval is allowed while browsing and editing, but not while adding, when the bill is not
    // yet stored.
    case Command::Unapprove: now = m_state != State::Adding && hasBill(); break;
    case Command::Prior: now = browse && !m_priorExhausted; break;
    case Command::Next: now = browse && !m_nextExhausted; break;
    }
    if (!now)
        return Verdict::NotNow;
    const int row = AuthorityItems::rowOf(authorityCode(command));
    // authorityCode gives an empty code for Save, Cancel, Prior, Next and ChangeLines. A row of 0
    // lets a command through on the state alone.
    return row == 0 || m_authority.isAllowed(row) ? Verdict::Allowed : Verdict::NoAuthority;
}

void BillEditSession::begin(State state)
{
    // The shown number is kept so cancel can go back to it; for Add this is the browsed bill, read
    // before m_bill is replaced.
    m_returnCode = shownCode();
    m_state = state;
    m_isNewBill = state == State::Adding;
    m_linesChanged = false;
}

void BillEditSession::add(const QDate &date)
{
    // This throws only when the state allows Add but the authority does not; in the wrong state
    // the call just returns.
    if (verdict(Command::Add) == Verdict::NoAuthority)
        throw RuleError(noAuthorityMessage(Command::Add));
    if (!allows(Command::Add))
        return;
    // Numbered before anything changes, so a refusal (a full day) leaves the shown bill as it was.
    const QString code = BillNumbering::NewBillCode(m_db, m_prefix, date);
    begin(State::Adding);
    m_bill = Bill();
    m_bill.header.billCode = code;
    m_bill.header.billType = m_billType;
    m_bill.header.addDate = date;
}

void BillEditSession::edit()
{
    // The state is checked directly instead of through allows(Edit), which answers NotNow for an
    // approved bill, so that requireEditable can throw its message.
    if (m_state != State::Browse || !hasBill())
        return;
    if (verdict(Command::Edit) == Verdict::NoAuthority)
        throw RuleError(noAuthorityMessage(Command::Edit));
    actions().requireEditable(shownCode()); // the reason an approved bill is not opened
    begin(State::Editing);
}

void BillEditSession::changeDate(const QDate &date)
{
    if (m_state != State::Adding || !date.isValid() || date == m_bill.header.addDate)
        return;
    // Each change of date issues a new number for the new day; the same date keeps the current
    // number.
    m_bill.header.billCode = BillNumbering::NewBillCode(m_db, m_prefix, date);
    m_bill.header.addDate = date;
}

SaveOutcome BillEditSession::save(const BillHeader &typed, const QDate &today)
{
    if (!allows(Command::Save))
        throw RuleError(QStringLiteral("单据未在编辑中！"));
    // The save works on a copy, so a throwing save leaves m_bill, its lines and the state
    // unchanged.
    Bill bill = m_bill;
    const bool approved = bill.header.approved;
    // The typed header replaces every field, but the number, type and approved flag are taken from
    // the session, so the caller cannot change them.
    bill.header = typed;
    bill.header.billCode = m_bill.header.billCode;
    bill.header.billType = m_billType;
    bill.header.approved = approved;
    // Lines without a product are dropped only from the copy; the cached lines keep them.
    bill.lines.removeIf([](const BillLine &line) { return line.goodsCode.trimmed().isEmpty(); });
    const SaveOutcome outcome = actions().save(bill, m_isNewBill, today);
    // The list of the type's bills is read again only when browsing needs it: entering bill after
    // bill (and the command line) then costs no reading of every number of the type.
    m_state = State::Browse;
    m_hitBeginning = m_hitEnd = m_priorExhausted = m_nextExhausted = false;
    // The stored bill is loaded under the outcome's number, which differs from the typed one after
    // a renumbering.
    loadBill(outcome.bill.header.billCode);
    m_browserStale = true;
    return outcome;
}

void BillEditSession::cancel()
{
    if (!allows(Command::Cancel))
        return;
    // When the bill to return to is gone, or there was none (Add from an empty list), locate fails
    // and the newest bill stays shown.
    m_browser.reload();
    m_browserStale = false;
    if (!m_returnCode.isEmpty())
        m_browser.locate(m_returnCode);
    m_state = State::Browse;
    m_hitBeginning = m_hitEnd = m_priorExhausted = m_nextExhausted = false;
    loadShown();
}

void BillEditSession::remove()
{
    if (verdict(Command::Delete) == Verdict::NoAuthority)
        throw RuleError(noAuthorityMessage(Command::Delete));
    if (!allows(Command::Delete))
        return;
    syncBrowser();
    const QString code = shownCode();
    QString neighbour;
    // The neighbour is the following bill, or the preceding one when the shown bill is the newest.
    // The cursor is moved back each time, so if the delete throws the browser is as it was. With
    // no neighbour, the reload shows the newest bill or none.
    if (m_browser.next()) {
        neighbour = m_browser.currentCode();
        m_browser.prior();
    } else if (m_browser.prior()) {
        neighbour = m_browser.currentCode();
        m_browser.next();
    }
    actions().remove(code);
    m_browser.reload(neighbour);
    loadShown();
}

bool BillEditSession::needsApprovalQuestion(bool approve) const
{
    const Command command = approve ? Command::Approve : Command::Unapprove;
    if (verdict(command) == Verdict::NoAuthority)
        throw RuleError(noAuthorityMessage(command));
    if (!allows(command))
        return false;
    // A bill deleted on another workstation gives false, with no error and no question.
    if (!actions().exists(shownCode()))
        return false;
    actions().requireApprovable(shownCode(), approve);
    return true;
}

void BillEditSession::setApproved(bool approve)
{
    if (!needsApprovalQuestion(approve))
        return;
    actions().setApproved(shownCode(), approve);
    // Only the cached flag changes and m_linesChanged stays as it was. A later save in Editing
    // copies this flag into the header.
    m_bill.header.approved = approve;
}

BillEditSession::Leaving BillEditSession::leaving(const BillHeader &typed) const
{
    switch (m_state) {
    case State::Browse:
        return Leaving::Free;
    case State::Adding: {
        // For a transfer type the partner field does not count as typed.
        const bool transfer = BillTypes::find(m_billType) && BillTypes::find(m_billType)->isTransfer();
        // The bill's date is not checked, so a new bill whose date alone was changed leaves
        // freely.
        const bool typedSomething = std::any_of(m_bill.lines.begin(), m_bill.lines.end(),
                                                [](const BillLine &l) { return !l.goodsCode.isEmpty(); })
            || (!transfer && !typed.custName.trimmed().isEmpty()) || !typed.depotName.trimmed().isEmpty()
            || !typed.oldCode.trimmed().isEmpty() || !typed.fptype.trimmed().isEmpty()
            || !typed.ystype.trimmed().isEmpty() || !typed.memo.trimmed().isEmpty();
        return typedSomething ? Leaving::AskToSave : Leaving::Free;
    }
    case State::Editing:
        return m_linesChanged || !sameTypedFields(typed, m_bill.header) ? Leaving::AskToSave : Leaving::Free;
    }
    return Leaving::Free;
}

int BillEditSession::addProducts(const QList<BillProduct> &products, const QString &partner)
{
    // This returns the current line count, which is the index of the first new line; it is
    // returned even when nothing is added.
    const int first = int(m_bill.lines.size());
    if (!changing())
        return first;
    for (const BillProduct &product : products)
        m_bill.lines.append(BillLineFactory::newLine(m_db, product, m_billType, partner));
    // An empty pick leaves an unchanged bill unchanged.
    m_linesChanged = m_linesChanged || !products.isEmpty();
    return first;
}

void BillEditSession::appendLines(const QList<BillLine> &lines)
{
    if (!changing())
        return;
    m_bill.lines.append(lines);
    m_linesChanged = m_linesChanged || !lines.isEmpty();
}

void BillEditSession::clearLines()
{
    if (!changing())
        return;
    m_linesChanged = m_linesChanged || !m_bill.lines.isEmpty();
    m_bill.lines.clear();
}

int BillEditSession::addEmptyLine()
{
    if (!changing())
        return -1;
    // An empty line does not set m_linesChanged, and leaving while adding ignores lines without a
    // product code.
    m_bill.lines.append(BillLine());
    return int(m_bill.lines.size()) - 1;
}

bool BillEditSession::enterProductCode(int row, const QString &typed, const QString &partner)
{
    if (!changing() || row < 0 || row >= m_bill.lines.size() || typed.trimmed().isEmpty())
        return false;
    const std::optional<BillProduct> product = productTyped(m_db, typed.trimmed());
    if (!product)
        return false;
    // When the line already holds this product, it keeps its typed values; only a different
    // product rebuilds the line. True either way.
    if (m_bill.lines.at(row).goodsCode != product->goodsCode)
        replaceLine(row, {*product}, partner);
    return true;
}

int BillEditSession::replaceLine(int row, const QList<BillProduct> &products, const QString &partner)
{
    // A row out of range appends instead; outside adding and editing, addProducts adds nothing and
    // returns the line count.
    if (!changing() || row < 0 || row >= m_bill.lines.size())
        return addProducts(products, partner);
    if (products.isEmpty())
        return row;
    m_bill.lines.removeAt(row);
    // The first product takes the replaced line's place and the rest follow it. For example, row 2
    // with three products fills rows 2 to 4, and the old row 3 becomes row 5.
    for (qsizetype i = 0; i < products.size(); ++i)
        m_bill.lines.insert(row + i, BillLineFactory::newLine(m_db, products.at(i), m_billType, partner));
    m_linesChanged = true;
    return row;
}

bool BillEditSession::editLine(int row, const QString &field, const QVariant &value)
{
    if (!changing() || row < 0 || row >= m_bill.lines.size())
        return false;
    if (!BillLineRows::applyEdit(m_db, m_bill.lines[row], field, value, m_quantityPlaces))
        return false;
    m_linesChanged = true;
    return true;
}

void BillEditSession::removeLine(int row)
{
    if (!changing() || row < 0 || row >= m_bill.lines.size())
        return;
    m_bill.lines.removeAt(row);
    m_linesChanged = true;
}

QStringList BillEditSession::convertAll(std::optional<QString> (BillLine::*conversion)())
{
    QStringList messages;
    if (!changing())
        return messages;
    for (BillLine &line : m_bill.lines) {
        if (line.goodsCode.isEmpty())
            continue;
        // A returned message means the line could not be converted and stays as it was; any other
        // line counts as changed.
        if (const std::optional<QString> message = (line.*conversion)())
            messages << *message;
        else
            m_linesChanged = true;
    }
    return messages;
}

QStringList BillEditSession::applyTheoreticalWeights() { return convertAll(&BillLine::applyTheoreticalWeight); }

QStringList BillEditSession::applyTheoreticalCounts() { return convertAll(&BillLine::applyTheoreticalCount); }

ImportedLines BillEditSession::importLines(const Worksheet &sheet, const QString &partner)
{
    if (!changing())
        return {};
    ImportedLines imported = BillLineImport::read(m_db, sheet, m_billType, partner);
    // appendLines sets m_linesChanged when lines were read. The lines also stay in the returned
    // result.
    appendLines(imported.lines);
    return imported;
}

BillEditSession::Totals BillEditSession::totals() const
{
    Totals totals;
    // The sums cover every cached line, including lines without a product that save leaves out.
    for (const BillLine &line : m_bill.lines) {
        totals.number += line.number();
        totals.weight += line.weight();
        totals.money += line.amount();
    }
    return totals;
}

} // namespace kesvar
