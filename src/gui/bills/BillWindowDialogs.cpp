/*
 * Fills the bill window's hooks with real dialogs: message boxes titled with the window's title,
 * modal product and partner pickers built fresh on each call, and a file dialog that starts in the
 * documents folder. Each picker returns an empty result when it is not accepted.
 */
#include "gui/bills/BillWindowDialogs.h"

#include "core/app/Session.h"
#include "gui/bills/TFrm_AddBill.h"

#include "core/bills/PartnerLookup.h"
#include "gui/bills/TFrm_SelectCust.h"
#include "gui/bills/TFrm_SelectGoods.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>

namespace kesvar::gui {

void BillWindowDialogs::install(TFrm_AddBill &window, Session &session, const QString &billType)
{
    TFrm_AddBill *w = &window;
    w->askYesNo = [w](const QString &question) {
        return QMessageBox::question(w, w->windowTitle(), question, QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes;
    };
    w->inform = [w](const QString &message) { QMessageBox::information(w, QStringLiteral("警告"), message); };
    w->askSaveOnClose = [w] {
        const auto answer = QMessageBox::question(w, w->windowTitle(), QStringLiteral("单据尚未保存，是否保存？"),
                                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        // reject and closeEvent switch on this mapping: 0 is Save, 1 is Discard, and any other
        // answer is 2, which keeps the bill open.
        return answer == QMessageBox::Save ? 0 : answer == QMessageBox::Discard ? 1 : 2;
    };
    w->pickProducts = [w, &session](const QString &typed) {
        TFrm_SelectGoods picker(session, w);
        if (!typed.isEmpty())
            picker.startWith(typed);
        return picker.exec() == QDialog::Accepted ? picker.selectedProducts() : QList<BillProduct>();
    };
    w->chooseImportFile = [w] {
        return QFileDialog::getOpenFileName(w, QStringLiteral("导入单据"),
                                            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    };
    // billType is captured by copy, while session is captured by reference and must outlive the
    // window. The partner-kind filter is applied only when text was typed.
    w->pickPartner = [w, &session, billType](const QString &typed) {
        TFrm_SelectCust picker(session, w);
        if (!typed.isEmpty())
            picker.startWith(typed, PartnerLookup::kindFor(billType));
        return picker.exec() == QDialog::Accepted ? picker.chosenName() : QString();
    };
}

} // namespace kesvar::gui
