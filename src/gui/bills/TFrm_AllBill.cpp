/*
 * Builds the bill search dialog: criteria boxes above two grids, the found bill headers on top and
 * the lines of the current header below. A search reads the boxes into a BillSearchCriteria,
 * refills the header grid and connects header row changes to reloading the line grid, so the lines
 * follow whichever header is current. Showing a bill, by button or double click, reads the type,
 * direction and code from the current header row and passes them to the openBill hook. The
 * constructor sets both hooks, which may be replaced afterwards, and fills the criteria from
 * BillSearchCriteria::thisMonth().
 */
#include "gui/app/WindowPlacement.h"
#include "gui/bills/TFrm_AllBill.h"

#include "core/app/Session.h"
#include "core/bills/BillListColumns.h"
#include "core/bills/BillSearch.h"
#include "core/data/DbError.h"
#include "core/masterdata/Warehouses.h"
#include "gui/bills/TFrm_AddBill.h"
#include "gui/grid/DataGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kesvar::gui {

namespace {

QDateEdit *dateBox()
{
    auto *box = new QDateEdit;
    box->setCalendarPopup(true);
    box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return box;
}

// A box offering names, empty meaning "any".
QComboBox *choiceBox(const QStringList &names)
{
    auto *box = new QComboBox;
    box->setEditable(true);
    // The blank first entry gives the box a no-choice state to start in and return to; being
    // editable, a name can also be typed that is not in the list.
    box->addItem(QString());
    box->addItems(names);
    box->setMinimumContentsLength(10);
    return box;
}

} // namespace

TFrm_AllBill::TFrm_AllBill(Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setWindowTitle(QStringLiteral("单据查询"));
    WindowPlacement::manage(this, session, QSize(1100, 700));
    inform = [this](const QString &message) { QMessageBox::information(this, QStringLiteral("警告"), message); };
    openBill = [this](const QString &billType, const QString &direction, const QString &billCode) {
        openBillWindow(this, m_session, billType, direction, billCode);
    };

    m_from = dateBox();
    m_to = dateBox();
    m_depot = choiceBox(Warehouses(*session.db).names());
    m_code = new QLineEdit;
    m_goods = new QLineEdit;
    // Wide enough for the sample text in the box's own font plus 16 pixels of padding.
    m_goods->setMinimumWidth(m_goods->fontMetrics().horizontalAdvance(QStringLiteral("螺纹钢HRB400")) + 16);
    m_type = choiceBox(BillSearch(*session.db).typeNames());
    m_search = new QPushButton(QStringLiteral("搜索&P"));
    // Together with the exit button not being auto-default, Enter in the dialog presses Search.
    m_search->setDefault(true);
    m_show = new QPushButton(QStringLiteral("显示&S"));
    m_excel = new QPushButton(QStringLiteral("Excel"));
    m_exit = new QPushButton(QStringLiteral("退出&Q"));
    m_exit->setAutoDefault(false);

    // Two rows of label and box pairs whose boxes share the width, the buttons at the end.
    auto *criteria = new QGridLayout;
    auto *period = new QWidget;
    auto *periodLayout = new QHBoxLayout(period);
    periodLayout->setContentsMargins(0, 0, 0, 0);
    periodLayout->addWidget(m_from, 1);
    periodLayout->addWidget(new QLabel(QStringLiteral("至")));
    periodLayout->addWidget(m_to, 1);
    const std::pair<const char *, QWidget *> boxes[] = {
        {"单据日期", period}, {"仓库名称", m_depot}, {"单据类型", m_type}, {"单据关键字", m_code}, {"货品关键字", m_goods},
    };
    // Five pairs, three to a row: pair i goes to row i / 3 and columns (i % 3) * 2 and the one
    // after, so 货品关键字 (i = 4) lands in row 1, columns 2 and 3, leaving columns 4 and 5 of row 1
    // for the buttons.
    int i = 0;
    for (const auto &[caption, box] : boxes) {
        criteria->addWidget(new QLabel(QString::fromUtf8(caption)), i / 3, (i % 3) * 2);
        criteria->addWidget(box, i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    // Only the box columns stretch; label columns keep their natural width.
    for (int column : {1, 3, 5})
        criteria->setColumnStretch(column, 1);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_search, m_show, m_excel, m_exit})
        buttons->addWidget(b);
    criteria->addLayout(buttons, 1, 4, 1, 2);

    m_headers = new DataGrid(session, this);
    m_headers->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_headers->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_headers->setSortMarkingEnabled(true);
    m_headers->addSaveLayoutAction();
    m_headers->addFieldChooserAction();
    m_lines = new DataGrid(session, this);
    m_lines->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lines->setSortMarkingEnabled(true);
    m_lines->addSaveLayoutAction();
    m_lines->addFieldChooserAction();

    auto *upper = new QTabWidget;
    upper->addTab(m_headers, QStringLiteral("相关单据信息"));
    auto *lower = new QTabWidget;
    lower->addTab(m_lines, QStringLiteral("相关单据明细列表"));
    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(upper);
    splitter->addWidget(lower);
    m_status = new QLabel;
    m_status->setFrameShape(QFrame::StyledPanel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(criteria);
    layout->addWidget(splitter, 1);
    layout->addWidget(m_status);

    connect(m_search, &QPushButton::clicked, this, &TFrm_AllBill::Btn_SearchClick);
    connect(m_show, &QPushButton::clicked, this, &TFrm_AllBill::Btn_ShowClick);
    connect(m_excel, &QPushButton::clicked, this, &TFrm_AllBill::SpeedButton1Click);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_headers, &QAbstractItemView::doubleClicked, this, &TFrm_AllBill::Btn_ShowClick);
    // Called from the constructor, so the criteria already hold the default period before the
    // dialog is first shown.
    FormShow();
}

void TFrm_AllBill::FormShow()
{
    setCriteria(BillSearchCriteria::thisMonth());
}

BillSearchCriteria TFrm_AllBill::criteria() const
{
    BillSearchCriteria c;
    c.from = m_from->date();
    c.to = m_to->date();
    c.depotName = m_depot->currentText().trimmed();
    c.billCode = m_code->text();
    c.goods = m_goods->text();
    c.billType = m_type->currentText().trimmed();
    return c;
}

void TFrm_AllBill::setCriteria(const BillSearchCriteria &c)
{
    m_from->setDate(c.from);
    m_to->setDate(c.to);
    m_depot->setCurrentText(c.depotName);
    m_code->setText(c.billCode);
    m_goods->setText(c.goods);
    m_type->setCurrentText(c.billType);
}

QString TFrm_AllBill::statusText() const
{
    return m_status->text();
}

void TFrm_AllBill::Btn_SearchClick()
{
    // Everything from the previous search is emptied first, so a failed or empty search leaves no
    // stale headers, lines or count on screen.
    m_headers->clearRows();
    m_lines->clearRows();
    m_status->clear();
    RowSet found;
    try {
        found = BillSearch(*m_session.db).headers(criteria());
    } catch (const DbError &e) {
        inform(e.text());
        return;
    }
    if (found.isEmpty()) {
        inform(BillSearch::NothingFoundMessage);
        return;
    }
    // The count is taken before found is moved into the grid.
    const int count = found.rowCount();
    m_headers->setRows(std::move(found));
    m_headers->setupGrid(declared<BillListColumns>().gridKey());
    m_lines->setupGrid(declared<BillDetailColumns>().gridKey());
    // UniqueConnection stops a repeated search from adding a second connection to the same
    // selection model, which would load the lines more than once per row change.
    connect(m_headers->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TFrm_AllBill::showLinesOfCurrentBill, Qt::UniqueConnection);
    // Making row 0 current may itself emit currentRowChanged; the explicit call below covers the
    // case where the current row does not change, so the first bill's lines are shown either way.
    m_headers->setCurrentIndex(m_headers->model()->index(0, 0));
    showLinesOfCurrentBill();
    m_status->setText(BillSearch::statusText(count));
}

void TFrm_AllBill::showLinesOfCurrentBill()
{
    const int row = m_headers->currentSourceRow();
    // With no current header row the line grid is emptied rather than left showing another bill's
    // lines.
    if (row < 0) {
        m_lines->clearRows();
        return;
    }
    const QString billCode = m_headers->rows().value(row, declared<BillListColumns>().BillCode).toString();
    m_lines->setRows(BillSearch(*m_session.db).lines(billCode));
}

void TFrm_AllBill::Btn_ShowClick()
{
    // Before a search has found anything there is no bill to open.
    const int row = m_headers->hasDataset() ? m_headers->currentSourceRow() : -1;
    if (row < 0)
        return;
    const RowSet &rows = m_headers->rows();
    const auto &c = declared<BillListColumns>();
    // Type and direction are trimmed before being passed on; the bill code is passed as stored.
    openBill(rows.value(row, c.BillType).toString().trimmed(), rows.value(row, c.InOrOut).toString().trimmed(),
             rows.value(row, c.BillCode).toString());
}

void TFrm_AllBill::SpeedButton1Click()
{
    m_headers->exportGrid(); // shows its own refusals and errors
}

} // namespace kesvar::gui
