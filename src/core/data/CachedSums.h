#pragma once

#include "core/data/RowSet.h"

#include <QString>
#include <QStringList>

namespace kesvar {

class Database;

// Tables of sums that triggers keep as a cache of figures computed from other tables (the monthly
// stock and partner sums): what their checks and their bulk loads have in common.
namespace CachedSums {

// One such table: its unique key and its figures.
struct Table
{
    QString name;
    QStringList keys;   // the unique key; its last column is a date, the period the row sums
    QString periodFormat; // how a difference shows that date ("yyyy-MM" for a month)
    QStringList counts; // whole numbers, compared exactly
    QStringList sums;   // money and quantities, compared within rounding

    QStringList figures() const { return counts + sums; }
    QStringList columns() const { return keys + figures(); }
};

// Every row of the table replaced by those of `computed` (a statement selecting its columns in order).
void refill(Database &db, const Table &table, const QString &computed);

// True when a stored sum and one computed afresh differ by rounding only. Sums kept by adding and
// taking away drift from a fresh sum in their last bits, far below a cent of a month's figures.
bool sameSum(double stored, double computed);

// The figures of a table computed afresh, held in a temporary table of the connection (same key
// and columns) for as long as the comparison lives, so that they are summed once however often
// they are compared or summed further. Comparing goes through the two tables' keys both ways, which
// both engines do in time proportional to the rows on a database of any size.
class Comparison
{
public:
    // `computed` is a statement selecting the table's keys and figures under their own names.
    Comparison(Database &db, Table table, const QString &computed);
    ~Comparison();
    Comparison(const Comparison &) = delete;
    Comparison &operator=(const Comparison &) = delete;

    // The temporary table, to compute a further level of sums from.
    QString computedTable() const { return m_computed; }

    // The stored rows that differ from the computed ones, one row per key and figure, in key order:
    // the keys (the period as periodFormat says), figure, stored, then the computed value under
    // `computedColumn`. A row missing on one side shows empty figures there.
    RowSet differences(const QString &computedColumn) const;

private:
    Database &m_db;
    Table m_table;
    QString m_computed;
};

// Bulk work on the tables a cache sums: the cache's triggers are dropped for its transaction, and
// resume() sums everything again and puts the triggers back before the caller commits. Left
// without resume(), the rollback of the transaction restores the triggers.
class Suspension
{
public:
    using Step = void (*)(Database &);
    Suspension(Database &db, Step dropUpkeep, Step rebuild, Step installUpkeep);
    void resume();

private:
    Database &m_db;
    Step m_rebuild;
    Step m_installUpkeep;
};

} // namespace CachedSums
} // namespace kesvar
