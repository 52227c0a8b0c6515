/*
 * Ties the edit session's lines to a DataGrid: lines are turned into rows for display, cell edits
 * go back to the session one line at a time, and keys on the grid and in cell editors become moves
 * between editable cells. The constructor fixes the read-only columns and fills the completer
 * model from the product list. setUp must follow once the grid can take its columns, since it puts
 * the delegate on the editable columns. A closing editor reports its move through the delegate's
 * closeEditor, and cellLeft then runs queued. Because the grid may be sorted, shown rows are
 * mapped to session lines through shownRowOrder.
 */
#include "gui/bills/BillLineEntry.h"

#include "core/app/Session.h"
#include "core/bills/BillEditSession.h"
#include "core/bills/BillListColumns.h"
#include "core/bills/BillLineRows.h"
#include "core/masterdata/MasterListColumns.h"
#include "core/masterdata/Products.h"
#include "gui/bills/BillLineDelegate.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridTableModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>

namespace kesvar::gui {

namespace {

const BillFormColumns &lineColumns()
{
    return declared<BillFormColumns>();
}

// A grid's field names the column whatever its letter case.
bool isField(const QString &field, const Column &column)
{
    return field.compare(column.key(), Qt::CaseInsensitive) == 0;
}

} // namespace

BillLineEntry::BillLineEntry(Session &session, BillEditSession &edit, QWidget *parent)
    : QObject(parent)
    , m_edit(edit)
    , m_grid(new DataGrid(session, parent))
    , m_completions(new QStandardItemModel(this))
{
    m_grid->setSortMarkingEnabled(true);
    m_grid->addSaveLayoutAction();
    const BillFormColumns &c = lineColumns();
    QStringList readOnly;
    for (const Column &column : {c.GoodsName, c.GoodsUnit, c.GoodsCz, c.GoodsCd, c.Units, c.Money, c.Cmoney, c.hxl,
                                 c.cbprice, c.BillDetailID})
        readOnly << column.key();
    // Cells of these columns are shown but never opened for typing.
    m_grid->setReadOnlyFields(readOnly);
    // Key presses on the grid itself, with no cell editor open, come to eventFilter below.
    m_grid->installEventFilter(this);
    connect(m_grid->tableModel(), &GridTableModel::cellEdited, this,
            [this](int row, const QString &field, const QVariant &) { lineEdited(row, field); });

    // Codes and quick codes of the current products for the code cell's completer, each shown with
    // the product's name and size (规格).
    const ProductListColumns &p = declared<ProductListColumns>();
    const RowSet products = Products(*session.db).list();
    for (int row = 0; row < products.rowCount(); ++row) {
        const QString code = products.value(row, p.GoodsCode).toString();
        const QString shown = code + QStringLiteral("  ") + products.value(row, p.GoodsName).toString()
            + QLatin1Char(' ') + products.value(row, p.GoodsUnit).toString();
        // Each product gives up to two completer rows with the same shown text, one keyed by its
        // code and one by its barcode column; an empty key is skipped, so a product with no
        // barcode value gives one row.
        for (const QString &key : {code, products.value(row, p.barcode).toString()}) {
            if (key.isEmpty())
                continue;
            auto *item = new QStandardItem(shown);
            item->setData(key, Qt::UserRole);
            m_completions->appendRow(item);
        }
    }
}

void BillLineEntry::setUp()
{
    m_grid->setupGrid(lineColumns().gridKey());
    // Made after setupGrid so that columnOfField below finds the grid key's columns.
    m_delegate = new BillLineDelegate(m_grid->tableModel(), m_completions, m_grid);
    m_delegate->isWeighed = [this](int row) {
        // The hook receives the view's row and maps it to a session line; a row with no line (-1
        // or past the end) counts as not weighed.
        const int line = m_grid->shownRowOrder().value(row, -1);
        return line >= 0 && line < m_edit.bill().lines.size() && m_edit.bill().lines.at(line).isWeighed();
    };
    m_delegate->setEllipsisHandler([this](const QModelIndex &) {
        // The cell's ellipsis button opens the product picker only while a bill is being added or
        // edited.
        if (changing())
            pickProductsIntoBill();
    });
    for (const QString &field : BillLineRows::editableFields()) {
        const int column = m_grid->tableModel()->columnOfField(field);
        // A field the grid key does not contain gives -1 and gets neither the delegate nor a pick
        // list.
        if (column < 0)
            continue;
        m_delegate->setPickList(column, m_grid->pickList(field));
        m_grid->setItemDelegateForColumn(column, m_delegate);
    }
    // Records which Tab is closing the editor; the closeEditor handler below reads it and clears
    // it.
    connect(m_delegate, &BillLineDelegate::tabbed, this, [this](bool back) { m_tabMove = back ? Move::Backtab : Move::Tab; });
    connect(m_delegate, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
                const std::optional<Move> move =
                    hint == QAbstractItemDelegate::SubmitModelCache ? std::optional<Move>(Move::Enter) : m_tabMove;
                m_tabMove.reset();
                const QModelIndex cell = m_grid->currentIndex();
                if (!move || !cell.isValid() || !changing())
                    return;
                const auto *line = qobject_cast<QLineEdit *>(editor);
                const QString field = m_grid->tableModel()->columns().value(cell.column()).field;
                const int row = m_grid->sourceRow(cell);
                // The text is read now, while the editor still exists; an editor that is not a
                // line edit gives empty text.
                const QString typed = line ? line->text() : QString();
                // Once the editor is gone: the code's product may rebuild the lines.
                QMetaObject::invokeMethod(this, [=, this] { cellLeft(row, field, typed, *move); }, Qt::QueuedConnection);
            });
}

bool BillLineEntry::changing() const { return m_edit.state() != BillEditSession::State::Browse; }

void BillLineEntry::setEditable(bool editable) { m_grid->setEditable(editable); }

int BillLineEntry::currentLine() const { return m_grid->currentSourceRow(); }

void BillLineEntry::refresh()
{
    const int row = m_grid->currentSourceRow();
    m_grid->setRows(BillLineRows::toRows(m_edit.bill().lines));
    if (!m_edit.bill().lines.isEmpty() && row >= 0)
        selectLine(std::min(row, int(m_edit.bill().lines.size()) - 1), lineColumns().GoodsCode.key());
}

void BillLineEntry::selectLine(int line, const QString &field)
{
    // indexOf gives -1 for a line not shown, and the selection then stays as it is; a field the
    // grid lacks falls back to column 0.
    const int shownRow = int(m_grid->shownRowOrder().indexOf(line)); // the grid may be sorted
    const int column = std::max(0, m_grid->tableModel()->columnOfField(field));
    if (shownRow >= 0)
        m_grid->setCurrentIndex(m_grid->model()->index(shownRow, column));
}

void BillLineEntry::refreshLine(int row)
{
    // row is a session line index and must be valid. The one line is converted alone and copied
    // into the model column by column, by name.
    const RowSet one = BillLineRows::toRows({m_edit.bill().lines.at(row)});
    GridTableModel *model = m_grid->tableModel();
    for (int c = 0; c < one.columnCount(); ++c)
        model->setValue(row, one.columns().at(c), one.value(0, c));
}

void BillLineEntry::lineEdited(int row, const QString &field)
{
    // The code's product is looked up once its editor is closed (cellLeft).
    if (row < 0 || row >= m_edit.bill().lines.size() || isField(field, lineColumns().GoodsCode))
        return;
    m_edit.editLine(row, field, m_grid->tableModel()->value(row, field)); // refused: the line shows as it was
    // The line is re-copied whether the session took the value or refused it, so every column
    // shows the session's figures after the edit.
    refreshLine(row);
}

void BillLineEntry::cellLeft(int row, const QString &field, const QString &typed, Move move)
{
    if (isField(field, lineColumns().GoodsCode))
        codeEntered(row, typed);
    else
        moveFrom(row, field, move);
}

void BillLineEntry::codeEntered(int row, const QString &typed)
{
    if (row < 0 || row >= m_edit.bill().lines.size())
        return;
    // False means the text did not name exactly one product. The picker then opens with the
    // trimmed text, and leaving it without a choice redraws the lines and returns to this line's
    // code cell.
    if (!m_edit.enterProductCode(row, typed, partner())) {
        // Not one product: the picker, started with what was typed.
        const QList<BillProduct> picked = pickProducts(typed.trimmed());
        if (picked.isEmpty()) {
            refresh();
            selectLine(row, lineColumns().GoodsCode.key());
            return;
        }
        // replaceLine puts the picked products where this line stood.
        m_edit.replaceLine(row, picked, partner());
    }
    refresh();
    m_grid->setFocus();
    // After a code is accepted, the same line's Number cell becomes current.
    selectLine(row, lineColumns().Number.key());
}

void BillLineEntry::pickProductsIntoBill()
{
    const QList<BillProduct> picked = pickProducts(QString());
    const int current = currentLine();
    // The picked products fill the current line only when it has no product code yet. Otherwise
    // they are appended through addProducts.
    const bool emptyLine = current >= 0 && current < m_edit.bill().lines.size()
        && m_edit.bill().lines.at(current).goodsCode.isEmpty();
    // Both calls return a line index, and that line's Number cell gets focus when anything was
    // picked.
    const int first = emptyLine ? m_edit.replaceLine(current, picked, partner()) : m_edit.addProducts(picked, partner());
    refresh();
    if (!picked.isEmpty()) {
        m_grid->setFocus();
        selectLine(first, lineColumns().Number.key());
    }
}

void BillLineEntry::moveFrom(int row, const QString &field, Move move)
{
    QStringList fields; // editable cells left to right as shown
    for (int visual = 0; visual < m_grid->model()->columnCount(); ++visual) {
        // Columns are walked in visual order through logicalIndex, so a column the user dragged is
        // visited where it is shown; hidden columns are left out.
        const int logical = m_grid->horizontalHeader()->logicalIndex(visual);
        const QString f = m_grid->tableModel()->columns().value(logical).field;
        if (!m_grid->isColumnHidden(logical) && BillLineRows::editableFields().contains(f, Qt::CaseInsensitive))
            fields << f;
    }
    const QList<int> order = m_grid->shownRowOrder();
    int shown = int(order.indexOf(row));
    // A field that is not in the list gives position -1. Tab then lands on the first field of the
    // same row (-1 + 1 = 0), while Backtab wraps to the last field of the previous shown row.
    int position = int(fields.indexOf(field));
    if (fields.isEmpty() || shown < 0)
        return;
    const int step = move == Move::Backtab ? -1 : 1;
    // Each pass steps one cell, wrapping past a row's end to the next shown row's first field, or
    // on Backtab to the previous row's last field. Stepping before the first row stops the move,
    // and stepping past the last shown row begins a new line.
    for (;;) {
        position += step;
        if (position < 0 || position >= fields.size()) {
            shown += step;
            position = step > 0 ? 0 : int(fields.size()) - 1;
        }
        if (shown < 0)
            return;
        if (shown >= order.size()) {
            startNewLine();
            return;
        }
        const BillLine &line = m_edit.bill().lines.at(order.at(shown));
        const QString &f = fields.at(position);
        const BillFormColumns &c = lineColumns();
        // On Enter the loop keeps stepping over cells that seldom need typing: the weight of an
        // unweighed line whose count and hxl are both non-zero, every Cjtype cell, and an empty
        // memo. Tab and Backtab stop on the next cell whatever it holds.
        const bool filled = (isField(f, c.weight) && !line.isWeighed() && line.number() != 0 && line.hxl && *line.hxl != 0)
            || isField(f, c.Cjtype) || (isField(f, c.memo) && line.memo.isEmpty());
        if (move != Move::Enter || !filled)
            break;
    }
    m_grid->setCurrentIndex(m_grid->model()->index(shown, m_grid->tableModel()->columnOfField(fields.at(position))));
}

void BillLineEntry::startNewLine(const QString &typed)
{
    // A negative row means the session added no line, and nothing else changes.
    const int row = m_edit.addEmptyLine();
    if (row < 0)
        return;
    refresh();
    m_grid->setFocus();
    selectLine(row, lineColumns().GoodsCode.key());
    // The code cell's editor opens at once, and a character typed into an empty grid becomes its
    // text, so that key is not lost.
    m_grid->edit(m_grid->currentIndex());
    if (auto *editor = qobject_cast<QLineEdit *>(m_grid->indexWidget(m_grid->currentIndex())); editor && !typed.isEmpty())
        editor->setText(typed);
}

void BillLineEntry::commitTypedCell()
{
    // Only an editor open in the current cell is committed, and it closes with NoHint; m_tabMove
    // is unset then, so no move follows.
    if (QWidget *editor = m_grid->indexWidget(m_grid->currentIndex()); editor && m_delegate) {
        emit m_delegate->commitData(editor);
        emit m_delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

bool BillLineEntry::eventFilter(QObject *watched, QEvent *event)
{
    // Acts only on the grid's own key presses, only while a bill is being added or edited, and
    // only with no cell editor open.
    if (watched != m_grid || event->type() != QEvent::KeyPress || !changing()
        || m_grid->indexWidget(m_grid->currentIndex())) // a cell editor handles its own keys
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const QModelIndex cell = m_grid->currentIndex();
    if (enter || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
        // With no lines, or no current cell, Enter and Tab begin a new line.
        if (m_edit.bill().lines.isEmpty() || !cell.isValid()) {
            startNewLine();
            return true;
        }
        const QString field = m_grid->tableModel()->columns().value(cell.column()).field;
        const int row = m_grid->sourceRow(cell);
        if (enter && isField(field, lineColumns().GoodsCode) && m_edit.bill().lines.at(row).goodsCode.isEmpty())
            codeEntered(row, QString()); // Enter on an empty code: the picker
        else
            moveFrom(row, field, enter ? Move::Enter : key->key() == Qt::Key_Tab ? Move::Tab : Move::Backtab);
        return true;
    }
    // Typing into an empty grid begins the first line's code.
    if (m_edit.bill().lines.isEmpty() && !key->text().isEmpty() && key->text().at(0).isPrint()
        && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        startNewLine(key->text());
        return true;
    }
    return false;
}

} // namespace kesvar::gui
