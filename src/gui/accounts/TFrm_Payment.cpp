/*
 * Receipt and payment voucher window. A period and partner filter fill the grid from PaymentStore,
 * the grid's current row is loaded into the form below it, and toolbar commands add, edit, save,
 * delete, approve, unapprove and print. Two flags drive the state: m_editing locks the grid and
 * unlocks the fields, and m_adding marks the edit as a new payment. m_shown holds the payment in
 * the form and is the base that fromForm() overlays. updateCommands() recomputes every command's
 * enabled state from the flags, the shown payment's approval and the operator's authority. Saves,
 * approvals and deletes go through PaymentActions and then reload the list, so the grid and form
 * show what was stored.
 */
#include "gui/accounts/TFrm_Payment.h"

#include "core/accounts/AccountColumns.h"
#include "core/accounts/AccountEntries.h"
#include "core/accounts/AccountPrintJobs.h"
#include "core/accounts/PaymentActions.h"
#include "core/accounts/PaymentStore.h"
#include "core/app/AppHome.h"
#include "core/app/LogCategories.h"
#include "core/app/Session.h"
#include "core/data/DbError.h"
#include "core/masterdata/Dictionaries.h"
#include "core/masterdata/Partners.h"
#include "core/users/OperatorAuthority.h"
#include "gui/grid/DataGrid.h"
#include "gui/masterdata/MasterDataDialogs.h"
#include "gui/report/ReportPrinting.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace kesvar::gui {

namespace {

QDateEdit *newDateEdit(QWidget *parent, const QDate &date)
{
    auto *edit = new QDateEdit(date, parent);
    // A calendar popup plus a fixed year-month-day format, shared by the filter dates and the form
    // date.
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return edit;
}

bool askYesNo(QWidget *parent, const QString &question)
{
    // True only for Yes; any other button, or closing the box, counts as no.
    return QMessageBox::question(parent, QStringLiteral("提示"), question) == QMessageBox::Yes;
}

} // namespace

TFrm_Payment::TFrm_Payment(Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_grid(new DataGrid(session, this))
    , m_from(newDateEdit(this, QDate::currentDate().addDays(1 - QDate::currentDate().day())))
    , m_to(newDateEdit(this, QDate::currentDate()))
    , m_filterPartner(new QLineEdit(this))
    , m_code(new QLabel(this))
    , m_kind(new QComboBox(this))
    , m_date(newDateEdit(this, QDate::currentDate()))
    , m_partner(new QComboBox(this))
    , m_money(new QDoubleSpinBox(this))
    , m_method(new QComboBox(this))
    , m_memo(new QLineEdit(this))
    , m_state(new QLabel(this))
{
    setObjectName(QStringLiteral("TFrm_Payment"));
    setWindowTitle(QStringLiteral("收付款单"));
    resize(900, 620);

    auto *toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The bill window's keys: a clerk moving between bills and payments presses the same ones.
    const struct
    {
        // Each entry holds the toolbar caption, the authority code (empty: no permission needed),
        // the shortcut (empty: none) and the action to run.
        const char *caption;
        QString authority;
        QKeySequence key;
        std::function<void()> run;
    } commands[] = {
        {"新增", Permission::AddPayment, QKeySequence::New, [this] { addPayment(); }},
        {"修改", Permission::EditPayment, QKeySequence(), [this] { editPayment(); }},
        {"保存", QString(), QKeySequence::Save, [this] { savePayment(); }},
        {"取消", QString(), QKeySequence(), [this] { cancelEdit(); }}, // Esc, through reject()
        {"删除", Permission::DeletePayment, QKeySequence(), [this] { deletePayment(); }},
        {"审核", Permission::ApprovePayment, QKeySequence(Qt::Key_F9), [this] { approve(true); }},
        {"反审核", Permission::UnapprovePayment, QKeySequence(Qt::SHIFT | Qt::Key_F9), [this] { approve(false); }},
        {"打印", Permission::PrintPayment, QKeySequence::Print, [this] { printPayment(); }},
        {"退出", QString(), QKeySequence(), [this] { close(); }},
    };
    for (const auto &c : commands) {
        const QString caption = QString::fromUtf8(c.caption);
        QAction *action = addCommand(caption, c.authority, c.run);
        // WindowShortcut lets the keys fire while focus is in any child of this dialog, including
        // the form fields.
        action->setShortcut(c.key);
        action->setShortcutContext(Qt::WindowShortcut);
        // The tooltip names the shortcut only when the command has one.
        if (!c.key.isEmpty())
            action->setToolTip(QStringLiteral("%1 (%2)").arg(caption, c.key.toString(QKeySequence::NativeText)));
        // Commands are keyed by caption; updateCommands() and command() look them up by these
        // exact strings, so a changed caption must change there too.
        m_commands.insert(caption, action);
        toolBar->addAction(action);
    }
    // Cancel has no shortcut of its own because Esc reaches it through reject(), so its tooltip is
    // set by hand.
    m_commands.value(QStringLiteral("取消"))->setToolTip(QStringLiteral("取消 (Esc)"));

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("日期从"), this));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("到"), this));
    filters->addWidget(m_to);
    filters->addWidget(new QLabel(QStringLiteral("往来单位"), this));
    filters->addWidget(m_filterPartner);
    auto *find = new QPushButton(QStringLiteral("查找"), this);
    // Enter belongs to the fields (next field), never to a default button.
    find->setAutoDefault(false);
    connect(find, &QPushButton::clicked, this, &TFrm_Payment::search);
    // The filter box is not one of formFields(), so eventFilter never sees it and Enter there runs
    // the search.
    connect(m_filterPartner, &QLineEdit::returnPressed, this, &TFrm_Payment::search);
    filters->addWidget(find);
    filters->addStretch();

    m_grid->setupGrid(declared<PaymentColumns>().gridKey());
    // The form follows the list's current row, whether moved by the mouse or the arrow keys.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showCurrent(); });

    // Receipt comes first, which matches showInForm()'s default for an empty kind.
    m_kind->addItems({AccountEntries::Receipt, AccountEntries::Paid});
    m_partner->setEditable(true);
    // Names typed into the box are not added to its list; the typed text is still read back
    // through currentText().
    m_partner->setInsertPolicy(QComboBox::NoInsert);
    m_method->setEditable(true);
    // The lower bound of zero keeps negative amounts out; the number of decimals comes from the
    // session options.
    m_money->setRange(0, 999999999999.0);
    m_money->setDecimals(session.options.dotMon);
    m_money->setGroupSeparatorShown(true);
    MasterDataDialogs::attempt(this, [&] {
        const RowSet partners = Partners(*session.db).list();
        for (int r = 0; r < partners.rowCount(); ++r)
            m_partner->addItem(partners.value(r, QStringLiteral("CustName")).toString());
        m_method->addItems(Dictionaries(*session.db).names(QStringLiteral("SKtype")));
    });
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("单据编号"), m_code);
    form->addRow(QStringLiteral("类型"), m_kind);
    form->addRow(QStringLiteral("日期"), m_date);
    form->addRow(QStringLiteral("往来单位"), m_partner);
    form->addRow(QStringLiteral("金额"), m_money);
    form->addRow(QStringLiteral("收付款方式"), m_method);
    form->addRow(QStringLiteral("备注"), m_memo);
    form->addRow(QString(), m_state);

    const QList<QWidget *> fields = formFields();
    // Tab order follows formFields(): kind, date, partner, amount, method, memo.
    for (qsizetype i = 1; i < fields.size(); ++i)
        setTabOrder(fields.at(i - 1), fields.at(i));
    for (QWidget *field : fields) {
        field->installEventFilter(this);
        // An editable combo box gives key focus to its line edit, so the filter must watch that
        // edit too, or Enter typed in the partner or method text would pass by.
        if (auto *box = qobject_cast<QComboBox *>(field); box && box->lineEdit())
            box->lineEdit()->installEventFilter(this);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(toolBar);
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);
    layout->addLayout(form);

    // Fills the grid and, through showCurrent(), the form and command states; m_editing is still
    // false here, so showCurrent() does not return early.
    search();
}

QAction *TFrm_Payment::addCommand(const QString &caption, const QString &authorityCode, std::function<void()> run)
{
    auto *action = new QAction(caption, this);
    // The dialog is the context object, so the connection ends when the dialog is destroyed.
    connect(action, &QAction::triggered, this, std::move(run));
    if (!authorityCode.isEmpty())
        m_authority.insert(action, authorityCode);
    return action;
}

QAction *TFrm_Payment::command(const QString &caption) const
{
    return m_commands.value(caption);
}

QString TFrm_Payment::shownCode() const
{
    return m_shown.payCode;
}

void TFrm_Payment::search()
{
    PaymentFilter filter;
    filter.from = m_from->date();
    filter.to = m_to->date();
    filter.partner = m_filterPartner->text();
    MasterDataDialogs::attempt(this, [&] { m_grid->setRows(PaymentStore(*m_session.db).list(filter)); });
    // Reloads the form from the grid's new current row, or clears it when the list is empty.
    showCurrent();
}

void TFrm_Payment::showPayment(const QString &payCode)
{
    std::optional<Payment> payment;
    MasterDataDialogs::attempt(this, [&] { payment = PaymentStore(*m_session.db).load(payCode); });
    // A payment that does not load leaves the window as it was.
    if (!payment)
        return;
    // The period is only ever widened: with a filter from the 1st to the 20th and a payment dated
    // the 25th, the end date becomes the 25th.
    if (payment->addDate < m_from->date())
        m_from->setDate(payment->addDate);
    if (payment->addDate > m_to->date())
        m_to->setDate(payment->addDate);
    search();
    const RowSet &rows = m_grid->rows();
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.value(r, declared<PaymentColumns>().PayCode).toString() == payment->payCode)
            m_grid->selectRow(r);
    // The form is set explicitly, so the payment shows even when the partner filter keeps it out
    // of the grid.
    showInForm(*payment);
}

void TFrm_Payment::showCurrent()
{
    // While editing, grid movements must not overwrite the values being typed.
    if (m_editing)
        return;
    // With no dataset the row is -1; the bounds check also rejects rows beyond the grid's RowSet.
    const int row = m_grid->hasDataset() ? m_grid->currentSourceRow() : -1;
    std::optional<Payment> payment;
    if (row >= 0 && row < m_grid->rows().rowCount()) {
        const QString code = m_grid->rows().value(row, declared<PaymentColumns>().PayCode).toString();
        MasterDataDialogs::attempt(this, [&] { payment = PaymentStore(*m_session.db).load(code); });
    }
    // No row, or a failed load, gives an empty Payment, which clears the form and disables every
    // command that needs a shown payment.
    showInForm(payment.value_or(Payment{}));
}

void TFrm_Payment::showInForm(const Payment &p)
{
    m_shown = p;
    m_code->setText(p.payCode);
    // Defaults for an unsaved payment: an empty kind shows as receipt, and an invalid date shows
    // as today.
    m_kind->setCurrentText(p.kind.isEmpty() ? AccountEntries::Receipt : p.kind);
    m_date->setDate(p.addDate.isValid() ? p.addDate : QDate::currentDate());
    m_partner->setCurrentText(p.custName);
    m_money->setValue(p.money);
    m_method->setCurrentText(p.method);
    m_memo->setText(p.memo);
    // The state label stays blank for a payment without a code; otherwise it shows approved or not
    // approved.
    m_state->setText(p.payCode.isEmpty() ? QString() : p.approved ? QStringLiteral("已审核") : QStringLiteral("未审核"));
    updateCommands();
}

Payment TFrm_Payment::fromForm() const
{
    // Starting from m_shown carries the fields the form does not show, such as the approval flag
    // and the maker, into the saved record.
    Payment p = m_shown;
    p.kind = m_kind->currentText();
    p.addDate = m_date->date();
    p.custName = m_partner->currentText();
    p.money = m_money->value();
    p.method = m_method->currentText();
    p.memo = m_memo->text();
    if (m_adding) {
        // A new payment goes out with no code and with the logged-in operator as maker.
        p.payCode.clear();
        p.maker = m_session.operatorName;
    }
    return p;
}

void TFrm_Payment::updateCommands()
{
    // A payment counts as shown only when it has a code; a new payment being typed does not.
    const bool shown = !m_shown.payCode.isEmpty();
    // Edit, delete and approve need an unapproved shown payment; unapprove needs an approved one;
    // save and cancel work only while editing; exit is always on.
    const QHash<QString, bool> enabled{
        {QStringLiteral("新增"), !m_editing},
        {QStringLiteral("修改"), !m_editing && shown && !m_shown.approved},
        {QStringLiteral("保存"), m_editing},
        {QStringLiteral("取消"), m_editing},
        {QStringLiteral("删除"), !m_editing && shown && !m_shown.approved},
        {QStringLiteral("审核"), !m_editing && shown && !m_shown.approved},
        {QStringLiteral("反审核"), !m_editing && shown && m_shown.approved},
        {QStringLiteral("打印"), !m_editing && shown},
        {QStringLiteral("退出"), true},
    };
    for (auto it = m_commands.constBegin(); it != m_commands.constEnd(); ++it) {
        // A command is enabled only when both the state rule and the operator's authority allow
        // it; a caption missing from the table gives false.
        const QString code = m_authority.value(it.value());
        const bool allowed = code.isEmpty() || OperatorAuthority::allows(m_session.authority, code);
        it.value()->setEnabled(enabled.value(it.key()) && allowed);
    }
    for (QWidget *field : formFields())
        field->setEnabled(m_editing);
    // The grid is disabled during an edit, so the current row cannot change under the form.
    m_grid->setEnabled(!m_editing);
}

void TFrm_Payment::addPayment()
{
    Payment fresh;
    // The new payment keeps the kind currently shown; the date is today and every other field is
    // empty.
    fresh.kind = m_kind->currentText();
    fresh.addDate = QDate::currentDate();
    // Both flags are set before showInForm(), so its updateCommands() unlocks the fields;
    // showInForm() is called directly, not through showCurrent(), which returns early while
    // editing.
    m_editing = m_adding = true;
    showInForm(fresh);
    m_partner->setFocus();
}

void TFrm_Payment::editPayment()
{
    // There is nothing to edit unless a saved payment is shown.
    if (m_shown.payCode.isEmpty())
        return;
    m_editing = true;
    m_adding = false;
    updateCommands();
}

void TFrm_Payment::savePayment()
{
    if (!m_editing)
        return;
    std::optional<Payment> saved;
    try {
        // m_adding tells the save whether to insert a new payment or update the shown one.
        saved = PaymentActions(*m_session.db).save(fromForm(), m_adding);
    } catch (const RuleError &e) {
        // On either kind of error the method returns with the flags unchanged, so the form stays
        // open with the typed values.
        QMessageBox::information(this, QStringLiteral("提示"), e.message());
        return;
    } catch (const std::exception &e) {
        qCWarning(lcBills) << "payment save failed:" << e.what();
        QMessageBox::information(this, QStringLiteral("提示"), QString::fromUtf8(e.what()));
        return;
    }
    // The flags are cleared first because showPayment() goes through search() to showCurrent(),
    // which would do nothing while m_editing is still set.
    m_editing = m_adding = false;
    showPayment(saved->payCode);
}

QList<QWidget *> TFrm_Payment::formFields() const
{
    return {m_kind, m_date, m_partner, m_money, m_method, m_memo};
}

bool TFrm_Payment::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses are handled here; every other event goes to the dialog's normal filtering.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The date's day, month and year are not three stops: one Tab goes on, as Enter does.
    const bool onDate = watched == m_date && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab);
    if (!enter && !onDate)
        return QDialog::eventFilter(watched, event);
    // Enter on the memo, the last field, saves; anywhere else Enter moves on the way Tab does.
    if (enter && watched == m_memo) {
        savePayment(); // the last field: the payment is complete
        return true;
    }
    // Commits the text typed into a date or amount box before focus leaves it, so the value is not
    // lost.
    if (auto *box = qobject_cast<QAbstractSpinBox *>(watched))
        box->interpretText();
    // Enter always moves forward; only Backtab on the date moves back.
    focusNextPrevChild(key->key() != Qt::Key_Backtab);
    return true;
}

// Esc: while a payment is typed it drops the typing and stays; otherwise it closes the window.
void TFrm_Payment::reject()
{
    if (m_editing)
        cancelEdit();
    else
        QDialog::reject();
}

void TFrm_Payment::cancelEdit()
{
    // Reloads the grid's current row, which drops the typed values; a new payment that was never
    // saved disappears.
    m_editing = m_adding = false;
    showCurrent();
}

void TFrm_Payment::deletePayment()
{
    // Nothing is removed unless the operator answers Yes.
    if (m_shown.payCode.isEmpty() || !askYesNo(this, QStringLiteral("您确定要删除这条单据吗?")))
        return;
    // The list is reloaded only when the delete succeeded.
    if (MasterDataDialogs::attempt(this, [&] { PaymentActions(*m_session.db).remove(m_shown.payCode); }))
        search();
}

void TFrm_Payment::approve(bool approved)
{
    if (m_shown.payCode.isEmpty()
        || !askYesNo(this, approved ? QStringLiteral("审核后，单据不能进行修改操作！")
                                    : QStringLiteral("反审后，单据可以进行修改操作！")))
        return;
    // The code is copied because showPayment() ends in showInForm(), which overwrites m_shown.
    const QString code = m_shown.payCode;
    if (MasterDataDialogs::attempt(this, [&] { PaymentActions(*m_session.db).setApproved(code, approved); }))
        showPayment(code);
}

void TFrm_Payment::printPayment()
{
    if (m_shown.payCode.isEmpty())
        return;
    MasterDataDialogs::attempt(this, [&] {
        // The print job is built from the data folder and the shown payment's code, then shown in
        // a preview.
        previewReport(this, AccountPrintJobs::payment(*m_session.db, m_session.home->folder(), m_shown.payCode));
    });
}

void openPaymentWindow(QWidget *parent, Session &session, const QString &payCode)
{
    // The window lives on the stack and is destroyed when exec() returns.
    TFrm_Payment window(session, parent);
    if (!payCode.isEmpty())
        window.showPayment(payCode);
    window.exec();
}

} // namespace kesvar::gui
