#include "render/ReportPainter.h"

#include "render/PdfTextLayer.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QSaveFile>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace kesvar::render {

using namespace kesvar::report;

namespace {

// Room between a frame line and the text, in millimetres.
constexpr double TextPadding = 0.6;

int alignmentFlags(const PreparedItem &item)
{
    int flags = 0;
    switch (item.hAlign) {
    case HAlign::Left: flags |= Qt::AlignLeft; break;
    case HAlign::Center: flags |= Qt::AlignHCenter; break;
    case HAlign::Right: flags |= Qt::AlignRight; break;
    }
    switch (item.vAlign) {
    case VAlign::Top: flags |= Qt::AlignTop; break;
    case VAlign::Center: flags |= Qt::AlignVCenter; break;
    case VAlign::Bottom: flags |= Qt::AlignBottom; break;
    }
    flags |= item.wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine;
    return flags;
}

QRectF toDevice(const QRectF &mm, double dotsPerMm)
{
    return {mm.x() * dotsPerMm, mm.y() * dotsPerMm, mm.width() * dotsPerMm, mm.height() * dotsPerMm};
}

void paintFrame(QPainter &painter, const PreparedItem &item, const QRectF &r, double dotsPerMm)
{
    if (!item.frame.any())
        return;
    QPen pen(Qt::black);
    pen.setWidthF(std::max(item.frame.width * dotsPerMm, 1.0));
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    if (item.frame.left)
        painter.drawLine(r.topLeft(), r.bottomLeft());
    if (item.frame.top)
        painter.drawLine(r.topLeft(), r.topRight());
    if (item.frame.right)
        painter.drawLine(r.topRight(), r.bottomRight());
    if (item.frame.bottom)
        painter.drawLine(r.bottomLeft(), r.bottomRight());
}

// A single line wider than its cell is drawn smaller rather than cut off, but never below this size:
// smaller print cannot be read on paper. What still does not fit wraps onto more lines of the cell,
// or, where the cell has no room for them, is cut at a character and marked with "…".
constexpr double MinReadablePointSize = 6.0;
// Wrapped lines are set closer than the font's own line height (which leaves room for accents and
// tall Latin letters), so that two lines of small print fit a row made for one.
constexpr double WrappedLinePitch = 1.15; // em
// How far the ideographs reach above the baseline.
constexpr double IdeographAscent = 0.88; // em

double baselineOfOneLine(const QRectF &rect, const QFontMetricsF &metrics, VAlign align)
{
    switch (align) {
    case VAlign::Top: return rect.top() + metrics.ascent();
    case VAlign::Bottom: return rect.bottom() - metrics.descent();
    case VAlign::Center: break;
    }
    return rect.center().y() - (metrics.ascent() + metrics.descent()) / 2 + metrics.ascent();
}

// The printed lines of a text that did not fit its cell on one line at a readable size.
class SmallPrint
{
public:
    SmallPrint(const QString &text, const QFont &font, QPaintDevice *device)
        : m_layout(text, font, device), m_device(device), m_em(font.pointSizeF() * device->logicalDpiY() / 72.0)
    {
    }

    // Wraps only where a line may break (between ideographs, at blanks), so a figure is never
    // split. False when a piece is wider than `width` or the lines are taller than `height`.
    bool wrap(double width, double height)
    {
        layOut(width, QTextOption::WordWrap);
        return m_fits && m_layout.lineCount() * pitch() <= height + 0.01;
    }

    // One line: the longest start of the text that fits `width` with the cut mark after it.
    void cut(double width)
    {
        const QString text = m_layout.text();
        const QString mark = QStringLiteral("…");
        const QFontMetricsF metrics(m_layout.font(), m_device);
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
        qsizetype kept = characters.toNextBoundary();
        for (qsizetype next = characters.toNextBoundary(); next > 0; next = characters.toNextBoundary()) {
            if (metrics.horizontalAdvance(text.left(next) + mark) > width)
                break;
            kept = next;
        }
        m_layout.setText(text.left(kept) + mark);
        layOut(width, QTextOption::NoWrap);
    }

    // Draws the lines as outlines, so that they add nothing to a PDF's text layer.
    void fill(QPainter &painter, const PreparedItem &item, const QRectF &rect, const QColor &color) const
    {
        const double height = m_layout.lineCount() * pitch();
        const double top = item.vAlign == VAlign::Top      ? rect.top()
                           : item.vAlign == VAlign::Bottom ? rect.bottom() - height
                                                           : rect.center().y() - height / 2;
        QPainterPath outlines;
        for (int i = 0; i < m_layout.lineCount(); ++i) {
            const QTextLine line = m_layout.lineAt(i);
            const double free = rect.width() - line.naturalTextWidth();
            const double left = rect.left() + (item.hAlign == HAlign::Right    ? free
                                               : item.hAlign == HAlign::Center ? free / 2
                                                                               : 0);
            const double baseline = top + i * pitch() + (pitch() - m_em) / 2 + IdeographAscent * m_em;
            const QPointF origin(left, baseline - line.ascent());
            for (const QGlyphRun &run : line.glyphRuns()) {
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> positions = run.positions();
                for (qsizetype g = 0; g < glyphs.size(); ++g)
                    outlines.addPath(run.rawFont().pathForGlyph(glyphs.at(g)).translated(origin + positions.at(g)));
            }
        }
        painter.fillPath(outlines, color);
    }

private:
    double pitch() const { return WrappedLinePitch * m_em; }

    void layOut(double width, QTextOption::WrapMode mode)
    {
        QTextOption option;
        option.setWrapMode(mode);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        m_fits = true;
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            line.setLineWidth(width);
            m_fits = m_fits && line.naturalTextWidth() <= width + 0.01;
        }
        m_layout.endLayout();
    }

    QTextLayout m_layout;
    QPaintDevice *m_device;
    double m_em;
    bool m_fits = false;
};

// The cell's whole text as one invisible line across the cell: what search, copy and indexers read
// when the printed lines are wrapped or cut.
void writeTextLayer(QPainter &painter, const PreparedItem &item, const QRectF &rect, const QFont &font)
{
    const QFontMetricsF metrics(font, painter.device());
    const double natural = metrics.horizontalAdvance(item.text);
    if (natural <= 0)
        return;
    painter.save();
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 0));
    painter.translate(rect.left(), baselineOfOneLine(rect, metrics, item.vAlign));
    painter.scale(rect.width() / natural, 1);
    painter.drawText(QPointF(0, 0), item.text);
    painter.restore();
}

void paintText(QPainter &painter, const PreparedItem &item, const QRectF &rect)
{
    const QColor color = QColor(item.color).isValid() ? QColor(item.color) : QColor(Qt::black);
    painter.setPen(color);
    QFont font = ReportPainter::font(item.font);
    const double needed = QFontMetricsF(font, painter.device()).horizontalAdvance(item.text);
    if (item.wordWrap || rect.width() <= 0 || needed <= rect.width()) {
        painter.setFont(font);
        painter.drawText(rect, alignmentFlags(item), item.text);
        return;
    }
    const double smallest = std::min(font.pointSizeF(), MinReadablePointSize);
    const double fitting = font.pointSizeF() * rect.width() / needed * 0.98;
    if (fitting >= smallest) {
        font.setPointSizeF(fitting);
        painter.setFont(font);
        painter.drawText(rect, alignmentFlags(item), item.text);
        return;
    }
    // The largest size, half a point at a time, at which the wrapped lines fit the cell.
    for (double size = font.pointSizeF();; size = std::max(size - 0.5, smallest)) {
        QFont wrapping = font;
        wrapping.setPointSizeF(size);
        SmallPrint lines(item.text, wrapping, painter.device());
        if (lines.wrap(rect.width(), rect.height())) {
            lines.fill(painter, item, rect, color);
            writeTextLayer(painter, item, rect, wrapping);
            return;
        }
        if (size <= smallest)
            break;
    }
    font.setPointSizeF(smallest);
    SmallPrint line(item.text, font, painter.device());
    line.cut(rect.width());
    line.fill(painter, item, rect, color);
    writeTextLayer(painter, item, rect, font);
}

} // namespace

QFont ReportPainter::font(const ReportFont &f)
{
    QFont font;
    QStringList families{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                         QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")};
    if (!f.family.isEmpty())
        families.prepend(f.family);
    font.setFamilies(families);
    font.setPointSizeF(f.size > 0 ? f.size : 10);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    // Shaping may swap a glyph for an alternate (the digits after Latin letters in the CJK fonts),
    // which a PDF's text layer cannot name: "CR-2026" would read back as "CR-". Latin, digits and
    // ideographs need no shaping.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

void ReportPainter::paintPage(QPainter &painter, const PreparedPage &page, double dotsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const PreparedItem &item : page.items) {
        const QRectF r = toDevice(item.rect, dotsPerMm);
        if (!item.text.isEmpty()) {
            const double pad = TextPadding * dotsPerMm;
            const QRectF textRect = r.adjusted(pad, 0, -pad, 0);
            painter.save();
            painter.setClipRect(r);
            paintText(painter, item, textRect);
            painter.restore();
        }
        paintFrame(painter, item, r, dotsPerMm);
    }
    painter.restore();
}

bool ReportPainter::paintReport(const PreparedReport &report, QPagedPaintDevice &device)
{
    const QPageLayout::Orientation orientation =
        report.pageWidth > report.pageHeight ? QPageLayout::Landscape : QPageLayout::Portrait;
    // A landscape page is given by its portrait size turned; the painter then sees width x height.
    const QPageSize portrait(orientation == QPageLayout::Landscape ? QSizeF(report.pageHeight, report.pageWidth)
                                                                   : QSizeF(report.pageWidth, report.pageHeight),
                             QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    device.setPageLayout(QPageLayout(portrait, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    for (qsizetype i = 0; i < report.pages.size(); ++i) {
        if (i > 0)
            device.newPage();
        paintPage(painter, report.pages.at(i), dotsPerMm);
    }
    if (report.pages.isEmpty())
        painter.drawPoint(QPointF(-1, -1)); // an empty report is still one blank page
    return painter.end();
}

bool ReportPainter::writePdf(const PreparedReport &report, const QString &filePath)
{
    QBuffer written;
    written.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&written);
        writer.setResolution(600);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("Kesvar"));
        if (!paintReport(report, writer))
            return false;
    }
    // Written whole or not at all: an earlier file of that name stays until the new one is complete.
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray pdf = PdfTextLayer::repaired(written.data(), font(ReportFont{}));
    return file.write(pdf) == pdf.size() && file.commit();
}

bool ReportPainter::repairPdfFile(const QString &filePath)
{
    QFile written(filePath);
    if (!written.open(QIODevice::ReadOnly))
        return false;
    const QByteArray pdf = written.readAll();
    written.close();
    const QByteArray repaired = PdfTextLayer::repaired(pdf, font(ReportFont{}));
    if (repaired == pdf)
        return true;
    QSaveFile file(filePath);
    return file.open(QIODevice::WriteOnly) && file.write(repaired) == repaired.size() && file.commit();
}

QImage ReportPainter::renderPage(const PreparedReport &report, int pageIndex, double dpi)
{
    const double dotsPerMm = dpi / 25.4;
    QImage image(QSize(qRound(report.pageWidth * dotsPerMm), qRound(report.pageHeight * dotsPerMm)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    image.fill(Qt::white);
    if (pageIndex >= 0 && pageIndex < report.pages.size()) {
        QPainter painter(&image);
        paintPage(painter, report.pages.at(pageIndex), dotsPerMm);
    }
    return image;
}

} // namespace kesvar::render
