#pragma once

#include "core/data/RowSet.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kesvar {

class Database;

// One row of the stored field mapping (T_Import): which sheet column feeds a target column.
struct MappingRow
{
    int importId = 0;
    QString sField;    // target column of T_Custom or T_Goods
    QString fieldName; // its caption for the user
    QString fField;    // header of the sheet column; empty or blanks: the column is not imported

    bool isMapped() const { return !fField.trimmed().isEmpty(); }
};

// The field mapping of one import target ("custom" for partners, "Goods" for products; keys are
// matched without regard to letter case), kept from one run to the next.
class ImportMapping
{
public:
    static const QString PartnerKey; // "custom"
    static const QString ProductKey; // "Goods"
    // At most this many mapping rows take part in one import.
    static constexpr int MaxRows = 51;

    ImportMapping(Database &db, QString key) : m_db(db), m_key(std::move(key)) {}

    // The key's rows in their stored order.
    QList<MappingRow> rows() const;
    // The same as the mapping grid shows them (ImportMappingColumns).
    RowSet rowSet() const;
    // The mapping rows of such a grid's rows (as the user edited them).
    static QList<MappingRow> fromRows(const RowSet &rows);

    // Offers the sheet's headers: each row takes the header equal (ignoring case and surrounding
    // blanks) to its stored header, its caption or its column name; a row none of them matches is
    // set to a blank, which imports nothing. Stored at once, as the dialog then shows it.
    void prefill(const QStringList &headers);
    // Stores the headers the user chose in the dialog (F_Field by ImportID).
    void store(const QList<MappingRow> &rows);

    // The rows that take part, matched to the sheet's headers without touching the stored
    // mapping (the command line). See prefill() for the rule.
    static QList<MappingRow> matchedTo(const QList<MappingRow> &rows, const QStringList &headers);

private:
    Database &m_db;
    QString m_key;
};

} // namespace kesvar
