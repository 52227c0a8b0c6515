#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QPushButton;

namespace kesvar {
struct Session;
}

namespace kesvar::gui {

// "数据库备份" / "数据恢复": a folder (remembered in Config.ini) with the backups it holds, newest
// first with their date and size, and the one button of the dialog's mode. The dialog stays open after each run.
class TFrm_Backup : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Backup = 1, Restore = 2 };
    TFrm_Backup(Session &session, Mode mode, QWidget *parent = nullptr);

    QString folder() const;
    void setFolder(const QString &folder);
    // Selects the file of that name in the list.
    void selectFile(const QString &fileName);

    void Btn_BackClick();
    void Btn_StoreClick();

signals:
    // The database was replaced: every window showing data must read it again.
    void restored();

protected:
    void done(int result) override;

private:
    void refreshFiles();
    void browse();

    Session &m_session;
    Mode m_mode;
    QLineEdit *m_folder;
    QTreeWidget *m_files;
    QLabel *lb_Notice;
    QPushButton *Btn_Back;
    QPushButton *Btn_Store;
};

} // namespace kesvar::gui
