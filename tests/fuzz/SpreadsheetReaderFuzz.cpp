// libFuzzer target: whatever bytes arrive, the spreadsheet reader either reads a sheet or throws
// SpreadsheetError; it never crashes, hangs or touches memory it does not own.
// Built and run by scripts/fuzz-spreadsheet.sh.
//
// Compound (.xls) files are left out: they go to FreeXL, whose 1.0.6 release over-reads a stack
// buffer on some damaged files (freexl/stack-overread.xls); fuzzing it again only finds that.

#include "core/spreadsheet/SpreadsheetReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    if (content.startsWith("\xD0\xCF\x11\xE0"))
        return 0;
    // The first byte picks the suffix, so the text reader is reached too.
    const QString name = size > 0 && (data[0] & 1) ? QStringLiteral("fuzz.csv") : QStringLiteral("fuzz.xlsx");
    try {
        const kesvar::Worksheet sheet = kesvar::SpreadsheetReader::read(content, name);
        for (int r = 1; r <= sheet.rowCount() && r <= 50; ++r)
            (void)sheet.row(r);
    } catch (const kesvar::SpreadsheetError &) {
    }
    return 0;
}
