#pragma once

#include "core/data/RowSet.h"
#include "core/data/Schema.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <variant>
#include <vector>

namespace kesvar {

// How a master-data field is held in its record and read from text.
enum class FieldType { Text, Number, Date, Bool };

// One column of a master-data table and the record member that holds it. The length is the
// column's size in the schema description (0: no limit), never written a second time.
template<typename Record>
struct Field
{
    using Member = std::variant<std::monostate, QString Record::*, std::optional<double> Record::*, QDate Record::*,
                                bool Record::*>;

    QString column; // as in the schema ("GoodsCode")
    Member member;  // monostate: listed, not held in the record (the row id, a column kept for others)
    FieldType type;
    int length;     // characters a text may hold; 0 for no limit and for non-texts
    bool trimmed;   // surrounding blanks removed before a save (codes and names: keys and copies elsewhere)
    bool editable;  // written by insert and update; false for the id and the disabled flag

    // The record's value as a bound statement value: NULL for an absent number or date.
    QVariant boundValue(const Record &record) const;
    // Sets the member from a value read from the store (SQLite gives dates as text).
    void setFromStore(Record &record, const QVariant &value) const;
};

// The fields of one master-data table, in the order its list shows them. Builds the table's select
// list, insert and update statements and reads rows into records; the editors take their lengths,
// the command line its JSON keys and the spreadsheet import its target columns from it.
template<typename Record>
class FieldTable
{
public:
    // `fields` name columns of `table`; lengths are filled from the schema description.
    FieldTable(QString table, QString flagColumn, std::vector<Field<Record>> fields);

    const QString &table() const { return m_table; }
    const std::vector<Field<Record>> &fields() const { return m_fields; }
    // The field of that column, matched without regard to letter case, or nullptr.
    const Field<Record> *field(const QString &column) const;
    // The column's length (0 for no limit, also for an unknown column).
    int length(const QString &column) const;

    QStringList columns() const;          // every listed column
    QStringList editableColumns() const;  // the columns insert and update write
    QStringList dateColumns() const;

    // "SELECT <every column> FROM <table>"
    QString selectStatement() const;
    // Inserts the editable columns; the disabled flag is written FALSE, never left NULL.
    QString insertStatement() const;
    // Rewrites the editable columns of the row whose `keyColumn` equals the last bound value.
    QString updateStatement(const QString &keyColumn) const;
    // The editable columns' values in statement order.
    QVariantList editableValues(const Record &record) const;

    Record fromRow(const RowSet &rows, int row) const;
    // Sets the editable field of that column from text (FieldText::set); false for a column that is
    // not an editable field of this table.
    bool setFromText(Record &record, const QString &column, const QString &text) const;
    // Trims the text fields marked trimmed.
    void trim(Record &record) const;

private:
    template<typename Predicate>
    QStringList columnsWhere(Predicate wanted) const;

    QString m_table;
    QString m_flagColumn;
    std::vector<Field<Record>> m_fields;
};

namespace FieldText {
// Sets a field from the text a user typed or a spreadsheet cell holds: a number (empty: absent), a
// date yyyy-MM-dd (empty: none), a yes/no ("1", "0", "true", "false", "是", "否"; empty: no) or a
// text as it stands. RuleError naming the column for a text that is not of the field's type.
// Fields without a member are ignored.
template<typename Record>
void set(const Field<Record> &field, Record &record, const QString &text);
} // namespace FieldText

} // namespace kesvar

// ---- implementation ----------------------------------------------------------------------------

namespace kesvar {

namespace FieldTableSupport {
std::optional<double> numberFromText(const QString &text, const QString &column);
QDate dateFromText(const QString &text, const QString &column);
bool boolFromText(const QString &text, const QString &column);
QVariant boundNumber(const std::optional<double> &value);
QVariant boundDate(const QDate &date);
std::optional<double> storedNumber(const QVariant &value);
} // namespace FieldTableSupport

template<typename Record>
QVariant Field<Record>::boundValue(const Record &record) const
{
    using namespace FieldTableSupport;
    if (auto text = std::get_if<QString Record::*>(&member))
        return record.*(*text);
    if (auto number = std::get_if<std::optional<double> Record::*>(&member))
        return boundNumber(record.*(*number));
    if (auto date = std::get_if<QDate Record::*>(&member))
        return boundDate(record.*(*date));
    if (auto flag = std::get_if<bool Record::*>(&member))
        return record.*(*flag);
    return {};
}

template<typename Record>
void Field<Record>::setFromStore(Record &record, const QVariant &value) const
{
    if (auto text = std::get_if<QString Record::*>(&member))
        record.*(*text) = value.toString();
    else if (auto number = std::get_if<std::optional<double> Record::*>(&member))
        record.*(*number) = FieldTableSupport::storedNumber(value);
    else if (auto date = std::get_if<QDate Record::*>(&member))
        record.*(*date) = value.toDate();
    else if (auto flag = std::get_if<bool Record::*>(&member))
        record.*(*flag) = value.toBool();
}

template<typename Record>
FieldTable<Record>::FieldTable(QString table, QString flagColumn, std::vector<Field<Record>> fields)
    : m_table(std::move(table)), m_flagColumn(std::move(flagColumn)), m_fields(std::move(fields))
{
    for (Field<Record> &f : m_fields)
        f.length = Schema::textLength(m_table, f.column);
}

template<typename Record>
const Field<Record> *FieldTable<Record>::field(const QString &column) const
{
    for (const Field<Record> &f : m_fields)
        if (f.column.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

template<typename Record>
int FieldTable<Record>::length(const QString &column) const
{
    const Field<Record> *f = field(column);
    return f ? f->length : 0;
}

template<typename Record>
template<typename Predicate>
QStringList FieldTable<Record>::columnsWhere(Predicate wanted) const
{
    QStringList names;
    for (const Field<Record> &f : m_fields)
        if (wanted(f))
            names << f.column;
    return names;
}

template<typename Record>
QStringList FieldTable<Record>::columns() const
{
    return columnsWhere([](const Field<Record> &) { return true; });
}

template<typename Record>
QStringList FieldTable<Record>::editableColumns() const
{
    return columnsWhere([](const Field<Record> &f) { return f.editable; });
}

template<typename Record>
QStringList FieldTable<Record>::dateColumns() const
{
    return columnsWhere([](const Field<Record> &f) { return f.type == FieldType::Date; });
}

template<typename Record>
QString FieldTable<Record>::selectStatement() const
{
    return QStringLiteral("SELECT %1 FROM %2").arg(columns().join(QStringLiteral(", ")), m_table);
}

template<typename Record>
QString FieldTable<Record>::insertStatement() const
{
    const QStringList names = editableColumns();
    QStringList marks;
    for (qsizetype i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4, FALSE)")
        .arg(m_table, names.join(QStringLiteral(", ")), m_flagColumn, marks.join(QStringLiteral(", ")));
}

template<typename Record>
QString FieldTable<Record>::updateStatement(const QString &keyColumn) const
{
    QStringList assignments;
    for (const QString &name : editableColumns())
        assignments << name + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(m_table, assignments.join(QStringLiteral(", ")), keyColumn);
}

template<typename Record>
QVariantList FieldTable<Record>::editableValues(const Record &record) const
{
    QVariantList values;
    for (const Field<Record> &f : m_fields)
        if (f.editable)
            values << f.boundValue(record);
    return values;
}

template<typename Record>
Record FieldTable<Record>::fromRow(const RowSet &rows, int row) const
{
    Record record;
    for (const Field<Record> &f : m_fields)
        f.setFromStore(record, rows.value(row, f.column));
    return record;
}

template<typename Record>
bool FieldTable<Record>::setFromText(Record &record, const QString &column, const QString &text) const
{
    const Field<Record> *f = field(column);
    if (!f || !f->editable)
        return false;
    FieldText::set(*f, record, text);
    return true;
}

template<typename Record>
void FieldTable<Record>::trim(Record &record) const
{
    for (const Field<Record> &f : m_fields)
        if (auto text = std::get_if<QString Record::*>(&f.member); text && f.trimmed)
            record.*(*text) = (record.*(*text)).trimmed();
}

template<typename Record>
void FieldText::set(const Field<Record> &field, Record &record, const QString &text)
{
    using namespace FieldTableSupport;
    if (auto member = std::get_if<QString Record::*>(&field.member))
        record.*(*member) = text;
    else if (auto number = std::get_if<std::optional<double> Record::*>(&field.member))
        record.*(*number) = numberFromText(text, field.column);
    else if (auto date = std::get_if<QDate Record::*>(&field.member))
        record.*(*date) = dateFromText(text, field.column);
    else if (auto flag = std::get_if<bool Record::*>(&field.member))
        record.*(*flag) = boolFromText(text, field.column);
}

} // namespace kesvar
