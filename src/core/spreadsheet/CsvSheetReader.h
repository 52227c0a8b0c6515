#pragma once

#include "core/spreadsheet/Worksheet.h"

namespace kesvar::CsvSheetReader {

// Suffixes read as delimited text: csv, txt, tsv.
bool handlesSuffix(const QString &suffix);

// Reads delimited text (quoted fields may hold separators, quotes doubled and line breaks).
// Throws SpreadsheetError when the text is neither UTF-8 nor GB18030.
Worksheet read(const QByteArray &content, const QString &fileName);

} // namespace kesvar::CsvSheetReader
