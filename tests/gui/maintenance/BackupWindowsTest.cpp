/*
 * Drives the backup, restore and clear-data dialogs against the session's database, with a
 * temporary folder as the backup target. Each test checks both the stored data and the message
 * texts the dialogs raise. The fixture seeds one warehouse row so that each step shows up as a
 * change in the T_DepotName count. Message boxes are intercepted by a ModalCatcher that lives
 * across the dialog calls, and the tests compare its last or recorded texts. The restore and clear
 * steps construct the catcher with Yes, so the confirmation questions go through.
 */
#include "ModalCatcher.h"
#include "SessionFixture.h"

#include "core/app/AppHome.h"
#include "core/app/Session.h"
#include "core/data/Database.h"
#include "core/maintenance/DataInitialisation.h"
#include "core/maintenance/DatabaseBackup.h"
#include "gui/maintenance/TFrm_Backup.h"
#include "gui/maintenance/TFrm_ClearData.h"

#include <QDir>
#include <QListWidget>
#include <QTreeWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kesvar;
using namespace kesvar::gui;

namespace {

class BackupWindowsTest : public kesvar::test::SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // Seeds one warehouse, so a restore after the table is emptied shows up as the count going
        // from 0 back to 1.
        m_db->exec(QStringLiteral("INSERT INTO T_DepotName (DictName, DictType) VALUES ('一号库', 'DepotName')"));
    }

    // Counts warehouse rows straight from the database, without going through any dialog.
    int warehouses() { return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_DepotName")).toInt(); }

    // Backup target folder; QTemporaryDir removes it with the fixture, so each test starts with no
    // backup files in it.
    QTemporaryDir m_backups;
};

TEST_F(BackupWindowsTest, BackupThenRestoreThroughTheDialogsAndTheConnectionKeepsWorking)
{
    {
        TFrm_Backup dialog(m_session, TFrm_Backup::Mode::Backup);
        // Pointing the dialog at the temporary folder puts both files where the list, the
        // remembered folder and the later restore look.
        dialog.setFolder(m_backups.path());
        test::ModalCatcher catcher;
        dialog.Btn_BackClick();
        // The first click must report success with the file's location; on failure the assertion
        // prints the actual text.
        ASSERT_TRUE(catcher.lastText().startsWith(QStringLiteral("备份成功,文件备份在:"))) << catcher.lastText().toStdString();
        // A second backup at once is a second file; the list shows both with their date and size.
        dialog.Btn_BackClick();
        // Column 0 holds a file name, column 1 a date starting with today's date and column 2 a
        // non-empty size. The two names must differ even though both backups were taken in quick
        // succession.
        auto *files = dialog.findChild<QTreeWidget *>();
        ASSERT_EQ(files->topLevelItemCount(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(files->topLevelItem(i)->text(1).startsWith(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
            EXPECT_FALSE(files->topLevelItem(i)->text(2).isEmpty());
        }
        EXPECT_NE(files->topLevelItem(0)->text(0), files->topLevelItem(1)->text(0));
        dialog.reject();
    }
    // The folder is remembered for the next opening.
    EXPECT_EQ(QDir(DatabaseBackup::rememberedFolder(m_home->config())), QDir(m_backups.path()));

    // Emptying the table makes the restore measurable: the count returns to 1 only if the backup
    // was applied.
    m_db->exec(QStringLiteral("DELETE FROM T_DepotName"));
    TFrm_Backup dialog(m_session, TFrm_Backup::Mode::Restore);
    int restored = 0;
    // Counts emissions of restored, so the test can check that it fires once, for the successful
    // restore and not for the refused click.
    QObject::connect(&dialog, &TFrm_Backup::restored, [&restored] { ++restored; });
    {
        test::ModalCatcher catcher(QMessageBox::Yes);
        // With no row current, the click is refused with a prompt, and no restore happens.
        dialog.Btn_StoreClick(); // nothing chosen
        EXPECT_EQ(catcher.lastText(), QStringLiteral("请选择一个恢复的数据库"));
        auto *files = dialog.findChild<QTreeWidget *>();
        ASSERT_EQ(files->topLevelItemCount(), 2);
        // Both files were taken from the same data, so restoring either one brings back the single
        // warehouse.
        files->setCurrentItem(files->topLevelItem(0));
        dialog.Btn_StoreClick();
        EXPECT_EQ(catcher.lastText(), QStringLiteral("数据恢复成功!"));
    }
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(warehouses(), 1);
    // Inserting after the restore shows that the session's connection still works on the restored
    // data: the count goes from 1 to 2.
    m_db->exec(QStringLiteral("INSERT INTO T_DepotName (DictName, DictType) VALUES ('二号库', 'DepotName')"));
    EXPECT_EQ(warehouses(), 2);
}

TEST_F(BackupWindowsTest, ClearDataBacksUpClearsAndNamesTheBackup)
{
    // Storing the folder first makes the clear dialog back up into the temporary folder, where the
    // file count is checked at the end.
    DatabaseBackup::rememberFolder(m_home->config(), m_backups.path());
    TFrm_ClearData dialog(m_session);
    test::ModalCatcher catcher(QMessageBox::Yes);
    // Nothing is ticked at first: nothing is backed up or cleared.
    dialog.Btn_OKClick();
    // The refusal uses the shared message: the warehouse stays and no backup file is written.
    EXPECT_EQ(catcher.lastText(), DataInitialisation::NothingChosenMessage);
    EXPECT_EQ(warehouses(), 1);
    EXPECT_TRUE(QDir(m_backups.path()).entryList(QDir::Files).isEmpty());

    auto *list = dialog.findChild<QListWidget *>(QStringLiteral("CLB_Data"));
    QStringList ticked;
    // Every entry must start unticked. Ticking them all and collecting their texts in list order
    // builds the list the question is expected to name.
    for (int i = 0; i < list->count(); ++i) {
        EXPECT_EQ(list->item(i)->checkState(), Qt::Unchecked);
        list->item(i)->setCheckState(Qt::Checked);
        ticked << list->item(i)->text();
    }
    dialog.Btn_OKClick();
    // The question names what is about to go.
    ASSERT_GE(catcher.seen().size(), 2);
    // The confirmation question is the second-to-last box seen, because the last one is the
    // success message. It must equal questionFor applied to the ticked names.
    EXPECT_EQ(catcher.seen().at(catcher.seen().size() - 2).text, DataInitialisation::questionFor(ticked));
    EXPECT_EQ(warehouses(), 0);
    const QString message = catcher.lastText();
    EXPECT_TRUE(message.startsWith(QStringLiteral("数据初始化成功,数据已成功删除!"))) << message.toStdString();
    // The success message must carry the absolute backup folder path, and exactly one file must
    // have been written there.
    EXPECT_TRUE(message.contains(QDir(m_backups.path()).absolutePath()));
    EXPECT_EQ(QDir(m_backups.path()).entryList(QDir::Files).size(), 1);
}

} // namespace
