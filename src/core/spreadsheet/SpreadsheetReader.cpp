/*
 * Opens a file, applies the size limit and sends its bytes to the reader for its kind. Failures
 * become a SpreadsheetError whose message names the file's name only; the path form also logs the
 * full path and rethrows.
 */
#include "core/spreadsheet/SpreadsheetReader.h"

#include "core/app/LogCategories.h"
#include "core/spreadsheet/CsvSheetReader.h"
#include "core/spreadsheet/XlsSheetReader.h"
#include "core/spreadsheet/XlsxSheetReader.h"

#include <QFile>
#include <QFileInfo>

namespace kesvar {

namespace SpreadsheetMessages {
// The message texts are in Chinese and take the file name they are given.
QString cannotOpen(const QString &fileName)
{
    return QStringLiteral("无法打开文件“%1”，请确认文件存在且没有被其他程序独占。").arg(fileName);
}
QString notASpreadsheet(const QString &fileName)
{
    return QStringLiteral("文件“%1”不是可以导入的电子表格（支持 .xlsx、.xls 和 .csv 文件）。").arg(fileName);
}
QString encrypted(const QString &fileName)
{
    return QStringLiteral("文件“%1”设有密码，请在电子表格程序中取消密码后再导入。").arg(fileName);
}
QString damaged(const QString &fileName)
{
    return QStringLiteral("文件“%1”已损坏或不完整，无法读取。").arg(fileName);
}
QString tooLarge(const QString &fileName)
{
    return QStringLiteral("文件“%1”太大，无法导入。").arg(fileName);
}
QString empty(const QString &fileName)
{
    return QStringLiteral("文件“%1”中没有任何数据。").arg(fileName);
}
} // namespace SpreadsheetMessages

Worksheet SpreadsheetReader::read(const QString &filePath)
{
    const QString name = QFileInfo(filePath).fileName();
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSpreadsheet).noquote() << "cannot open" << filePath << ":" << file.errorString();
        throw SpreadsheetError(SpreadsheetMessages::cannotOpen(name), file.errorString());
    }
    // Checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > MaxFileSize)
        throw SpreadsheetError(SpreadsheetMessages::tooLarge(name));
    const QByteArray content = file.readAll();
    // A short read, as when the file shrinks or fails while being read, is reported like a file
    // that cannot be opened.
    if (content.size() != file.size())
        throw SpreadsheetError(SpreadsheetMessages::cannotOpen(name), file.errorString());
    try {
        return read(content, name);
    } catch (const SpreadsheetError &e) {
        // The inner read knows only the file name, so the full path is logged here before the same
        // exception goes on.
        qCWarning(lcSpreadsheet).noquote() << "cannot read" << filePath << "as a spreadsheet:" << e.logText();
        throw;
    }
}

Worksheet SpreadsheetReader::read(const QByteArray &content, const QString &fileName)
{
    if (content.isEmpty())
        throw SpreadsheetError(SpreadsheetMessages::empty(fileName));
    // Repeated here for callers that pass content without going through the path form.
    if (content.size() > MaxFileSize)
        throw SpreadsheetError(SpreadsheetMessages::tooLarge(fileName));

    Worksheet sheet;
    // Workbooks are told by their first bytes, so a misnamed .xlsx or .xls still reads; only text
    // needs a csv, txt or tsv suffix.
    if (content.startsWith("PK\x03\x04"))
        sheet = XlsxSheetReader::read(content, fileName);
    else if (content.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        sheet = XlsSheetReader::read(content, fileName);
    else if (CsvSheetReader::handlesSuffix(QFileInfo(fileName).suffix()))
        sheet = CsvSheetReader::read(content, fileName);
    else
        throw SpreadsheetError(SpreadsheetMessages::notASpreadsheet(fileName));

    // A file whose cells are all empty counts as having no data, whatever its format.
    if (sheet.rowCount() == 0)
        throw SpreadsheetError(SpreadsheetMessages::empty(fileName));
    return sheet;
}

} // namespace kesvar
