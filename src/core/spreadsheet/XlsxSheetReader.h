#pragma once

#include "core/spreadsheet/Worksheet.h"

namespace kesvar::XlsxSheetReader {

// Reads the sheet an Office Open XML workbook opens on, from the file's content (unzipped in
// memory, so no file name passes through the zip library's narrow-character paths).
// Throws SpreadsheetError.
Worksheet read(const QByteArray &content, const QString &fileName);

} // namespace kesvar::XlsxSheetReader
