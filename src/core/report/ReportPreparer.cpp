/*
 * Turns a ReportLayout and its ReportData into PreparedReport pages, plus two lookups used on a
 * finished page. ReportPreparer::prepare creates one TextExpander and a PageBuilder over the same
 * report; it places the title and page-top bands, then each MasterData band once per row after
 * pointing the expander at that row, then the summaries, and closes the last page. Text is
 * expanded as each band is placed, so the row and page number are those in force at that moment;
 * the total page count is filled in only after every page exists.
 */
#include "core/report/ReportPreparer.h"

#include "core/report/TextExpander.h"

namespace kesvar::report {

// Exact, case-sensitive comparison with the expanded text; every matching item is returned, in
// page order.
QList<const PreparedItem *> PreparedPage::itemsWithText(const QString &text) const
{
    QList<const PreparedItem *> found;
    for (const PreparedItem &i : items)
        if (i.text == text)
            found.append(&i);
    return found;
}

const PreparedItem *PreparedPage::item(const QString &name) const
{
    // Names compare without case; the first item placed under that name is returned.
    for (const PreparedItem &i : items)
        if (i.name.compare(name, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

namespace {

// Walks the bands down the pages, starting new pages as they fill.
class PageBuilder
{
public:
    // Page-top bands and footers are collected once, in layout order; the sum of the footer
    // heights fixes where the footers start on every page.
    PageBuilder(const ReportLayout &layout, TextExpander &expander, PreparedReport &report)
        : m_layout(layout), m_expander(expander), m_report(report)
    {
        for (const ReportBand &band : layout.bands) {
            if (band.type == BandType::PageHeader || band.type == BandType::ColumnHeader)
                m_pageTop.append(&band);
            else if (band.type == BandType::PageFooter)
                m_pageFooters.append(&band);
        }
        for (const ReportBand *footer : m_pageFooters)
            m_footerHeight += footer->height;
    }

    void startPage()
    {
        // The page is appended first because placeAt always writes to the last page; its number is
        // the 1-based page count used for [PAGE#].
        m_report.pages.append(PreparedPage());
        m_expander.setPage(int(m_report.pages.size()));
        m_y = m_layout.marginTop;
        m_bandsOnPage = 0;
    }

    void placeTitleAndPageTop(const QList<const ReportBand *> &titles)
    {
        for (const ReportBand *title : titles)
            place(*title);
        // Titles are counted together with the page-top bands, so the first page cannot break
        // before the first data band.
        placePageTop();
    }

    // Places a band that flows with the data, breaking the page first when it does not fit.
    void placeFlowing(const ReportBand &band)
    {
        // A page breaks only when it already holds a band beyond its title and page-top bands, so
        // a band taller than a whole page is placed rather than breaking page after page. The 1e-9
        // keeps a band that ends exactly on the footer top: with page height 297, bottom margin 10
        // and footers of 20 the limit is 267, so y 250 plus height 17 fits and 18 breaks.
        if (m_y + band.height > footerTop() + 1e-9 && m_bandsOnPage > m_pageTopBands) {
            finishPage();
            startPage();
            placePageTop();
        }
        place(band);
    }

    void finishPage()
    {
        // Footers sit at a fixed distance from the page bottom, not below the last band, so each
        // page's footer lands in the same place.
        double y = footerTop();
        for (const ReportBand *footer : m_pageFooters) {
            placeAt(*footer, y);
            y += footer->height;
        }
    }

private:
    double footerTop() const { return m_layout.pageHeight - m_layout.marginBottom - m_footerHeight; }

    void placePageTop()
    {
        for (const ReportBand *band : m_pageTop)
            place(*band);
        // Records how many bands count as page top, the baseline placeFlowing compares against.
        m_pageTopBands = m_bandsOnPage;
    }

    void place(const ReportBand &band)
    {
        placeAt(band, m_y);
        m_y += band.height;
        ++m_bandsOnPage;
    }

    void placeAt(const ReportBand &band, double top)
    {
        PreparedPage &page = m_report.pages.last();
        for (const ReportObject &object : band.objects) {
            PreparedItem item;
            item.name = object.name;
            // Object rectangles are relative to their band; adding the left margin and the band's
            // top on the page makes them absolute.
            item.rect = object.rect.translated(m_layout.marginLeft, top);
            // Expanding here uses the current row and page number last set on the shared expander.
            item.text = m_expander.expand(object);
            item.font = m_layout.effectiveFont(object);
            item.color = object.color;
            item.hAlign = object.hAlign;
            item.vAlign = object.vAlign;
            item.frame = object.frame;
            item.wordWrap = object.wordWrap;
            page.items.append(item);
        }
    }

    const ReportLayout &m_layout;
    TextExpander &m_expander;
    PreparedReport &m_report;
    QList<const ReportBand *> m_pageTop;
    QList<const ReportBand *> m_pageFooters;
    double m_footerHeight = 0;
    // Top of the next band on the current page, in the layout's units.
    double m_y = 0;
    // Bands placed by place() on the current page; footers go through placeAt alone and are not
    // counted.
    int m_bandsOnPage = 0;
    int m_pageTopBands = 0;
};

} // namespace

ReportPreparer::ReportPreparer(const ReportLayout &layout)
    : m_layout(layout)
{
}

PreparedReport ReportPreparer::prepare(const ReportData &data, const QDateTime &now) const
{
    PreparedReport report;
    report.title = m_layout.title;
    report.pageWidth = m_layout.pageWidth;
    report.pageHeight = m_layout.pageHeight;

    TextExpander expander(data, now);
    // The builder appends pages to report directly and sets the page number on the same expander
    // the loop below moves through the rows.
    PageBuilder builder(m_layout, expander, report);

    QList<const ReportBand *> titles;
    for (const ReportBand &band : m_layout.bands)
        if (band.type == BandType::ReportTitle)
            titles.append(&band);

    // Even an empty layout gets this one page, so a report always has at least one.
    builder.startPage();
    builder.placeTitleAndPageTop(titles);
    for (const ReportBand &band : m_layout.bands) {
        if (band.type != BandType::MasterData)
            continue;
        // A dataset the data does not hold gives zero rows and the band is skipped; several
        // MasterData bands run one after another in layout order.
        const RowSet *rows = data.dataset(band.dataset);
        const int count = rows ? rows->rowCount() : 0;
        for (int r = 0; r < count; ++r) {
            expander.setCurrentRow(band.dataset, r);
            builder.placeFlowing(band);
        }
        // After its band a dataset shows its first row again, as outside any band.
        expander.setCurrentRow(band.dataset, 0);
    }
    for (const ReportBand &band : m_layout.bands)
        if (band.type == BandType::ReportSummary)
            builder.placeFlowing(band);
    // Closes the last page; earlier pages were closed as each break happened.
    builder.finishPage();

    // The page count is known only now, so the marker left by [TOTALPAGES#] is replaced in every
    // item's text.
    const QString total = QString::number(report.pages.size());
    for (PreparedPage &page : report.pages)
        for (PreparedItem &item : page.items)
            item.text.replace(TextExpander::TotalPagesMarker, total);
    return report;
}

} // namespace kesvar::report
