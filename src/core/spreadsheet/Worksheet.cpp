/*
 * Stores cells row by row as lists that grow only as far as the last non-empty cell, so reads
 * outside them yield empty text.
 */
#include "core/spreadsheet/Worksheet.h"

namespace kesvar {

QString Worksheet::cell(int row, int column) const
{
    if (row < 1 || row > m_rows.size() || column < 1)
        return {};
    return m_rows.at(row - 1).value(column - 1);
}

QStringList Worksheet::headers() const
{
    return row(1);
}

QStringList Worksheet::row(int row) const
{
    QStringList cells;
    cells.reserve(m_columnCount);
    for (int c = 1; c <= m_columnCount; ++c)
        cells << cell(row, c);
    return cells;
}

void Worksheet::setCell(int row, int column, const QString &text)
{
    // Empty text returns before any growth, which keeps rowCount and columnCount at the last
    // non-empty cell.
    if (row < 1 || column < 1 || text.isEmpty())
        return;
    if (m_rows.size() < row)
        m_rows.resize(row);
    QStringList &cells = m_rows[row - 1];
    if (cells.size() < column)
        cells.resize(column);
    cells[column - 1] = text;
    m_columnCount = qMax(m_columnCount, column);
}

} // namespace kesvar
