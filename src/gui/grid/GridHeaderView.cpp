/*
 * Paints a horizontal header whose sections can carry a group title and a sort arrow. Group and
 * column titles come from the model's GroupTitleRole and DisplayRole header data. When any column
 * has a group, sizeHint() doubles the height. paintSection() then splits a grouped section into an
 * upper band spanning all adjacent visible columns of the same group and a lower cell with the
 * column's own title. Sort arrows come from the hash set by setSortMarks() and are drawn by hand
 * rather than by the style's indicator.
 */
#include "gui/grid/GridHeaderView.h"

#include "gui/grid/GridTableModel.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionHeader>

namespace kesvar::gui {

GridHeaderView::GridHeaderView(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setHighlightSections(false);
    // The style's own indicator stays off; paintCell() draws the arrows, so several columns can
    // show them at once.
    setSortIndicatorShown(false);
    setSectionResizeMode(QHeaderView::Interactive);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignCenter);
}

void GridHeaderView::setSortMarks(const QHash<int, SortMark> &marks)
{
    m_marks = marks;
    // Sections repaint through the viewport, so new marks show at once.
    viewport()->update();
}

QString GridHeaderView::groupOf(int logicalIndex) const
{
    return model() ? model()->headerData(logicalIndex, Qt::Horizontal, GridTableModel::GroupTitleRole).toString()
                   : QString();
}

QString GridHeaderView::titleOf(int logicalIndex) const
{
    return model() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

bool GridHeaderView::hasGroups() const
{
    for (int i = 0; i < count(); ++i)
        if (!groupOf(i).isEmpty())
            return true;
    return false;
}

QSize GridHeaderView::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    const int line = fontMetrics().height() + 8;
    // For a 16-pixel font the line is 24. A base hint of 22 is raised to 24, then doubled to 48
    // when any column has a group.
    size.setHeight(qMax(size.height(), line) * (hasGroups() ? 2 : 1));
    return size;
}

QRect GridHeaderView::groupRect(int logicalIndex, const QRect &sectionRect) const
{
    const QString group = groupOf(logicalIndex);
    int first = visualIndex(logicalIndex);
    int last = first;
    // A neighbour counts only when it is visible and titled with the same group, so a hidden
    // column splits the band.
    auto sameGroup = [&](int visual) {
        const int logical = this->logicalIndex(visual);
        return logical >= 0 && !isSectionHidden(logical) && groupOf(logical) == group;
    };
    while (first > 0 && sameGroup(first - 1))
        --first;
    while (last + 1 < count() && sameGroup(last + 1))
        ++last;
    const int left = sectionViewportPosition(this->logicalIndex(first));
    const int lastLogical = this->logicalIndex(last);
    const int right = sectionViewportPosition(lastLogical) + sectionSize(lastLogical);
    // The band covers the upper half of the section, from the left edge of the first member to the
    // right edge of the last.
    return QRect(left, sectionRect.top(), right - left, sectionRect.height() / 2);
}

void GridHeaderView::paintCell(QPainter *painter, const QRect &rect, int logicalIndex, const QString &text,
                               SortMark mark) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    option.text = text;
    option.textAlignment = Qt::AlignCenter;
    // Every cell is styled as a middle section, so merged bands and lower cells share one look.
    option.position = QStyleOptionHeader::Middle;
    option.sortIndicator = QStyleOptionHeader::None;
    painter->save();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    // The label's rectangle leaves 14 pixels at the right for the arrow when there is one.
    option.rect = rect.adjusted(2, 0, mark != SortMark::None ? -14 : -2, 0);
    style()->drawControl(QStyle::CE_HeaderLabel, &option, painter, this);
    painter->restore();
    if (mark != SortMark::None) {
        // The arrow is centred 7.5 pixels in from the right edge. Up points its apex upward; any
        // other mark points it downward.
        const QPointF c(rect.right() - 7.5, rect.center().y() + 0.5);
        QPainterPath arrow;
        if (mark == SortMark::Up) {
            arrow.moveTo(c.x() - 4, c.y() + 2.5);
            arrow.lineTo(c.x() + 4, c.y() + 2.5);
            arrow.lineTo(c.x(), c.y() - 3);
        } else {
            arrow.moveTo(c.x() - 4, c.y() - 2.5);
            arrow.lineTo(c.x() + 4, c.y() - 2.5);
            arrow.lineTo(c.x(), c.y() + 3);
        }
        arrow.closeSubpath();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(arrow, palette().color(QPalette::ButtonText));
        painter->restore();
    }
}

void GridHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    const QString group = groupOf(logicalIndex);
    const SortMark mark = sortMark(logicalIndex);
    // A column without a group uses the whole section height for its title.
    if (group.isEmpty()) {
        paintCell(painter, rect, logicalIndex, titleOf(logicalIndex), mark);
        return;
    }
    const int upper = rect.height() / 2;
    // The band is drawn whole by every member; the painter's clip keeps repaints cheap.
    paintCell(painter, groupRect(logicalIndex, rect), logicalIndex, group, SortMark::None);
    paintCell(painter, QRect(rect.left(), rect.top() + upper, rect.width(), rect.height() - upper), logicalIndex,
              titleOf(logicalIndex), mark);
}

} // namespace kesvar::gui
