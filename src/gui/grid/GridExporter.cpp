/*
 * Exports the rows a DataGrid shows to an .xlsx workbook. exportGrid() asks for a file name with a
 * save dialog and passes it to exportGridTo(). That method completes the name, confirms replacing
 * a different existing file and builds the sheet content from the grid's shown columns, decimals
 * and row order. It then writes the file under a cancellable progress dialog. An empty returned
 * string means nothing was written; otherwise the path is returned after the user is offered to
 * open the file.
 */
#include "gui/grid/GridExporter.h"

#include "core/grid/GridExport.h"
#include "core/spreadsheet/XlsxWriter.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridTableModel.h"

#include <QApplication>
#include <QDir>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QUrl>

namespace kesvar::gui {

QString GridExporter::exportGrid(DataGrid &grid)
{
    // Checked before the dialog opens, and checked again in exportGridTo() for callers that skip
    // the dialog.
    GridExport::checkExportable(grid.hasDataset(), grid.rows().rowCount());
    const QString typed = QFileDialog::getSaveFileName(&grid, QString(), QString(),
                                                       QStringLiteral("EXCEL文件(*.xlsx)"));
    // A cancelled dialog or a blank name ends the export with an empty result.
    if (typed.trimmed().isEmpty())
        return {};
    return exportGridTo(grid, typed);
}

QString GridExporter::exportGridTo(DataGrid &grid, const QString &typedName)
{
    GridExport::checkExportable(grid.hasDataset(), grid.rows().rowCount());
    const QString fileName = GridExport::completeFileName(typedName);
    // The save dialog only warned about the name as typed; the completed name may be another,
    // existing workbook, which is not replaced unasked.
    if (fileName != typedName.trimmed() && QFileInfo::exists(fileName)
        && QMessageBox::question(&grid, QStringLiteral("提示"),
                                 QStringLiteral("%1 已存在。\n要替换它吗？").arg(QDir::toNativeSeparators(fileName)),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return {};

    // Formats as the grid was set up, even if the options changed since.
    const SheetContent content = GridExport::sheet(grid.rows(), grid.shownColumns(), grid.shownDecimals(),
                                                   grid.shownRowOrder(), grid.tableModel()->dateFormat());
    QProgressDialog progress(QStringLiteral("正在导出..."), QStringLiteral("取消"), 0, content.rowCount, &grid);
    progress.setWindowModality(Qt::WindowModal);
    // Short exports finish before the dialog would appear.
    progress.setMinimumDuration(300);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool written = false;
    try {
        // Progress runs from 0 to the row count; the callback returns false to report that the
        // user cancelled.
        written = XlsxWriter::write(fileName, content, [&progress](int done, int) {
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // Hides the progress dialog before the open question is asked.
    progress.reset();
    if (!written)
        return {};

    const auto answer = QMessageBox::question(&grid, QStringLiteral("提示"), GridExport::openFileQuestion(fileName),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes)
        QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
    return fileName;
}

} // namespace kesvar::gui
