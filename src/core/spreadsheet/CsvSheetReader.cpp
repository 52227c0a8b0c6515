/*
 * Parses delimited text into a worksheet. decoded picks an encoding from a byte order mark, or
 * else by trying UTF-8 and then GB18030. separatorOf chooses comma or tab from the first line.
 * read then walks the characters once, storing each field at its separator or line break.
 */
#include "core/spreadsheet/CsvSheetReader.h"

#include "core/spreadsheet/SpreadsheetReader.h"

#include <QStringDecoder>

namespace kesvar::CsvSheetReader {

namespace {

QString decoded(const QByteArray &content, const QString &fileName)
{
    if (content.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(content.mid(3));
    if (content.startsWith("\xFF\xFE") || content.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringConverter::Utf16, QStringConverter::Flag::ConvertInitialBom);
        return utf16(content);
    }
    {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = utf8(content);
        // Stateless decoding flags any invalid UTF-8 sequence, so a GB18030 file normally fails
        // here and is tried next.
        if (!utf8.hasError())
            return text;
    }
    QStringDecoder gb18030("GB18030", QStringConverter::Flag::Stateless);
    // The GB18030 codec may be missing from the Qt build; then, as after a decoding error, the
    // file is refused.
    if (gb18030.isValid()) {
        QString text = gb18030(content);
        if (!gb18030.hasError())
            return text;
    }
    throw SpreadsheetError(SpreadsheetMessages::notASpreadsheet(fileName));
}

// Tab when the first line holds more tabs than commas outside quotes, else comma.
QChar separatorOf(const QString &text)
{
    int commas = 0;
    int tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u'\t')
            ++tabs;
    }
    // A tie goes to comma: "a\tb,c" counts one of each and splits at commas.
    return tabs > commas ? u'\t' : u',';
}

} // namespace

bool handlesSuffix(const QString &suffix)
{
    return suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0
        || suffix.compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0
        || suffix.compare(QLatin1String("tsv"), Qt::CaseInsensitive) == 0;
}

Worksheet read(const QByteArray &content, const QString &fileName)
{
    const QString text = decoded(content, fileName);
    // A NUL character marks binary content that happened to decode without error.
    if (text.contains(QChar(0)))
        throw SpreadsheetError(SpreadsheetMessages::notASpreadsheet(fileName));
    const QChar separator = separatorOf(text);

    Worksheet sheet;
    int row = 1;
    int column = 1;
    QString field;
    bool quoted = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"' && field.isEmpty()) {
            quoted = true;
        } else if (c == separator) {
            sheet.setCell(row, column++, field);
            field.clear();
        } else if (c == u'\r' || c == u'\n') {
            sheet.setCell(row, column, field);
            field.clear();
            // CR LF is one line break and a lone CR is one too; an empty line still advances the
            // row, but its empty field is not stored.
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            ++row;
            column = 1;
        } else {
            field += c;
        }
    }
    // Stores the last field when the text does not end with a line break; an unterminated quote
    // ends here with the rest of the text in its field.
    sheet.setCell(row, column, field);
    return sheet;
}

} // namespace kesvar::CsvSheetReader
