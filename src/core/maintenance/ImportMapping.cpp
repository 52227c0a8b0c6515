#include "core/maintenance/ImportMapping.h"

#include "core/data/Database.h"
#include "core/data/Transaction.h"

namespace kesvar {

const QString ImportMapping::PartnerKey = QStringLiteral("custom");
const QString ImportMapping::ProductKey = QStringLiteral("Goods");

namespace {

// The header that names this row, or empty.
QString headerFor(const MappingRow &row, const QStringList &headers)
{
    for (const QString &name : {row.fField, row.fieldName, row.sField}) {
        const QString wanted = name.trimmed();
        if (wanted.isEmpty())
            continue;
        for (const QString &header : headers)
            if (header.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
                return header;
    }
    return {};
}

} // namespace

QList<MappingRow> ImportMapping::rows() const
{
    const RowSet stored = rowSet();
    QList<MappingRow> rows;
    for (int r = 0; r < stored.rowCount(); ++r)
        rows.append({stored.value(r, QStringLiteral("ImportID")).toInt(), stored.value(r, QStringLiteral("S_Field")).toString(),
                     stored.value(r, QStringLiteral("FieldName")).toString(), stored.value(r, QStringLiteral("F_Field")).toString()});
    return rows;
}

RowSet ImportMapping::rowSet() const
{
    // The key column compares without regard to letter case.
    return m_db.select(QStringLiteral("SELECT ImportID, FieldName, F_Field, S_Field FROM T_Import"
                                      " WHERE TableName = ? ORDER BY ImportID"),
                       {m_key}, {QStringLiteral("ImportID"), QStringLiteral("FieldName"), QStringLiteral("F_Field"),
                                 QStringLiteral("S_Field")});
}

QList<MappingRow> ImportMapping::matchedTo(const QList<MappingRow> &rows, const QStringList &headers)
{
    QList<MappingRow> matched = rows;
    for (MappingRow &row : matched) {
        const QString header = headerFor(row, headers);
        row.fField = header.isEmpty() ? QStringLiteral(" ") : header;
    }
    return matched;
}

void ImportMapping::prefill(const QStringList &headers)
{
    store(matchedTo(rows(), headers));
}

void ImportMapping::store(const QList<MappingRow> &rows)
{
    Transaction tx(m_db);
    QSqlQuery update = m_db.prepare(QStringLiteral("UPDATE T_Import SET F_Field = ? WHERE ImportID = ?"));
    for (const MappingRow &row : rows)
        Database::execPrepared(update, {row.fField, row.importId});
    tx.commit();
}

} // namespace kesvar
