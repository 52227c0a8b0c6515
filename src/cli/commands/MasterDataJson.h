#pragma once

#include "core/masterdata/FieldTable.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

namespace kesvar::cli {

class CliContext;

// A JSON object given as a file path or "-" (standard input); an unreadable or malformed input is
// a usage error. The one reader of every command that takes JSON.
QJsonObject readJsonObject(CliContext &context, const QString &pathOrDash);

// The keys of one input object, matched to column names without regard to letter case. Keys that
// no reader asked for are reported, so a misspelt column is not silently ignored.
class JsonFields
{
public:
    explicit JsonFields(QJsonObject object) : m_object(std::move(object)) {}

    std::optional<QJsonValue> take(const QString &column);
    // Texts, numbers and yes/no values; a number may also come as text. Refusals name the column.
    void readText(const QString &column, QString &target);
    void readNumber(const QString &column, std::optional<double> &target);
    void readBool(const QString &column, bool &target);
    void readDate(const QString &column, QDate &target);
    // Every editable field of `table` present in the object, read by its type.
    template<typename Record>
    void readFields(const FieldTable<Record> &table, Record &record);
    // UsageError when keys are left that no reader asked for.
    void requireAllUsed(const QString &what) const;

private:
    QJsonObject m_object;
    QStringList m_used;
};

template<typename Record>
void JsonFields::readFields(const FieldTable<Record> &table, Record &record)
{
    for (const Field<Record> &f : table.fields()) {
        if (!f.editable)
            continue;
        if (auto text = std::get_if<QString Record::*>(&f.member))
            readText(f.column, record.*(*text));
        else if (auto number = std::get_if<std::optional<double> Record::*>(&f.member))
            readNumber(f.column, record.*(*number));
        else if (auto date = std::get_if<QDate Record::*>(&f.member))
            readDate(f.column, record.*(*date));
        else if (auto flag = std::get_if<bool Record::*>(&f.member))
            readBool(f.column, record.*(*flag));
    }
}

} // namespace kesvar::cli
