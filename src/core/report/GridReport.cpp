/*
 * Lays out a report from a grid. Pixel widths become millimetres; when their total exceeds the
 * printable width, the page is turned across and every column is scaled by the same factor. One
 * pass over the columns fills the page header titles, the data cells and the sum cells at a shared
 * running x. The summary band is added only when some column sums, and the rows are bound under
 * Dataset.
 */
#include "core/report/GridReport.h"

namespace kesvar::report {

namespace {

// 96 pixels per inch over 25.4 mm per inch, so 96 px become 25.4 mm. All heights below are in
// millimetres.
constexpr double PixelsPerMm = 96.0 / 25.4;
constexpr double RowHeight = 6;
constexpr double TitleHeight = 7;
constexpr double FooterHeight = 6;
constexpr double FontSize = 9;

// Every cell is fully framed and uses the same font size; callers change the frame or format
// afterwards.
ReportObject cell(const QString &name, double x, double y, double width, double height, const QString &text,
                  HAlign align, bool bold = false)
{
    ReportObject object;
    object.name = name;
    object.rect = QRectF(x, y, width, height);
    object.text = text;
    object.hAlign = align;
    object.frame = Frame::all();
    object.font.size = FontSize;
    object.font.bold = bold;
    return object;
}

// QString::arg fills only %1, so %2 stays literal: 3 decimals give "%2.3n", which DisplayFormat
// reads as grouped with 3 places. A negative count gives an empty format, and the value prints as
// it is.
QString numberFormat(int decimals)
{
    return decimals < 0 ? QString() : QStringLiteral("%2.%1n").arg(decimals);
}

} // namespace

ReportJob GridReport::job(const RowSet &rows, const QList<GridColumn> &columns, const QList<int> &decimals)
{
    ReportLayout layout;
    double total = 0;
    for (const GridColumn &column : columns)
        total += column.width / PixelsPerMm;
    if (total > layout.printableWidth())
        std::swap(layout.pageWidth, layout.pageHeight);
    // printableWidth() is read again after a possible swap. If the columns total 300 mm and the
    // printable width is 250 mm, each width is multiplied by 250/300. The total > 0 test keeps an
    // empty or zero-width grid from dividing by zero.
    const double scale = total > layout.printableWidth() && total > 0 ? layout.printableWidth() / total : 1.0;

    bool grouped = false;
    for (const GridColumn &column : columns)
        grouped = grouped || column.hasGroupTitle();

    const auto band = [](BandType type, const QString &name, double height, const QString &dataset = {}) {
        ReportBand b;
        b.type = type;
        b.name = name;
        b.height = height;
        b.dataset = dataset;
        return b;
    };
    // With any group title the header holds two title rows.
    ReportBand header = band(BandType::PageHeader, QStringLiteral("PageHeader1"), grouped ? 2 * TitleHeight : TitleHeight);
    ReportBand data = band(BandType::MasterData, QStringLiteral("MasterData1"), RowHeight, Dataset);
    ReportBand sums = band(BandType::ReportSummary, QStringLiteral("ReportSummary1"), RowHeight);
    ReportBand footer = band(BandType::PageFooter, QStringLiteral("PageFooter1"), FooterHeight);

    bool anySum = false;
    double x = 0;
    for (int i = 0; i < columns.size(); ++i) {
        const GridColumn &column = columns.at(i);
        const double width = column.width / PixelsPerMm * scale;
        // A column with no entry in decimals counts as -1: left aligned and unformatted.
        const int places = decimals.value(i, -1);
        const HAlign align = places >= 0 ? HAlign::Right : HAlign::Left;

        // A group title spans the run of neighbouring columns that share it; drawn at its first column.
        if (column.hasGroupTitle()) {
            // The group cell is drawn only at the first column of a run of neighbours sharing the
            // title. Its width sums the scaled widths of that run, so "Qty|In" and "Qty|Out" share
            // one "Qty" cell above their own titles.
            if (i == 0 || columns.at(i - 1).groupTitle() != column.groupTitle()) {
                double span = 0;
                for (int j = i; j < columns.size() && columns.at(j).groupTitle() == column.groupTitle(); ++j)
                    span += columns.at(j).width / PixelsPerMm * scale;
                header.objects << cell(QStringLiteral("Group%1").arg(i), x, 0, span, TitleHeight, column.groupTitle(),
                                       HAlign::Center, true);
            }
            header.objects << cell(QStringLiteral("Title%1").arg(i), x, TitleHeight, width, TitleHeight,
                                   column.ownTitle(), HAlign::Center, true);
        } else {
            // An ungrouped column's title fills the whole header height, so in a grouped header it
            // spans both title rows.
            header.objects << cell(QStringLiteral("Title%1").arg(i), x, 0, width, header.height, column.ownTitle(),
                                   HAlign::Center, true);
        }

        ReportObject value = cell(QStringLiteral("Cell%1").arg(i), x, 0, width, RowHeight,
                                  QStringLiteral("[%1.\"%2\"]").arg(Dataset, column.field), align);
        value.format = numberFormat(places);
        data.objects << value;

        // Every column gets a sum cell, framed even when empty, so the summary row's frames line
        // up with the data row.
        ReportObject sum = cell(QStringLiteral("Sum%1").arg(i), x, 0, width, RowHeight, QString(), align);
        if (column.sumField) {
            sum.text = QStringLiteral("[SUM(<%1.\"%2\">)]").arg(Dataset, column.field);
            sum.format = numberFormat(places);
            anySum = true;
        }
        sums.objects << sum;
        x += width;
    }

    // The page number spans the total column width x, starts 1 mm down and has no frame.
    ReportObject page = cell(QStringLiteral("PageNumber"), 0, 1, x, FooterHeight - 1,
                             QStringLiteral("第 [PAGE#] 页 共 [TOTALPAGES#] 页"), HAlign::Center);
    page.frame = Frame();
    footer.objects << page;

    layout.addBand(header);
    layout.addBand(data);
    // Without a summing column the summary band is left out entirely.
    if (anySum)
        layout.addBand(sums);
    layout.addBand(footer);

    ReportJob job;
    job.layout = layout;
    job.data.bind(Dataset, rows);
    return job;
}

} // namespace kesvar::report
