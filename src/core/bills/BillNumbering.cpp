/*
 * Issues bill codes of the form stem, "-" and a four-digit running number, by reading the highest
 * stored code of the stem and adding one. NewBillCode builds the stem from a prefix and a date,
 * and nextFreeCodeLike cuts it out of an existing code; both end in nextAfterHighest, which asks
 * highestSequence and stops at MaxPerDay. CodeColumn chooses the table and column that are read.
 * The code only reads, so it reserves no number.
 */
#include "core/bills/BillNumbering.h"

#include "core/data/Database.h"
#include "core/data/DbError.h"

#include <QRegularExpression>

namespace kesvar::BillNumbering {

namespace {

// Example: the highest stored code is XC-2026-12-11-0041, so next is 42 and the result is
// XC-2026-12-11-0042. At 9999 the next value, 10000, throws instead of making a five-digit code.
QString nextAfterHighest(const Database &db, const QString &stemText, const CodeColumn &codes)
{
    const int next = highestSequence(db, stemText, codes) + 1;
    if (next > MaxPerDay)
        throw RuleError(QStringLiteral("当天此类单据已达到9999张，不能再增加单据！"));
    return stemText + QLatin1Char('-') + PadSequence(QString::number(next));
}

} // namespace

int highestSequence(const Database &db, const QString &stemText, const CodeColumn &codes)
{
    // Codes of one stem differ only in their last four digits, so the text maximum is the highest.
    // The range lets the engine seek in the code's index; a pattern alone read every bill's code.
    const QString sql = QStringLiteral("SELECT MAX(%3) FROM %4 WHERE %3 >= ? AND %3 <= ? AND %3 %1 ?%2")
                            .arg(db.dialect().likeOperator(), db.dialect().likeEscape(), codes.column, codes.table);
    // These bounds enclose every four-digit number of the stem. The escaped starts-with pattern
    // also requires the literal "stem-" prefix.
    const QString first = stemText + QStringLiteral("-0000"), last = stemText + QStringLiteral("-9999");
    const QVariant highest = db.scalar(sql, {first, last, startsWithPattern(stemText + QLatin1Char('-'))});
    // MAX gives NULL when no code matches, so the first code of a day is 0001. For stem
    // XC-2026-12-11 (13 characters), mid(14, 4) takes the running number.
    return highest.isNull() ? 0 : highest.toString().mid(stemText.size() + 1, 4).toInt();
}

QString PadSequence(const QString &digits)
{
    // Longer input is returned unchanged, for example "12345".
    if (digits.size() >= 4)
        return digits;
    return QString(4 - digits.size(), QLatin1Char('0')) + digits;
}

QString stem(const QString &prefix, const QDate &date)
{
    return prefix + QLatin1Char('-') + date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString NewBillCode(const Database &db, const QString &prefix, const QDate &date, const CodeColumn &codes)
{
    return nextAfterHighest(db, stem(prefix, date), codes);
}

QString nextFreeCodeLike(const Database &db, const QString &code, const CodeColumn &codes)
{
    // The pattern requires two characters, a date and a four-digit number. Capture 1 is the stem,
    // so "XC-2026-12-11-0007" yields "XC-2026-12-11". Any other form returns an empty QString.
    static const QRegularExpression numbered(QStringLiteral("^(.{2}-\\d{4}-\\d{2}-\\d{2})-\\d{4}$"));
    const QRegularExpressionMatch match = numbered.match(code);
    if (!match.hasMatch())
        return {};
    return nextAfterHighest(db, match.captured(1), codes);
}

} // namespace kesvar::BillNumbering
