/*
 * Paints a dashboard snapshot onto one page and saves that page as a PDF. paint lays everything
 * out in hundredths of the page's height: the title and filter conditions, then the summary cards
 * in two rows (each drawn by paintCard from one row of the snapshot's cards), then the charts two
 * to a row. writePdf paints into a PDF held in memory, passes it through PdfTextLayer::repaired so
 * its text layer reads as printed, and only then writes it out through QSaveFile.
 */
#include "render/DashboardPage.h"

#include "render/ChartBuilder.h"
#include "render/DashboardLayout.h"
#include "render/PdfTextLayer.h"

#include <QBuffer>
#include <QChart>
#include <QGraphicsScene>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <memory>

namespace kesvar::render {

namespace {

// The size a chart is laid out at before it is scaled onto the page, in the scene's pixels.
const QSizeF kChartLayout(640, 380);

// Every text on the page is set in the chart font at a chosen size, so the page shares one family
// with the charts and with the font that writePdf hands to the text-layer repair.
QFont sized(double points, bool bold = false)
{
    QFont font = ChartBuilder::chartFont(points);
    font.setBold(bold);
    return font;
}

} // namespace

void DashboardPage::paintCard(QPainter &painter, const QRectF &box, int row) const
{
    const RowSet &cards = m_snapshot.cards;
    // Column 0 is the key that decides how valueText and previousText format the figures; column 1
    // is the caption, 2 the current value and 3 the previous one.
    const QString key = cards.value(row, 0).toString();
    painter.save();
    // A pen of width 0 is cosmetic in Qt, one device pixel wide whatever the resolution.
    painter.setPen(QPen(m_palette.color(QPalette::Mid), 0));
    painter.setBrush(m_palette.brush(QPalette::AlternateBase));
    painter.drawRect(box);
    painter.setPen(m_palette.color(QPalette::Text));
    // caption, figure, then the comparison over two lines, as it is wider than a card
    const double line = box.height() / 4;
    // The text is inset by 8% of the card's height on each side, e.g. 8 pixels for a card 100
    // pixels high.
    const QRectF inner = box.adjusted(box.height() * 0.08, 0, -box.height() * 0.08, 0);
    painter.setFont(sized(8));
    painter.drawText(QRectF(inner.left(), inner.top(), inner.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                     cards.value(row, 1).toString());
    painter.setFont(sized(11, true));
    painter.drawText(QRectF(inner.left(), inner.top() + line, inner.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                     DashboardLayout::valueText(key, cards.value(row, 2)));
    painter.setFont(sized(6.5));
    painter.drawText(QRectF(inner.left(), inner.top() + 2 * line, inner.width(), 2 * line),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                     DashboardLayout::previousText(key, cards.value(row, 2), cards.value(row, 3)));
    // Restoring keeps this card's pen, brush and font from leaking into the next card or the
    // charts.
    painter.restore();
}

void DashboardPage::paint(QPainter &painter, const QRectF &page) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // At 300 dpi on landscape A4 inside 10 mm margins the page is about 2244 dots high, so one
    // unit is about 22 dots.
    const double unit = page.height() / 100; // layout in hundredths of the page's height

    painter.setPen(m_palette.color(QPalette::Text));
    painter.setFont(sized(16, true));
    painter.drawText(QRectF(page.left(), page.top(), page.width(), 7 * unit), Qt::AlignHCenter | Qt::AlignVCenter,
                     DashboardLayout::title());
    painter.setFont(sized(9));
    painter.drawText(QRectF(page.left(), page.top() + 7 * unit, page.width(), 4 * unit), Qt::AlignHCenter | Qt::AlignVCenter,
                     DashboardLayout::conditions(m_snapshot.filter));

    // the cards in two rows, the first one the longer
    const int count = m_snapshot.cards.rowCount();
    // Rounds up, so 5 cards give 3 in the first row and 2 in the second; with no cards the count
    // check below avoids dividing by zero.
    const int perRow = (count + 1) / 2;
    const double gap = unit;
    const double cardTop = page.top() + 13 * unit, cardHeight = 10 * unit;
    if (count > 0) {
        // The row's width less the gaps between its cards, shared equally: with 3 per row, (width
        // - 2 gaps) / 3.
        const double width = (page.width() - gap * (perRow - 1)) / perRow;
        for (int i = 0; i < count; ++i)
            paintCard(painter, QRectF(page.left() + (i % perRow) * (width + gap),
                                      cardTop + (i / perRow) * (cardHeight + gap), width, cardHeight),
                      i);
    }

    const ChartBuilder builder(m_palette, ChartBuilder::chartFont(8));
    // Room for two rows of cards is kept even when there are fewer cards.
    const double chartsTop = cardTop + 2 * cardHeight + gap + 2 * unit;
    // Two columns, and the height left below the cards split into two rows with one gap between
    // them.
    const double chartWidth = (page.width() - gap) / 2, chartHeight = (page.bottom() - chartsTop - gap) / 2;
    const QList<DashboardLayout::Chart> charts = DashboardLayout::charts();
    for (int i = 0; i < int(charts.size()); ++i) {
        const QRectF target(page.left() + (i % 2) * (chartWidth + gap), chartsTop + (i / 2) * (chartHeight + gap),
                            chartWidth, chartHeight);
        // A scene per chart: it deletes the chart it owns when it goes out of scope at the end of
        // each pass.
        QGraphicsScene scene;
        QChart *chart = builder.build(DashboardLayout::rowsOf(m_snapshot, charts.at(i)), DashboardLayout::spec(charts.at(i)));
        scene.addItem(chart); // the scene owns it from here
        // laid out at the target's proportions so that scaling keeps the letters' shapes
        const QSizeF layout(kChartLayout.width(), kChartLayout.width() * target.height() / target.width());
        chart->resize(layout);
        scene.setSceneRect(QRectF(QPointF(0, 0), layout));
        scene.render(&painter, target, scene.sceneRect());
    }
    painter.restore();
}

bool DashboardPage::writePdf(const QString &filePath) const
{
    // The PDF is built in memory first, so the repair can run before anything reaches the disk.
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&written);
        writer.setResolution(300);
        writer.setTitle(DashboardLayout::title());
        writer.setCreator(QStringLiteral("Kesvar"));
        // writer.width() and height() below then give the area inside these 10 mm margins, in dots
        // at 300 dpi.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                         QPageLayout::Millimeter));
        QPainter painter;
        // Returning here leaves any existing file untouched.
        if (!painter.begin(&writer))
            return false;
        paint(painter, QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height())));
        painter.end();
    }
    // Written whole or not at all.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The chart font is the one the page's text was drawn in, so its radicals and ideographs are
    // the ones the repair compares.
    const QByteArray pdf = PdfTextLayer::repaired(written.data(), ChartBuilder::chartFont());
    // QSaveFile replaces the target only on commit; a short write returns false and the file is
    // discarded on destruction, leaving the earlier one as it was.
    return file.write(pdf) == pdf.size() && file.commit();
}

} // namespace kesvar::render
