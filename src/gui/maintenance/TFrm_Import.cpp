/*
 * Imports a spreadsheet into partners or products through a field mapping that the user edits in a
 * grid. runSpreadsheetImport reads the chosen file, prefills the stored mapping with the sheet
 * headers, and opens TFrm_Import with the sheet. Btn_StartClick stores the edited mapping, runs
 * MasterImport over the sheet with a progress callback, and keeps the outcome; Btn_SaveFailedClick
 * can then write the failed rows to an xlsx workbook. All message boxes and the save prompt go
 * through the inform and chooseFailedRowsFile hooks.
 */
#include "gui/maintenance/TFrm_Import.h"

#include "core/app/LogCategories.h"
#include "core/app/Session.h"
#include "core/data/DbError.h"
#include "core/maintenance/ImportMappingColumns.h"
#include "core/spreadsheet/SpreadsheetReader.h"
#include "core/spreadsheet/XlsxWriter.h"
#include "gui/grid/DataGrid.h"
#include "gui/grid/GridTableModel.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace kesvar::gui {

namespace {

// This folder is the starting point for both the open dialog and the save dialog.
QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

TFrm_Import::TFrm_Import(Session &session, const QString &key, Worksheet sheet, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_key(MasterImport::keyOf(MasterImport::targetOfKey(key)))
    , m_sheet(std::move(sheet))
{
    setWindowTitle(QStringLiteral("字段映射"));
    resize(520, 560);
    // The default hooks open real dialogs; assigning other functions replaces them without
    // touching the import logic.
    inform = [this](const QString &message) { QMessageBox::information(this, QStringLiteral("警告"), message); };
    chooseFailedRowsFile = [this] {
        return QFileDialog::getSaveFileName(this, QStringLiteral("保存导入失败的行"),
                                            documentsFolder() + QStringLiteral("/导入失败的行.xlsx"),
                                            QStringLiteral("Excel文件 (*.xlsx)"));
    };

    // The first row holds the headers, so the count is rows minus one and never below 0; for
    // example, 101 rows give 100 records.
    m_count = new QLabel(QStringLiteral("Excel中共有 %1 条记录").arg(qMax(0, m_sheet.rowCount() - 1)));
    m_grid = new DataGrid(session, this);
    m_grid->setRows(ImportMapping(*session.db, m_key).rowSet());
    m_grid->setupGrid(declared<ImportMappingColumns>().gridKey());
    m_grid->setEditable(true);
    const auto &c = declared<ImportMappingColumns>();
    // These three columns are locked; F_Field gets a pick list of the sheet headers below.
    m_grid->setReadOnlyFields({c.FieldName.key(), c.S_Field.key(), c.ImportID.key()});
    // A blank choice leaves the column out of the import.
    m_grid->setPickList(c.F_Field.key(), QStringList{QStringLiteral(" ")} + m_sheet.headers());
    m_grid->addSaveLayoutAction();

    auto *note = new QLabel(QStringLiteral("注意:如果有疑问可查看帮助文件."));
    auto *explanation = new QLabel(QStringLiteral("在导入客户或商品资料以前,Excel的字段名称和源字段名称必须是相同的字段,\n"
                                                  "实现一一对应,注意客户编号不能重复."));
    m_progress = new QProgressBar;
    // The maximum is at least 1, because a 0 to 0 range would turn the bar into a busy indicator
    // for an empty sheet.
    m_progress->setRange(0, qMax(1, m_sheet.rowCount() - 1));
    m_progress->setValue(0);
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(new QLabel(QStringLiteral("进度")));
    progressRow->addWidget(m_progress, 1);

    m_failures = new QPlainTextEdit;
    m_failures->setReadOnly(true);
    m_failures->setPlaceholderText(QStringLiteral("导入失败的行将列在这里"));
    m_failures->setMaximumHeight(110);

    m_start = new QPushButton(QStringLiteral("开始(&S)"));
    m_start->setDefault(true);
    m_saveFailed = new QPushButton(QStringLiteral("保存失败的行(&F)"));
    m_saveFailed->setAutoDefault(false);
    m_saveFailed->setEnabled(false);
    m_exit = new QPushButton(QStringLiteral("取消(&Q)"));
    m_exit->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_saveFailed);
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_exit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_count);
    layout->addWidget(m_grid, 1);
    layout->addWidget(note);
    layout->addWidget(explanation);
    layout->addLayout(progressRow);
    layout->addWidget(m_failures);
    layout->addLayout(buttons);

    connect(m_start, &QPushButton::clicked, this, &TFrm_Import::Btn_StartClick);
    connect(m_saveFailed, &QPushButton::clicked, this, &TFrm_Import::Btn_SaveFailedClick);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFrm_Import::countText() const
{
    return m_count->text();
}

QString TFrm_Import::failureText() const
{
    return m_failures->toPlainText();
}

QList<MappingRow> TFrm_Import::mappingFromGrid() const
{
    return ImportMapping::fromRows(m_grid->rows());
}

void TFrm_Import::Btn_StartClick()
{
    // The cell being edited counts as chosen: leaving it hands its text to the grid.
    m_start->setFocus();
    // The mapping is read after the focus change, so it includes any value that was still in an
    // open editor.
    const QList<MappingRow> mapping = mappingFromGrid();

    m_start->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool finished = false;
    try {
        // If storing the mapping throws, the import never runs; if the import throws, the mapping
        // has already been stored.
        ImportMapping(*m_session.db, m_key).store(mapping);
        m_outcome = MasterImport(*m_session.db, MasterImport::targetOfKey(m_key))
                        .run(m_sheet, mapping, [this](int done, int) {
                            m_progress->setValue(done);
                            // Only non-input events are processed, so the bar repaints during the
                            // run while clicks and keys are held back.
                            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                        });
        finished = true;
    } catch (const Error &e) {
        QApplication::restoreOverrideCursor();
        inform(e.message());
    }
    // Start is enabled again on both paths, so a corrected mapping can be imported again.
    m_start->setEnabled(true);
    if (!finished)
        return;
    QApplication::restoreOverrideCursor();
    QStringList report = MasterImport::failureLines(m_outcome);
    if (const QString note = MasterImport::unwrittenNote(m_outcome); !note.isEmpty())
        report << note;
    m_failures->setPlainText(report.join(QLatin1Char('\n')));
    // The save button is offered only when this run had failed rows.
    m_saveFailed->setEnabled(!m_outcome.failures.isEmpty());
    inform(MasterImport::endMessage(m_outcome));
}

void TFrm_Import::Btn_SaveFailedClick()
{
    // This check also guards direct calls, not just clicks on the button.
    if (m_outcome.failures.isEmpty())
        return;
    QString file = chooseFailedRowsFile();
    if (file.isEmpty())
        return;
    // A missing extension is appended, so "fails" becomes "fails.xlsx", while "FAILS.XLSX" is kept
    // as typed.
    if (!file.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        file += QStringLiteral(".xlsx");
    try {
        MasterImport::writeFailedRows(file, m_sheet, m_outcome);
    } catch (const XlsxWriteError &e) {
        // The log gets the technical text, while the user sees the message.
        qCWarning(lcMaintenance).noquote() << "failed rows not written:" << e.logText();
        inform(e.message());
    }
}

void runSpreadsheetImport(QWidget *owner, Session &session, const QString &key)
{
    const QString file = QFileDialog::getOpenFileName(owner, QStringLiteral("Excel文件导入到数据库"), documentsFolder(),
                                                      QStringLiteral("Excel文件 (*.xlsx *.xls *.csv);;所有文件 (*)"));
    if (file.isEmpty())
        return;
    Worksheet sheet;
    try {
        sheet = SpreadsheetReader::read(file);
        // Prefill runs before the dialog is built, so the mapping that the constructor loads
        // already reflects this sheet's headers.
        ImportMapping(*session.db, MasterImport::keyOf(MasterImport::targetOfKey(key))).prefill(sheet.headers());
    } catch (const Error &e) {
        qCWarning(lcMaintenance).noquote() << "import of" << file << "not started:" << e.logText();
        QMessageBox::information(owner, QStringLiteral("警告"), e.message());
        return;
    }
    // The sheet is moved into the dialog, which runs modally and is destroyed when exec returns.
    TFrm_Import(session, key, std::move(sheet), owner).exec();
}

} // namespace kesvar::gui
