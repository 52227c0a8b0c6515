/*
 * Brings a database's schema to Schema::CurrentVersion. prepare reads the installed version from
 * T_SchemaVersion, then either builds everything through createAt or, for an older database, adds
 * only the tables, columns and indexes whose since lies between the two versions and runs the
 * one-off data repairs tied to the versions crossed. Both paths run in one Transaction that
 * recreates every saved view, seeds rows and records the new version just before commit. Grid
 * layouts, grid columns and pick lists are topped up on every call, whether or not the schema
 * changed.
 */
#include "core/data/SchemaBuilder.h"

#include "core/accounts/PartnerMonthlySums.h"
#include "core/app/LogCategories.h"
#include "core/app/TimedStep.h"
#include "core/data/BillLineCopies.h"
#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/data/SavedQueries.h"
#include "core/data/Schema.h"
#include "core/data/SeedData.h"
#include "core/data/Transaction.h"
#include "core/masterdata/StaleQuickCodes.h"
#include "core/stock/MonthlySums.h"

#include <QDate>

#include <algorithm>

namespace kesvar {

int SchemaBuilder::installedVersion() const
{
    // A database without the version table counts as version 0, which prepare treats as empty; the
    // dialect's query matches the table name regardless of case.
    if (!m_db.hasRows(m_db.dialect().tableExistsQuery(), {QStringLiteral("T_SchemaVersion")}))
        return 0;
    // setVersion keeps a single row, so MAX only guards against extra rows.
    return m_db.scalar(QStringLiteral("SELECT MAX(Version) FROM T_SchemaVersion")).toInt();
}

// Turns one ColumnDef into the column clause used by both CREATE TABLE and ALTER TABLE ADD COLUMN.
// Numeric and boolean columns get DEFAULT 0 or FALSE, so rows already in a table receive a value
// when such a column is added; dates, text and memo columns get no default. AutoId returns early
// because the dialect's clause already carries PRIMARY KEY.
QString SchemaBuilder::columnSql(const ColumnDef &column) const
{
    const SqlDialect &d = m_db.dialect();
    QString type;
    switch (column.type) {
    case ColumnType::AutoId: return column.name + QLatin1Char(' ') + d.autoIdColumn();
    case ColumnType::Integer: type = d.integerType() + QStringLiteral(" DEFAULT 0"); break;
    case ColumnType::Double: type = d.doubleType() + QStringLiteral(" DEFAULT 0"); break;
    case ColumnType::Bool: type = d.boolType() + QStringLiteral(" DEFAULT FALSE"); break;
    case ColumnType::Date: type = d.dateType(); break;
    case ColumnType::DateTime: type = d.dateTimeType(); break;
    // The size comes from the ColumnDef, e.g. size 40 gives VARCHAR(40).
    case ColumnType::Text: type = d.textType(column.size); break;
    case ColumnType::CaseInsensitiveText: type = d.caseInsensitiveTextType(column.size); break;
    case ColumnType::Memo: type = d.memoType(); break;
    }
    return column.name + QLatin1Char(' ') + type;
}

// SQLite needs nothing, since its case-insensitive text uses COLLATE NOCASE; on PostgreSQL the
// citext extension is created when pg_type has no type of that name, so CITEXT columns can be
// declared afterwards.
void SchemaBuilder::ensureCaseInsensitiveType()
{
    if (m_db.dialect().isSqlite())
        return;
    if (!m_db.hasRows(QStringLiteral("SELECT 1 FROM pg_type WHERE typname = 'citext'")))
        m_db.exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
}

// Applies the schema difference between two versions. A table whose since lies in (fromVersion,
// toVersion] is created whole with only the columns that exist at toVersion; an older table gets
// one ALTER TABLE per column in that range; tables newer than toVersion are skipped. For example,
// from 3 to 6 a table since 5 is created, and a column since 4 of a table since 1 is added.
// createAt passes 0, so every table up to the version is created.
void SchemaBuilder::createObjects(int fromVersion, int toVersion)
{
    for (const TableDef &table : Schema::tables()) {
        if (table.since > toVersion)
            continue;
        if (table.since > fromVersion) {
            QStringList columns;
            for (const ColumnDef &column : table.columns)
                if (column.since <= toVersion)
                    columns << columnSql(column);
            m_db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, columns.join(QStringLiteral(", "))));
            // The new table already holds its newer columns, so the ALTER loop must not run for
            // it.
            continue;
        }
        for (const ColumnDef &column : table.columns)
            if (column.since > fromVersion && column.since <= toVersion)
                m_db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table.name, columnSql(column)));
    }
    for (const IndexDef &index : Schema::indexes()) {
        // An index present at both versions is left alone, one no longer wanted is dropped, and
        // one newly wanted is created.
        const bool existed = Schema::existsAt(index, fromVersion);
        const bool wanted = Schema::existsAt(index, toVersion);
        if (existed && !wanted)
            m_db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(index.name));
        if (existed || !wanted)
            continue;
        m_db.exec(Schema::createIndexSql(index));
    }
}

// Each view is dropped and created again from the dialect's SQL, so it picks up changed
// definitions; prepare runs this after the tables have their final columns.
void SchemaBuilder::recreateViews()
{
    for (const SavedQuery &view : SavedQueries::all(m_db.dialect())) {
        m_db.exec(QStringLiteral("DROP VIEW IF EXISTS %1").arg(view.name));
        m_db.exec(QStringLiteral("CREATE VIEW %1 AS %2").arg(view.name, view.sql));
    }
}

void SchemaBuilder::mergeRememberedPrices()
{
    // The unique key cannot be built over duplicates, and NULL keys would escape it: an empty key
    // text stands for none, the newest row of each key stays (the later written on the same day).
    for (const char *column : {"GoodsCode", "CustName", "Sort"})
        m_db.exec(QStringLiteral("UPDATE T_momeryprice SET %1 = '' WHERE %1 IS NULL").arg(QLatin1String(column)));
    // The physical row id breaks ties between rows of one key with equal dates, so one row per key
    // survives; a NULL lastdate counts as 1900-01-01 and so loses to any later date.
    const QString rowId = m_db.dialect().physicalRowId();
    const QString noDate = m_db.dialect().dateLiteral(QDate(1900, 1, 1));
    // A row is deleted when another row of its key is newer, or equally dated with a larger row
    // id; of three rows of one key written on the same day, only the one with the largest row id
    // stays.
    m_db.exec(QStringLiteral(
        "DELETE FROM T_momeryprice AS o WHERE EXISTS (SELECT 1 FROM T_momeryprice AS n"
        " WHERE n.GoodsCode = o.GoodsCode AND n.CustName = o.CustName AND n.Sort = o.Sort"
        " AND (COALESCE(n.lastdate, %2) > COALESCE(o.lastdate, %2)"
        " OR (COALESCE(n.lastdate, %2) = COALESCE(o.lastdate, %2) AND n.%1 > o.%1)))").arg(rowId, noDate));
}

// Clearing first leaves T_SchemaVersion with a single row holding the given version.
void SchemaBuilder::setVersion(int version)
{
    m_db.exec(QStringLiteral("DELETE FROM T_SchemaVersion"));
    m_db.exec(QStringLiteral("INSERT INTO T_SchemaVersion (Version) VALUES (?)"), {version});
}

namespace {

// The version that last changed the movement sums (months and years): a database from it on has
// this program's triggers keep them; an older one gets them summed and kept afresh on its upgrade
// (the triggers write every figure this program knows).
int monthlySumsVersion()
{
    // Takes the largest since of both sum tables and all their columns, so adding a column to
    // either table raises the version and makes an upgrade rebuild the sums.
    int version = 0;
    for (const char *name : {"T_StockMonth", "T_StockYear"}) {
        const TableDef *sums = Schema::table(QLatin1String(name));
        version = std::max(version, sums->since);
        for (const ColumnDef &column : sums->columns)
            version = std::max(version, column.since);
    }
    return version;
}

// The version that brought the monthly partner sums.
int partnerSumsVersion()
{
    return Schema::table(QStringLiteral("T_PartnerMonth"))->since;
}

} // namespace

// Builds a fresh database at `version` in one transaction: objects, then the sum upkeep only when
// that version has the sum tables, then views, the full seed, and the version row. No rebuild of
// the sums is run on this path.
void SchemaBuilder::createAt(int version)
{
    // Must precede createObjects, which may declare CITEXT columns.
    ensureCaseInsensitiveType();
    Transaction tx(m_db);
    createObjects(0, version);
    if (version >= monthlySumsVersion())
        MonthlySums::installUpkeep(m_db);
    if (version >= partnerSumsVersion())
        PartnerMonthlySums::installUpkeep(m_db);
    recreateViews();
    SeedData(m_db).insertAll();
    setVersion(version);
    tx.commit();
}

// A version above CurrentVersion throws before anything is written. Version 0 creates the current
// schema, an older version is upgraded in place, and an equal version skips both branches so only
// the grid top-ups below run.
void SchemaBuilder::prepare()
{
    const int installed = installedVersion();
    if (installed > Schema::CurrentVersion)
        throw DbError(QStringLiteral("the database was made by a newer program (schema version %1, this "
                                     "program knows %2)").arg(installed).arg(Schema::CurrentVersion));
    if (installed == 0) {
        TimedStep step(lcData, QStringLiteral("creating the database at schema version %1").arg(Schema::CurrentVersion));
        createAt(Schema::CurrentVersion);
    } else if (installed < Schema::CurrentVersion) {
        TimedStep step(lcData, QStringLiteral("schema upgrade from version %1 to %2").arg(installed).arg(Schema::CurrentVersion));
        ensureCaseInsensitiveType();
        Transaction tx(m_db);
        // Runs before createObjects, so the unique key over T_momeryprice is built on rows without
        // duplicates.
        if (installed < 6)
            mergeRememberedPrices();
        createObjects(installed, Schema::CurrentVersion);
        // Each one-off repair runs only for databases older than the version that needed it, after
        // the new columns exist.
        if (installed < 4)
            BillLineCopies::refreshAll(m_db);
        if (installed < 5)
            qCInfo(lcData) << "quick codes rebuilt:" << StaleQuickCodes::rebuild(m_db);
        // Triggers are installed first and then every month and year sum is recomputed, so
        // movements from before the upgrade are counted in the tables the triggers keep.
        if (installed < monthlySumsVersion()) {
            MonthlySums::installUpkeep(m_db);
            MonthlySums::rebuild(m_db);
        }
        if (installed < partnerSumsVersion()) {
            PartnerMonthlySums::installUpkeep(m_db);
            PartnerMonthlySums::rebuild(m_db);
        }
        recreateViews();
        // Only rows brought by versions after `installed` are added, leaving the rows the user
        // already has.
        SeedData(m_db).addRowsIntroducedAfter(installed);
        setVersion(Schema::CurrentVersion);
        tx.commit();
    }
    // These run on every call, outside the schema transaction, and each looks before it writes.
    SeedData(m_db).addMissingGridLayouts();
    SeedData(m_db).addMissingGridColumns();
    SeedData(m_db).addMissingPickLists();
}

} // namespace kesvar
