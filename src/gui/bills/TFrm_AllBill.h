#pragma once

#include "core/data/RowSet.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kesvar {
struct BillSearchCriteria;
struct Session;
}

namespace kesvar::gui {

class DataGrid;

// 单据查询: finds bills of any type by period, warehouse, number, product and type, lists the
// found headers with the lines of the selected one, exports the list and opens a found bill in the
// bill window on exactly that bill.
class TFrm_AllBill : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_AllBill(Session &session, QWidget *parent = nullptr);

    BillSearchCriteria criteria() const;
    void setCriteria(const BillSearchCriteria &criteria);
    DataGrid *headerGrid() const { return m_headers; }
    DataGrid *lineGrid() const { return m_lines; }
    QString statusText() const;

    // Hooks for the dialogs the window opens (tests replace them).
    std::function<void(const QString &message)> inform;
    // Opens the bill window for a type and direction on that bill.
    std::function<void(const QString &billType, const QString &direction, const QString &billCode)> openBill;

public slots:
    void Btn_SearchClick();
    void Btn_ShowClick();
    void SpeedButton1Click();

private:
    void FormShow();
    void showLinesOfCurrentBill();

    Session &m_session;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QComboBox *m_depot;
    QLineEdit *m_code;
    QLineEdit *m_goods;
    QComboBox *m_type;
    QPushButton *m_search;
    QPushButton *m_show;
    QPushButton *m_excel;
    QPushButton *m_exit;
    DataGrid *m_headers;
    DataGrid *m_lines;
    QLabel *m_status;
};

} // namespace kesvar::gui
