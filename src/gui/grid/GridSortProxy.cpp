/*
 * Sorts a GridTableModel's rows by several keys at once without re-reading cells during the sort.
 * sortBy() first has buildColumns() precompute, for each key, either a number per row or a
 * collation key of the row's displayed text. It then starts a sort that lessThan() answers only
 * from those arrays, key by key, each in its own direction. Dynamic sorting is off, so the order
 * changes only when sortBy() is called again.
 */
#include "gui/grid/GridSortProxy.h"

#include "core/grid/GridFormat.h"
#include "gui/grid/GridTableModel.h"

#include <QCollator>
#include <QDate>
#include <limits>
#include "core/data/Values.h"

namespace kesvar::gui {

GridSortProxy::GridSortProxy(QObject *parent) : QSortFilterProxyModel(parent)
{
    // Editing a cell must not make its row jump away under the cursor.
    setDynamicSortFilter(false);
}

void GridSortProxy::setGridModel(GridTableModel *model)
{
    m_model = model;
    // The typed pointer is kept for sourceColumn(), decimals() and rows(), which the base class's
    // model pointer does not offer.
    setSourceModel(model);
}

void GridSortProxy::buildColumns(const QList<Key> &keys)
{
    m_columns.clear();
    // One collator with Chinese collation serves all text keys.
    const QCollator collator(QLocale(QLocale::Chinese, QLocale::China));
    const RowSet &rows = m_model->rows();
    const int count = rows.rowCount();
    for (const Key &key : keys) {
        Column c;
        c.descending = key.descending;
        const int source = m_model->sourceColumn(key.column);
        c.numeric = m_model->decimals(key.column) != GridFormat::NoDecimals;
        if (!c.numeric && source >= 0) {
            // A column is sorted as figures when its values are figures, and dates by their day
            // whatever format shows them.
            for (int r = 0; r < count; ++r) {
                const QVariant v = rows.value(r, source);
                if (v.isNull())
                    continue;
                // The first non-empty value decides: a number or a value with a valid day makes
                // the column numeric, and a column with no values stays textual.
                c.numeric = Values::isNumber(v) || GridFormat::dayOf(v).isValid();
                break;
            }
        }
        if (c.numeric) {
            // Empty cells keep the lowest double, so they come first when ascending and last when
            // descending.
            c.numbers.resize(count, std::numeric_limits<double>::lowest());
            for (int r = 0; source >= 0 && r < count; ++r) {
                const QVariant v = rows.value(r, source);
                // Days compare by Julian day number, so their display format does not affect the
                // order.
                if (const QDate day = GridFormat::dayOf(v); day.isValid())
                    c.numbers[r] = double(day.toJulianDay());
                else if (!v.isNull())
                    c.numbers[r] = GridFormat::toNumber(v);
            }
        } else {
            // Keys made once per row keep a hundred thousand rows quick to compare.
            c.texts.reserve(count);
            // Text keys come from the displayed text, so formatting decides the order of
            // non-numeric columns.
            for (int r = 0; r < count; ++r)
                c.texts.push_back(collator.sortKey(
                    source < 0 ? QString() : m_model->data(m_model->index(r, key.column), Qt::DisplayRole).toString()));
        }
        m_columns.push_back(std::move(c));
    }
}

void GridSortProxy::sortBy(const QList<Key> &keys)
{
    if (!m_model)
        return;
    if (keys.isEmpty()) {
        m_columns.clear();
        // Column -1 returns the rows to the source model's order.
        sort(-1);
        return;
    }
    buildColumns(keys);
    // The column and direction given here only trigger the sort; lessThan() ignores them and
    // applies each key's own direction.
    sort(0, Qt::AscendingOrder);
}

bool GridSortProxy::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const size_t a = size_t(left.row());
    const size_t b = size_t(right.row());
    for (const Column &c : m_columns) {
        int order = 0;
        if (c.numeric) {
            // Rows beyond the arrays, such as rows added since the keys were built, skip that key.
            if (a >= c.numbers.size() || b >= c.numbers.size())
                continue;
            order = c.numbers[a] < c.numbers[b] ? -1 : c.numbers[a] > c.numbers[b] ? 1 : 0;
        } else {
            if (a >= c.texts.size() || b >= c.texts.size())
                continue;
            order = c.texts[a].compare(c.texts[b]);
        }
        if (order != 0)
            return c.descending ? order > 0 : order < 0;
    }
    // When the rows are equal on every key, neither row is less than the other.
    return false;
}

} // namespace kesvar::gui
