#include "ModalCatcher.h"
#include "SessionFixture.h"

#include "app/AppHome.h"
#include "app/Session.h"
#include "data/Database.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/TFrm_Backup.h"
#include "maintenance/TFrm_ClearData.h"

#include <QDir>
#include <QListWidget>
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
        m_db->exec(QStringLiteral("INSERT INTO T_DepotName (DictName, DictType) VALUES ('一号库', 'DepotName')"));
    }

    int warehouses() { return m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_DepotName")).toInt(); }

    QTemporaryDir m_backups;
};

TEST_F(BackupWindowsTest, BackupThenRestoreThroughTheDialogsAndTheConnectionKeepsWorking)
{
    {
        TFrm_Backup dialog(m_session, TFrm_Backup::Mode::Backup);
        dialog.setFolder(m_backups.path());
        test::ModalCatcher catcher;
        dialog.Btn_BackClick();
        ASSERT_TRUE(catcher.lastText().startsWith(QStringLiteral("备份成功,文件备份在:"))) << catcher.lastText().toStdString();
        EXPECT_EQ(dialog.findChild<QListWidget *>()->count(), 1);
        dialog.reject();
    }
    // The folder is remembered for the next opening.
    EXPECT_EQ(QDir(DatabaseBackup::rememberedFolder(m_home->config())), QDir(m_backups.path()));

    m_db->exec(QStringLiteral("DELETE FROM T_DepotName"));
    TFrm_Backup dialog(m_session, TFrm_Backup::Mode::Restore);
    int restored = 0;
    QObject::connect(&dialog, &TFrm_Backup::restored, [&restored] { ++restored; });
    {
        test::ModalCatcher catcher(QMessageBox::Yes);
        dialog.Btn_StoreClick(); // nothing chosen
        EXPECT_EQ(catcher.lastText(), QStringLiteral("请选择一个恢复的数据库"));
        auto *files = dialog.findChild<QListWidget *>();
        ASSERT_EQ(files->count(), 1);
        files->setCurrentRow(0);
        dialog.Btn_StoreClick();
        EXPECT_EQ(catcher.lastText(), QStringLiteral("数据恢复成功!"));
    }
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(warehouses(), 1);
    m_db->exec(QStringLiteral("INSERT INTO T_DepotName (DictName, DictType) VALUES ('二号库', 'DepotName')"));
    EXPECT_EQ(warehouses(), 2);
}

TEST_F(BackupWindowsTest, ClearDataBacksUpClearsAndNamesTheBackup)
{
    DatabaseBackup::rememberFolder(m_home->config(), m_backups.path());
    TFrm_ClearData dialog(m_session);
    test::ModalCatcher catcher(QMessageBox::Yes);
    dialog.Btn_OKClick();
    EXPECT_EQ(warehouses(), 0);
    const QString message = catcher.lastText();
    EXPECT_TRUE(message.startsWith(QStringLiteral("数据初始化成功,数据已成功删除!"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QDir(m_backups.path()).absolutePath()));
    EXPECT_EQ(QDir(m_backups.path()).entryList(QDir::Files).size(), 1);
}

} // namespace
