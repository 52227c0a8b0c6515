/*
 * Reads, matches and stores the field mapping kept in T_Import for one key. rows() and rowSet()
 * load the key's rows in ImportID order. matchedTo() pairs each row with a sheet header, and
 * prefill() writes that pairing back through store(), which changes only F_Field by ImportID
 * inside one transaction.
 */
#include "core/maintenance/ImportMapping.h"

#include "core/data/Database.h"
#include "core/data/Transaction.h"
#include "core/maintenance/ImportMappingColumns.h"

namespace kesvar {

const QString ImportMapping::PartnerKey = QStringLiteral("custom");
const QString ImportMapping::ProductKey = QStringLiteral("Goods");

namespace {

// The header that names this row, or empty.
QString headerFor(const MappingRow &row, const QStringList &headers)
{
    // Tried in this order, so a stored header that still exists wins over the caption, and the
    // caption wins over the column name. The sheet's own spelling of the header is returned,
    // surrounding blanks included.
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
    return fromRows(rowSet());
}

QList<MappingRow> ImportMapping::fromRows(const RowSet &rows)
{
    const auto &c = declared<ImportMappingColumns>();
    QList<MappingRow> mapping;
    for (int r = 0; r < rows.rowCount(); ++r)
        mapping.append({rows.value(r, c.ImportID).toInt(), rows.value(r, c.S_Field).toString(),
                        rows.value(r, c.FieldName).toString(), rows.value(r, c.F_Field).toString()});
    return mapping;
}

RowSet ImportMapping::rowSet() const
{
    // The key column compares without regard to letter case.
    const auto &columns = declared<ImportMappingColumns>();
    return m_db.select(QStringLiteral("SELECT %1 FROM T_Import WHERE TableName = ? ORDER BY ImportID")
                           .arg(columns.keys().join(QStringLiteral(", "))),
                       {m_key}, columns);
}

QList<MappingRow> ImportMapping::matchedTo(const QList<MappingRow> &rows, const QStringList &headers)
{
    QList<MappingRow> matched = rows;
    for (MappingRow &row : matched) {
        const QString header = headerFor(row, headers);
        // A row with no match gets a single blank rather than an empty string; isMapped() treats
        // both alike, so the row imports nothing.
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
    // Prepared once and reused for every row. The key is not part of the condition, so the
    // ImportIDs alone decide which rows change.
    QSqlQuery update = m_db.prepare(QStringLiteral("UPDATE T_Import SET F_Field = ? WHERE ImportID = ?"));
    for (const MappingRow &row : rows)
        Database::execPrepared(update, {row.fField, row.importId});
    tx.commit();
}

} // namespace kesvar
