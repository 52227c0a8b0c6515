#include "core/bills/AmountInCapitals.h"

#include "core/data/Decimal.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace kesvar {

namespace {

const QString Digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

// Unit of the digit at `position` (-2 = cents, -1 = tenths, 0 = units of 元, 1 = tens, ...).
// Every fourth position from 元 on is a section: 元, 万, 亿, then 万 and 亿 in turn.
QString unitAt(int position)
{
    switch (position) {
    case -2: return QStringLiteral("分");
    case -1: return QStringLiteral("角");
    case 0: return QStringLiteral("元");
    default: break;
    }
    switch (position % 4) {
    case 1: return QStringLiteral("拾");
    case 2: return QStringLiteral("佰");
    case 3: return QStringLiteral("仟");
    default: return (position / 4) % 2 == 1 ? QStringLiteral("万") : QStringLiteral("亿");
    }
}

bool isSection(int position) { return position >= 0 && position % 4 == 0; }

// 元 and 亿 count everything above them (壹万亿元 has nothing in its 元 or 亿 section), 万 only its own
// four digits.
bool sectionWritten(const QList<int> &digits, int position)
{
    const bool tenThousands = (position / 4) % 2 == 1;
    const int end = tenThousands ? std::min<int>(position + 4, digits.size() - 2) : digits.size() - 2;
    for (int p = position; p < end; ++p)
        if (digits.at(p + 2) != 0)
            return true;
    return false;
}

} // namespace

QString AmountInCapitals(double amount)
{
    if (!std::isfinite(amount))
        return {};
    QString text = Decimal::format(amount, 2);
    QString sign;
    if (text.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        text.remove(0, 1);
    }
    const QString prefix = sign + QStringLiteral("人民币");

    // digits.at(position + 2): the digit at `position`, cents first
    QList<int> digits;
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (text.at(i) != QLatin1Char('.'))
            digits << text.at(i).digitValue();
    int highest = -3; // position of the highest non-zero digit
    for (int p = int(digits.size()) - 3; p >= -2 && highest < -2; --p)
        if (digits.at(p + 2) != 0)
            highest = p;
    if (highest < -2)
        return prefix + QStringLiteral("零元整");

    QString result;
    for (int position = -2; position <= highest; ++position) {
        const int digit = digits.at(position + 2);
        if (isSection(position)) {
            // a zero at a section never writes 零
            if (sectionWritten(digits, position))
                result.prepend((digit != 0 ? Digits.at(digit) : QString()) + unitAt(position));
        } else if (digit != 0) {
            result.prepend(Digits.at(digit) + unitAt(position));
        } else if (position > -2 && digits.at(position + 1) != 0) {
            result.prepend(Digits.at(0));
        }
    }
    return text.endsWith(QLatin1String(".00")) ? prefix + result + QStringLiteral("整") : prefix + result;
}

} // namespace kesvar
