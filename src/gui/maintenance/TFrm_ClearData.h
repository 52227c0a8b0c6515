#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

namespace kesvar {
struct Session;
}

namespace kesvar::gui {

// "数据初始化": the offered clearing actions as a ticked list; one run per opening of the dialog.
class TFrm_ClearData : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_ClearData(Session &session, QWidget *parent = nullptr);

    void Btn_OKClick();

private:
    Session &m_session;
    QListWidget *CLB_Data;
    QPushButton *Btn_OK;
    QPushButton *Btn_Exit;
};

} // namespace kesvar::gui
