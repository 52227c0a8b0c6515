/*
 * Draws a summary row under a grid, with cells that line up with the header's sections. Positions
 * come from the QHeaderView, so resizing, moving or scrolling sections, or a change in the model's
 * sums, triggers a repaint. A total wider than its column may spread left over neighbouring
 * columns that have no total of their own. textRect() works out that area, shownText() elides
 * whatever still does not fit, and the tooltip shows the full text of any elided total.
 */
#include "gui/grid/GridFooter.h"

#include "gui/grid/GridTableModel.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace kesvar::gui {

GridFooter::GridFooter(QHeaderView *header, GridTableModel *model, QWidget *parent)
    : QWidget(parent), m_header(header), m_model(model)
{
    auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
    connect(model, &GridTableModel::footerChanged, this, repaint);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

QSize GridFooter::sizeHint() const
{
    // One line of the bold font plus 4 pixels above and below; the width is only nominal.
    return QSize(100, fontMetrics().height() + 8);
}

QRect GridFooter::cellRect(int column) const
{
    // A hidden or unknown column yields an empty rectangle, which callers treat as nothing to
    // draw.
    if (column < 0 || column >= m_header->count() || m_header->isSectionHidden(column))
        return {};
    return QRect(m_header->sectionViewportPosition(column), 0, m_header->sectionSize(column), height());
}

QRect GridFooter::textRect(int column) const
{
    QRect area = cellRect(column);
    const QString text = m_model->footerText(column);
    if (area.isEmpty() || text.isEmpty())
        return {};
    const int needed = fontMetrics().horizontalAdvance(text) + LeftPadding + RightPadding;
    // Walks visual positions leftwards, skipping hidden columns, until the text fits or a column
    // with its own total is reached.
    for (int visual = m_header->visualIndex(column) - 1; visual >= 0 && area.width() < needed; --visual) {
        const int left = m_header->logicalIndex(visual);
        if (m_header->isSectionHidden(left))
            continue;
        if (!m_model->footerText(left).isEmpty())
            break;
        // Takes only as much room as needed. With 90 pixels needed and the own cell spanning 100
        // to 159, an empty neighbour spanning 40 to 99 moves the left edge to max(40, 160 - 90) =
        // 70.
        area.setLeft(qMax(cellRect(left).left(), area.right() + 1 - needed));
    }
    return area;
}

QString GridFooter::shownText(int column) const
{
    const QRect area = textRect(column);
    if (area.isEmpty())
        return {};
    return fontMetrics().elidedText(m_model->footerText(column), Qt::ElideRight,
                                    area.width() - LeftPadding - RightPadding);
}

bool GridFooter::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        for (int column = 0; column < m_header->count(); ++column) {
            // A tooltip appears only over a total that was cut short.
            if (textRect(column).contains(help->pos()) && shownText(column) != m_model->footerText(column)) {
                QToolTip::showText(help->globalPos(), m_model->footerText(column), this);
                return true;
            }
        }
        // Hides any tooltip left from a total the cursor has moved off.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const QColor line = palette().color(QPalette::Mid);
    // Cell borders first: a total that borrows its neighbours' room is drawn over their borders.
    painter.setPen(line);
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const QRect cell = cellRect(m_header->logicalIndex(visual));
        // Skips borders that are scrolled out of view.
        if (!cell.isEmpty() && cell.right() >= 0 && cell.left() <= width())
            painter.drawLine(cell.topRight(), cell.bottomRight());
    }
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int column = m_header->logicalIndex(visual);
        const QRect area = textRect(column);
        if (area.isEmpty() || area.right() < 0 || area.left() > width())
            continue;
        // Clears the area below the top line and left of the cell's own right border, wiping out
        // the neighbours' borders that the total spreads over.
        painter.fillRect(area.adjusted(0, 1, -1, 0), palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(area.adjusted(LeftPadding, 0, -RightPadding, 0), Qt::AlignRight | Qt::AlignVCenter,
                         shownText(column));
    }
    painter.setPen(line);
    // The top line is drawn last so that no text background covers it.
    painter.drawLine(rect().topLeft(), rect().topRight());
}

} // namespace kesvar::gui
