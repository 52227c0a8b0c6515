#pragma once

#include "core/data/ColumnSet.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <memory>

class QSqlQuery;

namespace kesvar {

// A query result held in memory: what a window's grid shows, a report's dataset, or what the
// command line prints. Column names are the ones the caller asked for, whatever the engine's case.
// A report's rows carry their declaration (ColumnSet): they are built and read by its columns.
class RowSet
{
public:
    RowSet() = default;
    // Rows of the named columns, none declared. A factory rather than a constructor: a braced list
    // of one name would also read as a declaration or a copy.
    static RowSet withColumns(QStringList columns)
    {
        RowSet rows;
        rows.m_columns = std::move(columns);
        return rows;
    }
    // Rows of a declared report; the declaration outlives them (declared<T>() gives one that does).
    explicit RowSet(const ColumnSet &declaration);
    // Rows of a set built at run time, which they keep alive.
    explicit RowSet(std::shared_ptr<const ColumnSet> declaration);

    // Reads every row of an executed query. With `names` the columns are renamed in order (the
    // engine may fold unquoted names to lower case).
    static RowSet fromQuery(QSqlQuery &query, const QStringList &names = {});
    // Reads every row of a query that selects the declaration's columns in their order.
    static RowSet fromQuery(QSqlQuery &query, const ColumnSet &declaration);

    const QStringList &columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }

    // The declaration the rows were built from; null for rows of a plain query.
    const ColumnSet *declaration() const { return m_declaration.get(); }

    // Position of a column, compared without regard to letter case; -1 when absent.
    int columnIndex(const QString &name) const;
    // Position of a declared column: its own place in rows of its declaration, else found by key.
    int columnIndex(const Column &column) const
    {
        return column.owner() == m_declaration.get() ? column.index() : columnIndex(column.key());
    }

    const QVariantList &row(int r) const { return m_rows.at(r); }
    QVariant value(int r, int c) const { return m_rows.at(r).value(c); }
    QVariant value(int r, const QString &column) const;
    QVariant value(int r, const Column &column) const
    {
        const int c = columnIndex(column);
        return c < 0 ? QVariant() : m_rows.at(r).value(c);
    }
    void appendRow(QVariantList row) { m_rows.append(std::move(row)); }
    void appendRow(RowValues row) { m_rows.append(row.take()); }
    QVariantList &mutableRow(int r) { return m_rows[r]; }

private:
    std::shared_ptr<const ColumnSet> m_declaration;
    QStringList m_columns;
    QList<QVariantList> m_rows;
};

} // namespace kesvar
