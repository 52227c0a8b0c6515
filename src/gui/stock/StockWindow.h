#pragma once

#include "core/data/RowSet.h"
#include "core/report/ReportJob.h"
#include "core/stock/StockReports.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QDateEdit;
class QFormLayout;
class QLayout;
class QToolBar;

namespace kesvar {

class QueryCancel;
struct Session;
}

namespace kesvar::gui {

class DataGrid;

// What the five stock windows share: the condition panel, the toolbar (查找, 刷新, Excel, 打印,
// 设置 where a template prints, 退出), the read-only grid with its footer sums and sort marks, the
// busy cursor while the query runs, the record count in the main window's status panel, the layout
// stored on close, and a fresh query when this program commits a change the window shows.
class StockWindow : public QWidget
{
    Q_OBJECT
public:
    ~StockWindow() override;

    DataGrid *grid() const { return m_grid; }
    QToolBar *toolBar() const { return m_toolBar; }
    // The toolbar's or panel's command of that caption ("刷新"), for the keyboard and for tests.
    QAction *command(const QString &caption) const;
    // A query runs on its own connection in the background; the window stays usable meanwhile.
    bool isQuerying() const { return m_querying; }

public slots:
    // "查找" / "执行查询": the query with the conditions as they stand.
    void RunQuery();
    // "刷新": conditions cleared, then the query.
    void refresh();
    // "取消查询": the running query's result is dropped and the window is free again.
    void cancelQuery();
    void exportGrid();
    void print();

signals:
    // For the main window's second status panel ("当前共有 N 条记录"; empty on close).
    void statusMessage(const QString &text);
    // A cancelled query's worker has ended; its result was not shown.
    void resultDropped();

protected:
    struct Setup
    {
        QString caption;     // window and tab caption
        QString gridKey;     // grid metadata key; empty for run-time columns
        QString printTitle;  // title line of the grid print (windows without a template)
        bool conditionsOnLeft = false; // the stock query's side panel with its own two buttons
        bool storesLayout = true;      // column widths and order stored on close
        bool printsTemplate = false;   // prints through templateJob(), with "设置" for its designer
    };

    explicit StockWindow(Session &session, QWidget *parent = nullptr);
    // Call once from the subclass constructor, with the condition boxes laid out.
    void build(const Setup &setup, QLayout *conditions);

    Session &session() const { return m_session; }
    StockReports reports() const;

    // The window's query with its conditions as they stand now; the returned call runs on another
    // thread (with that thread's connection), so it must hold copies of what it needs.
    using Query = std::function<RowSet(const StockReports &reports)>;
    virtual Query query() = 0;
    virtual void clearConditions() = 0;
    // Shows a result; the default hands the rows to the grid.
    virtual void showRows(RowSet rows);
    // The template print of the ledger and the summary; the others print the grid.
    virtual std::optional<report::ReportJob> templateJob() const { return std::nullopt; }
    // The line under a grid print's title saying what the list is of: "仓库：一号库　日期：2026-12-13".
    // `warehouse` empty: all warehouses.
    static QString printedConditions(const QString &warehouse);
    virtual QString printedConditions() const { return printedConditions(QString()); }

    // Helpers for the condition panels.
    QComboBox *editableCombo(const QStringList &items);
    QComboBox *warehouseCombo();
    QComboBox *dictionaryCombo(const QString &typeCode);
    QDateEdit *dateEdit(const QDate &date);
    static QDate monthStart();

    void closeEvent(QCloseEvent *event) override;

private:
    void designReport();
    void changed(int kind);
    void closeWindow();
    void queryFinished(int run, const RowSet &rows, const QString &error);

    Session &m_session;
    Setup m_setup;
    DataGrid *m_grid = nullptr;
    QToolBar *m_toolBar = nullptr;
    bool m_refreshPending = false;
    bool m_querying = false;
    int m_run = 0; // numbers the queries; a cancelled one's late result is dropped
    std::shared_ptr<QueryCancel> m_runningQuery; // stops the running query's statements
    QAction *m_cancel = nullptr;
};

} // namespace kesvar::gui
