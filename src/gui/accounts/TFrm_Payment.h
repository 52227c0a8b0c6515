#pragma once

#include "core/accounts/Payment.h"

#include <QDialog>

class QAction;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

namespace kesvar {
struct Session;
}

namespace kesvar::gui {

class DataGrid;

// 收付款单: the payments of a period in a list, the selected one in the form below it; add, edit,
// save, cancel, delete, approve, unapprove and print the receipt voucher, as the bill window does
// for bills.
class TFrm_Payment : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Payment(Session &session, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    QAction *command(const QString &caption) const;
    // Shows the payment with that number (it enters the list's period first).
    void showPayment(const QString &payCode);
    bool isEditing() const { return m_editing; }

    QComboBox *kindBox() const { return m_kind; }
    QComboBox *partnerBox() const { return m_partner; }
    QDateEdit *dateBox() const { return m_date; }
    QDoubleSpinBox *moneyBox() const { return m_money; }

public slots:
    void search();
    void addPayment();
    void editPayment();
    void savePayment();
    void cancelEdit();
    void deletePayment();
    void approve(bool approved);
    void printPayment();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    // kind, date, partner, amount, method, remark: what an edit changes, in Tab order
    QList<QWidget *> formFields() const;
    QAction *addCommand(const QString &caption, const QString &authorityCode, std::function<void()> run);
    void showCurrent();
    void showInForm(const Payment &payment);
    Payment fromForm() const;
    void updateCommands();
    QString shownCode() const;

    Session &m_session;
    DataGrid *m_grid;
    QDateEdit *m_from, *m_to;
    QLineEdit *m_filterPartner;
    QLabel *m_code;
    QComboBox *m_kind;
    QDateEdit *m_date;
    QComboBox *m_partner;
    QDoubleSpinBox *m_money;
    QComboBox *m_method;
    QLineEdit *m_memo;
    QLabel *m_state;
    QHash<QString, QAction *> m_commands;
    QHash<QAction *, QString> m_authority; // command -> authority code
    bool m_editing = false;
    bool m_adding = false;
    Payment m_shown;
};

// Runs the payment window modally on the payment `payCode` (empty: the list as it opens).
void openPaymentWindow(QWidget *parent, Session &session, const QString &payCode = {});

} // namespace kesvar::gui
