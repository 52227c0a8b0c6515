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
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return edit;
}

bool askYesNo(QWidget *parent, const QString &question)
{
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
    m_commands.insert(QStringLiteral("新增"), addCommand(QStringLiteral("新增"), Permission::AddPayment, [this] { addPayment(); }));
    m_commands.insert(QStringLiteral("修改"), addCommand(QStringLiteral("修改"), Permission::EditPayment, [this] { editPayment(); }));
    m_commands.insert(QStringLiteral("保存"), addCommand(QStringLiteral("保存"), QString(), [this] { savePayment(); }));
    m_commands.insert(QStringLiteral("取消"), addCommand(QStringLiteral("取消"), QString(), [this] { cancelEdit(); }));
    m_commands.insert(QStringLiteral("删除"), addCommand(QStringLiteral("删除"), Permission::DeletePayment, [this] { deletePayment(); }));
    m_commands.insert(QStringLiteral("审核"), addCommand(QStringLiteral("审核"), Permission::ApprovePayment, [this] { approve(true); }));
    m_commands.insert(QStringLiteral("反审核"), addCommand(QStringLiteral("反审核"), Permission::UnapprovePayment, [this] { approve(false); }));
    m_commands.insert(QStringLiteral("打印"), addCommand(QStringLiteral("打印"), Permission::PrintPayment, [this] { printPayment(); }));
    m_commands.insert(QStringLiteral("退出"), addCommand(QStringLiteral("退出"), QString(), [this] { close(); }));
    for (const QString &caption : {QStringLiteral("新增"), QStringLiteral("修改"), QStringLiteral("保存"),
                                   QStringLiteral("取消"), QStringLiteral("删除"), QStringLiteral("审核"),
                                   QStringLiteral("反审核"), QStringLiteral("打印"), QStringLiteral("退出")})
        toolBar->addAction(m_commands.value(caption));

    auto *filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("日期从"), this));
    filters->addWidget(m_from);
    filters->addWidget(new QLabel(QStringLiteral("到"), this));
    filters->addWidget(m_to);
    filters->addWidget(new QLabel(QStringLiteral("往来单位"), this));
    filters->addWidget(m_filterPartner);
    auto *find = new QPushButton(QStringLiteral("查找"), this);
    connect(find, &QPushButton::clicked, this, &TFrm_Payment::search);
    filters->addWidget(find);
    filters->addStretch();

    m_grid->setupGrid(declared<PaymentColumns>().gridKey());
    connect(m_grid, &QAbstractItemView::clicked, this, [this] { showCurrent(); });

    m_kind->addItems({AccountEntries::Receipt, AccountEntries::Paid});
    m_partner->setEditable(true);
    m_partner->setInsertPolicy(QComboBox::NoInsert);
    m_method->setEditable(true);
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

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(toolBar);
    layout->addLayout(filters);
    layout->addWidget(m_grid, 1);
    layout->addLayout(form);

    search();
}

QAction *TFrm_Payment::addCommand(const QString &caption, const QString &authorityCode, std::function<void()> run)
{
    auto *action = new QAction(caption, this);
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
    showCurrent();
}

void TFrm_Payment::showPayment(const QString &payCode)
{
    std::optional<Payment> payment;
    MasterDataDialogs::attempt(this, [&] { payment = PaymentStore(*m_session.db).load(payCode); });
    if (!payment)
        return;
    if (payment->addDate < m_from->date())
        m_from->setDate(payment->addDate);
    if (payment->addDate > m_to->date())
        m_to->setDate(payment->addDate);
    search();
    const RowSet &rows = m_grid->rows();
    for (int r = 0; r < rows.rowCount(); ++r)
        if (rows.value(r, declared<PaymentColumns>().PayCode).toString() == payment->payCode)
            m_grid->selectRow(r);
    showInForm(*payment);
}

void TFrm_Payment::showCurrent()
{
    if (m_editing)
        return;
    const int row = m_grid->hasDataset() ? m_grid->currentSourceRow() : -1;
    std::optional<Payment> payment;
    if (row >= 0 && row < m_grid->rows().rowCount()) {
        const QString code = m_grid->rows().value(row, declared<PaymentColumns>().PayCode).toString();
        MasterDataDialogs::attempt(this, [&] { payment = PaymentStore(*m_session.db).load(code); });
    }
    showInForm(payment.value_or(Payment{}));
}

void TFrm_Payment::showInForm(const Payment &p)
{
    m_shown = p;
    m_code->setText(p.payCode);
    m_kind->setCurrentText(p.kind.isEmpty() ? AccountEntries::Receipt : p.kind);
    m_date->setDate(p.addDate.isValid() ? p.addDate : QDate::currentDate());
    m_partner->setCurrentText(p.custName);
    m_money->setValue(p.money);
    m_method->setCurrentText(p.method);
    m_memo->setText(p.memo);
    m_state->setText(p.payCode.isEmpty() ? QString() : p.approved ? QStringLiteral("已审核") : QStringLiteral("未审核"));
    updateCommands();
}

Payment TFrm_Payment::fromForm() const
{
    Payment p = m_shown;
    p.kind = m_kind->currentText();
    p.addDate = m_date->date();
    p.custName = m_partner->currentText();
    p.money = m_money->value();
    p.method = m_method->currentText();
    p.memo = m_memo->text();
    if (m_adding) {
        p.payCode.clear();
        p.maker = m_session.operatorName;
    }
    return p;
}

void TFrm_Payment::updateCommands()
{
    const bool shown = !m_shown.payCode.isEmpty();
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
        const QString code = m_authority.value(it.value());
        const bool allowed = code.isEmpty() || OperatorAuthority::allows(m_session.authority, code);
        it.value()->setEnabled(enabled.value(it.key()) && allowed);
    }
    for (QWidget *field : std::initializer_list<QWidget *>{m_kind, m_date, m_partner, m_money, m_method, m_memo})
        field->setEnabled(m_editing);
    m_grid->setEnabled(!m_editing);
}

void TFrm_Payment::addPayment()
{
    Payment fresh;
    fresh.kind = m_kind->currentText();
    fresh.addDate = QDate::currentDate();
    m_editing = m_adding = true;
    showInForm(fresh);
    m_partner->setFocus();
}

void TFrm_Payment::editPayment()
{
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
        saved = PaymentActions(*m_session.db).save(fromForm(), m_adding);
    } catch (const RuleError &e) {
        QMessageBox::information(this, QStringLiteral("提示"), e.message());
        return;
    } catch (const std::exception &e) {
        qCWarning(lcBills) << "payment save failed:" << e.what();
        QMessageBox::information(this, QStringLiteral("提示"), QString::fromUtf8(e.what()));
        return;
    }
    m_editing = m_adding = false;
    showPayment(saved->payCode);
}

void TFrm_Payment::cancelEdit()
{
    m_editing = m_adding = false;
    showCurrent();
}

void TFrm_Payment::deletePayment()
{
    if (m_shown.payCode.isEmpty() || !askYesNo(this, QStringLiteral("您确定要删除这条单据吗?")))
        return;
    if (MasterDataDialogs::attempt(this, [&] { PaymentActions(*m_session.db).remove(m_shown.payCode); }))
        search();
}

void TFrm_Payment::approve(bool approved)
{
    if (m_shown.payCode.isEmpty()
        || !askYesNo(this, approved ? QStringLiteral("审核后，单据不能进行修改操作！")
                                    : QStringLiteral("反审后，单据可以进行修改操作！")))
        return;
    const QString code = m_shown.payCode;
    if (MasterDataDialogs::attempt(this, [&] { PaymentActions(*m_session.db).setApproved(code, approved); }))
        showPayment(code);
}

void TFrm_Payment::printPayment()
{
    if (m_shown.payCode.isEmpty())
        return;
    MasterDataDialogs::attempt(this, [&] {
        previewReport(this, AccountPrintJobs::payment(*m_session.db, m_session.home->folder(), m_shown.payCode));
    });
}

void openPaymentWindow(QWidget *parent, Session &session, const QString &payCode)
{
    TFrm_Payment window(session, parent);
    if (!payCode.isEmpty())
        window.showPayment(payCode);
    window.exec();
}

} // namespace kesvar::gui
