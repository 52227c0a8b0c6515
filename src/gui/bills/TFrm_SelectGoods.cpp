/*
 * Implements the product picker: the criteria boxes filter the available-products grid, rows
 * collected into m_chosen appear in the selection grid, and after the dialog is accepted the
 * opener reads them through selectedProducts(). A search runs from a single-shot timer after edits
 * in the four text boxes, at once on Enter in a box, or from startWith. m_lastBox remembers which
 * box to send keystrokes to when the user types in the list. The event filter moves Enter, Insert,
 * Up, Down and typed keys between the boxes and the available grid. The constructor has to create
 * both grids before clearCriteria and refresh, because refresh fills m_available and rebuilds
 * m_chosen from its columns.
 */
#include "gui/bills/TFrm_SelectGoods.h"

#include "core/app/Session.h"
#include "core/bills/BillListColumns.h"
#include "core/bills/PickerSearch.h"
#include "core/masterdata/Products.h"
#include "gui/grid/DataGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace kesvar::gui {

namespace {

QComboBox *suggestionCombo()
{
    // Editable so the user can type a value that is not in the dictionary; search reads
    // currentText, so typed text filters too.
    auto *combo = new QComboBox;
    combo->setEditable(true);
    return combo;
}

} // namespace

TFrm_SelectGoods::TFrm_SelectGoods(Session &session, QWidget *parent)
    : PickerDialog(session, QStringLiteral("钢材资料选择"), parent)
{
    resize(900, 600);
    inform = [this](const QString &message) { QMessageBox::information(this, QStringLiteral("警告"), message); };

    QGridLayout *form = criteriaLayout();
    m_code = new QLineEdit;
    m_quickCode = new QLineEdit;
    m_name = new QLineEdit;
    m_spec = new QLineEdit;
    m_grade = suggestionCombo();
    m_material = suggestionCombo();
    m_origin = suggestionCombo();
    m_disabled = new QCheckBox(QStringLiteral("停用"));
    const std::pair<const char *, QWidget *> fields[] = {
        {"编号", m_code}, {"速查码", m_quickCode}, {"钢种", m_grade}, {"钢材名称", m_name},
        {"规格", m_spec}, {"材质", m_material},   {"产地", m_origin},
    };
    int i = 0;
    for (const auto &[caption, widget] : fields) {
        // Seven fields are laid out four to a row, each taking a label column and a widget column:
        // field i goes to row i/4, columns (i%4)*2 and (i%4)*2+1. For example, 规格 (i=4) lands in
        // row 1, columns 0 and 1, and 产地 (i=6) in row 1, columns 4 and 5.
        form->addWidget(new QLabel(QString::fromUtf8(caption)), i / 4, (i % 4) * 2);
        form->addWidget(widget, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    // The checkbox takes the widget column of the unused eighth slot (row 1, column 7), beside 产地.
    form->addWidget(m_disabled, 1, 7);
    placeCriteriaButtons(2, 6);

    // Searching as the user types, once a short pause shows the word is complete.
    m_typing = new QTimer(this);
    // Each textEdited restarts this single-shot timer, so a search runs only once edits have
    // stopped for 150 ms.
    m_typing->setSingleShot(true);
    m_typing->setInterval(150);
    connect(m_typing, &QTimer::timeout, this, &TFrm_SelectGoods::search);
    // Set before any edit so that startWith, typing in the list and showEvent always have a box to
    // use.
    m_lastBox = m_code;
    for (QLineEdit *box : {m_code, m_quickCode, m_name, m_spec}) {
        connect(box, &QLineEdit::textEdited, m_typing, qOverload<>(&QTimer::start));
        connect(box, &QLineEdit::textEdited, this, [this, box] { m_lastBox = box; });
        // The filter lets the dialog take Enter, Up and Down in these boxes before the line edit
        // handles them.
        box->installEventFilter(this);
    }

    m_available = new DataGrid(session, this);
    m_available->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_available->addContextAction(QStringLiteral("清空已选列表"), [this] {
        // The selection is replaced by an empty RowSet with the same columns, so later appended
        // rows still match the available rows' layout.
        m_chosen = RowSet::withColumns(m_chosen.columns());
        showSelection();
    });
    m_available->addContextAction(QStringLiteral("保存表格列宽"), [this] {
        m_selection->saveGridLayout(false);
        m_available->saveGridLayout(true);
    });
    m_available->addFieldChooserAction();
    // Filtered so that Enter, Insert and printable keys on the list are handled in eventFilter.
    m_available->installEventFilter(this);
    connect(m_available, &QAbstractItemView::doubleClicked, this, &TFrm_SelectGoods::addCurrentToSelection);
    m_selection = new DataGrid(session, this);
    m_selection->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto *buttons = new QHBoxLayout;
    auto *add = new QPushButton(QStringLiteral("增加选择"));
    auto *remove = new QPushButton(QStringLiteral("减少选择"));
    auto *toBill = new QPushButton(QStringLiteral("添加到单据"));
    for (QPushButton *b : {add, remove, toBill})
        b->setAutoDefault(false);
    connect(add, &QPushButton::clicked, this, &TFrm_SelectGoods::addCurrentToSelection);
    connect(remove, &QPushButton::clicked, this, &TFrm_SelectGoods::removeFromSelection);
    connect(toBill, &QPushButton::clicked, this, &TFrm_SelectGoods::addToBill);
    // Enter on a product hands it (with any collected before) to the bill; Insert collects several.
    toBill->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    toBill->setToolTip(QStringLiteral("添加到单据 (Ctrl+Enter)"));
    add->setToolTip(QStringLiteral("增加选择 (Insert)"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(toBill);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(toolbar());
    layout->addWidget(criteriaPanel());
    layout->addWidget(new QLabel(QStringLiteral("可选钢材")));
    layout->addWidget(m_available, 3);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(QStringLiteral("已选钢材")));
    layout->addWidget(m_selection, 2);

    // clearCriteria loads the combo dictionaries. refresh loads every product and resets m_chosen
    // from m_available's columns, so it needs m_available to exist.
    clearCriteria();
    refresh();
    m_available->setupGrid(declared<ProductPickerColumns>().gridKey());
    m_selection->setupGrid(declared<ProductPickerColumns>().gridKey());
    m_code->setFocus();
}

void TFrm_SelectGoods::startWith(const QString &typed)
{
    // The text is trimmed. The code box is chosen when a code-only search finds any product, else
    // the quick-code box (sent as barcode) when that search does, else the name box. For example,
    // text that matches neither a code nor a quick code goes into the name box.
    const QString text = typed.trimmed();
    ProductSearch byCode;
    byCode.goodsCode = text;
    ProductSearch byQuickCode;
    byQuickCode.barcode = text;
    // These two searches only pick the box; the search() below then uses every criterion,
    // including whatever the other boxes already hold.
    Products products(*m_session.db);
    m_lastBox = !products.search(byCode).isEmpty()        ? m_code
                : !products.search(byQuickCode).isEmpty() ? m_quickCode
                                                          : m_name;
    m_lastBox->setText(text);
    search();
    m_lastBox->setFocus();
}

void TFrm_SelectGoods::showEvent(QShowEvent *event)
{
    PickerDialog::showEvent(event);
    // Once shown (the dialog selects the focused box's text as it gives it the focus, and only now
    // has the box its width): the typed text in view and the cursor after it, to type on.
    QMetaObject::invokeMethod(this, [this] {
        m_lastBox->deselect();
        m_lastBox->end(false);
    }, Qt::QueuedConnection);
}

void TFrm_SelectGoods::clearCriteria()
{
    for (QLineEdit *box : {m_code, m_quickCode, m_name, m_spec})
        box->clear();
    // The dictionaries are reloaded on every clear, one per combo under the type keys shown; the
    // empty current text keeps any dictionary value out of the next search.
    const std::pair<QComboBox *, const char *> lists[] = {{m_grade, "gz"}, {m_material, "cz"}, {m_origin, "cd"}};
    for (const auto &[combo, type] : lists) {
        combo->clear();
        combo->addItems(PickerSearch::dictionary(*m_session.db, QString::fromLatin1(type)));
        combo->setCurrentText(QString());
    }
}

void TFrm_SelectGoods::refresh()
{
    // Reloads the full list, dropping any search filter, and also empties the collected selection
    // because m_chosen is rebuilt.
    m_available->setRows(Products(*m_session.db).list());
    m_chosen = RowSet::withColumns(m_available->rows().columns());
    showSelection();
}

void TFrm_SelectGoods::search()
{
    // The spec box goes into goodsUnit, and the quick-code box into barcode.
    ProductSearch c;
    c.goodsCode = m_code->text();
    c.barcode = m_quickCode->text();
    c.goodsName = m_name->text();
    c.goodsUnit = m_spec->text();
    c.goodstype = m_grade->currentText();
    c.goodscz = m_material->currentText();
    c.goodscd = m_origin->currentText();
    c.disabled = m_disabled->isChecked();
    showFound(m_available, Products(*m_session.db).search(c));
}

bool TFrm_SelectGoods::isChosen(int availableRow) const
{
    // Products are identified by code: a row counts as chosen when any row of m_chosen has the
    // same GoodsCode, found by a linear scan.
    const QString code = m_available->rows().value(availableRow, declared<ProductPickerColumns>().GoodsCode).toString();
    for (int r = 0; r < m_chosen.rowCount(); ++r)
        if (m_chosen.value(r, declared<ProductPickerColumns>().GoodsCode).toString() == code)
            return true;
    return false;
}

void TFrm_SelectGoods::addCurrentToSelection()
{
    const int row = m_available->currentSourceRow();
    // A negative row means there is no current product, so nothing is added.
    if (row < 0)
        return;
    const RowSet &rows = m_available->rows();
    // Duplicates are refused with a message through inform, which is a public std::function and
    // can be replaced by the opener.
    if (isChosen(row)) {
        inform(QStringLiteral("钢材【") + rows.value(row, QStringLiteral("GoodsName")).toString()
               + QStringLiteral("】已经选择！"));
        return;
    }
    // m_chosen shares the available rows' columns (set in refresh), so the row can be appended as
    // it is.
    m_chosen.appendRow(rows.row(row));
    showSelection();
}

void TFrm_SelectGoods::removeFromSelection()
{
    const int row = m_selection->currentSourceRow();
    // Checked against m_chosen because the selection grid always shows exactly m_chosen.
    if (row < 0 || row >= m_chosen.rowCount())
        return;
    // A new RowSet is built without the removed row, which keeps the order of the others.
    RowSet kept = RowSet::withColumns(m_chosen.columns());
    for (int r = 0; r < m_chosen.rowCount(); ++r)
        if (r != row)
            kept.appendRow(m_chosen.row(r));
    m_chosen = kept;
    showSelection();
}

void TFrm_SelectGoods::showSelection()
{
    m_selection->setRows(m_chosen);
}

QList<BillProduct> TFrm_SelectGoods::selectedProducts() const
{
    QList<BillProduct> products;
    // Each collected code is looked up again through BillProducts::find. Codes it does not find
    // are dropped without notice, so the list can be shorter than the selection grid.
    for (int r = 0; r < m_chosen.rowCount(); ++r) {
        const QString code = m_chosen.value(r, declared<ProductPickerColumns>().GoodsCode).toString();
        if (auto product = BillProducts::find(*m_session.db, code))
            products.append(*product);
    }
    return products;
}

void TFrm_SelectGoods::addToBill()
{
    // The collected rows stay in m_chosen; the opener reads them through selectedProducts() once
    // exec returns.
    accept();
}

bool TFrm_SelectGoods::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        const bool inSearchBox = watched == m_code || watched == m_quickCode || watched == m_name || watched == m_spec;
        // Enter in a box cancels the pending timed search and searches at once. Focus then moves
        // to the list if anything was found; otherwise the box text is selected, so the next
        // keystroke replaces it.
        if (enter && inSearchBox) {
            m_typing->stop();
            search();
            // Counts the rows the view's model shows, which are the rows Enter and Up/Down can
            // reach.
            if (m_available->model()->rowCount() > 0)
                m_available->setFocus();
            else
                m_lastBox->selectAll();
            return true;
        }
        if (watched == m_available && key->key() == Qt::Key_Insert) {
            // Insert collects the current product without closing the dialog, so several can be
            // gathered.
            addCurrentToSelection();
            return true;
        }
        if (enter && watched == m_available) {
            // The current product is added only when it is not yet collected, which avoids the
            // duplicate warning; then the dialog accepts with everything collected.
            if (!isChosen(m_available->currentSourceRow()))
                addCurrentToSelection();
            addToBill();
            return true;
        }
        // Typing in the list looks for the next product: the text replaces the last search.
        if (watched == m_available && !key->text().isEmpty() && key->text().at(0).isPrint()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // All of the box's text is selected before the key is re-sent, so the first printable
            // key replaces the previous search text; the textEdited signal this triggers restarts
            // the search timer.
            m_lastBox->setFocus();
            m_lastBox->selectAll();
            QKeyEvent forwarded(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QApplication::sendEvent(m_lastBox, &forwarded);
            return true;
        }
        // Up and down in a search box move through the found products.
        if (inSearchBox && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
            const int rows = m_available->model()->rowCount();
            if (rows > 0) {
                // With no current index, both Down and Up land on row 0. clamp holds the ends: for
                // example, with 5 rows and current row 4, Down gives clamp(5, 0, 4) = 4.
                const int current = m_available->currentIndex().isValid() ? m_available->currentIndex().row() : -1;
                const int next = std::clamp(current + (key->key() == Qt::Key_Down ? 1 : -1), 0, rows - 1);
                m_available->setCurrentIndex(m_available->model()->index(next, 0));
            }
            // true is returned even with an empty list, so Up and Down never reach the line edit.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kesvar::gui
