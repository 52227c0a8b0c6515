#pragma once

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace kesvar {
struct Session;
}

namespace kesvar::gui {

class DataGrid;

// "操作日志": who did what, read only, filtered by a period of days, an operator and a text.
class TFrm_OperationLog : public QWidget
{
    Q_OBJECT
public:
    explicit TFrm_OperationLog(Session &session, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    void query();

private:
    Session &m_session;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QComboBox *m_operator;
    QLineEdit *m_text;
    QPushButton *m_query;
    DataGrid *m_grid;
};

} // namespace kesvar::gui
