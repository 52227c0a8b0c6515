/*
 * Partner picker built on PickerDialog: five text criteria, a disabled-partners check box and
 * three kind buttons above a list of partners. The list starts with Partners::all(), refresh
 * reloads it with list(), and search and startWith replace it through showFound. Choosing, by the
 * 选择 action, a double click or Enter in the list, stores the current row's partner name in
 * m_chosen and accepts the dialog. The event filter, installed on every criteria box and on the
 * list, turns Enter in a box into a search instead.
 */
#include "gui/bills/TFrm_SelectCust.h"

#include "core/app/Session.h"
#include "core/bills/BillListColumns.h"
#include "core/masterdata/Partners.h"
#include "gui/grid/DataGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QAction>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace kesvar::gui {

TFrm_SelectCust::TFrm_SelectCust(Session &session, QWidget *parent)
    : PickerDialog(session, QStringLiteral("往来单位资料选择"), parent)
{
    resize(820, 520);
    auto *choose = new QAction(QStringLiteral("选择"), this);
    connect(choose, &QAction::triggered, this, &TFrm_SelectCust::ReturnChosenPartner);
    // Placed before the first existing toolbar action so 选择 comes first; on an empty toolbar
    // value(0) is null and insertAction appends it.
    toolbar()->insertAction(toolbar()->actions().value(0), choose);

    QGridLayout *form = criteriaLayout();
    m_code = new QLineEdit;
    m_quickCode = new QLineEdit;
    m_name = new QLineEdit;
    m_tel = new QLineEdit;
    m_contact = new QLineEdit;
    const std::pair<const char *, QLineEdit *> fields[] = {
        {"编号", m_code}, {"速查码", m_quickCode}, {"往来单位名称", m_name}, {"联系电话", m_tel}, {"联系人", m_contact}};
    int i = 0;
    for (const auto &[caption, box] : fields) {
        // Same three-per-row layout as the bill search: 联系人 (i = 4) takes row 1, columns 2 and 3,
        // and the check box is placed beside it in column 5.
        form->addWidget(new QLabel(QString::fromUtf8(caption)), i / 3, (i % 3) * 2);
        form->addWidget(box, i / 3, (i % 3) * 2 + 1);
        box->installEventFilter(this);
        ++i;
    }
    m_disabled = new QCheckBox(QStringLiteral("已停用单位"));
    m_suppliers = new QRadioButton(QStringLiteral("仅显示供应商"));
    m_customers = new QRadioButton(QStringLiteral("仅显示客户"));
    m_both = new QRadioButton(QStringLiteral("显示全部往来单位"));
    // The group makes the three kind buttons mutually exclusive; none is checked when the dialog
    // opens.
    auto *kinds = new QButtonGroup(this);
    for (QRadioButton *r : {m_suppliers, m_customers, m_both})
        kinds->addButton(r);
    form->addWidget(m_disabled, 1, 5);
    form->addWidget(m_suppliers, 2, 0, 1, 2);
    form->addWidget(m_customers, 2, 2, 1, 2);
    form->addWidget(m_both, 2, 4, 1, 2);
    placeCriteriaButtons(3, 4);

    m_list = new DataGrid(session, this);
    m_list->addSaveLayoutAction();
    m_list->installEventFilter(this);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &TFrm_SelectCust::ReturnChosenPartner);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolbar());
    layout->addWidget(criteriaPanel());
    layout->addWidget(new QLabel(QStringLiteral("往来单位资料列表")));
    layout->addWidget(m_list, 1);

    clearCriteria();
    m_list->setRows(Partners(*m_session.db).all());
    m_list->setupGrid(declared<PartnerPickerColumns>().gridKey());
    // Arrows and Enter choose at once; typing the start of a code finds it in the list.
    m_list->setFocus();
}

void TFrm_SelectCust::startWith(const QString &typed, PartnerKind kind)
{
    // Fills the list from what was typed and the caller's kind, ignoring the criteria boxes.
    showFound(m_list, PartnerLookup::containing(*m_session.db, typed, kind));
    m_list->setFocus();
}

void TFrm_SelectCust::clearCriteria()
{
    for (QLineEdit *box : {m_code, m_quickCode, m_name, m_tel, m_contact})
        box->clear();
}

void TFrm_SelectCust::refresh()
{
    clearCriteria();
    m_list->setRows(Partners(*m_session.db).list());
}

void TFrm_SelectCust::search()
{
    PartnerSearch c;
    c.custCode = m_code->text();
    c.barCode = m_quickCode->text();
    c.custName = m_name->text();
    c.tel = m_tel->text();
    c.contact = m_contact->text();
    // With no kind button checked, as when the dialog opens, the kind is PartnerKind::Any.
    c.kind = m_suppliers->isChecked()   ? PartnerKind::Suppliers
             : m_customers->isChecked() ? PartnerKind::Customers
             : m_both->isChecked()      ? PartnerKind::SuppliersOrCustomers
                                        : PartnerKind::Any;
    c.disabled = m_disabled->isChecked();
    showFound(m_list, Partners(*m_session.db).search(c));
}

void TFrm_SelectCust::ReturnChosenPartner()
{
    const int row = m_list->currentSourceRow();
    if (row < 0)
        return;
    // The partner's name, not its code, is what the picker returns.
    m_chosen = m_list->rows().value(row, declared<PartnerPickerColumns>().CustName).toString();
    accept();
}

bool TFrm_SelectCust::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_list)
                ReturnChosenPartner();
            else
                search();
            // Enter is consumed here, so it does not also reach the box or the dialog's own key
            // handling.
            return true;
        }
    }
    // Every other event goes to the base class unchanged.
    return QDialog::eventFilter(watched, event);
}

} // namespace kesvar::gui
