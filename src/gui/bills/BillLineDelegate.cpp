/*
 * Gives the bill grid's cells their editors and look: a line edit with a case-insensitive prefix
 * completer for the product code, a line edit held to a number pattern for figure fields, and the
 * base delegate's editor for every other field. Painting draws the weight cell bold and blue only
 * when the isWeighed hook says that row is weighed. The key filter turns Tab and Shift+Tab into a
 * commit, a close with no hint and the tabbed signal, so the owner chooses the next cell. An Enter
 * taken by the open completer list is closed with SubmitModelCache, which the owner reads as an
 * Enter move.
 */
#include "gui/bills/BillLineDelegate.h"

#include "core/bills/BillLineRows.h"
#include "gui/grid/GridTableModel.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>

namespace kesvar::gui {

BillLineDelegate::BillLineDelegate(GridTableModel *model, QAbstractItemModel *completions, QObject *parent)
    : GridCellDelegate(model, parent)
    , m_lines(model)
    , m_completions(completions)
{
}

QString BillLineDelegate::fieldOf(const QModelIndex &index) const
{
    // value() yields a default column, with an empty field, for a column index outside the model's
    // list, and an empty field matches none of the names checked below.
    return m_lines->columns().value(index.column()).field;
}

QWidget *BillLineDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString field = fieldOf(index);
    if (field.compare(QStringLiteral("GoodsCode"), Qt::CaseInsensitive) == 0) {
        auto *editor = new QLineEdit(parent);
        auto *completer = new QCompleter(m_completions, editor);
        // Matching runs against Qt::UserRole, the code or quick code, while the popup lists each
        // row's display text.
        completer->setCompletionRole(Qt::UserRole);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchStartsWith);
        editor->setCompleter(completer);
        // While the list is open the completer takes Enter and hands the editor only a copy, which
        // its own key filter never sees: Enter must still keep the code and go on.
        auto *self = const_cast<BillLineDelegate *>(this);
        // Only a returnPressed seen while the popup is open acts here; a plain Enter with no list
        // showing goes through the delegate's usual key handling.
        connect(editor, &QLineEdit::returnPressed, self, [self, editor = QPointer<QLineEdit>(editor), completer] {
            if (!completer->popup()->isVisible())
                return;
            // The commit and close are queued so they run after the current key handling returns,
            // and the QPointer lets the queued call skip an editor that has been deleted by then.
            QMetaObject::invokeMethod(self, [self, editor] {
                if (!editor)
                    return;
                emit self->commitData(editor);
                // SubmitModelCache is the hint BillLineEntry reads as an Enter move.
                emit self->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            }, Qt::QueuedConnection);
        });
        return editor;
    }
    if (BillLineRows::isFigure(field)) {
        // Only a number (or nothing) can be typed: "abc" must never become 0.
        auto *editor = new QLineEdit(parent);
        // Every part of the pattern is optional, so "", "-", "12." and "-3.5" all match while "1a"
        // is refused; being static, it is built once for all editors.
        static const QRegularExpression number(QStringLiteral("-?\\d*(\\.\\d*)?"));
        editor->setValidator(new QRegularExpressionValidator(number, editor));
        return editor;
    }
    return GridCellDelegate::createEditor(parent, option, index);
}

void BillLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The default painting applies unless the hook is set, the column is the weight field in any
    // letter case, and the hook answers true for this view row.
    if (!isWeighed || fieldOf(index).compare(QStringLiteral("weight"), Qt::CaseInsensitive) != 0
        || !isWeighed(index.row())) {
        GridCellDelegate::paint(painter, option, index);
        return;
    }
    // A copy of the option, so only this cell's font and text colour change.
    QStyleOptionViewItem weighed = option;
    weighed.font.setBold(true);
    weighed.palette.setColor(QPalette::Text, Qt::blue);
    GridCellDelegate::paint(painter, weighed, index);
}

bool BillLineDelegate::eventFilter(QObject *editor, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true keeps the view from moving focus on its own; NoHint leaves the move to
        // whatever handles tabbed.
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            auto *widget = qobject_cast<QWidget *>(editor);
            emit commitData(widget);
            emit closeEditor(widget, QAbstractItemDelegate::NoHint);
            emit tabbed(key == Qt::Key_Backtab);
            return true;
        }
    }
    return GridCellDelegate::eventFilter(editor, event);
}

} // namespace kesvar::gui
