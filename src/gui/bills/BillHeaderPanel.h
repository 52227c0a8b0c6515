#pragma once

#include "core/bills/Bill.h"
#include "core/bills/PartnerLookup.h"

#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace kesvar {
class Database;
}

namespace kesvar::gui {

// The bill window's header fields in their three rows (date, number, partner; warehouse, own number,
// salesperson; invoice and transport types, remark), and the maker and approval status shown below
// the lines. Keys: Enter goes on to the next field (from the remark, the lines take it: goToLines),
// one Tab leaves the date, Down in an empty warehouse box takes the first warehouse, F4 and Enter on
// typed partner text ask the window (partnerRequested).
class BillHeaderPanel : public QWidget
{
    Q_OBJECT
public:
    // `partners`: whom the partner field names (suppliers, customers or both).
    BillHeaderPanel(const Database &db, PartnerKind partners, QWidget *parent = nullptr);

    // The partner picker, started filtered by the typed text; empty when left without choosing.
    std::function<QString(const QString &typed)> pickPartner;
    // F4 and the field's button: the picker, its choice into the field.
    void choosePartner();

    // A transfer shows "调出仓" and "调入仓" (a warehouse list in place of the partner field).
    void setLayoutFor(bool showsPartner, bool transfer);

    void show(const BillHeader &header);
    // A new bill: typed fields empty, today's date, the operator as maker; salesperson and transfer
    // destination stay as they were.
    void clearForNew(const QString &billCode, const QDate &date, const QString &maker);
    void setBillCode(const QString &code);
    BillHeader typed() const;
    void setEditable(bool editable);
    // "已审核" / "未审核"; an empty label for a bill being added.
    void setApprovalShown(std::optional<bool> approved);

    // Focus for a refused save.
    void focusPartner();
    void focusDestination();
    void focusWarehouse();
    void focusFirst();

    QLineEdit *partnerField() const { return m_custName; }
    QDateEdit *dateField() const { return m_date; }
    QLineEdit *makerField() const { return m_maker; }
    QLabel *statusLabel() const { return m_status; }
    QWidget *bottomRow() const { return m_bottom; }

signals:
    void dateChanged(const QDate &date);
    void goToLines();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Enter on typed partner text: a code, quick code or name that is one partner's, or a part of
    // only one partner's name or quick code, becomes that name; several open the picker; none keeps
    // the text. False when the picker was left unchosen.
    bool lookUpTypedPartner();

    const Database &m_db;
    PartnerKind m_partners;
    bool m_transfer = false;
    QDateEdit *m_date;
    QLineEdit *m_billCode;
    QLabel *m_partnerLabel;
    QLineEdit *m_custName;
    QComboBox *m_other;
    QLabel *m_depotLabel;
    QComboBox *m_depot;
    QLineEdit *m_oldCode;
    QComboBox *m_user;
    QComboBox *m_fptype;
    QComboBox *m_ystype;
    QLineEdit *m_memo;
    QWidget *m_bottom;
    QLineEdit *m_maker;
    QLabel *m_status;
    QCheckBox *m_yfkuan;
    QCheckBox *m_yspiao;
    QList<QObject *> m_fields; // Enter moves on from these
};

} // namespace kesvar::gui
