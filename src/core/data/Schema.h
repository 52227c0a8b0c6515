#pragma once

#include <QString>
#include <vector>

namespace kesvar {

// The one description of the database: every table, column and index, each with the schema
// version that introduced it. New databases are created from it; older ones are brought up to date
// from it (tables, columns and indexes newer than the stored version are added), so a column added
// here reaches existing databases without losing their rows.

enum class ColumnType { AutoId, Integer, Double, Bool, Date, DateTime, Text, CaseInsensitiveText, Memo };

struct ColumnDef
{
    QString name;
    ColumnType type;
    int size = 50;
    int since = 1;
};

struct TableDef
{
    QString name;
    std::vector<ColumnDef> columns;
    int since = 1;
};

struct IndexDef
{
    QString name;
    QString table;
    QString columns; // comma separated
    bool unique = false;
    int since = 1;
    int until = 0; // dropped by this version (0: kept)
};

namespace Schema {

// Version 1: the tables and the unique keys. Version 2: indexes for bill lookups and reports.
// Version 3: the pricing basis of a remembered price; the operation log; covering indexes for the
// stock figures. Version 4: each bill line carries its bill's date, sign and warehouses, so stock
// figures read the lines alone. Version 5: quick codes give every Chinese character its initial
// (stored codes that still hold one are rebuilt). Version 6: one remembered price per partner,
// product and bill type (a unique key); the negative-stock option. Version 8: the window in front after
// login; the dashboard's authority item. Version 9: monthly movement sums per product and warehouse
// kept by triggers on the bill lines. Version 10: partner accounts
// (opening balance and credit limit, payments, their authority items and data initialisation).
// Version 11: the bill lines indexed by product, name and bill for the bill search. Version 12: bill
// lines indexed by bill with the figures the business statistics sum. Version 13: monthly sums per
// partner kept by triggers on bills, bill lines and payments; payments indexed by date. Version 14:
// the monthly sums hold the receipts as first in, first out layers, indexed by product and month.
constexpr int CurrentVersion = 15;

const std::vector<TableDef> &tables();
const std::vector<IndexDef> &indexes();
const TableDef *table(const QString &name);
// The statement that creates `index`.
QString createIndexSql(const IndexDef &index);
// Whether a database at `version` has `index`.
bool existsAt(const IndexDef &index, int version);
// The indexes of `table` at the current version that are no unique key: look-ups only, which a
// bulk load may drop and build again afterwards.
std::vector<IndexDef> lookupIndexes(const QString &table);
// The declared size of a text column, 0 for any other column or an unknown table or column.
int textLength(const QString &table, const QString &column);

} // namespace Schema
} // namespace kesvar
