/*
 * Edits a bill's header: a grid of fields in this widget, plus a bottom strip (m_bottom) with
 * maker, approval status and two hidden checkboxes that is built here but kept outside this
 * panel's layout. show and clearForNew fill the fields with dateChanged suppressed, and typed
 * reads them back into a BillHeader. setLayoutFor must run before show and typed, because
 * m_transfer decides whether the partner name comes from the partner line edit or from the
 * destination warehouse combo. An event filter on the listed fields drives keyboard entry.
 */
#include "gui/bills/BillHeaderPanel.h"

#include "core/bills/PickerSearch.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace kesvar::gui {

namespace {

// Starts with empty text instead of the first item, so an empty field means nothing chosen yet;
// the Down-key rule in eventFilter relies on this.
QComboBox *editableCombo(const QStringList &items)
{
    auto *combo = new QComboBox;
    combo->setEditable(true);
    combo->addItems(items);
    combo->setCurrentText(QString());
    return combo;
}

} // namespace

BillHeaderPanel::BillHeaderPanel(const Database &db, PartnerKind partners, QWidget *parent)
    : QWidget(parent)
    , m_db(db)
    , m_partners(partners)
{
    auto *header = new QGridLayout(this);
    m_date = new QDateEdit;
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // Re-emitted as this panel's own signal; show and clearForNew block it while loading a date.
    connect(m_date, &QDateEdit::dateChanged, this, &BillHeaderPanel::dateChanged);
    m_billCode = new QLineEdit;
    m_billCode->setReadOnly(true);
    m_billCode->setFocusPolicy(Qt::ClickFocus); // not a stop for Tab and Enter
    m_billCode->setFrame(false);
    m_billCode->setStyleSheet(QStringLiteral("color: blue;"));
    // Wide enough for a bill code as long as the sample text, plus 16 px for frame and padding.
    m_billCode->setMinimumWidth(m_billCode->fontMetrics().horizontalAdvance(QStringLiteral("XC-2026-12-11-0000")) + 16);
    m_partnerLabel = new QLabel(QStringLiteral("往来单位"));
    m_custName = new QLineEdit;
    // This trailing button inside the partner field opens the same picker as F4.
    QAction *partnerButton =
        m_custName->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    partnerButton->setToolTip(QStringLiteral("往来单位资料选择 (F4)"));
    connect(partnerButton, &QAction::triggered, this, &BillHeaderPanel::choosePartner);
    // One warehouse list feeds both the transfer destination combo and the warehouse combo.
    const QStringList warehouses = PickerSearch::warehouses(db);
    m_other = editableCombo(warehouses);
    m_depotLabel = new QLabel(QStringLiteral("仓库名称"));
    m_depot = editableCombo(warehouses);
    m_oldCode = new QLineEdit;
    m_user = editableCombo(PickerSearch::dictionary(db, QStringLiteral("worker")));
    m_fptype = editableCombo(PickerSearch::dictionary(db, QStringLiteral("FPtype")));
    m_ystype = editableCombo(PickerSearch::dictionary(db, QStringLiteral("Ystype")));
    m_memo = new QLineEdit;
    auto *partnerBox = new QHBoxLayout;
    partnerBox->setContentsMargins(0, 0, 0, 0);
    partnerBox->addWidget(m_custName);
    // m_other shares the partner cell with m_custName and starts hidden; setLayoutFor decides
    // which one shows.
    partnerBox->addWidget(m_other);
    m_other->hide();

    const std::tuple<QWidget *, int, int> cells[] = {
        {new QLabel(QStringLiteral("制单日期")), 0, 0}, {m_date, 0, 1},
        {new QLabel(QStringLiteral("单据编码")), 0, 2}, {m_billCode, 0, 3}, {m_partnerLabel, 0, 4},
        {m_depotLabel, 1, 0}, {m_depot, 1, 1},
        {new QLabel(QStringLiteral("自编单号")), 1, 2}, {m_oldCode, 1, 3},
        {new QLabel(QStringLiteral("业务员")), 1, 4}, {m_user, 1, 5},
        {new QLabel(QStringLiteral("发票类型")), 2, 0}, {m_fptype, 2, 1},
        {new QLabel(QStringLiteral("运输方式")), 2, 2}, {m_ystype, 2, 3},
        {new QLabel(QStringLiteral("备注")), 2, 4}, {m_memo, 2, 5},
    };
    header->addLayout(partnerBox, 0, 5);
    for (const auto &[widget, row, column] : cells)
        header->addWidget(widget, row, column);
    header->setColumnStretch(5, 2);
    // Tab and Enter go row by row, left to right, whatever order the layout took the fields in.
    const std::initializer_list<QWidget *> order{m_date, m_custName, m_other, m_depot, m_oldCode, m_user,
                                                 m_fptype, m_ystype, m_memo};
    // Chains each field to the next; Qt skips hidden fields such as m_other when focus moves.
    for (auto it = order.begin(); it + 1 != order.end(); ++it)
        QWidget::setTabOrder(*it, *(it + 1));
    for (QWidget *field : order) {
        field->installEventFilter(this);
        m_fields << field;
        // An editable combo's keys arrive at its inner line edit, so that is filtered and listed
        // too; m_billCode and m_maker are not in m_fields, so Enter there gets no special
        // handling.
        if (auto *combo = qobject_cast<QComboBox *>(field)) {
            combo->lineEdit()->installEventFilter(this);
            m_fields << combo->lineEdit();
        }
    }

    m_bottom = new QWidget;
    m_maker = new QLineEdit;
    m_status = new QLabel;
    m_status->setStyleSheet(QStringLiteral("color: red; font-weight: bold; font-size: 14px;"));
    m_yfkuan = new QCheckBox(QStringLiteral("已付款"));
    m_yspiao = new QCheckBox(QStringLiteral("已收票"));
    m_yfkuan->hide();
    m_yspiao->hide();
    auto *bottom = new QHBoxLayout(m_bottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(new QLabel(QStringLiteral("制单人")));
    bottom->addWidget(m_maker);
    bottom->addWidget(new QLabel(QStringLiteral("审核")));
    bottom->addWidget(m_status);
    bottom->addStretch();
    bottom->addWidget(m_yfkuan);
    bottom->addWidget(m_yspiao);
}

// E.g. (true, false) shows the partner label and field; (false, true) renames both labels, hides
// the partner field and shows m_other; (false, false) hides all three.
void BillHeaderPanel::setLayoutFor(bool showsPartner, bool transfer)
{
    m_transfer = transfer;
    m_partnerLabel->setVisible(showsPartner || transfer);
    m_custName->setVisible(showsPartner && !transfer);
    m_other->setVisible(transfer);
    if (transfer) {
        m_partnerLabel->setText(QStringLiteral("调入仓"));
        m_depotLabel->setText(QStringLiteral("调出仓"));
    }
}

void BillHeaderPanel::show(const BillHeader &h)
{
    const QSignalBlocker quiet(m_date); // showing a bill is no change of its date
    m_billCode->setText(h.billCode);
    if (m_transfer)
        m_other->setCurrentText(h.custName);
    else
        m_custName->setText(h.custName);
    m_depot->setCurrentText(h.depotName);
    m_oldCode->setText(h.oldCode);
    // A bill without a valid date shows today's date.
    m_date->setDate(h.addDate.isValid() ? h.addDate : QDate::currentDate());
    m_fptype->setCurrentText(h.fptype);
    m_ystype->setCurrentText(h.ystype);
    m_user->setCurrentText(h.userName);
    m_maker->setText(h.maker);
    m_memo->setText(h.memo);
    m_yspiao->setChecked(h.yspiao);
    m_yfkuan->setChecked(h.yfkuan);
    // An empty bill code shows no approval text; otherwise approved picks one of the two texts.
    setApprovalShown(h.billCode.isEmpty() ? std::nullopt : std::optional<bool>(h.approved));
}

void BillHeaderPanel::clearForNew(const QString &billCode, const QDate &date, const QString &maker)
{
    const QSignalBlocker quiet(m_date);
    m_billCode->setText(billCode);
    m_custName->clear();
    m_oldCode->clear();
    for (QComboBox *combo : {m_depot, m_fptype, m_ystype})
        combo->setCurrentText(QString());
    m_memo->clear();
    m_date->setDate(date);
    m_maker->setText(maker);
    m_yspiao->setChecked(false);
    m_yfkuan->setChecked(false);
    setApprovalShown(std::nullopt);
}

void BillHeaderPanel::setBillCode(const QString &code) { m_billCode->setText(code); }

BillHeader BillHeaderPanel::typed() const
{
    BillHeader h;
    h.billCode = m_billCode->text();
    h.addDate = m_date->date();
    // Mirrors show: a transfer's destination warehouse travels in custName.
    h.custName = m_transfer ? m_other->currentText() : m_custName->text();
    h.depotName = m_depot->currentText();
    h.oldCode = m_oldCode->text();
    h.fptype = m_fptype->currentText();
    h.ystype = m_ystype->currentText();
    h.userName = m_user->currentText();
    h.maker = m_maker->text();
    h.memo = m_memo->text();
    h.yspiao = m_yspiao->isChecked();
    h.yfkuan = m_yfkuan->isChecked();
    return h;
}

void BillHeaderPanel::setEditable(bool editable)
{
    setEnabled(editable);
    // m_maker lives in m_bottom, outside this panel's layout, so it is set explicitly instead of
    // relying on the panel's own enabled state.
    m_maker->setEnabled(editable);
}

void BillHeaderPanel::setApprovalShown(std::optional<bool> approved)
{
    m_status->setText(!approved ? QString() : *approved ? QStringLiteral("已审核") : QStringLiteral("未审核"));
}

void BillHeaderPanel::focusPartner() { m_custName->setFocus(); }
void BillHeaderPanel::focusDestination() { m_other->setFocus(); }
void BillHeaderPanel::focusWarehouse() { m_depot->setFocus(); }
void BillHeaderPanel::focusFirst() { m_date->setFocus(); }

bool BillHeaderPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Keys are handled only while the panel is enabled. The checks below run in order, and each
    // handled case returns true to consume the key.
    if (event->type() != QEvent::KeyPress || !isEnabled())
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // The date's day, month and year are not three stops: one Tab goes on.
    if (watched == m_date && key->key() == Qt::Key_Tab) {
        focusNextChild();
        return true;
    }
    // Down on an empty warehouse combo with items fills in the first item: with items "A" and "B"
    // and empty text it shows "A". With text already present, Down keeps its normal behaviour.
    for (QComboBox *warehouses : {m_depot, m_other}) {
        if ((watched == warehouses || watched == warehouses->lineEdit()) && key->key() == Qt::Key_Down
            && warehouses->currentText().isEmpty() && warehouses->count() > 0) {
            warehouses->setCurrentIndex(0);
            warehouses->setEditText(warehouses->itemText(0));
            return true;
        }
    }
    if (watched == m_custName && key->key() == Qt::Key_F4) {
        choosePartner();
        return true;
    }
    // Enter on non-empty partner text resolves it and moves on only when that succeeds; empty text
    // falls through to the plain Enter rule and just moves on.
    if (watched == m_custName && enter && !m_custName->text().trimmed().isEmpty()) {
        if (lookUpTypedPartner())
            focusNextChild();
        return true;
    }
    // Enter on the memo, the last field, hands over to the bill lines instead of moving focus.
    if (enter && m_fields.contains(watched)) {
        if (watched == m_memo)
            emit goToLines();
        else
            focusNextChild();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void BillHeaderPanel::choosePartner()
{
    // Does nothing while disabled or with no picker callback set; an empty result, as from a
    // cancelled picker, keeps the current text.
    if (!isEnabled() || !pickPartner)
        return;
    const QString name = pickPartner(m_custName->text().trimmed());
    if (!name.isEmpty())
        m_custName->setText(name);
}

// Returns whether focus may leave the field. One exact match replaces the text; with no exact
// match, one containing row replaces it with that row's CustName, and none keeps the text. Several
// exact or several containing matches open the picker seeded with the typed text, e.g. a fragment
// three partners contain.
bool BillHeaderPanel::lookUpTypedPartner()
{
    const QString typed = m_custName->text().trimmed();
    const QStringList exact = PartnerLookup::exactMatches(m_db, typed, m_partners);
    if (exact.size() == 1) {
        m_custName->setText(exact.first());
        return true;
    }
    if (exact.isEmpty()) {
        // Part of one partner's name or quick code is enough; of none, the text stays as typed.
        const RowSet containing = PartnerLookup::containing(m_db, typed, m_partners);
        if (containing.rowCount() == 0)
            return true;
        if (containing.rowCount() == 1) {
            m_custName->setText(containing.value(0, QStringLiteral("CustName")).toString());
            return true;
        }
    }
    // With no picker callback, or an empty choice, this returns false, so focus stays in the
    // partner field.
    const QString chosen = pickPartner ? pickPartner(typed) : QString();
    if (chosen.isEmpty())
        return false;
    m_custName->setText(chosen);
    return true;
}

} // namespace kesvar::gui
