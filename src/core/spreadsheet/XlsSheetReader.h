#pragma once

#include "core/spreadsheet/Worksheet.h"

namespace kesvar::XlsSheetReader {

// Reads the first sheet of an Excel 97-2003 workbook (FreeXL, which reads from a file: the content
// passes through a temporary file). Throws SpreadsheetError.
Worksheet read(const QByteArray &content, const QString &fileName);

} // namespace kesvar::XlsSheetReader
