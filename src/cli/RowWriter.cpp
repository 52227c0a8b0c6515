/*
 * Prints a RowSet as CSV or as a JSON array of objects keyed by column name. Both paths turn cells
 * into text through cellText, which drops the time of date-times and writes doubles through
 * Values::plainNumber; JSON first looks at the column's declared type, so a declared number column
 * stays numeric and a declared text column stays a string.
 */
#include "RowWriter.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

#include "core/data/Values.h"

namespace kesvar::cli::RowWriter {

namespace {

QString cellText(const QVariant &v)
{
    // Null cells become empty fields.
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return Values::plainNumber(v.toDouble());
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString();
}

void appendCsvField(QString &line, const QString &text)
{
    // A field is quoted only when it holds a comma, quote, CR or LF; inner quotes are doubled, so
    // a"b becomes "a""b".
    const bool plain = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
    });
    if (plain) {
        line += text;
        return;
    }
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    line += QLatin1Char('"') + quoted + QLatin1Char('"');
}

QJsonValue number(double d)
{
    // JSON has no NaN or infinity, so those become null.
    return std::isfinite(d) ? QJsonValue(d) : QJsonValue(QJsonValue::Null);
}

// A declared column writes its declared type; other rows write what the engine handed over.
QJsonValue jsonValue(const QVariant &v, const ColumnSpec *declared)
{
    if (v.isNull())
        return QJsonValue::Null;
    if (declared && declared->type == ValueType::Number) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok)
            return number(d);
    }
    if (declared && declared->type == ValueType::Text)
        return cellText(v);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (Values::isNumber(v))
        return number(v.toDouble());
    return cellText(v);
}

} // namespace


void writeCsv(QTextStream &out, const RowSet &rows)
{
    // One line buffer, reused: a ledger prints a hundred thousand lines.
    QString line;
    // Lines end in CRLF; resize(0) empties the buffer while keeping its allocation.
    auto endLine = [&] {
        line += QLatin1String("\r\n");
        out << line;
        line.resize(0); // keeps its capacity
    };
    // The header comes from the column names, quoted by the same rules as cells.
    for (int c = 0; c < rows.columnCount(); ++c) {
        if (c > 0)
            line += QLatin1Char(',');
        appendCsvField(line, rows.columns().at(c));
    }
    endLine();
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QVariantList &row = rows.row(r);
        for (int c = 0; c < rows.columnCount(); ++c) {
            if (c > 0)
                line += QLatin1Char(',');
            // value(c) gives a null QVariant for a row shorter than the column count, which prints
            // as an empty field.
            appendCsvField(line, cellText(row.value(c)));
        }
        endLine();
    }
}

void writeJson(QTextStream &out, const RowSet &rows)
{
    const ColumnSet *declaration = rows.declaration();
    QList<const ColumnSpec *> declared;
    // Specs are looked up once per column, not per cell; without a declaration every entry is null
    // and values keep the type the engine handed over.
    for (int c = 0; c < rows.columnCount(); ++c)
        declared << (declaration ? &declaration->spec(c) : nullptr);
    QJsonArray array;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QJsonObject object;
        for (int c = 0; c < rows.columnCount(); ++c)
            object.insert(rows.columns().at(c), jsonValue(rows.row(r).value(c), declared.at(c)));
        array.append(object);
    }
    // The whole array is built in memory and written as one indented document.
    out << QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

} // namespace kesvar::cli::RowWriter
