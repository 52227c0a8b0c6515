/*
 * Turns a cell value into display text. apply chooses by the value's type. Numbers go to
 * formatNumber, which reads either a printf-like format such as "%.2n" or a picture such as
 * "#,##0.00" and otherwise falls back to Values::plainNumber. Dates show as yyyy-MM-dd, and
 * booleans as 是 or 否.
 */
#include "core/report/DisplayFormat.h"

#include "core/data/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include "core/data/Values.h"

namespace kesvar::report::DisplayFormat {

namespace {

// Sign and fraction are split off and commas are inserted into the whole part from the right.
// "-1234567.5": whole "1234567" gets a comma at 4, then at 1, giving "-1,234,567.5". Because the
// loop needs i > 0, "123" gets no leading comma.
QString groupThousands(const QString &fixed)
{
    const bool negative = fixed.startsWith(QLatin1Char('-'));
    QString digits = negative ? fixed.mid(1) : fixed;
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + whole + fraction;
}

QString formatNumber(double value, const QString &formatText)
{
    QString format = formatText.trimmed();
    // A leading "#n" (any case) is dropped before the format is read.
    if (format.startsWith(QLatin1String("#n"), Qt::CaseInsensitive))
        format = format.mid(2);
    if (format.isEmpty())
        return Values::plainNumber(value);

    // The optional '-' and width are ignored. Places default to 2 when no ".digits" are given:
    // "%.3f" is fixed with 3 places, "%n" and "%m" are grouped with 2, "%d" has no decimals, and
    // "%g" falls through to plainNumber.
    static const QRegularExpression printfStyle(QStringLiteral("^%-?(\\d*)(?:\\.(\\d+))?([fFnNdDgGmM])$"));
    const QRegularExpressionMatch m = printfStyle.match(format);
    if (m.hasMatch()) {
        const QChar kind = m.captured(3).at(0).toLower();
        const int places = m.captured(2).isEmpty() ? 2 : m.captured(2).toInt();
        switch (kind.unicode()) {
        case 'f': return Decimal::format(value, places);
        case 'n':
        case 'm': return groupThousands(Decimal::format(value, places));
        case 'd': return Decimal::format(value, 0);
        default: return Values::plainNumber(value);
        }
    }

    // A picture needs a '0' before any point. Its places are the count of '0' or '#' after the
    // point, and any comma turns on grouping. "#,##0.00" gives 2 grouped places, and "0" gives a
    // whole number.
    static const QRegularExpression picture(QStringLiteral("^[#0,]*0(?:\\.([0#]+))?$"));
    const QRegularExpressionMatch p = picture.match(format);
    if (p.hasMatch()) {
        const QString fixed = Decimal::format(value, int(p.captured(1).size()));
        return format.contains(QLatin1Char(',')) ? groupThousands(fixed) : fixed;
    }
    return Values::plainNumber(value);
}

} // namespace



QString apply(const QVariant &value, const QString &format)
{
    // Invalid and null values both show as empty text.
    if (!value.isValid() || value.isNull())
        return {};
    if (Values::isNumber(value))
        return formatNumber(value.toDouble(), format);
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Only the date part of a date-time is shown.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("是") : QStringLiteral("否");
    return value.toString();
}

} // namespace kesvar::report::DisplayFormat
