#pragma once

#include "core/data/RowSet.h"
#include "render/ChartSpec.h"

#include <QDate>
#include <QDialog>

#include <optional>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QToolBar;

namespace kesvar {
struct Session;
}

namespace kesvar::gui {

class DataGrid;

// What the statistics windows share: the period ("起止日期" from the first day of this month to
// today) and the warehouse ("查看仓库") in the conditions panel, the toolbar "查找" (runs the query),
// "刷新" (empties the conditions, then runs it), "Excel", "打印" (the grid printer's preview) and
// "退出", the read-only grid with its footer, which takes its columns from the window's grid key after
// each query and stores its layout there when the window closes. Enter in a condition runs the query. A failed query is shown in a box and
// leaves the grid without columns. Once queried, the window queries again when this program commits
// a change to bills or master data.
class StatsWindow : public QDialog
{
    Q_OBJECT
public:
    ~StatsWindow() override;

    DataGrid *grid() const { return m_grid; }
    QDateEdit *beginDate() const { return m_begin; }
    QDateEdit *endDate() const { return m_end; }
    QComboBox *warehouseBox() const { return m_warehouse; }

public slots:
    void runQuery();
    void refresh();
    void exportGrid();
    void printGrid();

protected:
    // Toolbar captions: plain ("查找") or with the blanks some windows write ("查  找").
    enum class Captions { Plain, Spaced };

    StatsWindow(Session &session, QWidget *parent);

    // Call once from the subclass constructor, after its own condition widgets exist: they follow the
    // warehouse in the conditions panel, each with its label.
    void build(const QString &caption, Captions captions, const QList<std::pair<QString, QWidget *>> &conditions);

    // The rows for the conditions as they are now (a core call).
    virtual RowSet query() = 0;
    virtual QString gridKey() const = 0;
    // Empties the conditions "刷新" empties besides the warehouse.
    virtual void clearConditions() = 0;
    // How the "图表" button charts the grid's rows; a window without one has no such button.
    virtual std::optional<render::ChartSpec> chartSpec() const { return std::nullopt; }

    QDate from() const;
    QDate to() const;
    QString warehouse() const;
    // A drop-down of `items` after an empty entry, for typing or choosing.
    static QComboBox *conditionBox(const QStringList &items);
    static QString textOf(const QComboBox *box);

    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;

    Session &m_session;

private:
    DataGrid *m_grid = nullptr;
    QDateEdit *m_begin = nullptr;
    QDateEdit *m_end = nullptr;
    QComboBox *m_warehouse = nullptr;
};

} // namespace kesvar::gui
