#pragma once

#include "core/maintenance/ImportMapping.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace kesvar {

class Database;
class Worksheet;

enum class ImportTarget { Partners, Products };

// A sheet row that was not imported, with the reason to show and to save beside it.
struct ImportFailure
{
    int row = 0; // as the spreadsheet numbers it
    QString reason;
};

struct ImportOutcome
{
    int successes = 0;
    QList<ImportFailure> failures;
    // Captions of mapped target columns that an import does not write (passed over, not failed).
    QStringList unwrittenColumns;
};

// Creates partners or products from the rows of a sheet whose first row holds the headers. Cells
// are read into the record through its field table (numbers, days yyyy-MM-dd, yes/no, texts). Each
// row is created through the same checks as in its editor (code and name required, no code twice,
// the quick code built from the name, enabled) and all-or-nothing: a row that fails is counted
// with its reason and the import goes on with the next one. Rows without any text are passed over.
// Rows are committed in small groups, so other workstations are not held up for the whole run.
class MasterImport
{
public:
    MasterImport(Database &db, ImportTarget target) : m_db(db), m_target(target) {}

    // "Goods" (any letter case) means products, any other key partners.
    static ImportTarget targetOfKey(const QString &key);
    static QString keyOf(ImportTarget target);

    // Called after each row with the rows done and the data rows in all.
    using Progress = std::function<void(int done, int total)>;

    // Imports every data row through the mapping rows that have a header (at most
    // ImportMapping::MaxRows of them). RuleError, before anything is written, when a mapped header
    // is not in the sheet.
    ImportOutcome run(const Worksheet &sheet, const QList<MappingRow> &mapping, const Progress &progress = {});

    // "导入数据完成,导入成功 N 条,导入失败 M 条"
    static QString endMessage(const ImportOutcome &outcome);
    // One line per failed row: "第 N 行：reason".
    static QStringList failureLines(const ImportOutcome &outcome);
    static QString missingHeaderMessage(const QString &header);
    // "以下字段不由导入写入，已略过：…"; empty when every mapped column was written.
    static QString unwrittenNote(const ImportOutcome &outcome);

    // Writes the failed rows as a workbook to fix and import again: the sheet's headers with the
    // column "失败原因" added, then each failed row as it was read. Throws XlsxWriteError.
    static void writeFailedRows(const QString &filePath, const Worksheet &sheet, const ImportOutcome &outcome);

private:
    // A target column, the sheet column that feeds it and its caption for messages.
    struct Source
    {
        QString target;
        int column = 0;
        QString caption;
    };
    // Creates one record from one sheet row; throws RuleError or DbError when refused.
    void addRecord(const Worksheet &sheet, int row, const QList<Source> &sources);
    // False for a target column this import does not write.
    bool writable(const QString &column) const;

    Database &m_db;
    ImportTarget m_target;
};

} // namespace kesvar
