/*
 * Turns a JSON object, read from a file or from standard input, into record fields for the
 * command-line commands. readJsonObject produces the object, and a JsonFields wraps it. Each read
 * call goes through take, which finds the key without regard to case and records the key's stored
 * spelling in m_used. A read assigns only when its key is present, so targets keep their earlier
 * values for absent keys. requireAllUsed has to come after every read, because it refuses any key
 * that no read consumed.
 */
#include "MasterDataJson.h"

#include "CliContext.h"
#include "core/data/DbError.h"
#include "core/masterdata/FieldValues.h"

#include <QDate>
#include <QFile>
#include <QJsonDocument>

namespace kesvar::cli {

QJsonObject readJsonObject(CliContext &context, const QString &pathOrDash)
{
    QByteArray data;
    if (pathOrDash == QLatin1String("-")) {
        // Standard input arrives as a QString, so it is encoded back to UTF-8 bytes for the JSON
        // parser.
        data = context.readStdin().toUtf8();
    } else {
        QFile file(pathOrDash);
        // A missing or unreadable file becomes a UsageError that carries Qt's own error text.
        if (!file.open(QIODevice::ReadOnly))
            throw UsageError(QStringLiteral("cannot read %1: %2").arg(pathOrDash, file.errorString()));
        data = file.readAll();
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &error);
    // Both a parse failure and a well-formed document whose top level is an array or a scalar are
    // refused with the same message.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw UsageError(QStringLiteral("%1: not a JSON object (%2)").arg(pathOrDash, error.errorString()));
    return doc.object();
}

// A linear scan where the first key matching the column without regard to case wins. If the input
// holds both "Money" and "money", only one is taken, and requireAllUsed then reports the other as
// unknown.
std::optional<QJsonValue> JsonFields::take(const QString &column)
{
    for (auto it = m_object.constBegin(); it != m_object.constEnd(); ++it) {
        if (it.key().compare(column, Qt::CaseInsensitive) == 0) {
            // The key is recorded as it is spelled in the object, not as the column is spelled,
            // because requireAllUsed compares against m_object's own keys.
            m_used << it.key();
            return it.value();
        }
    }
    return std::nullopt;
}

void JsonFields::readText(const QString &column, QString &target)
{
    // Null clears the text, since a null value's toString is empty. Booleans, arrays and objects
    // are refused.
    if (const auto value = take(column)) {
        if (value->isDouble())
            target = value->toVariant().toString(); // every digit of a code given as a number
        else if (value->isString() || value->isNull())
            target = value->toString();
        else
            throw UsageError(QStringLiteral("%1: expected a text").arg(column));
    }
}

void JsonFields::readNumber(const QString &column, std::optional<double> &target)
{
    // Null empties the optional. Text goes through FieldValues::parseNumber with the column name,
    // and any other type raises a RuleError rather than a UsageError.
    if (const auto value = take(column)) {
        if (value->isDouble())
            target = value->toDouble();
        else if (value->isNull())
            target.reset();
        else if (value->isString())
            target = FieldValues::parseNumber(value->toString(), column);
        else
            throw RuleError(QStringLiteral("%1必须是数字!").arg(column));
    }
}

void JsonFields::readBool(const QString &column, bool &target)
{
    // A number counts as true unless it is zero, so 0 gives false and 2 gives true. Text is
    // accepted only as exactly lowercase "true" or "false", so "True" or "1" is refused.
    if (const auto value = take(column)) {
        if (value->isBool())
            target = value->toBool();
        else if (value->isDouble())
            target = value->toDouble() != 0;
        else if (value->isString() && (value->toString() == QLatin1String("true") || value->toString() == QLatin1String("false")))
            target = value->toString() == QLatin1String("true");
        else
            throw UsageError(QStringLiteral("%1: expected true or false").arg(column));
    }
}

void JsonFields::readDate(const QString &column, QDate &target)
{
    if (const auto value = take(column)) {
        // Null clears the date to an invalid QDate.
        if (value->isNull()) {
            target = QDate();
            return;
        }
        // Only a four-digit year, two-digit month and two-digit day joined by hyphens parse. A
        // number or boolean turns into empty text here and is therefore refused.
        const QDate date = QDate::fromString(value->toString(), QStringLiteral("yyyy-MM-dd"));
        if (!date.isValid())
            throw UsageError(QStringLiteral("%1: expected a date yyyy-MM-dd").arg(column));
        target = date;
    }
}

void JsonFields::requireAllUsed(const QString &what) const
{
    QStringList unknown;
    for (const QString &key : m_object.keys())
        if (!m_used.contains(key))
            unknown << key;
    // All leftover keys are reported together in one error, prefixed with `what`.
    if (!unknown.isEmpty())
        throw UsageError(QStringLiteral("%1: unknown keys %2").arg(what, unknown.join(QStringLiteral(", "))));
}

} // namespace kesvar::cli
