#pragma once

#include "core/maintenance/MasterImport.h"
#include "core/spreadsheet/Worksheet.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace kesvar {
struct Session;
}

namespace kesvar::gui {

class DataGrid;

// 字段映射: the user confirms or corrects which sheet column feeds which column of the partners or
// products, starts the import, follows its progress, reads the end report and may save the rows
// that failed as a workbook to fix and import again.
class TFrm_Import : public QDialog
{
    Q_OBJECT
public:
    // `key` is the mapping key the menu hands over ("Goods" means products, anything else partners).
    TFrm_Import(Session &session, const QString &key, Worksheet sheet, QWidget *parent = nullptr);

    DataGrid *mappingGrid() const { return m_grid; }
    QString countText() const;
    const ImportOutcome &outcome() const { return m_outcome; }
    QString failureText() const;

    // Hooks for the dialogs the window opens (tests replace them).
    std::function<void(const QString &message)> inform;
    // The workbook to save the failed rows to; empty when the user cancels.
    std::function<QString()> chooseFailedRowsFile;

public slots:
    void Btn_StartClick();
    void Btn_SaveFailedClick();

private:
    QList<MappingRow> mappingFromGrid() const;

    Session &m_session;
    QString m_key;
    Worksheet m_sheet;
    ImportOutcome m_outcome;
    DataGrid *m_grid;
    QLabel *m_count;
    QProgressBar *m_progress;
    QPlainTextEdit *m_failures;
    QPushButton *m_start;
    QPushButton *m_saveFailed;
    QPushButton *m_exit;
};

// The menu command: asks for the workbook, reads it, offers its headers to the stored mapping and
// shows the mapping dialog. A file that cannot be read is reported and nothing else happens.
void runSpreadsheetImport(QWidget *owner, Session &session, const QString &key);

} // namespace kesvar::gui
