/*
 * Reads an executed query's rows into memory, naming each column from the caller's list where one
 * is given and by the engine's field name otherwise, and turns integers in boolean fields into
 * booleans. The declared variants hold their ColumnSet only through a non-owning pointer, which
 * lets columnIndex(Column) use a column's own position. Look-ups by name scan the column names
 * without regard to case.
 */
#include "core/data/RowSet.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kesvar {

RowSet::RowSet(const ColumnSet &declaration)
    // not owned: the aliasing constructor with an empty owner
    : m_declaration(std::shared_ptr<const ColumnSet>(), &declaration)
    , m_columns(declaration.keys())
{
}

RowSet::RowSet(std::shared_ptr<const ColumnSet> declaration)
    : m_declaration(std::move(declaration))
    , m_columns(m_declaration->keys())
{
}

RowSet RowSet::fromQuery(QSqlQuery &query, const QStringList &names)
{
    const QSqlRecord record = query.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << (i < names.size() ? names.at(i) : record.fieldName(i));
    RowSet rows = withColumns(columns);
    const int count = record.count();
    // SQLite hands booleans over as integers; give every engine's rows the same value types.
    QList<bool> isBool;
    for (int i = 0; i < count; ++i)
        isBool << (record.field(i).metaType().id() == QMetaType::Bool);
    while (query.next()) {
        QVariantList row;
        row.reserve(count);
        for (int i = 0; i < count; ++i) {
            QVariant value = query.value(i);
            // A NULL stays NULL rather than becoming false.
            if (isBool.at(i) && !value.isNull() && value.typeId() != QMetaType::Bool)
                value = QVariant(value.toBool());
            row << value;
        }
        rows.appendRow(std::move(row));
    }
    return rows;
}

RowSet RowSet::fromQuery(QSqlQuery &query, const ColumnSet &declaration)
{
    Q_ASSERT(query.record().count() == declaration.size());
    RowSet rows = fromQuery(query, declaration.keys());
    // Attached after reading so that declaration() and columnIndex(Column) see this declaration;
    // nothing here keeps it alive.
    rows.m_declaration = std::shared_ptr<const ColumnSet>(std::shared_ptr<const ColumnSet>(), &declaration);
    return rows;
}

int RowSet::columnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant RowSet::value(int r, const QString &column) const
{
    const int c = columnIndex(column);
    return c < 0 ? QVariant() : m_rows.at(r).value(c);
}

} // namespace kesvar
