/*
 * Runs the bill window: a toolbar of commands, the header panel, a row of line buttons, the line
 * grid and the bottom row, all over one BillEditSession that holds the bill and its state. Each
 * command first calls admit(), which passes the login's authority to the session and reports a
 * lack of authority, then acts on the session and redraws through showSession or updateCommands.
 * Setup waits for the first show: FormShow lays out the header for the bill type, reloads the
 * session at the code to locate, and sets up the grid. Closing and Esc ask whether to save when
 * the session says typed work would be lost.
 */
#include "gui/bills/TFrm_AddBill.h"

#include "core/accounts/CreditLimit.h"
#include "core/app/LogCategories.h"
#include "core/app/Session.h"
#include "core/bills/BillTypes.h"
#include "core/bills/PartnerLookup.h"
#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/spreadsheet/SpreadsheetReader.h"
#include "gui/app/WindowPlacement.h"
#include "gui/bills/BillCommandBar.h"
#include "gui/bills/BillHeaderPanel.h"
#include "gui/bills/BillLineEntry.h"
#include "gui/bills/BillSaveQuestions.h"
#include "gui/bills/BillWindowDialogs.h"
#include "gui/grid/DataGrid.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace kesvar::gui {

namespace {

SharedActions &registeredActions()
{
    // A function-local static: one set of actions, shared by every bill window opened after
    // setBillCommandActions.
    static SharedActions actions;
    return actions;
}

// The user reads the system's message; the engine's own words go to the log.
void logEngineError(const char *action, const QString &billCode, const std::exception &error)
{
    // The program's own Error logs its logText; any other exception logs what(), decoded as local
    // 8-bit text.
    const auto *known = dynamic_cast<const Error *>(&error);
    qCWarning(lcBills).noquote() << "bill" << action << billCode << "failed:"
                                 << (known ? known->logText() : QString::fromLocal8Bit(error.what()));
}

} // namespace

void setBillCommandActions(const SharedActions &actions) { registeredActions() = actions; }

void openBillWindow(QWidget *parent, Session &session, const QString &billType, const QString &direction,
                    const QString &billCode)
{
    // A stack window run with exec(): openBillWindow returns only once it has closed, and it is
    // destroyed on return.
    TFrm_AddBill window(session, billType, direction, parent);
    window.bindCommands(registeredActions());
    if (!billCode.isEmpty())
        window.setLocateCode(billCode);
    window.exec();
}

TFrm_AddBill::TFrm_AddBill(Session &session, const QString &billTypeName, const QString &, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_billTypeName(billTypeName)
    , m_edit(*session.db, billTypeName, session.options.dotPrice, session.options.dotNum)
{
    // The hooks go in first, before any part that may call them.
    BillWindowDialogs::install(*this, session, billTypeName);
    buildToolbar();
    m_header = new BillHeaderPanel(*session.db, PartnerLookup::kindFor(billTypeName));
    m_header->pickPartner = [this](const QString &typed) { return pickPartner(typed); };
    connect(m_header, &BillHeaderPanel::dateChanged, this, [this](const QDate &date) {
        m_edit.changeDate(date); // before the first save the number follows the date
        m_header->setBillCode(m_edit.shownCode());
    });
    connect(m_header, &BillHeaderPanel::goToLines, this, [this] {
        // Going to the lines with none yet begins the first line in its code cell.
        m_lines->grid()->setFocus();
        if (m_edit.bill().lines.isEmpty())
            m_lines->startNewLine();
    });

    // Each entry holds where the button pointer is kept, its caption and its slot. Every button is
    // created, kept from being a default button so Enter elsewhere never presses it, connected and
    // added to the row.
    const std::tuple<QPushButton **, const char *, void (TFrm_AddBill::*)()> lineButtons[] = {
        {&m_selGoods, "选择钢材", &TFrm_AddBill::BT_SelGoodsClick}, {&m_delGoods, "删除明细", &TFrm_AddBill::BT_DelGoodsClick},
        {&m_weight, "理论计重", &TFrm_AddBill::Bt_weightClick},     {&m_number, "理论计量", &TFrm_AddBill::Bt_NumberClick},
        {&m_importLines, "Excel导入单据", &TFrm_AddBill::Button2Click}};
    auto *lineRow = new QHBoxLayout;
    for (const auto &[button, caption, slot] : lineButtons) {
        *button = new QPushButton(QString::fromUtf8(caption));
        (*button)->setAutoDefault(false);
        connect(*button, &QPushButton::clicked, this, slot);
        lineRow->addWidget(*button);
    }
    lineRow->addStretch();
    m_weight->setToolTip(QStringLiteral("全单重量 = 数量 × 理论换算值"));
    m_number->setToolTip(QStringLiteral("全单数量 = 重量 ÷ 理论换算值"));

    m_lines = new BillLineEntry(session, m_edit, this);
    m_lines->pickProducts = [this](const QString &typed) { return pickProducts(typed); };
    m_lines->partner = [this] { return partnerKey(); };
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_header);
    layout->addLayout(lineRow);
    layout->addWidget(m_lines->grid(), 1);
    layout->addWidget(m_header->bottomRow());
    WindowPlacement::manage(this, session, QSize(1200, 760)); // twenty lines in view where the screen has room
}

TFrm_AddBill::~TFrm_AddBill() = default;

DataGrid *TFrm_AddBill::lineGrid() const { return m_lines->grid(); }

QToolButton *TFrm_AddBill::commandButton(Command command) const { return m_toolbar->button(command); }

void TFrm_AddBill::setLocateCode(const QString &code) { m_locateCode = code; }

void TFrm_AddBill::bindCommands(const SharedActions &actions)
{
    // Actions that are null are skipped, and UniqueConnection keeps a second bind from connecting
    // the same action to the same slot twice.
    m_shared = actions;
    const std::pair<QAction *, void (TFrm_AddBill::*)()> bindings[] = {
        {actions.add, &TFrm_AddBill::AddBillExecute},       {actions.edit, &TFrm_AddBill::EditBillExecute},
        {actions.remove, &TFrm_AddBill::DelBillExecute},    {actions.save, &TFrm_AddBill::SaveBillExecute},
        {actions.approve, &TFrm_AddBill::CheckBillExecute}, {actions.unapprove, &TFrm_AddBill::UnCheckBillExecute},
    };
    for (const auto &[action, slot] : bindings)
        if (action)
            connect(action, &QAction::triggered, this, slot, Qt::UniqueConnection);
}

void TFrm_AddBill::buildToolbar()
{
    m_toolbar = new BillCommandBar(this);
    const auto add = [this](Command command, const char *caption, const QKeySequence &key, void (TFrm_AddBill::*slot)()) {
        m_toolbar->addCommand(command, QString::fromUtf8(caption), key, [this, slot] { (this->*slot)(); },
                              command != Command::Cancel); // Esc reaches reject(): a cell editor takes it first
    };
    add(Command::Add, "添加", QKeySequence::New, &TFrm_AddBill::AddBillExecute);
    add(Command::Edit, "编辑", {}, &TFrm_AddBill::EditBillExecute);
    add(Command::Delete, "删除", {}, &TFrm_AddBill::DelBillExecute);
    add(Command::Save, "保存", QKeySequence::Save, &TFrm_AddBill::SaveBillExecute);
    add(Command::Cancel, "取消", QKeySequence(Qt::Key_Escape), &TFrm_AddBill::TB_CannelClick);
    m_toolbar->addSeparator();
    add(Command::Approve, "审核", QKeySequence(Qt::Key_F9), &TFrm_AddBill::CheckBillExecute);
    add(Command::Unapprove, "反审", QKeySequence(Qt::SHIFT | Qt::Key_F9), &TFrm_AddBill::UnCheckBillExecute);
    m_toolbar->addSeparator();
    add(Command::Prior, "前单", QKeySequence(Qt::Key_PageUp), &TFrm_AddBill::TB_PriorClick);
    add(Command::Next, "后单", QKeySequence(Qt::Key_PageDown), &TFrm_AddBill::TB_NextClick);
    add(Command::Print, "打印", QKeySequence::Print, &TFrm_AddBill::PrintExecute);
    m_toolbar->addExit([this] { TB_ExitClick(); });
}

void TFrm_AddBill::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_shown makes FormShow run on the first show only, not on each later show.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrm_AddBill::FormShow()
{
    const BillTypes::Settings settings = BillTypes::settings(*m_session.db, m_billTypeName);
    m_header->setLayoutFor(settings.showsPartner, isTransfer());
    // m_locateCode stays empty unless openBillWindow set a code.
    m_edit.reload(m_locateCode);
    setWindowTitle(m_edit.caption());
    m_lines->setUp();
    showSession();
}

void TFrm_AddBill::showSession()
{
    m_header->show(m_edit.bill().header);
    m_lines->refresh();
    updateCommands();
}

void TFrm_AddBill::updateCommands()
{
    m_edit.setAuthority(m_session.authority); // as loaded at the last login
    m_toolbar->update(m_edit);
    // The header, the line buttons and the grid are editable exactly when the session is not
    // browsing.
    const bool changing = state() != State::Browse;
    m_header->setEditable(changing);
    for (QPushButton *b : {m_selGoods, m_delGoods, m_weight, m_number, m_importLines})
        b->setEnabled(changing);
    m_lines->setEditable(changing);
}

bool TFrm_AddBill::admit(Command command)
{
    m_edit.setAuthority(m_session.authority);
    // NotNow refuses silently, and only NoAuthority tells the user.
    switch (m_edit.verdict(command)) {
    case BillEditSession::Verdict::Allowed: return true;
    case BillEditSession::Verdict::NoAuthority: inform(BillEditSession::noAuthorityMessage(command)); return false;
    case BillEditSession::Verdict::NotNow: return false;
    }
    // Reached only by a verdict outside the listed ones, which is refused.
    return false;
}

QString TFrm_AddBill::shownBillCode() const { return m_edit.shownCode(); }
QString TFrm_AddBill::statusText() const { return m_header->statusLabel()->text(); }
bool TFrm_AddBill::isTransfer() const { return m_billTypeName == BillTypes::Transfer; }

Bill TFrm_AddBill::currentBill() const
{
    // Lines come from the session and the header from the panel. Code and type are then set from
    // the session and window, and the session's approval flag is put back, so typing never changes
    // approval.
    Bill bill = m_edit.bill();
    const bool approved = bill.header.approved;
    bill.header = m_header->typed();
    bill.header.billCode = m_edit.shownCode();
    bill.header.billType = m_billTypeName;
    bill.header.approved = approved;
    return bill;
}

// Keyed as the save remembers prices: the trimmed partner, none for a transfer.
QString TFrm_AddBill::partnerKey() const { return isTransfer() ? QString() : m_header->typed().custName.trimmed(); }

void TFrm_AddBill::AddBillExecute()
{
    if (!admit(Command::Add))
        return;
    try {
        // The session may refuse with a RuleError, which is shown, and the window then stays as it
        // was.
        m_edit.add(QDate::currentDate());
    } catch (const RuleError &e) {
        inform(e.message());
        return;
    }
    // Salesperson and transfer destination carry over from the bill shown before.
    m_header->clearForNew(m_edit.shownCode(), m_edit.bill().header.addDate, m_session.operatorName);
    m_lines->refresh();
    updateCommands();
    m_header->focusFirst();
}

void TFrm_AddBill::EditBillExecute()
{
    if (!admit(Command::Edit))
        return;
    try {
        m_edit.edit();
    } catch (const RuleError &e) {
        inform(e.message());
        return;
    }
    updateCommands();
    m_header->focusFirst();
}

// ---- Save: the questions before the save, the save, what the window shows after it. ----
void TFrm_AddBill::SaveBillExecute()
{
    if (!admit(Command::Save))
        return;
    // An open cell editor is committed first so that its text is part of the bill read next.
    m_lines->commitTypedCell();
    const Bill bill = currentBill();
    if (!BillSaveQuestions::confirm(this, *m_session.db, bill))
        return;
    SaveOutcome outcome;
    try {
        // The inner try catches only the credit refusal. When it cannot be overridden, or the user
        // declines, it is rethrown to the outer handlers. The scope guard turns the override off
        // again whether the second save succeeds or throws.
        try {
            outcome = m_edit.save(bill.header);
        } catch (const CreditLimitError &e) {
            if (!e.overridable() || !BillSaveQuestions::confirmOverCredit(this, e.message()))
                throw;
            m_edit.setOverCredit(true);
            const auto once = qScopeGuard([this] { m_edit.setOverCredit(false); });
            outcome = m_edit.save(bill.header);
        }
    } catch (const BillRuleError &e) {
        inform(e.message());
        // Focus goes to the header field the refusal names, if any.
        switch (e.field()) {
        case BillField::Destination: m_header->focusDestination(); break;
        case BillField::Depot: m_header->focusWarehouse(); break;
        case BillField::Partner: m_header->focusPartner(); break;
        case BillField::None: break;
        }
        return;
    } catch (const RuleError &e) {
        // Approved or deleted on another workstation meanwhile: the bill stays as typed.
        inform(e.message());
        return;
    } catch (const std::exception &e) {
        // Nothing was written; the bill stays as typed so that "保存" can be pressed again.
        logEngineError("save", bill.header.billCode, e);
        inform(BillActions::SaveFailedMessage);
        return;
    }
    // When the session reports the bill renumbered, the user is told the code it was saved under.
    if (outcome.renumbered)
        inform(BillActions::renumberedMessage(outcome.bill.header.billCode));
    showSession();
}
// ---- end of save ----

void TFrm_AddBill::DelBillExecute()
{
    if (!admit(Command::Delete) || !askYesNo(BillActions::DeleteQuestion))
        return;
    // The code is taken before removal so that a failure can be logged under it.
    const QString code = m_edit.shownCode();
    try {
        m_edit.remove();
    } catch (const std::exception &e) {
        logEngineError("delete", code, e);
        inform(BillActions::DeleteFailedMessage);
        return;
    }
    // The window is redrawn at the session's new bill before the message is shown.
    showSession();
    inform(BillActions::DeletedMessage);
}

void TFrm_AddBill::CheckBillExecute() { changeApproval(true); }

void TFrm_AddBill::UnCheckBillExecute() { changeApproval(false); }

void TFrm_AddBill::changeApproval(bool approve)
{
    if (!admit(approve ? Command::Approve : Command::Unapprove))
        return;
    try {
        // When no question is needed, nothing is asked and nothing is redrawn.
        if (!m_edit.needsApprovalQuestion(approve))
            return;
        if (askYesNo(approve ? BillActions::ApproveQuestion : BillActions::UnapproveQuestion))
            m_edit.setApproved(approve);
    } catch (const RuleError &e) {
        inform(e.message());
        return;
    }
    // Declining shows the status the bill keeps.
    m_header->setApprovalShown(m_edit.bill().header.approved);
    updateCommands();
}

void TFrm_AddBill::PrintExecute()
{
    // Printing needs both admission and a bound shared print action.
    if (admit(Command::Print) && m_shared.print)
        m_shared.print->trigger(); // the print command reads shownBillCode()
}

void TFrm_AddBill::TB_PriorClick()
{
    if (!admit(Command::Prior))
        return;
    // The session moves to the neighbouring bill, and the whole window is redrawn from it.
    m_edit.prior();
    showSession();
}

void TFrm_AddBill::TB_NextClick()
{
    if (!admit(Command::Next))
        return;
    m_edit.next();
    showSession();
}

void TFrm_AddBill::TB_CannelClick()
{
    if (!admit(Command::Cancel))
        return;
    m_edit.cancel();
    showSession();
}

void TFrm_AddBill::TB_ExitClick() { close(); }

// Esc: while a bill is typed it cancels (asking first when something would be lost); else it closes.
void TFrm_AddBill::reject()
{
    // While browsing, Esc closes the window, which runs closeEvent.
    if (state() == State::Browse) {
        close();
        return;
    }
    if (m_edit.leaving(currentBill().header) == BillEditSession::Leaving::AskToSave) {
        // Save saves and returns, with no cancel after it; Discard falls through to the cancel
        // below; any other answer keeps the bill open.
        switch (askSaveOnClose()) {
        case 0: SaveBillExecute(); return;
        case 1: break;
        default: return;
        }
    }
    TB_CannelClick();
}

void TFrm_AddBill::closeEvent(QCloseEvent *event)
{
    // The open cell editor is committed so the comparison below sees its text.
    m_lines->commitTypedCell();
    if (m_edit.leaving(currentBill().header) == BillEditSession::Leaving::AskToSave) {
        switch (askSaveOnClose()) {
        case 0:
            SaveBillExecute();
            if (state() != State::Browse) { // the save was refused: stay with the bill
                event->ignore();
                return;
            }
            break;
        // Discard cancels the edit before the window closes.
        case 1: TB_CannelClick(); break;
        default: event->ignore(); return;
        }
    }
    event->accept();
    // done(Accepted) ends exec() in openBillWindow.
    QDialog::done(QDialog::Accepted);
}

void TFrm_AddBill::BT_SelGoodsClick()
{
    if (admit(Command::ChangeLines))
        m_lines->pickProductsIntoBill();
}

void TFrm_AddBill::Button2Click()
{
    if (!admit(Command::ChangeLines))
        return;
    const QString file = chooseImportFile();
    // An empty name means the file dialog was left without a file.
    if (file.isEmpty())
        return;
    ImportedLines imported;
    try {
        // Errors from reading the sheet or importing the lines are caught together: logged with
        // the file name, then shown.
        imported = m_edit.importLines(SpreadsheetReader::read(file), partnerKey());
    } catch (const Error &e) {
        qCWarning(lcBills).noquote() << "line import from" << file << "failed:" << e.logText();
        inform(e.message());
        return;
    }
    m_lines->refresh();
    // The import report is shown only when it has something to say.
    if (const QString report = BillLineImport::report(imported); !report.isEmpty())
        inform(report);
}

void TFrm_AddBill::BT_DelGoodsClick()
{
    if (!admit(Command::ChangeLines))
        return;
    // The current line's session index, -1 when there is none, is handed to the session.
    m_edit.removeLine(m_lines->currentLine());
    m_lines->refresh();
}

void TFrm_AddBill::Bt_weightClick() { recalculate(&BillEditSession::applyTheoreticalWeights); }

void TFrm_AddBill::Bt_NumberClick() { recalculate(&BillEditSession::applyTheoreticalCounts); }

// conversion is a pointer to one of the session's whole-bill calculations. Typed cells are
// committed first, and each message the calculation returns is shown in turn.
void TFrm_AddBill::recalculate(QStringList (BillEditSession::*conversion)())
{
    if (!admit(Command::ChangeLines))
        return;
    m_lines->commitTypedCell();
    for (const QString &message : (m_edit.*conversion)())
        inform(message);
    m_lines->refresh();
}

void TFrm_AddBill::Edit_CustNameButtonClick()
{
    // The partner button opens the picker only while a bill is being added or edited.
    if (state() != State::Browse)
        m_header->choosePartner();
}

} // namespace kesvar::gui
