/*
 * Dialog that lists the clearing actions offered by DataInitialisation as checkable items and runs
 * the ticked ones. Btn_OKClick collects the ticked titles, asks for confirmation, and disables
 * itself. It then builds a DatabaseBackup and passes it, with the configured backup folder, to
 * DataInitialisation::run; the success text or the RuleError is shown in a single message box.
 */
#include "gui/maintenance/TFrm_ClearData.h"

#include "core/app/AppHome.h"
#include "core/app/Session.h"
#include "core/data/DbError.h"
#include "core/maintenance/DataInitialisation.h"
#include "core/maintenance/DatabaseBackup.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kesvar::gui {

TFrm_ClearData::TFrm_ClearData(Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , CLB_Data(new QListWidget)
    , Btn_OK(new QPushButton(QStringLiteral("清除(&C)")))
    , Btn_Exit(new QPushButton(QStringLiteral("关闭(&Q)")))
{
    setObjectName(QStringLiteral("Frm_ClearData"));
    setWindowTitle(QStringLiteral("数据初始化"));
    CLB_Data->setObjectName(QStringLiteral("CLB_Data"));
    Btn_OK->setObjectName(QStringLiteral("Btn_OK"));
    Btn_Exit->setObjectName(QStringLiteral("Btn_Exit"));
    auto *warning = new QLabel(DataInitialisation::Warning);
    warning->setStyleSheet(QStringLiteral("color: red;"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Btn_OK);
    buttons->addWidget(Btn_Exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(warning);
    layout->addWidget(CLB_Data, 1);
    layout->addLayout(buttons);
    resize(460, 340);

    // Each offered action becomes one item, and its text is passed back unchanged to run when it
    // is ticked.
    for (const QString &action : DataInitialisation(*session.db).offeredActions()) {
        auto *item = new QListWidgetItem(action, CLB_Data);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Nothing is cleared that the user did not choose.
        item->setCheckState(Qt::Unchecked);
    }
    connect(Btn_OK, &QPushButton::clicked, this, &TFrm_ClearData::Btn_OKClick);
    connect(Btn_Exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrm_ClearData::Btn_OKClick()
{
    QStringList ticked;
    for (int i = 0; i < CLB_Data->count(); ++i)
        if (CLB_Data->item(i)->checkState() == Qt::Checked)
            ticked << CLB_Data->item(i)->text();
    // With nothing ticked the user is told so and the button stays enabled.
    if (ticked.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("警告"), DataInitialisation::NothingChosenMessage);
        return;
    }
    if (QMessageBox::question(this, QStringLiteral("确认"), DataInitialisation::questionFor(ticked)) != QMessageBox::Yes)
        return;
    // Once a run is confirmed the button stays disabled whatever the outcome, so a second run
    // needs the dialog to be reopened.
    Btn_OK->setEnabled(false);

    // The cursor is restored right after the try block, on both success and refusal, before the
    // result box is shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString message;
    QString details;
    try {
        DatabaseBackup backup(*m_session.db, DatabaseBackup::baseNameFor(m_session.home->config(), *m_session.db));
        const QString file = DataInitialisation(*m_session.db)
                                 .run(ticked, backup, DatabaseBackup::backupFolder(m_session.home->config()));
        // The success text names the backup file returned by run, on a line after the clearing
        // message.
        message = DataInitialisation::SucceededMessage + QStringLiteral("\n") + DatabaseBackup::BackupSucceededMessage
            + file;
    } catch (const RuleError &e) {
        // Without a backup (MaintenanceError) nothing is cleared; the detail says why.
        message = e.message();
        details = e.detail();
    }
    QApplication::restoreOverrideCursor();
    QMessageBox box(QMessageBox::Information, QStringLiteral("确认"), message, QMessageBox::Ok, this);
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}

} // namespace kesvar::gui
