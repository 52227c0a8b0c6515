/*
 * Reads the first worksheet of a compound-file workbook through FreeXL. The bytes are written to a
 * temporary file, and the workbook is opened from it and checked for protection and sheets. Each
 * cell within the sheet's dimensions then becomes text in a Worksheet. FreeXlHandle closes the
 * workbook on every exit, including the exceptions thrown along the way.
 */
#include "core/spreadsheet/XlsSheetReader.h"

#include "core/spreadsheet/CellText.h"
#include "core/spreadsheet/SpreadsheetReader.h"

#include <QFile>
#include <QTemporaryFile>
#include <freexl.h>

namespace kesvar::XlsSheetReader {

namespace {

// Closes the workbook however the reading ends.
class FreeXlHandle
{
public:
    FreeXlHandle() = default;
    ~FreeXlHandle()
    {
        if (m_handle)
            freexl_close(m_handle);
    }
    FreeXlHandle(const FreeXlHandle &) = delete;
    FreeXlHandle &operator=(const FreeXlHandle &) = delete;
    const void **out() { return &m_handle; }
    const void *get() const { return m_handle; }

private:
    const void *m_handle = nullptr;
};

// An encrypted .xlsx is a compound file too, holding the package as the stream "EncryptedPackage".
bool isEncryptedPackage(const QByteArray &content)
{
    // The stream name is stored as UTF-16LE, so the search looks for it with a zero byte after
    // each letter, anywhere in the content.
    static const QByteArray name = QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
    return content.contains(name);
}

} // namespace

Worksheet read(const QByteArray &content, const QString &fileName)
{
    QTemporaryFile copy;
    // flush puts every byte into the file before FreeXL opens it by name; the temporary file is
    // removed when copy goes out of scope.
    if (!copy.open() || copy.write(content) != content.size() || !copy.flush())
        throw SpreadsheetError(SpreadsheetMessages::cannotOpen(fileName));

    FreeXlHandle xls;
    const int opened = freexl_open(QFile::encodeName(copy.fileName()).constData(), xls.out());
    if (opened != FREEXL_OK) {
        // An encrypted package is looked for only after opening fails, and it is reported before
        // any other cause.
        if (isEncryptedPackage(content))
            throw SpreadsheetError(SpreadsheetMessages::encrypted(fileName));
        if (opened == FREEXL_INSUFFICIENT_MEMORY)
            throw SpreadsheetError(SpreadsheetMessages::tooLarge(fileName));
        throw SpreadsheetError(opened == FREEXL_BIFF_WORKBOOK_NOT_FOUND ? SpreadsheetMessages::notASpreadsheet(fileName)
                                                                        : SpreadsheetMessages::damaged(fileName));
    }
    unsigned int password = 0;
    if (freexl_get_info(xls.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
        throw SpreadsheetError(SpreadsheetMessages::encrypted(fileName));
    unsigned int sheets = 0;
    if (freexl_get_info(xls.get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        throw SpreadsheetError(SpreadsheetMessages::empty(fileName));
    unsigned int rows = 0;
    unsigned short columns = 0;
    // Sheet index 0 selects the first sheet; rows and columns give the size the loop walks.
    if (freexl_select_active_worksheet(xls.get(), 0) != FREEXL_OK
        || freexl_worksheet_dimensions(xls.get(), &rows, &columns) != FREEXL_OK)
        throw SpreadsheetError(SpreadsheetMessages::damaged(fileName));

    Worksheet sheet;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            // Any cell FreeXL cannot return marks the whole file as damaged rather than leaving a
            // gap.
            if (freexl_get_cell_value(xls.get(), r, c, &cell) != FREEXL_OK)
                throw SpreadsheetError(SpreadsheetMessages::damaged(fileName));
            QString text;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                text = QString::number(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = CellText::number(cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE: // FreeXL writes days as yyyy-mm-dd, with hh:mm:ss for a moment
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = QString::fromUtf8(cell.value.text_value);
                break;
            // Empty and other cell types leave the text empty, which setCell ignores.
            default:
                break;
            }
            // FreeXL counts from 0, the worksheet from 1.
            sheet.setCell(int(r) + 1, int(c) + 1, text);
        }
    }
    return sheet;
}

} // namespace kesvar::XlsSheetReader
