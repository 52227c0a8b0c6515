/*
 * Dialog that, depending on its mode, either backs up the session's database into a chosen folder
 * or replaces it from a backup file listed there. The folder line edit drives the dialog: setting
 * or editing it refreshes the file list from DatabaseBackup::backupsIn, browse picks a new folder,
 * and done writes the folder back to the configuration when the dialog closes. Both actions build
 * a fresh DatabaseBackup from the session through backupOf, show an hourglass while they run, and
 * report a RuleError through showRefusal. A successful restore emits restored, then tells the user
 * where the previous database was saved.
 */
#include "gui/maintenance/TFrm_Backup.h"

#include "core/app/AppHome.h"
#include "core/app/Session.h"
#include "core/maintenance/DatabaseBackup.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QLocale>
#include <QTreeWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kesvar::gui {

namespace {

// Builds the backup helper from the session's database and a base name derived from the
// configuration; it is rebuilt for every listing, backup and restore.
DatabaseBackup backupOf(Session &session)
{
    return DatabaseBackup(*session.db, DatabaseBackup::baseNameFor(session.home->config(), *session.db));
}

// The hourglass while the database is copied; the dialog cannot be used meanwhile anyway.
struct BusyCursor
{
    // The override cursor is set in the constructor and removed in the destructor, so it is
    // restored even when the copy throws.
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

// The window's message ("备份失败!", "数据恢复失败!", or a refused authority) with the reason behind it.
void showRefusal(QWidget *parent, const RuleError &e)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("警告"), e.message(), QMessageBox::Ok, parent);
    // The details section is added only when the error carries a reason, so a plain refusal shows
    // just its message.
    if (!e.detail().isEmpty())
        box.setDetailedText(e.detail());
    box.exec();
}

} // namespace

TFrm_Backup::TFrm_Backup(Session &session, Mode mode, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_mode(mode)
    , m_folder(new QLineEdit)
    , m_files(new QTreeWidget)
    , lb_Notice(new QLabel(QStringLiteral("提醒：数据恢复功能只能对相同版本的软件使用,切勿用来进行数据库升级,正确的\n"
                                          "数据库升级方法是通过主程序中[实用工具]菜单下的[数据库升级工具]来实现的")))
    , Btn_Back(new QPushButton(QStringLiteral("数据备份")))
    , Btn_Store(new QPushButton(QStringLiteral("数据恢复")))
{
    setObjectName(QStringLiteral("Frm_Backup"));
    const bool backup = mode == Mode::Backup;
    setWindowTitle(backup ? QStringLiteral("数据库备份") : QStringLiteral("数据恢复"));
    m_folder->setObjectName(QStringLiteral("DirectoryList"));
    m_files->setObjectName(QStringLiteral("FileList"));
    m_files->setHeaderLabels({QStringLiteral("文件名"), QStringLiteral("日期"), QStringLiteral("大小")});
    m_files->setRootIsDecorated(false);
    m_files->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_files->header()->setStretchLastSection(false);
    lb_Notice->setObjectName(QStringLiteral("lb_Notice"));
    Btn_Back->setObjectName(QStringLiteral("Btn_Back"));
    Btn_Store->setObjectName(QStringLiteral("Btn_Store"));
    // The notice and the restore button show only in Restore mode, and the backup button only in
    // Backup mode; both buttons always stay in the layout.
    lb_Notice->setVisible(!backup);
    Btn_Back->setVisible(backup);
    Btn_Store->setVisible(!backup);

    auto *browse = new QPushButton(QStringLiteral("浏览..."));
    browse->setAutoDefault(false);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(QStringLiteral("文件夹:")));
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    auto *page = new QGroupBox(backup ? QStringLiteral("数据备份") : QStringLiteral("数据恢复"));
    auto *pageLayout = new QHBoxLayout(page);
    pageLayout->addWidget(new QLabel(backup ? QStringLiteral("将当前数据库备份到所选文件夹")
                                            : QStringLiteral("用所选备份文件替换当前数据库"), page), 1);
    pageLayout->addWidget(Btn_Back);
    pageLayout->addWidget(Btn_Store);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(m_files, 1);
    layout->addWidget(lb_Notice);
    layout->addWidget(page);
    resize(560, 380);

    connect(browse, &QPushButton::clicked, this, &TFrm_Backup::browse);
    connect(m_folder, &QLineEdit::editingFinished, this, &TFrm_Backup::refreshFiles);
    connect(Btn_Back, &QPushButton::clicked, this, &TFrm_Backup::Btn_BackClick);
    connect(Btn_Store, &QPushButton::clicked, this, &TFrm_Backup::Btn_StoreClick);
    // Double-clicking a file starts a restore only in Restore mode; in Backup mode it does
    // nothing.
    connect(m_files, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (m_mode == Mode::Restore)
            Btn_StoreClick();
    });

    // Setting the folder also lists its backups, so the dialog opens with the file list already
    // filled.
    setFolder(DatabaseBackup::backupFolder(session.home->config()));
}

QString TFrm_Backup::folder() const
{
    // The text is trimmed so stray spaces typed around the path are not part of it.
    return m_folder->text().trimmed();
}

void TFrm_Backup::setFolder(const QString &folder)
{
    m_folder->setText(QDir::toNativeSeparators(folder));
    refreshFiles();
}

void TFrm_Backup::selectFile(const QString &fileName)
{
    // Only exact names in the first column match; an unknown name leaves the current item as it
    // was.
    const auto found = m_files->findItems(fileName, Qt::MatchExactly, 0);
    if (!found.isEmpty())
        m_files->setCurrentItem(found.first());
}

void TFrm_Backup::refreshFiles()
{
    // The list is rebuilt from scratch, so deleted files disappear and new backups appear on every
    // refresh.
    m_files->clear();
    const QLocale locale;
    // Rows keep the order backupsIn returns; the tree itself does not sort them.
    for (const BackupFile &file : backupOf(m_session).backupsIn(folder())) {
        auto *item = new QTreeWidgetItem(m_files, {file.fileName, file.modified.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                                   locale.formattedDataSize(file.size)});
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    m_files->resizeColumnToContents(1);
    m_files->resizeColumnToContents(2);
}

void TFrm_Backup::browse()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, windowTitle(), folder());
    if (!chosen.isEmpty())
        setFolder(chosen);
}

void TFrm_Backup::Btn_BackClick()
{
    try {
        // On a refusal the try block has already been left, so the cursor is restored before
        // showRefusal opens its box.
        BusyCursor busy;
        const QString file = backupOf(m_session).backup(folder());
        QMessageBox::information(this, QStringLiteral("成功"), DatabaseBackup::BackupSucceededMessage + file);
    } catch (const RuleError &e) {
        showRefusal(this, e);
    }
    // The list is refreshed whether or not the backup succeeded.
    refreshFiles();
}

void TFrm_Backup::Btn_StoreClick()
{
    const QTreeWidgetItem *item = m_files->currentItem();
    // Without a selected backup file the user is told so and nothing is touched.
    if (!item || !item->isSelected()) {
        QMessageBox::information(this, QStringLiteral("警告"), DatabaseBackup::NoFileChosenMessage);
        return;
    }
    if (QMessageBox::question(this, QStringLiteral("警告"), DatabaseBackup::RestoreQuestion) != QMessageBox::Yes)
        return;
    try {
        QString safety;
        {
            BusyCursor busy;
            // The chosen file name is resolved against the folder in the line edit. The returned
            // path is where the database that was in use was saved, inside the safety folder
            // derived from the home folder.
            safety = backupOf(m_session).restore(QDir(folder()).filePath(item->text(0)),
                                                 DatabaseBackup::safetyFolder(m_session.home->folder()));
        }
        // Emitted only when restore returned without throwing.
        emit restored();
        QMessageBox box(QMessageBox::Information, QStringLiteral("警告"), DatabaseBackup::RestoreSucceededMessage,
                        QMessageBox::Ok, this);
        box.setInformativeText(QStringLiteral("恢复前的数据库已保存在:\n%1").arg(safety));
        box.exec();
    } catch (const RuleError &e) {
        showRefusal(this, e);
    }
}

void TFrm_Backup::done(int result)
{
    // The folder is stored with forward slashes, and only when the field is not blank, so an
    // emptied field leaves the remembered folder as it was.
    if (!folder().isEmpty())
        DatabaseBackup::rememberFolder(m_session.home->config(), QDir::fromNativeSeparators(folder()));
    QDialog::done(result);
}

} // namespace kesvar::gui
