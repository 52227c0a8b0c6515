/*
 * Turns raw cell values into grid text and numbers. decimalsFor maps a column's DotSize class to a
 * count of decimals from the options, accepting only 0..MaxDecimals. displayText uses that count,
 * with dayOf recognising days and toNumber reading figures and numeric text. Input that is not
 * recognised falls back to NoDecimals, an invalid date or 0 rather than failing.
 */
#include "core/grid/GridFormat.h"

#include "core/data/Decimal.h"

#include "core/data/Values.h"

#include <QDateTime>

namespace kesvar::GridFormat {

namespace {
constexpr int MaxDecimals = 10;
}

int decimalsFor(int dotSize, const SoftInfo &options)
{
    int decimals = NoDecimals;
    switch (dotSize) {
    case 1: decimals = options.dotPrice; break;
    case 2: decimals = options.dotNum; break;
    case 3: decimals = options.dotMon; break;
    default: return NoDecimals;
    }
    // A stored option of 2 gives 2; 12 or −1 gives NoDecimals.
    return decimals >= 0 && decimals <= MaxDecimals ? decimals : NoDecimals;
}

QString pattern(int decimals)
{
    if (decimals < 0 || decimals > MaxDecimals)
        return {};
    if (decimals == 0)
        return QStringLiteral("0");
    // For example, 3 gives "0.000".
    return QStringLiteral("0.") + QString(decimals, QLatin1Char('0'));
}


double toNumber(const QVariant &value, bool *ok)
{
    bool converted = false;
    double number = 0;
    if (Values::isNumber(value)) {
        number = value.toDouble();
        converted = true;
    } else if (value.typeId() == QMetaType::QString) {
        // The text is trimmed first, so " 12.5 " reads as 12.5; "abc" gives 0 with ok false.
        number = value.toString().trimmed().toDouble(&converted);
        if (!converted)
            number = 0;
    }
    if (ok)
        *ok = converted;
    return number;
}

QDate dayOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    case QMetaType::QString: {
        const QString text = value.toString();
        // Only text exactly ten characters long with '-' at index 4 and index 7 is parsed;
        // anything else, such as text with slashes, gives an invalid date.
        if (text.size() != 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
            return {};
        return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    }
    default:
        return {};
    }
}

QString displayText(const QVariant &value, int decimals, const QString &dateFormat)
{
    if (!value.isValid() || value.isNull())
        return {};
    // Yes/no values are handled before days and numbers.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    if (const QDate day = dayOf(value); day.isValid())
        return day.toString(dateFormat);
    // The number format applies only when decimals are given and the value converts; otherwise the
    // value falls through to plain text.
    if (decimals != NoDecimals) {
        // SQLite hands some figures back as text; they are formatted like any other number.
        bool ok = false;
        const double number = toNumber(value, &ok);
        if (ok)
            return Decimal::format(number, decimals);
    }
    // Without a format, a double is printed with 15 significant digits, so 0.1 + 0.2 shows as
    // "0.3" rather than its binary noise.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace kesvar::GridFormat
