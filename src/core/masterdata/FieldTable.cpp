/*
 * Converts between text, stored values and bound values for the FieldTable templates. The text
 * parsers refuse bad input with a RuleError naming the column. The bound helpers turn an absent
 * number or an invalid date into a typed NULL.
 */
#include "core/masterdata/FieldTable.h"

#include "core/data/DbError.h"
#include "core/data/Values.h"
#include "core/masterdata/FieldValues.h"

namespace kesvar::FieldTableSupport {

std::optional<double> numberFromText(const QString &text, const QString &column)
{
    return FieldValues::parseNumber(text, column);
}

QDate dateFromText(const QString &text, const QString &column)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Only the first ten characters are read, so a text with a time after the date still parses.
    const QDate date = QDate::fromString(trimmed.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw RuleError(QStringLiteral("%1必须是日期(yyyy-MM-dd)!").arg(column));
    return date;
}

bool boolFromText(const QString &text, const QString &column)
{
    // Case folding lets TRUE and False match too, and an empty text means no.
    const QString value = text.trimmed().toCaseFolded();
    if (value.isEmpty() || value == QLatin1String("0") || value == QLatin1String("false") || value == QStringLiteral("否"))
        return false;
    if (value == QLatin1String("1") || value == QLatin1String("true") || value == QStringLiteral("是"))
        return true;
    throw RuleError(QStringLiteral("%1必须是\"是\"或\"否\"!").arg(column));
}

QVariant boundNumber(const std::optional<double> &value)
{
    return FieldValues::boundNumber(value);
}

QVariant boundDate(const QDate &date)
{
    // A null QVariant typed as QDate binds as NULL for an empty date.
    return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate));
}

std::optional<double> storedNumber(const QVariant &value)
{
    return Values::optionalNumber(value);
}

} // namespace kesvar::FieldTableSupport
