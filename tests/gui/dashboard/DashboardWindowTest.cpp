/*
 * Tests the dashboard window and the chart code beneath it. The fixture wires a session to the
 * test database with moving-average costing. Most tests fill demo data dated today, open the
 * window and compare what it shows with figures computed directly by DashboardFigures. Card clicks
 * are raised by emitting the card's signal. Through the main window, the test checks the child
 * windows that become active, and catches, records and rejects the statistics dialogs shown
 * modally. The ChartBuilder tests build charts from hand-made rows to check how category labels
 * are made unique and shortened.
 */
#include "ModalCatcher.h"
#include "TestDatabase.h"

#include "core/app/Session.h"
#include "core/maintenance/DemoCompany.h"
#include "gui/accounts/TFrm_Balances.h"
#include "gui/app/TFrm_Main.h"
#include "gui/charts/ChartView.h"
#include "gui/charts/GridChartToggle.h"
#include "gui/dashboard/DashboardCard.h"
#include "gui/dashboard/TFrm_Dashboard.h"
#include "gui/grid/DataGrid.h"
#include "gui/stats/TFrm_CountGoods.h"
#include "gui/stats/TFrm_SalePH.h"
#include "gui/stock/TFrm_DepotWarn.h"
#include "gui/stock/TFrm_R_ViewDepot.h"
#include "render/ChartBuilder.h"
#include "render/DashboardLayout.h"

#include <QAbstractBarSeries>
#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>

#include <cmath>

using namespace kesvar;
using namespace kesvar::gui;
using kesvar::test::DatabaseTest;
using Chart = render::DashboardLayout::Chart;

namespace {

// Fixture shared by the dashboard tests; each test builds its windows on m_session.
class DashboardWindow : public DatabaseTest
{
protected:
    // The base class is set up first, since it provides db(). When it reports the database as
    // skipped, the session is left unwired and the test body is expected not to run.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        m_session.db = &db();
        // This matches the CostMethod::MovingAverage passed to DashboardFigures below; with a
        // different cost method, the card values would differ from the expected ones.
        m_session.options.cost = SoftInfo::MovingAverage;
    }

    // The values of the bar set titled `title` in a chart.
    static QList<double> barValues(QChart *chart, const QString &title)
    {
        QList<double> values;
        // Line series fail the qobject_cast and are skipped. If several sets carry the title,
        // their values are appended one after another in series order. An absent title gives an
        // empty list.
        for (QAbstractSeries *series : chart->series())
            if (auto *bars = qobject_cast<QAbstractBarSeries *>(series))
                for (QBarSet *set : bars->barSets())
                    if (set->label() == title)
                        for (int i = 0; i < set->count(); ++i)
                            values << set->at(i);
        return values;
    }

    // Handed by reference to every window the tests build; its db points at the fixture's
    // database.
    Session m_session;
};

} // namespace

// On an empty database the monthly chart still has twelve zero bars, while the warehouse chart has
// no categories at all.
TEST_F(DashboardWindow, OpensOnAnEmptyDatabaseWithZeroCards)
{
    TFrm_Dashboard dashboard(m_session);
    EXPECT_EQ(dashboard.windowTitle(), QStringLiteral("经营概况"));
    ASSERT_NE(dashboard.card("stock_value"), nullptr);
    EXPECT_EQ(dashboard.card("stock_value")->valueText(), QStringLiteral("0.00"));
    EXPECT_EQ(dashboard.card("below_lower")->valueText(), QStringLiteral("0"));
    EXPECT_EQ(barValues(dashboard.chartView(Chart::MonthlyBusiness)->chart(), "销售金额"), QList<double>(12, 0.0));
    EXPECT_TRUE(barValues(dashboard.chartView(Chart::WarehouseStock)->chart(), "库存金额").isEmpty());
}

TEST_F(DashboardWindow, CardsAndChartsShowTheCoreFigures)
{
    const QDate today = QDate::currentDate();
    DemoCompany(db()).fill(today);
    TFrm_Dashboard dashboard(m_session);
    // Computed apart from the window, with the filter the window starts with: dated today and
    // otherwise empty, so every warehouse is counted.
    const DashboardSnapshot expected = DashboardFigures(db(), CostMethod::MovingAverage).load({today, {}});
    for (int r = 0; r < expected.cards.rowCount(); ++r) {
        const QString key = expected.cards.value(r, 0).toString();
        ASSERT_NE(dashboard.card(key), nullptr) << key.toStdString();
        // Column 0 holds the card key and column 2 its raw value. The expected text goes through
        // the same valueText formatting that the card uses.
        EXPECT_EQ(dashboard.card(key)->valueText(), render::DashboardLayout::valueText(key, expected.cards.value(r, 2)));
    }
    QList<double> sales;
    for (int r = 0; r < expected.monthlyBusiness.rowCount(); ++r)
        sales << expected.monthlyBusiness.value(r, "sales_amount").toDouble();
    EXPECT_EQ(barValues(dashboard.chartView(Chart::MonthlyBusiness)->chart(), "销售金额"), sales);
    QList<double> stock;
    for (int r = 0; r < expected.warehouseStock.rowCount(); ++r)
        stock << expected.warehouseStock.value(r, "value").toDouble();
    // Without demo stock, the comparison below would pass on two empty lists.
    EXPECT_FALSE(stock.isEmpty());
    EXPECT_EQ(barValues(dashboard.chartView(Chart::WarehouseStock)->chart(), "库存金额"), stock);

    // Another warehouse: the figures follow the condition.
    const QString warehouse = expected.warehouseStock.value(0, "warehouse").toString();
    // Choosing a warehouse re-filters the snapshot, so its stock chart shrinks to one bar. That
    // bar equals the warehouse's value from the unfiltered figures.
    dashboard.warehouseBox()->setCurrentText(warehouse);
    EXPECT_EQ(dashboard.snapshot().filter.warehouse, warehouse);
    EXPECT_EQ(barValues(dashboard.chartView(Chart::WarehouseStock)->chart(), "库存金额"),
              QList<double>{stock.first()});
}

// Each series of a chart, bars and lines, shows in the legend in a colour of its own, far from the
// others' (a line once took the colour of the second bars).
TEST_F(DashboardWindow, EverySeriesOfAChartHasItsOwnColour)
{
    DemoCompany(db()).fill(QDate::currentDate());
    TFrm_Dashboard dashboard(m_session);
    for (Chart kind : render::DashboardLayout::charts()) {
        QChart *chart = dashboard.chartView(kind)->chart();
        const QList<QLegendMarker *> markers = chart->legend()->markers();
        // One legend marker per series in the layout's spec, so the pairs below cover every
        // series.
        ASSERT_EQ(markers.size(), render::DashboardLayout::spec(kind).series.size());
        // Each unordered pair is compared once (b starts after a).
        for (int a = 0; a < int(markers.size()); ++a)
            for (int b = a + 1; b < int(markers.size()); ++b) {
                const QColor x = markers.at(a)->brush().color(), y = markers.at(b)->brush().color();
                // Euclidean distance in RGB on the 0–255 scale. For example, (255,0,0) against
                // (160,0,0) gives 95, which fails the bound of 100.
                const double distance = std::hypot(x.red() - y.red(), x.green() - y.green(), x.blue() - y.blue());
                EXPECT_GT(distance, 100) << markers.at(a)->label().toStdString() << " / "
                                         << markers.at(b)->label().toStdString();
            }
    }
}

TEST_F(DashboardWindow, ClicksAskForTheWindowBehindTheFigure)
{
    const QDate today = QDate::currentDate();
    DemoCompany(db()).fill(today);
    TFrm_Dashboard dashboard(m_session);
    QList<DashboardDetail> asked;
    // Every request is kept, so last() is the one raised by the latest click.
    QObject::connect(&dashboard, &TFrm_Dashboard::detailRequested, [&](const DashboardDetail &d) { asked << d; });

    const struct
    {
        const char *key;
        DashboardDetail::Window window;
    } cards[] = {
        {"stock_value", DashboardDetail::Window::StockQuery}, {"sales_amount", DashboardDetail::Window::Ranking},
        {"gross_margin", DashboardDetail::Window::ProductSummary}, {"below_lower", DashboardDetail::Window::Alarm},
    };
    for (const auto &c : cards) {
        // The card's own key is the signal's argument, as a real click would pass it.
        emit dashboard.card(QString::fromLatin1(c.key))->clicked(QString::fromLatin1(c.key));
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_EQ(asked.last().window, c.window) << c.key;
        // With the date left at its default, each request ends on today.
        EXPECT_EQ(asked.last().to, today);
    }

    // A warehouse's bar: its stock; a month's purchases: that month's purchase summary.
    const DashboardFilter filter{today, {}};
    const RowSet &warehouses = dashboard.snapshot().warehouseStock;
    // Row 0 of the warehouse chart asks for the stock of that row's warehouse.
    const DashboardDetail stock = DashboardDetail::ofChart(Chart::WarehouseStock, warehouses, 0, "value", filter);
    EXPECT_EQ(stock.window, DashboardDetail::Window::StockQuery);
    EXPECT_EQ(stock.warehouse, warehouses.value(0, "warehouse").toString());
    // Row 10 of the twelve monthly rows is the month before the filter's month. The request
    // therefore covers that whole month: from one month before monthStart to the day before
    // monthStart.
    const DashboardDetail month = DashboardDetail::ofChart(Chart::MonthlyBusiness, dashboard.snapshot().monthlyBusiness, 10,
                                                           "purchase_amount", filter);
    EXPECT_EQ(month.window, DashboardDetail::Window::ProductSummary);
    EXPECT_EQ(month.mode, StatsMode::Purchase);
    EXPECT_EQ(month.from, filter.monthStart().addMonths(-1));
    EXPECT_EQ(month.to, filter.monthStart().addDays(-1));
}

// Through the main window, each figure opens its window with the figure's conditions: the child
// windows stay open, the statistics dialogs are looked at while they are shown.
TEST_F(DashboardWindow, ClicksOpenTheWindowBehindTheFigureWithItsConditions)
{
    const QDate today = QDate::currentDate();
    DemoCompany(db()).fill(today);
    TFrm_Main main(m_session);
    main.applyLogin(QStringLiteral("Admin"));
    auto *dashboard = qobject_cast<TFrm_Dashboard *>(main.OpenChild(QStringLiteral("TFrm_Dashboard")));
    ASSERT_NE(dashboard, nullptr);
    // Yesterday rather than the default today, so each window shows that the date was passed on
    // and not merely defaulted.
    const QDate day = today.addDays(-1);
    dashboard->dateBox()->setDate(day);
    const QString warehouse = dashboard->snapshot().warehouseStock.value(0, "warehouse").toString();
    // The warehouse checks below would be empty comparisons without a warehouse in the demo data.
    ASSERT_FALSE(warehouse.isEmpty());
    dashboard->warehouseBox()->setCurrentText(warehouse);

    struct Shown
    {
        QString window;
        QDate from, to;
        QString warehouse, code;
    };
    QList<Shown> dialogs;
    // Each modal dialog is rejected after it is looked at, so its event loop returns and the click
    // returns to the test. Only statistics windows are recorded.
    test::ModalCatcher catcher(QMessageBox::Ok, [&](QDialog *dialog) {
        if (auto *stats = qobject_cast<StatsWindow *>(dialog)) {
            // Only the ranking window has a goods code box; for the other windows the code stays
            // empty.
            const auto *ranking = qobject_cast<TFrm_SalePH *>(dialog);
            dialogs.append({QString::fromLatin1(dialog->metaObject()->className()), stats->beginDate()->date(),
                            stats->endDate()->date(), stats->warehouseBox()->currentText(),
                            ranking ? ranking->codeBox()->text() : QString()});
        }
        dialog->reject();
    });
    const auto click = [&](const char *key) {
        emit dashboard->card(QString::fromLatin1(key))->clicked(QString::fromLatin1(key));
    };

    // Stock value opens the stock query as the active child window, with the dashboard's date and
    // warehouse.
    click("stock_value");
    auto *stock = qobject_cast<TFrm_R_ViewDepot *>(main.activeChild());
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->dateBox()->date(), day);
    EXPECT_EQ(stock->warehouseBox()->currentText(), warehouse);

    // The alarm window is only checked for the warehouse.
    click("below_lower");
    auto *alarm = qobject_cast<TFrm_DepotWarn *>(main.activeChild());
    ASSERT_NE(alarm, nullptr);
    EXPECT_EQ(alarm->warehouseBox()->currentText(), warehouse);

    // Receivable and payable both land on the balances window with the dashboard's date.
    for (const char *key : {"receivable", "payable"}) {
        click(key);
        auto *balances = qobject_cast<TFrm_Balances *>(main.activeChild());
        ASSERT_NE(balances, nullptr) << key;
        EXPECT_EQ(balances->dateBox()->date(), day) << key;
    }

    // The statistics dialogs span from the first of the chosen day's month to that day; for
    // example, the 15th of a month gives the 1st to the 15th.
    const QDate monthStart(day.year(), day.month(), 1);
    click("sales_amount");
    click("gross_margin");
    const DashboardSnapshot &shown = dashboard->snapshot();
    ASSERT_GT(shown.topProducts.rowCount(), 0);
    // A top-products bar click is raised directly; row 0 should open the ranking filtered to that
    // row's goods code.
    emit dashboard->detailRequested(DashboardDetail::ofChart(Chart::TopProducts, shown.topProducts, 0, "S_Weight", shown.filter));
    // In order: sales amount, gross margin, then the top-product bar.
    ASSERT_EQ(dialogs.size(), 3);
    EXPECT_EQ(dialogs.at(0).window, QStringLiteral("kesvar::gui::TFrm_SalePH"));
    EXPECT_EQ(dialogs.at(1).window, QStringLiteral("kesvar::gui::TFrm_CountGoods"));
    EXPECT_EQ(dialogs.at(2).window, QStringLiteral("kesvar::gui::TFrm_SalePH"));
    EXPECT_EQ(dialogs.at(2).code, shown.topProducts.value(0, "GoodsCode").toString());
    for (const Shown &shown : dialogs) {
        EXPECT_EQ(shown.from, monthStart) << shown.window.toStdString();
        EXPECT_EQ(shown.to, day) << shown.window.toStdString();
        EXPECT_EQ(shown.warehouse, warehouse) << shown.window.toStdString();
    }
}

TEST_F(DashboardWindow, TheRankingsChartShowsTheRowsOfItsGrid)
{
    DemoCompany(db()).fill(QDate::currentDate());
    TFrm_SalePH ranking(m_session);
    ranking.beginDate()->setDate(QDate::currentDate().addMonths(-3));
    ranking.runQuery();
    QAction *toggle = nullptr;
    // The chart toggle is found by its text; if several actions share it, the last one wins.
    for (QAction *action : ranking.findChildren<QAction *>())
        if (action->text() == QStringLiteral("图表"))
            toggle = action;
    ASSERT_NE(toggle, nullptr);
    // The first trigger swaps the grid for the chart, as the visibility checks below expect.
    toggle->trigger();
    auto *view = ranking.findChild<ChartView *>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisibleTo(&ranking));
    EXPECT_FALSE(ranking.grid()->isVisibleTo(&ranking));

    // The rows with sales, in the grid's order.
    const RowSet &rows = ranking.grid()->rows();
    QList<double> amounts;
    // Rows are walked in the order the grid shows them. Rows with zero amount and zero weight are
    // left out, as the chart leaves them out.
    for (int row : ranking.grid()->shownRowOrder())
        if (rows.value(row, "S_Price").toDouble() != 0 || rows.value(row, "S_Weight").toDouble() != 0)
            amounts << rows.value(row, "S_Price").toDouble();
    ASSERT_FALSE(amounts.isEmpty());
    // The chart holds at most MaxCategories bars, so only that many leading amounts are compared.
    amounts = amounts.mid(0, GridChartToggle::MaxCategories);
    EXPECT_EQ(barValues(view->chart(), GridChartToggle::titleOf(*ranking.grid(), "S_Price")), amounts);

    // Sorted the other way, the chart follows the grid.
    ranking.grid()->applySortMarks({{QStringLiteral("S_Price"), SortMark::Down}});
    QList<double> ascending = barValues(view->chart(), GridChartToggle::titleOf(*ranking.grid(), "S_Price"));
    ASSERT_FALSE(ascending.isEmpty());
    EXPECT_LE(ascending.first(), ascending.last());

    // A second trigger brings the grid back.
    toggle->trigger();
    EXPECT_TRUE(ranking.grid()->isVisibleTo(&ranking));
}

// A category axis does not take the same category twice, so the builder suffixes repeats. Each row
// then keeps its own bar: the third row's 3 stays apart from the first's 1.
TEST(ChartBuilder, RepeatedLabelsKeepTheirOwnBars)
{
    RowSet rows = RowSet::withColumns({"GoodsName", "value"});
    rows.appendRow({"钢板", 1.0});
    rows.appendRow({"圆钢", 2.0});
    rows.appendRow({"钢板", 3.0});
    render::ChartSpec spec;
    spec.categoryColumn = "GoodsName";
    spec.series = {{"value", "金额"}};
    // The chart is held in a unique_ptr because it has no parent to own it.
    std::unique_ptr<QChart> chart(render::ChartBuilder(QPalette(), render::ChartBuilder::chartFont()).build(rows, spec));
    auto *axis = qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->categories(), (QStringList{"钢板", "圆钢", "钢板 (2)"}));
    auto *bars = qobject_cast<QAbstractBarSeries *>(chart->series().value(0));
    ASSERT_NE(bars, nullptr);
    QList<double> values;
    for (int i = 0; i < bars->barSets().at(0)->count(); ++i)
        values << bars->barSets().at(0)->at(i);
    EXPECT_EQ(values, (QList<double>{1, 2, 3}));
}

TEST(ChartBuilder, LongLabelsAreShortenedAndStayApart)
{
    RowSet rows = RowSet::withColumns({"GoodsName", "value"});
    rows.appendRow({"热轧卷板Q235B 3.0*1250*C", 1.0});
    rows.appendRow({"热轧卷板Q235B 3.0*1500*C", 2.0});
    // Six month labels make eight categories in all, which is the case the closing check is about.
    for (int month = 1; month <= 6; ++month)
        rows.appendRow({QStringLiteral("2026-%1").arg(month, 2, 10, QLatin1Char('0')), double(month)});
    render::ChartSpec spec;
    spec.categoryColumn = "GoodsName";
    spec.series = {{"value", "金额"}};
    std::unique_ptr<QChart> chart(render::ChartBuilder(QPalette(), render::ChartBuilder::chartFont()).build(rows, spec));
    auto *axis = qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    // Both goods names shorten to the same text, and only then is the second one suffixed. The
    // uniqueness holds on what the axis actually shows, while the short month label is kept whole.
    EXPECT_EQ(axis->categories().mid(0, 3), (QStringList{"热轧卷板Q235B 3…", "热轧卷板Q235B 3… (2)", "2026-01"}));
    EXPECT_FALSE(axis->truncateLabels()); // eight categories: the axis would cut "2026-01" to its bar's width
}
