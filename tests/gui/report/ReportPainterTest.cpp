/*
 * Checks how ReportPainter turns prepared report pages into images and PDFs. Results are judged by
 * counting dark pixels, by measuring the heights of ink lines inside cells, and by reading the
 * PDF's text layer back through the external pdftotext tool. sampleBill prepares the shipped bill
 * layout with one bound line, and cell builds single framed items for hand-made pages. inkLines
 * and darkPixels read rendered images in millimetre rectangles converted at the render resolution.
 * The last tests cover PdfTextLayer: which character each glyph is named after, and that repairing
 * a PDF written by Qt leaves every cross-reference offset pointing at its object.
 */
#include "core/report/ReportPreparer.h"
#include "core/report/ReportTemplates.h"
#include "render/PdfTextLayer.h"
#include "render/ReportPainter.h"

#include <QFile>
#include <QHash>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kesvar;
using namespace kesvar::report;
using kesvar::render::ReportPainter;
namespace PdfTextLayer = kesvar::render::PdfTextLayer;

namespace {

PreparedReport sampleBill()
{
    ReportLayout layout = ReportTemplates::shipped(ReportKind::Bill);
    layout.setObjectText("Memo_Company", "鑫达钢材");
    layout.setObjectText("Memo_BigMoney", "人民币壹拾贰万叁仟肆佰伍拾陆元柒角捌分");
    RowSet lines = RowSet::withColumns({"GoodsCode", "GoodsName", "Money"});
    lines.appendRow({"A1", "螺纹钢", 123456.78});
    ReportData data;
    // The rows are bound under the name S, the source the bill template's expressions read from,
    // such as its money sum.
    data.bind("S", lines);
    return ReportPreparer(layout).prepare(data);
}

// The heights of the printed lines inside a cell: runs of pixel rows with ink, in pixels.
QList<int> inkLines(const QImage &image, const QRectF &cellMm, double dotsPerMm)
{
    QList<int> lines;
    int run = 0;
    // Inside the frame lines.
    const int left = qRound(cellMm.left() * dotsPerMm) + 3, right = qRound(cellMm.right() * dotsPerMm) - 3;
    for (int y = qRound(cellMm.top() * dotsPerMm) + 3; y < qRound(cellMm.bottom() * dotsPerMm) - 2; ++y) {
        bool ink = false;
        for (int x = left; x < right && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < 160;
        if (ink) {
            ++run;
        } else if (run > 0) {
            lines.append(run);
            run = 0;
        }
    }
    // A run still open at the bottom of the scan is kept, so a line reaching the lower limit is
    // not lost.
    if (run > 0)
        lines.append(run);
    return lines;
}

PreparedItem cell(const QString &text, const QRectF &rect, double size = 9.75)
{
    PreparedItem item;
    item.rect = rect;
    item.text = text;
    item.font = {QStringLiteral("Noto Serif CJK SC"), size};
    item.color = QStringLiteral("#000000");
    item.frame = {true, true, true, true, 0.1};
    return item;
}

QString pdfText(const PreparedReport &report)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("page.pdf");
    // An empty string means failure, both when the PDF cannot be written and when pdftotext gives
    // no output, for example when it is not installed.
    if (!ReportPainter::writePdf(report, file))
        return {};
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    // Waits at most 60 seconds and returns whatever the tool has printed by then.
    pdftotext.waitForFinished(60000);
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

int darkPixels(const QImage &image, const QRect &area)
{
    int dark = 0;
    // Both bounds are inclusive, unlike the scan in inkLines.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

} // namespace

TEST(ReportPainter, PaintsTextsAndFramesWhereThePreparedPageSays)
{
    const PreparedReport report = sampleBill();
    // Page 0 at 100 dpi: the 210 by 180 mm page becomes 827 by 709 pixels (210 x 3.937 = 826.8,
    // 180 x 3.937 = 708.7).
    const QImage image = ReportPainter::renderPage(report, 0, 100);
    const double dotsPerMm = 100 / 25.4;
    EXPECT_EQ(image.width(), qRound(210 * dotsPerMm));
    EXPECT_EQ(image.height(), qRound(180 * dotsPerMm));

    auto area = [&](const QRectF &mm) {
        // The rect shrinks by 2 pixels on each side so frame lines on the cell edges are not
        // counted.
        return QRect(QPoint(int(mm.left() * dotsPerMm) + 2, int(mm.top() * dotsPerMm) + 2),
                     QPoint(int(mm.right() * dotsPerMm) - 2, int(mm.bottom() * dotsPerMm) - 2));
    };
    const PreparedPage &page = report.pages.first();
    EXPECT_GT(darkPixels(image, area(page.item("Memo_Company")->rect)), 50);    // the company name is drawn
    EXPECT_EQ(darkPixels(image, area(page.item("Memo_SumEmpty2")->rect)), 0); // an empty cell stays empty
    EXPECT_EQ(darkPixels(image, area({5, 150, 200, 10})), 0);                  // below the summary: nothing
    // The framed title row: its top line is drawn across the page.
    const int titleTop = qRound(page.item("Memo_Title1")->rect.top() * dotsPerMm);
    // A 3-pixel strip across the title row's top edge, starting at 5 mm and 200 mm wide, must hold
    // more dark pixels than 180 mm of pixels (708 at 100 dpi), so the line covers most of the
    // width.
    EXPECT_GT(darkPixels(image, QRect(int(5 * dotsPerMm), titleTop - 1, int(200 * dotsPerMm), 3)), int(180 * dotsPerMm));
}

TEST(ReportPainter, WritesAPdfWithEmbeddedCjkFonts)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("bill.pdf");
    ASSERT_TRUE(ReportPainter::writePdf(sampleBill(), file));
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray content = pdf.readAll();
    EXPECT_TRUE(content.startsWith("%PDF"));
    EXPECT_TRUE(content.contains("NotoSerifCJK"));
    // Writing into a directory that does not exist returns false instead of creating the
    // directory.
    EXPECT_FALSE(ReportPainter::writePdf(sampleBill(), dir.filePath("missing/dir/x.pdf")));
}

TEST(ReportPainter, TextTooLongForItsCellStaysReadableAndWholeInThePdfText)
{
    // Each text in a cell, and beside it the same text at the smallest readable size, 6 pt.
    struct Case { const char *why; const char *text; QRectF cell; int lines; };
    const Case cases[] = {
        {"fits", "低合金高强度钢", {5, 5, 40, 5}, 1},
        {"drawn a little smaller", "低合金高强度钢", {5, 15, 20, 5}, 1},
        {"wraps between ideographs", "低合金高强度钢", {5, 25, 11, 5}, 2},
        {"no room for two lines: cut", "低合金高强度钢", {5, 35, 11, 3.5}, 1},
        {"a figure is cut, never split over lines", "1,234,567,890.12", {5, 45, 12, 5}, 1},
    };
    PreparedReport report;
    report.pageWidth = 120;
    report.pageHeight = 60;
    PreparedPage page;
    for (const Case &c : cases) {
        page.items.append(cell(QString::fromUtf8(c.text), c.cell));
        // The reference copy sits at x 60 mm, 55 mm wide and 5 mm high, at the same top as its
        // case, set in 6 pt.
        page.items.append(cell(QString::fromUtf8(c.text), {60, c.cell.top(), 55, 5}, 6));
    }
    report.pages = {page};
    constexpr double dpi = 300;
    const double dotsPerMm = dpi / 25.4;
    const QImage image = ReportPainter::renderPage(report, 0, dpi);
    for (const Case &c : cases) {
        const QList<int> readable = inkLines(image, {60, c.cell.top(), 55, 5}, dotsPerMm);
        ASSERT_EQ(readable.size(), 1) << c.why;
        const QList<int> printed = inkLines(image, c.cell, dotsPerMm);
        // The number of ink runs is the number of lines printed in the cell: the cell 11 mm wide
        // and 5 mm high wraps its text into two lines, while the one 3.5 mm high keeps a single
        // cut line.
        EXPECT_EQ(printed.size(), c.lines) << c.why;
        for (int height : printed)
            EXPECT_GE(height, readable.first() - 2) << c.why << ": smaller than 6 pt";
    }

    // Whatever was wrapped or cut on paper is whole in the text layer.
    const QString text = pdfText(report);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext (poppler-utils) is needed";
    // Counting per text merges the four cases that share the same ideographs: that text must
    // appear 8 times, and the figure twice.
    QHash<QString, int> printed; // each text is in two cells per case
    for (const Case &c : cases)
        printed[QString::fromUtf8(c.text)] += 2;
    for (auto it = printed.cbegin(); it != printed.cend(); ++it)
        EXPECT_EQ(text.count(it.key()), it.value()) << it.key().toStdString() << "\n" << text.toStdString();
}

TEST(ReportPainter, LongMaterialInABillPrintIsReadable)
{
    ReportLayout layout = ReportTemplates::shipped(ReportKind::Bill);
    RowSet lines = RowSet::withColumns({"GoodsCode", "GoodsName", "GoodsCz", "Money"});
    lines.appendRow({"GB-10", "钢板", "低合金高强度结构钢热轧厚板", 39221.11});
    ReportData data;
    data.bind("S", lines);
    PreparedReport report = ReportPreparer(layout).prepare(data);
    // The text check that follows confirms that Memo_Line4 carries the bound line's GoodsCz value.
    const PreparedItem *material = report.pages.first().item("Memo_Line4");
    ASSERT_TRUE(material);
    ASSERT_EQ(material->text, QStringLiteral("低合金高强度结构钢热轧厚板"));
    // The same text at 6 pt where it has room.
    PreparedItem reference = cell(material->text, {material->rect.left(), 150, 80, 6}, 6);
    report.pages.first().items.append(reference);

    const double dotsPerMm = 300 / 25.4;
    const QImage image = ReportPainter::renderPage(report, 0, 300);
    const QList<int> readable = inkLines(image, reference.rect, dotsPerMm);
    ASSERT_EQ(readable.size(), 1);
    const QList<int> printed = inkLines(image, material->rect, dotsPerMm);
    ASSERT_FALSE(printed.isEmpty());
    for (int height : printed)
        EXPECT_GE(height, readable.first() - 2);
}

TEST(PdfTextLayer, GlyphsAreNamedAfterWhatTheyPrint)
{
    const QFont font = ReportPainter::font({QStringLiteral("Noto Serif CJK SC"), 10});
    struct Case { char32_t written; char32_t printed; };
    const Case cases[] = {
        {0x2F08, U'人'}, {0x2EA0, U'民'}, {0x2F00, U'一'}, {0x2FA6, U'金'}, {0x2FBC, U'高'}, // radicals
        {0x09, U' '},                                                                       // the blank
        {U'人', U'人'}, {U'2', U'2'}, {U'Φ', U'Φ'}, {U'：', U'：'},                        // as they are
    };
    for (const Case &c : cases)
        EXPECT_EQ(PdfTextLayer::printedCharacter(c.written, font), c.printed) << std::hex << uint(c.written);

    // What is not a PDF as Qt writes it stays as it is.
    for (const QByteArray &other : {QByteArray(), QByteArray("%PDF-1.4 no cross-reference"), QByteArray("startxref\n99")})
        EXPECT_EQ(PdfTextLayer::repaired(other, font), other);
}

TEST(PdfTextLayer, RepairedFileKeepsEveryObjectWhereItsTableSays)
{
    // As a print dialog writes it: straight from the painter, then repaired in place.
    QTemporaryDir dir;
    const QString file = dir.filePath("bill.pdf");
    {
        // The writer lives only in this block, so its file is finished and closed before
        // repairPdfFile rewrites it.
        QPdfWriter writer(file);
        ASSERT_TRUE(ReportPainter::paintReport(sampleBill(), writer));
    }
    ASSERT_TRUE(ReportPainter::repairPdfFile(file)); // 人民币 in capitals: the maps are renamed
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    pdftotext.waitForFinished(60000);
    EXPECT_TRUE(QString::fromUtf8(pdftotext.readAllStandardOutput()).contains(QStringLiteral("人民币壹拾贰万")));
    // An empty error stream means pdftotext read the repaired file without complaint.
    EXPECT_TRUE(pdftotext.readAllStandardError().isEmpty());
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray content = pdf.readAll();
    // The number after the last startxref keyword is the byte offset of the cross-reference table;
    // the 9 skips the keyword itself.
    const qsizetype xref = content.mid(content.lastIndexOf("startxref") + 9).trimmed().split('\n').first().toLongLong();
    ASSERT_TRUE(content.mid(xref).startsWith("xref\n0 "));
    const QList<QByteArray> rows = content.mid(xref).split('\n');
    // The line after "xref" is the subsection header "0 N", where N counts the entries, object 0
    // included.
    const int count = rows.at(1).split(' ').at(1).toInt();
    ASSERT_GT(count, 5);
    for (int i = 1; i < count; ++i) {
        const QByteArray &entry = rows.at(2 + i);
        // Each PDF table entry is a 10-digit offset, a 5-digit generation and a type letter at
        // index 17, where n marks an object in use. Each in-use offset must land on that object's
        // header, such as "7 0 obj".
        if (entry.at(17) == 'n')
            EXPECT_TRUE(content.mid(entry.left(10).toLongLong()).startsWith(QByteArray::number(i) + " 0 obj")) << i;
    }
}
