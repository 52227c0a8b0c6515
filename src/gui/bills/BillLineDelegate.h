#pragma once

#include "gui/grid/GridCellDelegate.h"

#include <functional>

class QAbstractItemModel;

namespace kesvar::gui {

// The bill grid's cells as the clerk types into them: the product code with a completer over the
// current products' codes and quick codes, figures that take only numbers, and a weighed weight
// (typed by hand rather than computed from the count) drawn bold in blue. Tab and Shift+Tab in a
// cell editor keep the value and report the move (tabbed) instead of stepping into read-only cells.
class BillLineDelegate : public GridCellDelegate
{
    Q_OBJECT
public:
    // `completions`: one row per product, its code or quick code under Qt::UserRole and what the
    // list shows under Qt::DisplayRole. The delegate does not own it.
    BillLineDelegate(GridTableModel *model, QAbstractItemModel *completions, QObject *parent);

    std::function<bool(int row)> isWeighed;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    void tabbed(bool backwards);

protected:
    bool eventFilter(QObject *editor, QEvent *event) override;

private:
    QString fieldOf(const QModelIndex &index) const;

    GridTableModel *m_lines;
    QAbstractItemModel *m_completions;
};

} // namespace kesvar::gui
