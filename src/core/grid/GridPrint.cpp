/*
 * Builds a ReportJob that prints a list grid as a table. The job has a centred title band, a
 * two-line column header, one data band driven by the dataset "G", an optional sums band and a
 * page-number footer. Screen pixel widths are converted to millimetres, switching to a landscape
 * page first when the grid is wider than the printable width. Every column cell shares one x and
 * width across header, data and sums, so the bands line up vertically.
 */
#include "grid/GridPrint.h"

namespace kesvar::GridPrint {

namespace {

constexpr double RowHeight = 6;
constexpr double PixelsPerMm = 3.78; // 96 dots per inch

// QString::arg fills only the lowest-numbered marker, %1, so 2 decimals give "%2.2f" and 0 gives
// "%2.0f". A negative count gives an empty format, which prints the raw value.
QString formatOf(int decimals)
{
    return decimals < 0 ? QString() : QStringLiteral("%2.%1f").arg(decimals);
}

} // namespace

report::ReportJob job(const QString &title, const QList<GridColumn> &columns, const QList<int> &decimals, RowSet rows)
{
    using namespace report;
    ReportJob job;
    ReportLayout &layout = job.layout;
    layout.title = title;
    layout.font.size = 9;
    double screenWidth = 0;
    // Widths under 20 pixels count as 20, both here and when the cells are laid out, so narrow or
    // zero-width columns stay printable.
    for (const GridColumn &c : columns)
        screenWidth += qMax(c.width, 20);
    // The page is switched to 297×210 mm when the grid's width in millimetres exceeds the portrait
    // printable width. The scale below is computed after this, from whatever printableWidth() then
    // reports.
    if (screenWidth / PixelsPerMm > layout.printableWidth()) {
        layout.pageWidth = 297;
        layout.pageHeight = 210;
    }
    // The scale is at most 1/3.78 mm per pixel, so columns never print larger than on screen, and
    // it shrinks further to fit. Widths 100, 10 and 300 give 100+20+300 = 420 px, about 111 mm at
    // full scale. If the printable width is smaller, every width is multiplied by printable/420
    // instead. An empty column list gives scale 0.
    const double scale = screenWidth > 0 ? qMin(1.0 / PixelsPerMm, layout.printableWidth() / screenWidth) : 0;

    ReportBand titleBand{BandType::ReportTitle, QStringLiteral("Title"), 12, QString(), {}};
    ReportObject titleText;
    titleText.name = QStringLiteral("Memo_Title");
    titleText.rect = QRectF(0, 0, layout.printableWidth(), 10);
    titleText.text = title;
    titleText.font.size = 14;
    titleText.font.bold = true;
    titleText.hAlign = HAlign::Center;
    titleBand.objects.append(titleText);

    ReportBand header{BandType::ColumnHeader, QStringLiteral("Header"), RowHeight * 2, QString(), {}};
    // The "G" here names the dataset bound to the rows at the end, so the band repeats once per
    // row.
    ReportBand data{BandType::MasterData, QStringLiteral("Rows"), RowHeight, QStringLiteral("G"), {}};
    ReportBand footer{BandType::ReportSummary, QStringLiteral("Sums"), RowHeight, QString(), {}};
    double x = 0;
    bool anySum = false;
    for (int i = 0; i < columns.size(); ++i) {
        const GridColumn &c = columns.at(i);
        const double width = qMax(c.width, 20) * scale;
        // Columns beyond the end of `decimals` are treated as -1, which means left-aligned and
        // unformatted.
        const int places = decimals.value(i, -1);
        ReportObject cell;
        cell.rect = QRectF(x, 0, width, RowHeight);
        cell.frame = Frame::all();
        cell.hAlign = places >= 0 ? HAlign::Right : HAlign::Left;
        cell.format = formatOf(places);

        // The caption is copied from the data cell so that it shares x, width and frame. It then
        // gets double height and centred bold text without a number format.
        ReportObject caption = cell;
        caption.name = QStringLiteral("Memo_Head%1").arg(i + 1);
        caption.rect.setHeight(RowHeight * 2);
        // A grouped column prints its group title and its own title on two lines within the
        // double-height header.
        caption.text = c.hasGroupTitle() ? c.groupTitle() + QLatin1Char('\n') + c.ownTitle() : c.title;
        caption.wordWrap = true;
        caption.hAlign = HAlign::Center;
        caption.format.clear();
        caption.font.bold = true;
        header.objects.append(caption);

        cell.name = QStringLiteral("Memo_Cell%1").arg(i + 1);
        // For field Qty the cell text is [G."Qty"], that field of the current row of dataset G.
        cell.text = QStringLiteral("[G.\"%1\"]").arg(c.field);
        data.objects.append(cell);

        // Every column gets a sums cell, even an empty one, so the framed footer row spans the
        // full table width.
        cell.name = QStringLiteral("Memo_Sum%1").arg(i + 1);
        cell.text = c.sumField ? QStringLiteral("[SUM(<G.\"%1\">)]").arg(c.field) : QString();
        anySum = anySum || c.sumField;
        footer.objects.append(cell);
        x += width;
    }
    ReportBand pageFooter{BandType::PageFooter, QStringLiteral("PageFooter"), 6, QString(), {}};
    ReportObject page;
    page.name = QStringLiteral("Memo_Page");
    page.rect = QRectF(0, 0, layout.printableWidth(), 5);
    page.text = QStringLiteral("第 [PAGE#] 页 共 [TOTALPAGES#] 页");
    page.hAlign = HAlign::Right;
    pageFooter.objects.append(page);

    layout.addBand(titleBand);
    layout.addBand(header);
    layout.addBand(data);
    // The sums band is added only when at least one column is summed, so grids without sums print
    // no empty framed row.
    if (anySum)
        layout.addBand(footer);
    layout.addBand(pageFooter);
    // The rows are moved into the job, so the caller's RowSet is not shared with the printout.
    job.data.bind(QStringLiteral("G"), std::move(rows));
    return job;
}

} // namespace kesvar::GridPrint
