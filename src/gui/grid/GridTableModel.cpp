/*
 * Presents the fields of a RowSet as table columns chosen by a list of GridColumns, matching each
 * column to a RowSet field by name. Each change of columns or rows recomputes the column-to-field
 * map and then the footer sums inside a model reset, and emits footerChanged(). Cell edits from
 * the view go through flags() and setData(), which converts text to numbers for figure columns.
 * setValue(), appendRow() and removeRow() change rows from code. All of them keep the sums in step
 * through adjustSum() rather than summing again. Display text, alignment and row colours are
 * worked out each time data() is asked.
 */
#include "gui/grid/GridTableModel.h"

#include "core/data/Values.h"
#include "core/grid/GridExport.h"
#include "core/grid/GridFormat.h"

namespace kesvar::gui {

GridTableModel::GridTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void GridTableModel::setColumns(const QList<GridColumn> &columns, const QList<int> &decimals, const QString &dateFormat)
{
    beginResetModel();
    m_columns = columns;
    m_decimals = decimals;
    m_dateFormat = dateFormat;
    // Source columns must be mapped before the sums are computed, because computeSums() reads
    // them.
    mapColumns();
    computeSums();
    endResetModel();
    emit footerChanged();
}

int GridTableModel::columnOfField(const QString &field) const
{
    // The first match wins when two columns name the same field.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void GridTableModel::setRows(RowSet rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_loaded = true;
    mapColumns();
    computeSums();
    endResetModel();
    emit footerChanged();
}

void GridTableModel::clear()
{
    beginResetModel();
    m_rows = RowSet();
    m_loaded = false;
    mapColumns();
    computeSums();
    endResetModel();
    emit footerChanged();
}

void GridTableModel::mapColumns()
{
    m_sourceColumns.clear();
    for (const GridColumn &c : m_columns)
        m_sourceColumns.append(m_rows.columnIndex(c.field));
}

void GridTableModel::computeSums()
{
    // Columns that do not sum keep 0.
    m_sums = QList<double>(m_columns.size(), 0.0);
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).sumField)
            m_sums[c] = GridExport::columnSum(m_rows, m_sourceColumns.at(c));
}

void GridTableModel::adjustSum(int sourceColumn, const QVariant &oldValue, const QVariant &newValue)
{
    bool changed = false;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns.at(c).sumField && m_sourceColumns.at(c) == sourceColumn) {
            // Works by difference: replacing 5 with 8 adds 3. When several columns show the same
            // field, each of their sums gets the difference.
            m_sums[c] += GridFormat::toNumber(newValue) - GridFormat::toNumber(oldValue);
            changed = true;
        }
    }
    // The footer repaints only when a summing column was touched.
    if (changed)
        emit footerChanged();
}

QVariant GridTableModel::value(int row, const QString &field) const
{
    const int column = m_rows.columnIndex(field);
    if (row < 0 || row >= m_rows.rowCount() || column < 0)
        return {};
    return m_rows.value(row, column);
}

void GridTableModel::setValue(int row, const QString &field, const QVariant &value)
{
    const int column = m_rows.columnIndex(field);
    if (row < 0 || row >= m_rows.rowCount() || column < 0)
        return;
    QVariantList &values = m_rows.mutableRow(row);
    // A row may be shorter than the field list, so it is padded with empty values before writing.
    while (values.size() <= column)
        values.append(QVariant());
    const QVariant old = values.at(column);
    values[column] = value;
    adjustSum(column, old, value);
    // Every model column that shows the field is refreshed; cellEdited is left to user edits.
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_sourceColumns.at(c) == column)
            emit dataChanged(index(row, c), index(row, c));
}

int GridTableModel::appendRow(const QVariantList &values)
{
    const int row = m_rows.rowCount();
    QVariantList padded = values;
    // Pads the row to the RowSet's width; a longer list is kept as given.
    while (padded.size() < m_rows.columnCount())
        padded.append(QVariant());
    // The row is inserted between the begin and end calls. The sums are adjusted afterwards, using
    // an empty old value for each field.
    beginInsertRows({}, row, row);
    m_rows.appendRow(padded);
    // Appending makes the footer show even when no dataset had been loaded.
    m_loaded = true;
    endInsertRows();
    for (int c = 0; c < padded.size(); ++c)
        adjustSum(c, QVariant(), padded.at(c));
    return row;
}

void GridTableModel::removeRow(int row)
{
    if (row < 0 || row >= m_rows.rowCount())
        return;
    const QVariantList removed = m_rows.row(row);
    beginRemoveRows({}, row, row);
    // The rows are rebuilt without the removed one, keeping the RowSet's fields.
    RowSet kept = RowSet::withColumns(m_rows.columns());
    for (int r = 0; r < m_rows.rowCount(); ++r)
        if (r != row)
            kept.appendRow(m_rows.row(r));
    m_rows = std::move(kept);
    endRemoveRows();
    // The sums lose the removed row's values after the views know the row is gone.
    for (int c = 0; c < removed.size(); ++c)
        adjustSum(c, removed.at(c), QVariant());
}

void GridTableModel::setReadOnlyFields(const QStringList &fields)
{
    m_readOnlyFields.clear();
    for (const QString &f : fields)
        m_readOnlyFields.insert(f.toCaseFolded());
}

bool GridTableModel::hasFooter() const
{
    for (const GridColumn &c : m_columns)
        if (c.sumField)
            return true;
    return false;
}

QString GridTableModel::footerText(int column) const
{
    // Footers stay blank until rows are loaded, even though sums exist.
    if (column < 0 || column >= m_columns.size() || !m_columns.at(column).sumField || !m_loaded)
        return {};
    return GridFormat::displayText(m_sums.at(column), decimals(column), m_dateFormat);
}

int GridTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows.rowCount();
}

int GridTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

bool GridTableModel::isNumericColumn(int column) const
{
    // A summing column counts as figures even without decimals.
    return decimals(column) != GridFormat::NoDecimals || m_columns.at(column).sumField;
}

QVariant GridTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.rowCount())
        return {};
    const int source = m_sourceColumns.value(index.column(), -1);
    // A column whose field the rows lack shows empty cells.
    const QVariant value = source < 0 ? QVariant() : m_rows.value(index.row(), source);
    switch (role) {
    case Qt::DisplayRole:
        return GridFormat::displayText(value, decimals(index.column()), m_dateFormat);
    case Qt::EditRole:
    case ValueRole:
        return value;
    case Qt::TextAlignmentRole:
        // A number is right-aligned even in a text column.
        if (isNumericColumn(index.column()) || Values::isNumber(value))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        if (m_rowColours) {
            // The callback runs for each cell and role asked, with the row's index into rows().
            const RowColours colours = m_rowColours(index.row());
            const QColor &colour = role == Qt::BackgroundRole ? colours.background : colours.foreground;
            if (colour.isValid())
                return colour;
        }
        return {};
    default:
        return {};
    }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and out-of-range sections fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section).ownTitle();
    if (role == GroupTitleRole)
        return m_columns.at(section).groupTitle();
    return {};
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A cell is editable only when editing is on, its field exists in the rows and the field is
    // not listed as read-only.
    if (index.isValid() && m_editable && m_sourceColumns.value(index.column(), -1) >= 0
        && !m_readOnlyFields.contains(m_columns.at(index.column()).field.toCaseFolded()))
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // flags() has already ensured that the column maps to a field.
    const int source = m_sourceColumns.at(index.column());
    QVariant stored = value;
    // Figure columns turn text into a number. " 12.5 " is stored as 12.5, blank text clears the
    // cell, and "abc" is refused.
    if (isNumericColumn(index.column()) && !Values::isNumber(value)) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty()) {
            stored = QVariant();
        } else {
            bool ok = false;
            const double number = text.toDouble(&ok);
            if (!ok)
                return false; // a figure column keeps its value when the text is not a number
            stored = number;
        }
    }
    QVariantList &values = m_rows.mutableRow(index.row());
    while (values.size() <= source)
        values.append(QVariant());
    const QVariant old = values.at(source);
    // An unchanged value reports success without any signals.
    if (old == stored)
        return true;
    values[source] = stored;
    adjustSum(source, old, stored);
    emit dataChanged(index, index);
    // Sent after the sums and views are updated, carrying the value from before the edit.
    emit cellEdited(index.row(), m_columns.at(index.column()).field, old);
    return true;
}

} // namespace kesvar::gui
