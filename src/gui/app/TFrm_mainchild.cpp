/*
 * Builds the navigation chart as a fixed-size board centred in the widget: a column of four
 * checkable page buttons on the left, and a banner above a stacked widget of four pages of picture
 * buttons on the right. The page buttons form an exclusive QButtonGroup with ids 1..4, and id n
 * always shows stack index n-1, so PageTitles, the page icons and the order pages are added must
 * stay aligned. Picture buttons either trigger a named main-window command or open a modal window
 * through TFrm_Main, with this chart as owner. Authority is applied only when page 3 or 4 is
 * shown.
 */
#include "gui/app/TFrm_mainchild.h"

#include "core/app/Session.h"
#include "core/bills/BillTypes.h"
#include "gui/app/BillTypeEntries.h"
#include "gui/app/GovernedEntries.h"
#include "gui/app/Icons.h"
#include "gui/app/TFrm_Main.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kesvar::gui {

namespace {

// Designed board size in pixels; it stays fixed, and the stretch around it takes up any extra
// space.
constexpr int BoardWidth = 800;
constexpr int BoardHeight = 560;

// Indexed by page button id minus one, both for the page column captions and for the banner
// subtitle, so its order is the stack's page order.
const char *const PageTitles[] = {"基础资料", "业务单据", "仓库管理", "统计分析"};

// Selectors match object names set below (Board, PageColumn, Banner, BannerTitle, BannerSubtitle,
// Pages) and the rowHeader property of the statistics row labels; renaming one of those objects
// drops its styling without any error.
const char *const StyleSheet = R"(
#Board { background: #ffffff; border: 1px solid #9fb3c8; }
#PageColumn { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2a5d93, stop:1 #173a60); }
#PageColumn QToolButton { color: #ffffff; border: none; border-radius: 6px; padding: 6px; font-size: 14px; }
#PageColumn QToolButton:hover { background: rgba(255, 255, 255, 30); }
#PageColumn QToolButton:checked { background: rgba(255, 255, 255, 60); font-weight: bold; }
#Banner { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #e9f2fb, stop:1 #c9dcf0);
          border-bottom: 2px solid #2a5d93; }
#BannerTitle { color: #173a60; font-size: 22px; font-weight: bold; }
#BannerSubtitle { color: #4a6582; font-size: 14px; }
#Pages QToolButton { border: 1px solid transparent; border-radius: 6px; padding: 4px; color: #1f2d3d; font-size: 13px; }
#Pages QToolButton:hover { background: #e8f1fb; border-color: #b7d0ea; }
#Pages QToolButton:pressed { background: #d3e4f6; }
#Pages QToolButton:disabled { color: #a7b0ba; }
#Pages QLabel[rowHeader="true"] { color: #173a60; font-size: 14px; font-weight: bold; }
)";

} // namespace

TFrm_mainchild::TFrm_mainchild(TFrm_Main &main, QWidget *parent)
    : QWidget(parent)
    , m_main(main)
{
    setWindowTitle(QStringLiteral("导航条"));
    setWindowIcon(builtInIcon(QStringLiteral("navigate")));
    setStyleSheet(QString::fromLatin1(StyleSheet));
    // Auto-fill with this colour paints the margin around the centred board.
    setAutoFillBackground(true);
    QPalette backdrop = palette();
    backdrop.setColor(QPalette::Window, QColor(0xdf, 0xe6, 0xee));
    setPalette(backdrop);

    // The chart keeps its designed size; the tabbed frame gives it the whole area, so centre it.
    auto *board = new QWidget(this);
    board->setObjectName(QStringLiteral("Board"));
    // A plain QWidget paints style-sheet backgrounds and borders only with this attribute set.
    board->setAttribute(Qt::WA_StyledBackground);
    board->setFixedSize(BoardWidth, BoardHeight);
    auto *boardLayout = new QHBoxLayout(board);
    boardLayout->setContentsMargins(1, 1, 1, 1);
    boardLayout->setSpacing(0);
    // The page column must be built before the banner, because buildBanner connects to
    // m_pageButtons, which buildPageColumn creates.
    boardLayout->addWidget(buildPageColumn());

    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    right->addWidget(buildBanner());
    m_pages = new QStackedWidget(board);
    m_pages->setObjectName(QStringLiteral("Pages"));
    // Stack order gives basic 0, bills 1, stock 2, stats 3, one less than each page button id.
    m_pages->addWidget(buildBasicPage());
    m_pages->addWidget(buildBillsPage());
    m_pages->addWidget(buildStockPage());
    m_pages->addWidget(buildStatsPage());
    right->addWidget(m_pages, 1);
    boardLayout->addLayout(right, 1);

    // Only cell (1,1) holds the board; equal stretch in rows and columns 0 and 2 shares the spare
    // space evenly, which keeps the board centred.
    auto *outer = new QGridLayout(this);
    outer->addWidget(board, 1, 1);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 1);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);

    // Opens on the bills page; checking button 2 also sets the banner subtitle through idToggled,
    // and since 2 is below 3 no authority is applied.
    showPage(2);
}

QWidget *TFrm_mainchild::buildPageColumn()
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("PageColumn"));
    column->setAttribute(Qt::WA_StyledBackground);
    column->setFixedWidth(130);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(10, 24, 10, 24);
    layout->setSpacing(14);
    // Exclusive, so checking one page button unchecks the previous one; that uncheck also emits
    // idToggled, which the banner ignores.
    m_pageButtons = new QButtonGroup(this);
    m_pageButtons->setExclusive(true);
    const char *icons[] = {"page-basic", "page-bills", "warehouse-white", "page-stats"};
    for (int i = 0; i < 4; ++i) {
        auto *button = new QToolButton(column);
        button->setObjectName(QStringLiteral("fcImageBtn%1").arg(i + 1));
        button->setText(QString::fromUtf8(PageTitles[i]));
        button->setIcon(builtInIcon(QString::fromLatin1(icons[i])));
        button->setIconSize(QSize(48, 48));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setCheckable(true);
        button->setFixedSize(110, 96);
        button->setCursor(Qt::PointingHandCursor);
        // Ids start at 1 to match the range showPage accepts.
        m_pageButtons->addButton(button, i + 1);
        layout->addWidget(button, 0, Qt::AlignHCenter);
    }
    layout->addStretch(1);
    // A click takes the same path as a direct showPage call with the button's id.
    connect(m_pageButtons, &QButtonGroup::idClicked, this, &TFrm_mainchild::showPage);
    return column;
}

QWidget *TFrm_mainchild::buildBanner()
{
    auto *banner = new QWidget;
    banner->setObjectName(QStringLiteral("Banner"));
    banner->setAttribute(Qt::WA_StyledBackground);
    banner->setFixedHeight(92);
    auto *layout = new QHBoxLayout(banner);
    layout->setContentsMargins(24, 10, 24, 10);
    auto *text = new QVBoxLayout;
    // An empty software name in the options falls back to the fixed title.
    const QString softName = m_main.session().options.softName;
    auto *title = new QLabel(softName.isEmpty() ? QStringLiteral("Kesvar") : softName);
    title->setObjectName(QStringLiteral("BannerTitle"));
    auto *subtitle = new QLabel;
    subtitle->setObjectName(QStringLiteral("BannerSubtitle"));
    text->addWidget(title);
    text->addWidget(subtitle);
    layout->addLayout(text, 1);
    auto *art = new QLabel;
    art->setPixmap(builtInIcon(QStringLiteral("goods")).pixmap(64, 64));
    layout->addWidget(art);
    // idToggled fires for the button being unchecked as well, so only the checked one writes the
    // subtitle; id 3 gives text starting with PageTitles[2]. The label is the context, so the
    // connection ends with it.
    connect(m_pageButtons, &QButtonGroup::idToggled, subtitle, [subtitle](int id, bool checked) {
        if (checked)
            subtitle->setText(QString::fromUtf8(PageTitles[id - 1]) + QStringLiteral(" · 请选择要进行的工作"));
    });
    return banner;
}

// The button is created without a parent; the layout it is added to reparents it. The handler runs
// in this widget's context, so it is disconnected when the chart is destroyed.
QToolButton *TFrm_mainchild::pictureButton(const QString &name, const QString &caption, const QString &icon,
                                           std::function<void()> handler)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(caption);
    button->setIcon(builtInIcon(icon));
    button->setIconSize(QSize(48, 48));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedSize(104, 88);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QToolButton::clicked, this, std::move(handler));
    return button;
}

QWidget *TFrm_mainchild::picture(const QString &icon, int size)
{
    auto *label = new QLabel;
    label->setPixmap(builtInIcon(icon).pixmap(size, size));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The bill window gets the type's name and direction as its two values.
void TFrm_mainchild::openBill(const BillTypeInfo &type)
{
    m_main.openModal(QStringLiteral("TFrm_AddBill"), {type.name, type.direction}, this);
}

// Pages 1 and 2 never pass through applyAuthority, so their buttons stay enabled whatever the
// operator's flags.
QWidget *TFrm_mainchild::buildBasicPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_Basic"));
    auto *layout = new QHBoxLayout(page);
    layout->addStretch(1);
    // Triggers the main window's command named Goods or Custom, so these buttons act exactly as
    // those commands do.
    layout->addWidget(pictureButton(QStringLiteral("fcImageBtn5"), QStringLiteral("钢材管理"), QStringLiteral("goods"),
                                    [this] { m_main.command(QStringLiteral("Goods"))->trigger(); }));
    layout->addSpacing(40);
    layout->addWidget(pictureButton(QStringLiteral("fcImageBtn12"), QStringLiteral("往来单位"), QStringLiteral("partner"),
                                    [this] { m_main.command(QStringLiteral("Custom"))->trigger(); }));
    layout->addSpacing(40);
    // The other-information window gets one empty string as its only value.
    layout->addWidget(pictureButton(QStringLiteral("fcImageBtn13"), QStringLiteral("其他信息"), QStringLiteral("dictionary"),
                                    [this] { m_main.openModal(QStringLiteral("TFrm_Other"), {QString()}, this); }));
    layout->addStretch(1);
    return page;
}

QWidget *TFrm_mainchild::buildBillsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_Buy"));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(24, 16, 24, 16);
    grid->setHorizontalSpacing(8);
    // Icon name per bill type; a type missing from this table gets an empty icon name from
    // value().
    const QHash<QString, QString> icons = {
        {BillTypes::PurchaseReceipt, QStringLiteral("bill-in")}, {BillTypes::PurchaseReturn, QStringLiteral("bill-return")},
        {BillTypes::SalesDelivery, QStringLiteral("bill-out")},  {BillTypes::SalesReturn, QStringLiteral("bill-return")},
        {BillTypes::OtherReceipt, QStringLiteral("bill-in")},    {BillTypes::OtherIssue, QStringLiteral("bill-out")},
        {BillTypes::Transfer, QStringLiteral("transfer")},       {BillTypes::StockTake, QStringLiteral("stocktake")},
    };
    QHash<QString, QToolButton *> buttons;
    // One button per bill type from BillTypes::all(), named and captioned from its BillTypeEntry;
    // a click opens a bill of that type through openBill.
    for (const BillTypeInfo &type : BillTypes::all()) {
        const BillTypeEntry &entry = BillTypeEntries::of(type.name);
        buttons.insert(type.name, pictureButton(entry.chartEntry, entry.chartCaption, icons.value(type.name),
                                                [this, &type] { openBill(type); }));
    }
    // The purchase side left of the stock picture, the sales side right of it.
    const struct { const QString &type; int row, column; } placements[] = {
        {BillTypes::PurchaseReceipt, 0, 0}, {BillTypes::PurchaseReturn, 1, 0}, {BillTypes::OtherReceipt, 2, 0},
        {BillTypes::SalesDelivery, 0, 4},   {BillTypes::OtherIssue, 1, 4},     {BillTypes::SalesReturn, 2, 4},
    };
    // Purchase receipt, purchase return and other receipt go down column 0; sales delivery, other
    // issue and sales return go down column 4.
    for (const auto &p : placements)
        grid->addWidget(buttons.value(p.type), p.row, p.column);
    // Arrows in columns 1 and 3, rows 0 and 2, point into and out of the stock picture, which
    // spans rows 0 to 2 of column 2.
    grid->addWidget(picture(QStringLiteral("arrow-right"), 40), 0, 1);
    grid->addWidget(picture(QStringLiteral("arrow-right"), 40), 2, 1);
    grid->addWidget(picture(QStringLiteral("stock"), 128), 0, 2, 3, 1);
    grid->addWidget(picture(QStringLiteral("arrow-right"), 40), 0, 3);
    grid->addWidget(picture(QStringLiteral("arrow-right"), 40), 2, 3);
    // Row 3 spans all five columns and holds stock take, transfer and the payment button, centred
    // by stretch on both sides.
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(buttons.value(BillTypes::StockTake));
    bottom->addSpacing(24);
    bottom->addWidget(buttons.value(BillTypes::Transfer));
    bottom->addSpacing(24);
    bottom->addWidget(pictureButton(QStringLiteral("fcImageBtn40"), QStringLiteral("收付款单"), QStringLiteral("bill-in"),
                                    [this] { m_main.openModal(QStringLiteral("TFrm_Payment"), {}, this); }));
    bottom->addStretch(1);
    grid->addLayout(bottom, 3, 0, 1, 5);
    return page;
}

QWidget *TFrm_mainchild::buildStockPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_Count"));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(60, 30, 60, 30);
    grid->setSpacing(30);
    // Builds a button that triggers the main-window command of the given name; commandName points
    // to a string literal, so the captured pointer outlives the lambda.
    auto command = [this](const char *name, const char *caption, const char *icon, const char *commandName) {
        return pictureButton(QString::fromLatin1(name), QString::fromUtf8(caption), QString::fromLatin1(icon),
                             [this, commandName] { m_main.command(QString::fromLatin1(commandName))->trigger(); });
    };
    grid->addWidget(pictureButton(QStringLiteral("fcImageBtn21"), QStringLiteral("单据查询"), QStringLiteral("search"),
                                  [this] { m_main.openModal(QStringLiteral("TFrm_AllBill"), {}, this); }),
                    0, 0);
    grid->addWidget(command("fcImageBtn20", "查看库存", "stock", "ViewDepot"), 0, 1);
    grid->addWidget(command("fcImageBtn22", "库存报警", "alarm", "depotwarn"), 0, 2);
    grid->addWidget(command("fcImageBtn23", "库存账台", "ledger", "DepotDetail"), 1, 0);
    grid->addWidget(command("fcImageBtn24", "库存汇总", "summary", "DepotCount"), 1, 1);
    grid->addWidget(command("fcImageBtn25", "分仓库存", "warehouse", "DepotNum"), 1, 2);
    return page;
}

// A 4×3 grid of report buttons, one report window class per row and one mode per column, plus the
// ranking button spanning all rows in column 4.
QWidget *TFrm_mainchild::buildStatsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_FX"));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(30, 8, 30, 8);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(2);
    // firstButton numbers each row's three buttons consecutively: row 0 gives fcImageBtn26 to
    // fcImageBtn28, row 3 gives fcImageBtn35 to fcImageBtn37.
    const struct { const char *header, *windowClass; int firstButton; const char *kind; } rows[] = {
        {"按往来单位：", "TFrm_CountCust", 26, "汇总"},
        {"按钢材资料：", "TFrm_CountGoods", 29, "汇总"},
        {"按业务员：", "TFrm_UserCount", 32, "汇总"},
        {"业务明细：", "TFrm_R_BillDetail", 35, "明细"},
    };
    const char *modes[] = {"CG", "XS", "QB"};
    const char *captions[] = {"采购业务", "销售业务", "全部业务"};
    const char *icons[] = {"bill-in", "bill-out", "summary"};
    for (int r = 0; r < 4; ++r) {
        auto *header = new QLabel(QString::fromUtf8(rows[r].header));
        // Matched by the style sheet's QLabel[rowHeader="true"] rule.
        header->setProperty("rowHeader", true);
        grid->addWidget(header, r, 0, Qt::AlignRight | Qt::AlignVCenter);
        for (int m = 0; m < 3; ++m) {
            const QString windowClass = QString::fromLatin1(rows[r].windowClass);
            const QString mode = QString::fromLatin1(modes[m]);
            // The caption joins the mode caption with the row's kind; the detail row's third
            // button uses the "detail" icon instead of "summary". A click opens the row's window
            // class with the mode as its only value.
            grid->addWidget(pictureButton(QStringLiteral("fcImageBtn%1").arg(rows[r].firstButton + m),
                                          QString::fromUtf8(captions[m]) + QString::fromUtf8(rows[r].kind),
                                          r == 3 && m == 2 ? QStringLiteral("detail") : QString::fromLatin1(icons[m]),
                                          [this, windowClass, mode] { m_main.openModal(windowClass, {mode}, this); }),
                            r, m + 1);
        }
    }
    grid->addWidget(pictureButton(QStringLiteral("fcImageBtn38"), QStringLiteral("钢材销售排行"), QStringLiteral("ranking"),
                                  [this] { m_main.openModal(QStringLiteral("TFrm_SalePH"), {}, this); }),
                    0, 4, 4, 1, Qt::AlignCenter);
    // Stretch in the empty column 5 keeps the buttons at natural width, pushed to the left.
    grid->setColumnStretch(5, 1);
    return page;
}

// Searches every page recursively and returns the first button with this object name, or nullptr
// when none has it.
QToolButton *TFrm_mainchild::button(const QString &name) const
{
    return findChild<QToolButton *>(name);
}

// Only buttons whose object name GovernedEntries maps to a positive row are touched; all others
// keep their enabled state.
void TFrm_mainchild::applyAuthority(QWidget *page)
{
    const AuthorityFlags &flags = m_main.session().authority;
    for (QToolButton *button : page->findChildren<QToolButton *>()) {
        const int row = GovernedEntries::rowFor(button->objectName());
        if (row > 0)
            button->setEnabled(flags.isAllowed(row));
    }
}

// Ids outside 1..4 are ignored. setChecked moves the exclusive check and updates the banner
// through idToggled without emitting idClicked, so this does not call itself again.
void TFrm_mainchild::showPage(int pageButton)
{
    if (pageButton < 1 || pageButton > 4)
        return;
    m_pageButtons->button(pageButton)->setChecked(true);
    QWidget *page = m_pages->widget(pageButton - 1);
    // Pages 3 and 4 are re-checked on every show, so authority changes in the session reach their
    // buttons the next time the page opens.
    if (pageButton >= 3)
        applyAuthority(page);
    m_pages->setCurrentWidget(page);
}

int TFrm_mainchild::currentPage() const
{
    // Turns the stack's zero-based index back into the 1-based page button id that showPage takes.
    return m_pages->currentIndex() + 1;
}

} // namespace kesvar::gui
