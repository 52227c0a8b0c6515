/*
 * Paints and edits grid cells on behalf of a GridTableModel. In columns whose GridColumn has
 * showButton set, paint() squeezes the cell's text to the left of a small push button drawn at the
 * right edge. editorEvent() catches left clicks on that same rectangle and calls the ellipsis
 * handler. Editing picks a widget per column: an editable combo box filled from the column's pick
 * list, a plain line edit for figures, or the stock editor. setEditorData() and setModelData()
 * recognise the widget by its type and move text between it and the model's EditRole.
 */
#include "gui/grid/GridCellDelegate.h"

#include "core/grid/GridFormat.h"
#include "gui/grid/GridTableModel.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include "core/data/Values.h"

namespace kesvar::gui {

GridCellDelegate::GridCellDelegate(GridTableModel *model, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model)
{
}

QRect GridCellDelegate::buttonRect(const QRect &cell)
{
    // The square's side is capped at 18 pixels and shrinks for short rows. For a 100x24 cell at
    // the origin, the side is 18, cell.right() is 99, the left edge is 99-18+1 = 82 and the top is
    // (24-18)/2 = 3, giving an 18x18 square centred vertically against the right border.
    const int side = qMin(cell.height(), 18);
    return QRect(cell.right() - side + 1, cell.top() + (cell.height() - side) / 2, side, side);
}

bool GridCellDelegate::hasButton(const QModelIndex &index) const
{
    const int column = index.column();
    return column >= 0 && column < m_model->columns().size() && m_model->columns().at(column).showButton;
}

void GridCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!hasButton(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem text = option;
    // The text stops one pixel left of the button so the two never overlap.
    text.rect.setRight(buttonRect(option.rect).left() - 1);
    QStyledItemDelegate::paint(painter, text, index);
    QStyleOptionButton button;
    button.rect = buttonRect(option.rect);
    button.text = QStringLiteral("…");
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    const QWidget *widget = option.widget;
    // Falls back to the application style when painting without a widget.
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
}

bool GridCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                   const QModelIndex &index)
{
    // Presses and double-clicks on the button are consumed as well as releases, so the default
    // handling sees no part of the click. Only the release calls the handler, so it fires once per
    // click.
    if (hasButton(index) && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease
                             || event->type() == QEvent::MouseButtonDblClick)) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && buttonRect(option.rect).contains(mouse->position().toPoint())) {
            if (event->type() == QEvent::MouseButtonRelease && m_ellipsis)
                m_ellipsis(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QWidget *GridCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A column with a pick list gets the combo box whatever its values are.
    if (!m_pickLists.contains(index.column())) {
        // Figures are typed as text: a spin box would cut them to its own decimals and range.
        if (Values::isNumber(index.data(Qt::EditRole)) || m_model->decimals(index.column()) >= 0)
            return new QLineEdit(parent);
        return QStyledItemDelegate::createEditor(parent, option, index);
    }
    auto *combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->addItems(m_pickLists.value(index.column()));
    return combo;
}

void GridCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        combo->setCurrentText(index.data(Qt::EditRole).toString());
        return;
    }
    // A figure starts from its displayed, formatted text, all selected so that typing replaces it.
    if (auto *line = qobject_cast<QLineEdit *>(editor); line && Values::isNumber(index.data(Qt::EditRole))) {
        line->setText(index.data(Qt::DisplayRole).toString());
        line->selectAll();
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    // A line edit hands back plain text; the model converts it for figure columns and refuses text
    // that is not a number.
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        model->setData(index, line->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace kesvar::gui
