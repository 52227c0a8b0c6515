#pragma once

#include "core/bills/Bill.h"
#include "core/bills/BillEditSession.h"
#include "core/bills/BillProduct.h"
#include "gui/app/OpenInstance.h"
#include "gui/app/SharedActions.h"

#include <QDialog>
#include <functional>

class QPushButton;
class QToolButton;

namespace kesvar {
struct Session;
}

namespace kesvar::gui {

class BillCommandBar;
class BillHeaderPanel;
class BillLineEntry;
class DataGrid;

// The bill entry window for one bill type. What may happen and what the bill holds is the
// BillEditSession's; this window lays the bill out, routes the keys (a whole bill is entered
// without the mouse: shortcuts on the commands, Enter and Tab through the cells the clerk types
// into, product codes typed in place) and paints the session's state.
class TFrm_AddBill : public QDialog
{
    Q_OBJECT
public:
    using State = BillEditSession::State;
    using Command = BillEditSession::Command;

    TFrm_AddBill(Session &session, const QString &billTypeName, const QString &direction, QWidget *parent = nullptr);
    ~TFrm_AddBill() override;

    // From the bill search: show the bill whose number begins with `code` first.
    void setLocateCode(const QString &code);
    // The main window's shared commands: its toolbar acts on this window, and 打印 runs the shared
    // print command.
    void bindCommands(const SharedActions &actions);

    // The open bill window, if any (there is at most one): what the shared print command prints.
    static TFrm_AddBill *current() { return OpenInstance<TFrm_AddBill>::current(); }

    State state() const { return m_edit.state(); }
    QString shownBillCode() const;
    // The header as typed and the cached lines.
    Bill currentBill() const;
    DataGrid *lineGrid() const;
    QString statusText() const;
    QToolButton *commandButton(Command command) const;

    // Hooks for the dialogs the window opens (BillWindowDialogs; tests replace them).
    std::function<bool(const QString &question)> askYesNo;
    std::function<void(const QString &message)> inform;
    // 0 save, 1 discard, 2 go back to the bill.
    std::function<int()> askSaveOnClose;
    // The pickers, started filtered by what was typed where they were opened from (empty: all).
    std::function<QList<BillProduct>(const QString &typed)> pickProducts;
    std::function<QString(const QString &typed)> pickPartner;
    // The spreadsheet to read bill lines from; empty when the user cancels.
    std::function<QString()> chooseImportFile;

public slots:
    void AddBillExecute();
    void EditBillExecute();
    void SaveBillExecute();
    void DelBillExecute();
    void CheckBillExecute();
    void UnCheckBillExecute();
    void PrintExecute();
    void TB_PriorClick();
    void TB_NextClick();
    void TB_CannelClick();
    void TB_ExitClick();
    void BT_SelGoodsClick();
    void BT_DelGoodsClick();
    void Bt_weightClick();
    void Bt_NumberClick();
    void Edit_CustNameButtonClick();
    // Excel导入单据: appends lines read from a spreadsheet to the bill being typed.
    void Button2Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void buildToolbar();
    void FormShow();
    // Admits a command: false when the state does not allow it, or (said so) the authority.
    bool admit(Command command);
    void showSession();
    void updateCommands();
    // 理论计重 / 理论计量 over the whole bill.
    void recalculate(QStringList (BillEditSession::*conversion)());
    // Approve (true) or unapprove the shown bill: the stored flag's check, the question, the write.
    void changeApproval(bool approve);
    QString partnerKey() const;
    bool isTransfer() const;

    Session &m_session;
    QString m_billTypeName;
    QString m_locateCode;
    bool m_shown = false;
    BillEditSession m_edit;
    SharedActions m_shared;
    OpenInstance<TFrm_AddBill> m_openInstance{this};

    BillCommandBar *m_toolbar;
    BillHeaderPanel *m_header;
    QPushButton *m_selGoods, *m_delGoods, *m_weight, *m_number, *m_importLines;
    BillLineEntry *m_lines;
};

// Creates the bill window for a type and direction (and, from the bill search, the bill to show
// first), runs it modally with the shared commands the main window registered, and destroys it.
void openBillWindow(QWidget *parent, Session &session, const QString &billType, const QString &direction,
                    const QString &billCode = {});
// The main window registers its shared bill commands once.
void setBillCommandActions(const SharedActions &actions);

} // namespace kesvar::gui
