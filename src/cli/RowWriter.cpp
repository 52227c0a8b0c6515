#include "RowWriter.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "core/data/Values.h"

namespace kesvar::cli::RowWriter {

namespace {

QString cellText(const QVariant &v)
{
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

QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QJsonValue number(double d)
{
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
    QStringList header;
    for (const QString &c : rows.columns())
        header << csvField(c);
    out << header.join(QLatin1Char(',')) << "\r\n";
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rows.columnCount(); ++c)
            cells << csvField(cellText(rows.row(r).value(c)));
        out << cells.join(QLatin1Char(',')) << "\r\n";
    }
}

void writeJson(QTextStream &out, const RowSet &rows)
{
    const ColumnSet *declaration = rows.declaration();
    QList<const ColumnSpec *> declared;
    for (int c = 0; c < rows.columnCount(); ++c)
        declared << (declaration ? &declaration->spec(c) : nullptr);
    QJsonArray array;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QJsonObject object;
        for (int c = 0; c < rows.columnCount(); ++c)
            object.insert(rows.columns().at(c), jsonValue(rows.row(r).value(c), declared.at(c)));
        array.append(object);
    }
    out << QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}

} // namespace kesvar::cli::RowWriter
