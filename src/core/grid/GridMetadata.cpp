/*
 * Reads and writes the T_FieldShow rows of one grid, selected by the TableName column equal to the
 * key. shownColumns turns the shown rows into GridColumn values for building a grid, titles feeds
 * the field chooser's two lists, and pickList loads a combo column's choices from the table its
 * metadata names. saveLayout, storeSortMarks and storeChoice write the user's changes back. Each
 * of them opens a Transaction and commits only after its last statement, so a throwing statement
 * leaves the commit unreached.
 */
#include "core/grid/GridMetadata.h"

#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/data/Transaction.h"

namespace kesvar {

QList<GridColumn> GridMetadata::shownColumns(const QString &key) const
{
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT Field, Name, ShowID, Width, SumField, DotSize, ShowButton, combo, com_table, ShowUp"
                       " FROM T_FieldShow WHERE show = TRUE AND TableName = ? ORDER BY ShowID"),
        {key});
    QList<GridColumn> columns;
    // Rows past MaxColumns are dropped even though the query returns them. Because of ShowID
    // order, it is the highest-ordered columns that are lost.
    for (int r = 0; r < rows.rowCount() && columns.size() < MaxColumns; ++r) {
        GridColumn c;
        const auto value = [&](const char *column) { return rows.value(r, QString::fromLatin1(column)); };
        c.field = value("Field").toString();
        c.title = value("Name").toString();
        c.showId = value("ShowID").toInt();
        c.width = value("Width").toInt();
        c.shown = true;
        // The flags are stored as integers and only exactly 1 counts as true. A stored 2, for
        // example, gives false, as it does for ShowButton and combo.
        c.sumField = value("SumField").toInt() == 1;
        c.dotSize = value("DotSize").toInt();
        c.showButton = value("ShowButton").toInt() == 1;
        c.combo = value("combo").toInt() == 1;
        c.comTable = value("com_table").toString();
        const int showUp = value("ShowUp").toInt();
        // ShowUp 1 maps to Up and 2 to Down. Any other value, including 0 or NULL read as 0, gives
        // None.
        c.sortMark = showUp == 1 ? SortMark::Up : showUp == 2 ? SortMark::Down : SortMark::None;
        columns.append(c);
    }
    return columns;
}

QStringList GridMetadata::pickList(const GridColumn &column) const
{
    // A blank or whitespace-only com_table returns an empty list without querying, so non-combo
    // columns cost no round trip.
    if (column.comTable.trimmed().isEmpty())
        return {};
    const RowSet rows = m_db.select(QStringLiteral("SELECT * FROM ") + column.comTable);
    // The index is looked up once and then used for every row. It is negative when the result has
    // no such column, which is the case rejected below.
    const int name = rows.columnIndex(QStringLiteral("name"));
    if (name < 0)
        throw DbError(QStringLiteral("\"select * from %1\" has no column name").arg(column.comTable));
    QStringList items;
    items.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r)
        items << rows.value(r, name).toString();
    return items;
}

void GridMetadata::saveLayout(const QString &key, const QList<ColumnPlacement> &columns)
{
    // A single column has no position relative to others, so nothing is written.
    if (columns.size() < 2)
        return;
    Transaction tx(m_db);
    QSqlQuery update = m_db.prepare(
        QStringLiteral("UPDATE T_FieldShow SET ShowID = ?, Width = ? WHERE TableName = ? AND Field = ?"));
    // The list index becomes ShowID, so the columns are renumbered 0..n-1 in list order. For
    // [Code, Name, Qty], Code gets 0, Name 1 and Qty 2, whatever their stored ShowIDs were. The
    // statement is prepared once and bound per column.
    for (int i = 0; i < columns.size(); ++i)
        Database::execPrepared(update, {i, columns.at(i).width, key, columns.at(i).field});
    tx.commit();
}

void GridMetadata::storeSortMarks(const QString &key, const QList<SortKey> &marks)
{
    if (marks.isEmpty())
        return;
    // Marking column after column leaves only the last one marked; storing that end state directly
    // writes the same rows with two statements.
    const SortKey &last = marks.last();
    Transaction tx(m_db);
    // The first statement clears every other field of the key, and the second writes the last
    // entry's mark, so one row at most ends up carrying a mark.
    m_db.exec(QStringLiteral("UPDATE T_FieldShow SET ShowUp = 0 WHERE TableName = ? AND Field <> ?"),
              {key, last.field});
    m_db.exec(QStringLiteral("UPDATE T_FieldShow SET ShowUp = ? WHERE TableName = ? AND Field = ?"),
              {int(last.mark), key, last.field});
    tx.commit();
}

QStringList GridMetadata::titles(const QString &key, bool shown) const
{
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT Name FROM T_FieldShow WHERE show = ? AND TableName = ? ORDER BY ShowID"),
        {shown, key});
    QStringList titles;
    for (int r = 0; r < rows.rowCount(); ++r)
        titles << rows.value(r, QStringLiteral("Name")).toString();
    return titles;
}

void GridMetadata::storeChoice(const QString &key, const QStringList &hidden, const QStringList &shown)
{
    Transaction tx(m_db);
    // Both sides are trimmed, so " Price" and "Price " match the same rows.
    QSqlQuery update = m_db.prepare(QStringLiteral("UPDATE T_FieldShow SET show = ? WHERE TRIM(Name) = ? AND TableName = ?"));
    for (const QString &title : hidden)
        Database::execPrepared(update, {false, title.trimmed(), key});
    // The shown list is applied after the hidden one, so a title present in both lists ends up
    // shown.
    for (const QString &title : shown)
        Database::execPrepared(update, {true, title.trimmed(), key});
    tx.commit();
}

} // namespace kesvar
