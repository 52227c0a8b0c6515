/*
 * Builds the dashboard widget: a toolbar, date and warehouse conditions, a grid of number cards
 * and a two-column grid of chart views, one view per chart kind in DashboardLayout. reload() loads
 * a DashboardSnapshot for the current filter. Only when the load succeeds does it store the
 * snapshot and call showSnapshot(), which creates a card the first time a key appears and
 * refreshes every card and chart. Condition changes, the refresh action and committed changes of
 * the followed data kinds all call reload(). Card and chart clicks become detailRequested signals
 * built from the stored snapshot, and print and export paint that same snapshot through
 * DashboardPage.
 */
#include "gui/dashboard/TFrm_Dashboard.h"

#include "core/app/Session.h"
#include "core/masterdata/Warehouses.h"
#include "gui/app/ChangeFollower.h"
#include "gui/charts/ChartView.h"
#include "gui/dashboard/DashboardCard.h"
#include "gui/masterdata/MasterDataDialogs.h"
#include "render/ChartBuilder.h"
#include "render/DashboardPage.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

namespace kesvar::gui {

using render::DashboardLayout::Chart;

// m_cardLayout starts without a parent; it is reparented when it is added to the main layout
// below.
TFrm_Dashboard::TFrm_Dashboard(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_toolBar(new QToolBar(this))
    , m_date(new QDateEdit(QDate::currentDate(), this))
    , m_warehouse(new QComboBox(this))
    , m_cardLayout(new QGridLayout)
{
    setObjectName(QStringLiteral("Frm_Dashboard"));
    setWindowTitle(render::DashboardLayout::title());

    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QAction *refresh = m_toolBar->addAction(QStringLiteral("刷新"), this, &TFrm_Dashboard::reload);
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    // Restricts F5 to when focus is inside this dashboard, so it does not fire from other windows.
    refresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_toolBar->addAction(QStringLiteral("打印"), this, &TFrm_Dashboard::print);
    m_toolBar->addAction(QStringLiteral("导出"), this, &TFrm_Dashboard::exportPage);
    m_toolBar->addSeparator();
    // Closes the enclosing widget when there is one, otherwise this widget itself.
    m_toolBar->addAction(QStringLiteral("退出"), this, [this] {
        if (QWidget *frame = parentWidget())
            frame->close();
        else
            close();
    });

    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The empty item is added first, so it stays at index 0 even if reading the names below fails.
    m_warehouse->addItem(QString());
    // If reading the names throws, addItems is never reached and the box holds only the empty
    // item.
    MasterDataDialogs::attempt(this, [&] { m_warehouse->addItems(Warehouses(*m_session.db).names()); });
    auto *conditions = new QHBoxLayout;
    conditions->setContentsMargins(6, 2, 6, 2);
    conditions->addWidget(new QLabel(QStringLiteral("日期"), this));
    conditions->addWidget(m_date);
    conditions->addWidget(new QLabel(QStringLiteral("仓库"), this));
    conditions->addWidget(m_warehouse);
    conditions->addStretch();

    auto *charts = new QGridLayout;
    const QList<Chart> kinds = render::DashboardLayout::charts();
    for (int i = 0; i < int(kinds.size()); ++i) {
        auto *view = new ChartView(this);
        view->setMinimumSize(360, 260);
        const Chart kind = kinds.at(i);
        // The handler reads m_snapshot when the click happens, so the rows and filter come from
        // the last successful load, not from the current condition boxes.
        connect(view, &ChartView::clicked, this, [this, kind](int row, const QString &column) {
            emit detailRequested(DashboardDetail::ofChart(kind, render::DashboardLayout::rowsOf(m_snapshot, kind), row,
                                                          column, m_snapshot.filter));
        });
        // Two charts per row: index 3 goes to row 1, column 1.
        charts->addWidget(view, i / 2, i % 2);
        m_charts << view;
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_toolBar);
    layout->addLayout(conditions);
    layout->addLayout(m_cardLayout);
    layout->addLayout(charts, 1);

    // Connected only after the boxes hold their initial values, so building them triggers no
    // reload. reload() dereferences m_follower, so nothing may call it before the follower exists.
    connect(m_date, &QDateEdit::dateChanged, this, &TFrm_Dashboard::reload);
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, &TFrm_Dashboard::reload);
    m_follower = new ChangeFollower(
        m_session.changes(),
        [](DataKind kind, const QString &) {
            // Only these change kinds reload the page; the second argument is ignored.
            return kind == DataKind::Bill || kind == DataKind::Product || kind == DataKind::Warehouse
                || kind == DataKind::Partner || kind == DataKind::Options;
        },
        [this] { reload(); }, this);
    reload();
}

TFrm_Dashboard::~TFrm_Dashboard() = default;

DashboardFilter TFrm_Dashboard::filter() const
{
    return {m_date->date(), m_warehouse->currentText()};
}

ChartView *TFrm_Dashboard::chartView(Chart chart) const
{
    // indexOf gives -1 for a kind not in the layout, and QList::value then returns nullptr instead
    // of failing.
    return m_charts.value(int(render::DashboardLayout::charts().indexOf(chart)));
}

void TFrm_Dashboard::reload()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DashboardSnapshot loaded;
    const bool ok = MasterDataDialogs::attempt(this, [&] {
        // The cost method is read from the session options on every reload, so an options change
        // applies to the next load.
        loaded = DashboardFigures(*m_session.db, StockValuation::methodOf(m_session.options.cost)).load(filter());
    });
    // Restored before the result is checked, so a failed load does not leave the wait cursor
    // showing.
    QApplication::restoreOverrideCursor();
    m_follower->clearStale();
    // On failure the previous snapshot and everything shown from it stay unchanged.
    if (!ok)
        return;
    m_snapshot = std::move(loaded);
    showSnapshot();
}

void TFrm_Dashboard::showSnapshot()
{
    const RowSet &cards = m_snapshot.cards;
    // Cards fill rows of five in the order of the card rows: the seventh card (r = 6) goes to row
    // 1, column 1.
    const int perRow = 5;
    for (int r = 0; r < cards.rowCount(); ++r) {
        const QString key = cards.value(r, 0).toString();
        // Cards are keyed by column 0. A card is created only for a new key, so later loads reuse
        // it in its first position; a card whose key is missing from a later snapshot is left as
        // it was.
        DashboardCard *card = m_cards.value(key);
        if (!card) {
            card = new DashboardCard(key, this);
            connect(card, &DashboardCard::clicked, this, [this](const QString &clicked) {
                emit detailRequested(DashboardDetail::ofCard(clicked, m_snapshot.filter));
            });
            m_cardLayout->addWidget(card, r / perRow, r % perRow);
            m_cards.insert(key, card);
        }
        card->show(cards.value(r, 1).toString(), cards.value(r, 2), cards.value(r, 3));
    }
    const QList<Chart> kinds = render::DashboardLayout::charts();
    for (int i = 0; i < int(kinds.size()); ++i) {
        const RowSet &rows = render::DashboardLayout::rowsOf(m_snapshot, kinds.at(i));
        // m_charts is index-aligned with charts(), so this holds only while charts() returns the
        // same list as in the constructor.
        m_charts.at(i)->showRows(rows, render::DashboardLayout::spec(kinds.at(i)), render::ChartBuilder::allRows(rows));
    }
}

void TFrm_Dashboard::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter;
    // If the painter cannot start on the printer, nothing is printed and no message is shown.
    if (!painter.begin(&printer))
        return;
    // Paints into the printable area in device pixels at the printer's resolution; the painter
    // ends the job when it goes out of scope.
    render::DashboardPage(m_snapshot, palette())
        .paint(painter, QRectF(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size()));
}

void TFrm_Dashboard::exportPage()
{
    const QString pdf = QStringLiteral("PDF文件(*.pdf)"), png = QStringLiteral("PNG图片(*.png)");
    QString chosen = pdf;
    // chosen starts as the PDF filter, so PDF is preselected and used when the dialog leaves the
    // filter unchanged.
    QString file = QFileDialog::getSaveFileName(this, QStringLiteral("导出"), QString(), pdf + QStringLiteral(";;") + png,
                                                &chosen);
    if (file.isEmpty())
        return;
    // Either the PNG filter or a .png name selects an image: "a.png" chosen under the PDF filter
    // is still written as PNG, and "a" under the PNG filter becomes "a.png".
    const bool asImage = chosen == png || file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive);
    const QString suffix = asImage ? QStringLiteral(".png") : QStringLiteral(".pdf");
    if (!file.endsWith(suffix, Qt::CaseInsensitive))
        file += suffix;
    const render::DashboardPage page(m_snapshot, palette());
    bool written = false;
    if (asImage) {
        // A4 landscape at 150 dots per inch
        QImage image(1754, 1240, QImage::Format_RGB32);
        // A new RGB32 image has undefined pixels, so it is filled with the base colour first.
        image.fill(palette().color(QPalette::Base));
        QPainter painter(&image);
        // A 40-pixel margin on every side leaves a 1674 by 1160 drawing area.
        page.paint(painter, QRectF(image.rect()).adjusted(40, 40, -40, -40));
        // Ends the painter before saving, so all drawing is in the image.
        painter.end();
        written = image.save(file, "PNG");
    } else {
        written = page.writePdf(file);
    }
    if (!written)
        QMessageBox::warning(this, QStringLiteral("警告"), QStringLiteral("文件不能写入: %1").arg(file));
}

void TFrm_Dashboard::closeEvent(QCloseEvent *event)
{
    // Clears any status message this dashboard posted before the window closes.
    emit statusMessage(QString());
    QWidget::closeEvent(event);
}

} // namespace kesvar::gui
