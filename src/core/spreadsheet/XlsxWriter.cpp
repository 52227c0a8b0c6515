/*
 * Writes one sheet of an .xlsx file through libxlsxwriter in constant-memory mode. write() checks
 * the row limit, opens the workbook and hands the sheet to a SheetWriter, which prepares
 * per-column formats and then writes widths, title rows, each data row taken from content.row, and
 * an optional footer. Rows must go out in ascending order, because constant-memory mode flushes
 * each row before the next one starts. The Workbook guard closes the book on any exit. On cancel
 * or error the book is closed explicitly and the file removed.
 */
#include "core/spreadsheet/XlsxWriter.h"

#include "core/data/Decimal.h"
#include "core/grid/GridFormat.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <xlsxwriter.h>
#include "core/data/Values.h"

namespace kesvar {

namespace {

// Spreadsheet programs refuse sheets with more rows than this.
constexpr int MaxSheetRows = 1048576;

// Closes the workbook unless book was reset to null after an explicit close, so a book is never
// closed twice.
struct Workbook
{
    lxw_workbook *book = nullptr;
    ~Workbook()
    {
        if (book)
            workbook_close(book);
    }
};

class SheetWriter
{
public:
    // Formats are made up front and indexed by column number. A column's plain format stays null
    // when GridFormat::pattern gives an empty pattern, so its cells use the default format. Its
    // footer format is always bold and carries the same pattern.
    SheetWriter(lxw_workbook *book, lxw_worksheet *sheet, const QList<SheetColumn> &columns)
        : m_sheet(sheet), m_columns(columns)
    {
        m_title = workbook_add_format(book);
        format_set_bold(m_title);
        format_set_align(m_title, LXW_ALIGN_CENTER);
        format_set_align(m_title, LXW_ALIGN_VERTICAL_CENTER);
        format_set_border(m_title, LXW_BORDER_THIN);
        m_footerText = workbook_add_format(book);
        format_set_bold(m_footerText);
        for (const SheetColumn &c : columns) {
            lxw_format *plain = nullptr;
            lxw_format *footer = workbook_add_format(book);
            format_set_bold(footer);
            const QByteArray pattern = GridFormat::pattern(c.decimals).toUtf8();
            if (!pattern.isEmpty()) {
                plain = workbook_add_format(book);
                format_set_num_format(plain, pattern.constData());
                format_set_num_format(footer, pattern.constData());
            }
            m_cellFormats.append(plain);
            m_footerFormats.append(footer);
        }
    }

    // Title rows; returns the number of rows they take.
    int writeTitles()
    {
        bool grouped = false;
        for (const SheetColumn &c : m_columns)
            grouped = grouped || !c.groupTitle.isEmpty();
        if (!grouped) {
            for (int c = 0; c < m_columns.size(); ++c)
                writeText(0, c, m_columns.at(c).title, m_title);
            return 1;
        }
        // Constant-memory writing finishes a row before the next begins, so the upper row is
        // written completely first: one merged cell per run of neighbouring columns with the same
        // group, and the title of a column without a group (its lower cell stays blank).
        int c = 0;
        while (c < m_columns.size()) {
            const QString group = m_columns.at(c).groupTitle;
            int last = c;
            // Extends the run while the next column has the same non-empty group. For groups "",
            // "A", "A", "B": column 0 gets its own title, columns 1–2 become one merged "A" cell,
            // and column 3 gets a plain "B" cell, since a one-column merge is not written.
            while (!group.isEmpty() && last + 1 < m_columns.size() && m_columns.at(last + 1).groupTitle == group)
                ++last;
            if (group.isEmpty())
                writeText(0, c, m_columns.at(c).title, m_title);
            else if (last > c)
                check(worksheet_merge_range(m_sheet, 0, c, 0, last, group.toUtf8().constData(), m_title));
            else
                writeText(0, c, group, m_title);
            c = last + 1;
        }
        // In the lower row, ungrouped columns get a blank cell in the title format, so the
        // bordered title block has no gaps.
        for (int col = 0; col < m_columns.size(); ++col) {
            if (m_columns.at(col).groupTitle.isEmpty())
                check(worksheet_write_blank(m_sheet, 1, col, m_title));
            else
                writeText(1, col, m_columns.at(col).title, m_title);
        }
        return 2;
    }

    void setWidths()
    {
        for (int c = 0; c < m_columns.size(); ++c)
            check(worksheet_set_column_pixels(m_sheet, c, c, uint32_t(qMax(8, m_columns.at(c).widthPixels)), nullptr));
    }

    void writeRow(int sheetRow, const QVariantList &cells, bool footer)
    {
        // Stops at the shorter of columns and cells: extra cells are dropped and missing trailing
        // cells stay empty.
        for (int c = 0; c < m_columns.size() && c < cells.size(); ++c)
            writeCell(sheetRow, c, cells.at(c), footer ? m_footerFormats.at(c) : m_cellFormats.at(c), footer);
    }

private:
    void writeCell(int row, int c, const QVariant &value, lxw_format *format, bool footer)
    {
        if (!value.isValid() || value.isNull())
            return;
        const int decimals = m_columns.at(c).decimals;
        // Int and double values are numbers directly. A string counts as a number only in a column
        // with decimals and only if GridFormat::toNumber sets `number`; with decimals 2, "3.14159"
        // is written as the number 3.14.
        bool number = Values::isNumber(value);
        double figure = 0;
        if (number)
            figure = value.toDouble();
        else if (decimals >= 0 && value.typeId() == QMetaType::QString)
            figure = GridFormat::toNumber(value, &number);
        if (number) {
            if (decimals >= 0)
                figure = Decimal::round(figure, decimals);
            check(worksheet_write_number(m_sheet, row, c, figure, format));
            return;
        }
        // Dates are written as yyyy-MM-dd text, not as date cells.
        QString text = value.typeId() == QMetaType::QDate ? value.toDate().toString(QStringLiteral("yyyy-MM-dd"))
                                                          : value.toString();
        if (text.isEmpty())
            return;
        writeText(row, c, text, footer ? m_footerText : nullptr);
    }

    void writeText(int row, int c, const QString &text, lxw_format *format)
    {
        check(worksheet_write_string(m_sheet, row, c, text.toUtf8().constData(), format));
    }

    static void check(lxw_error error)
    {
        if (error != LXW_NO_ERROR)
            throw XlsxWriteError(QString::fromUtf8(lxw_strerror(error)));
    }

    lxw_worksheet *m_sheet;
    // Held by reference; in write() it refers to content.columns, which outlives the writer.
    const QList<SheetColumn> &m_columns;
    lxw_format *m_title = nullptr;
    lxw_format *m_footerText = nullptr;
    QList<lxw_format *> m_cellFormats;
    QList<lxw_format *> m_footerFormats;
};

} // namespace

bool XlsxWriter::write(const QString &filePath, const SheetContent &content, const Progress &progress)
{
    const int titleRows = 2;
    // Reserves two title rows and one footer row whether or not they are used. With rowCount
    // 1048574 the sum is 1048577, so write() throws.
    if (content.rowCount + titleRows + 1 > MaxSheetRows)
        throw XlsxWriteError(QStringLiteral("too many rows for one sheet: %1").arg(content.rowCount));
    const QByteArray path = QFile::encodeName(QDir::toNativeSeparators(filePath));
    const QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    // The library keeps only this pointer, so tmpdir must stay alive until the workbook is closed;
    // it does, as a local of write().
    options.tmpdir = const_cast<char *>(tmpdir.constData());
    Workbook workbook;
    workbook.book = workbook_new_opt(path.constData(), &options);
    if (!workbook.book)
        throw XlsxWriteError(QStringLiteral("cannot create %1").arg(filePath));
    lxw_worksheet *sheet = workbook_add_worksheet(workbook.book, nullptr);
    if (!sheet)
        throw XlsxWriteError(QStringLiteral("cannot create a sheet in %1").arg(filePath));

    try {
        SheetWriter writer(workbook.book, sheet, content.columns);
        writer.setWidths();
        const int firstRow = writer.writeTitles();
        // Freezes the panes below the title rows, whichever count writeTitles returned.
        worksheet_freeze_panes(sheet, firstRow, 0);
        for (int r = 0; r < content.rowCount; ++r) {
            writer.writeRow(firstRow + r, content.row(r), false);
            // Progress runs at rows 0, 500, 1000 and so on. A false return closes the book before
            // the file is removed and write() returns false.
            if (progress && (r % 500 == 0) && !progress(r, content.rowCount)) {
                workbook_close(workbook.book);
                workbook.book = nullptr;
                QFile::remove(filePath);
                return false;
            }
        }
        if (!content.footer.isEmpty())
            writer.writeRow(firstRow + content.rowCount, content.footer, true);
    } catch (...) {
        // Leave no half-written workbook behind.
        workbook_close(workbook.book);
        workbook.book = nullptr;
        QFile::remove(filePath);
        throw;
    }

    // The file is assembled when the workbook is closed, so failures such as a full disk surface
    // here as XlsxWriteError.
    const lxw_error closed = workbook_close(workbook.book);
    workbook.book = nullptr;
    if (closed != LXW_NO_ERROR)
        throw XlsxWriteError(QStringLiteral("%1: %2").arg(filePath, QString::fromUtf8(lxw_strerror(closed))));
    // The final call reports total of total, and its return value is ignored.
    if (progress)
        progress(content.rowCount, content.rowCount);
    return true;
}

} // namespace kesvar
