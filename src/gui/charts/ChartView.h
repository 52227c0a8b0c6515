#pragma once

#include "core/data/RowSet.h"
#include "render/ChartSpec.h"

#include <QList>
#include <QWidget>

class QChart;
class QChartView;
class QToolBar;

namespace kesvar::gui {

// A chart of rows, with "打印图表" and "导出图表" (PNG or PDF) on its own small toolbar. Used by
// the dashboard and beside the report grids. A click on a bar or a line's point reports the row it
// shows and the column of its series.
class ChartView : public QWidget
{
    Q_OBJECT
public:
    explicit ChartView(QWidget *parent = nullptr);
    ~ChartView() override;

    // Shows the rows `rowOrder` of `rows`, in that order, as `spec` says.
    void showRows(const RowSet &rows, const render::ChartSpec &spec, const QList<int> &rowOrder);

    QChart *chart() const;
    // The row index (into the rows given) of each category, left to right.
    const QList<int> &shownRows() const { return m_shownRows; }
    QToolBar *toolBar() const { return m_toolBar; }

    // Writes the chart as it is shown: a PNG image, or a PDF page (landscape A4) whose text reads as
    // printed. False when the file cannot be written.
    bool saveImage(const QString &filePath) const;
    bool savePdf(const QString &filePath) const;

public slots:
    void print();
    // Asks for a file name (PNG or PDF by its filter) and writes it.
    void exportChart();

signals:
    void clicked(int row, const QString &column);

private:
    void connectClicks(const render::ChartSpec &spec);

    QToolBar *m_toolBar;
    QChartView *m_view;
    QList<int> m_shownRows;
};

} // namespace kesvar::gui
