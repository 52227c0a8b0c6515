#include "core/data/Values.h"

#include "core/data/Decimal.h"

#include <cmath>

namespace kesvar::Values {

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

std::optional<double> optionalNumber(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    return value.toDouble();
}

QString plainNumber(double value)
{
    if (!std::isfinite(value))
        return {};
    if (value == 0)
        return QStringLiteral("0");
    // A double holds 15 significant decimal digits: decimals beyond them would print the binary
    // noise of a large figure (2664372.62 as "2664372.6200000001"). Below 10,000 they leave more
    // than the ten decimals written at most.
    const double magnitude = std::fabs(value);
    const int places = magnitude < 10000 ? 10 : qBound(0, 15 - (int(std::floor(std::log10(magnitude))) + 1), 10);
    // Reports print hundreds of thousands of figures, and most need no rounding: when the text of
    // fifteen significant digits has no more decimals than allowed, it is the figure already.
    const QString shortest = QString::number(value, 'g', 15);
    if (!shortest.contains(QLatin1Char('e'))) {
        const qsizetype point = shortest.indexOf(QLatin1Char('.'));
        if (point < 0 || shortest.size() - point - 1 <= places)
            return shortest;
    }
    QString text = Decimal::format(value, places);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

} // namespace kesvar::Values
