/*
 * Turns stored cell values into the text a person sees, for all the format readers. number gives a
 * figure's shortest exact decimal form. kindOfFormat decides from a built-in id or a format code
 * whether a number format shows a plain figure, a day, a time or both. A reader finds a style's
 * kind once, then passes each numeric cell with that kind to serialDay, which falls back to number
 * for plain kinds and out-of-range serials.
 */
#include "core/spreadsheet/CellText.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace kesvar::CellText {

QString number(double value)
{
    if (!std::isfinite(value))
        return {};
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    // 'f' with the shortest precision keeps just the digits needed to read the same double back,
    // and never uses an exponent: 0.1 gives "0.1" and 1e20 gives a 21-digit integer.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

namespace {

bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

bool isBuiltInTimeFormat(int id)
{
    return (id >= 18 && id <= 21) || (id >= 45 && id <= 47);
}

// The letters of a format code that name parts of a day or a time, without quoted text, escaped
// characters, padding and fill characters and bracketed sections such as colours and locales.
QString dayLetters(const QString &code)
{
    QString letters;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == u'"') {
            i = code.indexOf(u'"', i + 1);
            if (i < 0)
                break;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // The character after a backslash, an underscore or an asterisk is escaped text,
            // padding or fill, so it is skipped even when it is a day letter: "_m" adds nothing.
            ++i;
        } else if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i);
            const QString section = code.mid(i + 1, end < 0 ? -1 : end - i - 1).toLower();
            // [h], [mm], [ss]: elapsed time
            if (!section.isEmpty() && (section.at(0) == u'h' || section.at(0) == u'm' || section.at(0) == u's')
                && section.count(section.at(0)) == section.size())
                letters += section.at(0);
            if (end < 0)
                break;
            i = end;
        } else if (c == u';') {
            break; // the first section decides
        } else {
            const QChar lower = c.toLower();
            if (lower == u'y' || lower == u'm' || lower == u'd' || lower == u'h' || lower == u's')
                letters += lower;
        }
    }
    return letters;
}

} // namespace

NumberKind kindOfFormat(int formatId, const QString &formatCode)
{
    if (formatCode.isEmpty()) {
        if (!isBuiltInDateFormat(formatId))
            return NumberKind::Plain;
        if (isBuiltInTimeFormat(formatId))
            return formatId == 22 ? NumberKind::DateTime : NumberKind::Time;
        return formatId == 22 ? NumberKind::DateTime : NumberKind::Date;
    }
    // "yyyy-mm-dd" gives the letters "yyyymmdd" and so a date; "h:mm" gives "hmm" and a time;
    // "[h]:mm:ss" gives "hmmss", also a time.
    const QString letters = dayLetters(formatCode);
    const bool hasDay = letters.contains(u'y') || letters.contains(u'd');
    const bool hasTime = letters.contains(u'h') || letters.contains(u's');
    if (hasDay)
        return hasTime ? NumberKind::DateTime : NumberKind::Date;
    if (hasTime)
        return NumberKind::Time;
    return letters.contains(u'm') ? NumberKind::Date : NumberKind::Plain;
}

QString serialDay(double serial, NumberKind kind, bool from1904)
{
    // Spreadsheet programs show days from 1900-01-01 to 9999-12-31 only.
    if (kind == NumberKind::Plain || !std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return number(serial);
    double whole = std::floor(serial);
    // Seconds round to the nearest whole second, so a fraction such as 0.999999999 reaches 86400.
    // It then carries into the next day at 00:00:00 instead of wrapping back to the start of the
    // same day.
    qint64 seconds = std::llround((serial - whole) * 86400.0);
    if (seconds >= 86400) {
        whole += 1;
        seconds -= 86400;
    }
    QDate day;
    // In the 1900 system, serials up to 59 count from 1899-12-31 (1 is 1900-01-01, 59 is
    // 1900-02-28) and serials from 61 count from 1899-12-30 (61 is 1900-03-01), which steps over
    // the invented day 60.
    if (from1904)
        day = QDate(1904, 1, 1).addDays(qint64(whole));
    else if (whole >= 61)
        day = QDate(1899, 12, 30).addDays(qint64(whole));
    else if (whole == 60)
        return kind == NumberKind::Time ? QTime(0, 0).addSecs(int(seconds)).toString(QStringLiteral("HH:mm:ss"))
                                        : QStringLiteral("1900-02-29"); // the day the 1900 system invented
    else
        day = QDate(1899, 12, 31).addDays(qint64(whole));
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    switch (kind) {
    case NumberKind::Date:
        return day.toString(QStringLiteral("yyyy-MM-dd"));
    case NumberKind::DateTime:
        return day.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + time.toString(QStringLiteral("HH:mm:ss"));
    case NumberKind::Time:
        return time.toString(QStringLiteral("HH:mm:ss"));
    case NumberKind::Plain:
        break;
    }
    return number(serial);
}

} // namespace kesvar::CellText
