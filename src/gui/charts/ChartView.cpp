/*
 * Wraps a QChartView under a toolbar for printing and exporting, builds each chart with
 * render::ChartBuilder, and turns clicks on bars or line points into clicked(row, column) through
 * the shown row order. showRows replaces the whole chart, so it has to reconnect the click
 * handlers to the new series objects. A PDF is drawn into memory, passed through
 * PdfTextLayer::repaired, and only then written through QSaveFile, so a failed write leaves no
 * partial file.
 */
#include "gui/charts/ChartView.h"

#include "render/ChartBuilder.h"
#include "render/PdfTextLayer.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QLineSeries>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QToolBar>
#include <QVBoxLayout>

namespace kesvar::gui {

namespace {

// Paints the chart's scene into `target` of the painter, laid out at the view's own size.
void paintChart(QChartView *view, QPainter &painter, const QRectF &target)
{
    const QSizeF shown = view->size();
    // The smaller ratio keeps the view's aspect ratio, with the chart anchored at the target's
    // top-left. For example, an 800x400 view drawn into a 3000x3000 target gives scale 3.75 and a
    // 3000x1500 area.
    const double scale = std::min(target.width() / shown.width(), target.height() / shown.height());
    const QRectF placed(target.topLeft(), shown * scale);
    view->render(&painter, placed, view->rect());
}

} // namespace

ChartView::ChartView(QWidget *parent)
    : QWidget(parent)
    , m_toolBar(new QToolBar(this))
    , m_view(new QChartView(this))
{
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolBar->addAction(QStringLiteral("打印图表"), this, &ChartView::print);
    m_toolBar->addAction(QStringLiteral("导出图表"), this, &ChartView::exportChart);
    m_view->setRenderHint(QPainter::Antialiasing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_view, 1);
}

ChartView::~ChartView() = default;

QChart *ChartView::chart() const
{
    return m_view->chart();
}

void ChartView::showRows(const RowSet &rows, const render::ChartSpec &spec, const QList<int> &rowOrder)
{
    // pointSizeF is -1 for a font set in pixels, so 9 points is used in that case.
    const render::ChartBuilder builder(palette(), render::ChartBuilder::chartFont(font().pointSizeF() > 0 ? font().pointSizeF() : 9));
    QChart *old = m_view->chart();
    m_view->setChart(builder.build(rows, spec, rowOrder));
    delete old; // the view gives up an old chart without deleting it
    // m_shownRows maps each category index to a row of `rows`; the click handlers read it.
    m_shownRows = render::ChartBuilder::rowsShown(spec, rowOrder);
    connectClicks(spec);
}

void ChartView::connectClicks(const render::ChartSpec &spec)
{
    // Series are added in the order the ChartSpec lists them, bars together in one bar series, then the lines.
    QList<render::ChartSeries> bars, lines;
    // Each kind keeps its spec order, so the n-th bar set or line series matches the n-th entry of
    // its list.
    for (const render::ChartSeries &s : spec.series)
        (s.kind == render::ChartSeries::Kind::Bars ? bars : lines) << s;
    int line = 0;
    for (QAbstractSeries *series : chart()->series()) {
        if (auto *barSeries = qobject_cast<QAbstractBarSeries *>(series)) {
            // bars is captured by value so it outlives this call. The bar set's position in the
            // series picks the spec entry, the category index picks the row, and any index out of
            // range is ignored.
            connect(barSeries, &QAbstractBarSeries::clicked, this, [this, barSeries, bars](int index, QBarSet *set) {
                const int which = int(barSeries->barSets().indexOf(set));
                if (index >= 0 && index < m_shownRows.size() && which >= 0 && which < bars.size())
                    emit clicked(m_shownRows.at(index), bars.at(which).column);
            });
        } else if (auto *lineSeries = qobject_cast<QLineSeries *>(series)) {
            // Each line series takes the next line entry; if there are more series than entries,
            // value() gives a default ChartSeries with an empty column.
            const QString column = lines.value(line++).column;
            connect(lineSeries, &QLineSeries::clicked, this, [this, column](const QPointF &point) {
                // The clicked point's x is rounded to the nearest category index; for example, 2.4
                // gives category 2.
                const int index = qRound(point.x());
                if (index >= 0 && index < m_shownRows.size())
                    emit clicked(m_shownRows.at(index), column);
            });
        }
    }
}

bool ChartView::saveImage(const QString &filePath) const
{
    // grab captures the view at its on-screen pixel size; save returns false when the file cannot
    // be written.
    return m_view->grab().save(filePath, "PNG");
}

bool ChartView::savePdf(const QString &filePath) const
{
    QBuffer written;
    // The PDF goes to memory first because it must be repaired before it is written.
    written.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&written);
        // At 300 dpi, writer.width() and height() give the page's paintable area in device units,
        // which becomes the target rectangle.
        writer.setResolution(300);
        writer.setTitle(chart() ? chart()->title() : QString());
        writer.setCreator(QStringLiteral("Kesvar"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                         QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer))
            return false;
        paintChart(m_view, painter, QRectF(0, 0, writer.width(), writer.height()));
    }
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray pdf = render::PdfTextLayer::repaired(written.data(), render::ChartBuilder::chartFont());
    // The file is committed only after a full write; otherwise QSaveFile discards the temporary
    // file when it is destroyed.
    return file.write(pdf) == pdf.size() && file.commit();
}

void ChartView::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // paintRectPixels is placed relative to the whole page, but the painter's origin is the
    // top-left of the printable area, so the rectangle is moved to (0,0).
    paintChart(m_view, painter, printer.pageLayout().paintRectPixels(printer.resolution()).translated(
                                    -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()));
}

void ChartView::exportChart()
{
    const QString png = QStringLiteral("PNG图片(*.png)"), pdf = QStringLiteral("PDF文件(*.pdf)");
    QString filter = png;
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("导出图表"), QString(),
                                                png + QStringLiteral(";;") + pdf, &filter);
    if (file.isEmpty())
        return;
    // PDF is used when the PDF filter was chosen or the name ends in .pdf; anything else is PNG.
    // For example, "report" with the PNG filter becomes "report.png", and "a.pdf" with the PNG
    // filter stays PDF.
    const bool asPdf = filter == pdf || file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
    const QString suffix = asPdf ? QStringLiteral(".pdf") : QStringLiteral(".png");
    if (!file.endsWith(suffix, Qt::CaseInsensitive))
        file += suffix;
    if (!(asPdf ? savePdf(file) : saveImage(file)))
        QMessageBox::warning(this, QStringLiteral("警告"), QStringLiteral("文件不能写入: %1").arg(file));
}

} // namespace kesvar::gui
