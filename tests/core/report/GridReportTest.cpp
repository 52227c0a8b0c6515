/*
 * Prepares GridReport jobs from a RowSet and a GridColumn list and inspects the resulting pages.
 * It checks two-level titles, that every row prints once across page breaks, the column sums on
 * the last page, and the choice between a portrait and a landscape page width.
 */
#include "core/report/GridReport.h"

#include <gtest/gtest.h>

using namespace kesvar;
using namespace kesvar::report;

namespace {

// Builds a GridColumn; sum sets sumField, which the first test expects to yield a total on the
// last page.
GridColumn column(const QString &field, const QString &title, int width, bool sum = false)
{
    GridColumn c;
    c.field = field;
    c.title = title;
    c.width = width;
    c.sumField = sum;
    return c;
}

TEST(GridReport, PrintsTitlesInTwoLevelsEveryRowAndTheSumsOnTheLastPage)
{
    RowSet rows = RowSet::withColumns({"CustName", "C_Num", "c_price"});
    for (int i = 0; i < 100; ++i)
        rows.appendRow({QStringLiteral("单位%1").arg(i), -1.0, -2.5});
    // A "|" splits a title into a group line and a column line. The two sum columns share their
    // group, so a single group item must span from the left edge of the first to the right edge of
    // the second.
    const QList<GridColumn> columns = {column("CustName", "往来单位名称", 200),
                                       column("C_Num", "本期销售|数量", 70, true),
                                       column("c_price", "本期销售|金额", 90, true)};

    // The third list lines up with the columns and matches the printed texts: -1.0 appears as
    // -1.000 under 3, and 100 × -2.5 sums to -250.00 under 2.
    const PreparedReport report = GridReport::job(rows, columns, {-1, 3, 2}).prepare();
    ASSERT_GT(report.pages.size(), 1);
    EXPECT_EQ(report.pageWidth, 210); // fits across a portrait page
    const PreparedPage &first = report.pages.first();
    ASSERT_EQ(first.itemsWithText("本期销售").size(), 1); // one group title over both columns
    const PreparedItem *group = first.itemsWithText("本期销售").first();
    const PreparedItem *count = first.itemsWithText("数量").first();
    const PreparedItem *amount = first.itemsWithText("金额").first();
    EXPECT_DOUBLE_EQ(group->rect.left(), count->rect.left());
    EXPECT_NEAR(group->rect.right(), amount->rect.right(), 0.01);
    EXPECT_FALSE(first.itemsWithText("-1.000").isEmpty());
    EXPECT_EQ(report.pages.last().itemsWithText("-250.00").size(), 1);

    // Each of the 100 names must appear exactly once over all pages, so no row is lost or doubled
    // at a page break.
    int printedRows = 0;
    for (const PreparedPage &page : report.pages)
        for (int i = 0; i < 100; ++i)
            printedRows += int(page.itemsWithText(QStringLiteral("单位%1").arg(i)).size());
    EXPECT_EQ(printedRows, 100);
}

TEST(GridReport, WideGridsPrintAcrossAndShrinkToThePage)
{
    QList<GridColumn> columns;
    RowSet rows = RowSet::withColumns({"f"});
    rows.appendRow({QStringLiteral("x")});
    for (int i = 0; i < 20; ++i)
        columns << column("f", QStringLiteral("列%1").arg(i), 100);
    // Twenty columns of width 100 move the page to width 297, and every item must end by 287 so
    // the grid is shrunk to fit inside the right margin of 10.
    const PreparedReport report = GridReport::job(rows, columns, {}).prepare();
    EXPECT_EQ(report.pageWidth, 297);
    double right = 0;
    for (const PreparedItem &item : report.pages.first().items)
        right = std::max(right, item.rect.right());
    EXPECT_LE(right, 297 - 10 + 0.01);
}

} // namespace
