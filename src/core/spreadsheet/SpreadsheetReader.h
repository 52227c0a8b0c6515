#pragma once

#include "core/spreadsheet/Worksheet.h"

#include <QByteArray>
#include <QString>

namespace kesvar {

// Reads the worksheet an import works on, as the cells' displayed texts:
// - .xlsx (Office Open XML): the sheet the workbook opens on; shared and inline strings, numbers,
//   booleans, error values, days by their number format;
// - .xls (Excel 97-2003): the first sheet;
// - .csv and .txt: UTF-8 with or without byte order mark, UTF-16 with its mark, otherwise GB18030
//   as Chinese spreadsheet programs save it; separated by commas or tabs, whichever the first line uses.
// The kind is taken from the file's content, so a workbook with the wrong suffix still reads;
// only text files are told by their suffix. Throws SpreadsheetError for a file that is missing,
// not a spreadsheet, encrypted, damaged or truncated, or has no cell at all.
class SpreadsheetReader
{
public:
    static Worksheet read(const QString &filePath);

    // The same from a file's content; `fileName` names it in messages and gives the suffix.
    static Worksheet read(const QByteArray &content, const QString &fileName);

    // Files larger than this are refused before reading (a sheet this large is no import).
    static constexpr qint64 MaxFileSize = 256LL * 1024 * 1024;
};

// The messages of SpreadsheetError, shared by the readers of the different formats.
namespace SpreadsheetMessages {
QString cannotOpen(const QString &fileName);
QString notASpreadsheet(const QString &fileName);
QString encrypted(const QString &fileName);
QString damaged(const QString &fileName);
QString tooLarge(const QString &fileName);
QString empty(const QString &fileName);
} // namespace SpreadsheetMessages

} // namespace kesvar
