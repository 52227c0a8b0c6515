/*
 * Creates partners or products from worksheet rows according to a mapping from sheet headers to
 * target columns, and builds the messages and the failed-rows workbook that report on the run.
 * run() first turns each mapped row into a 1-based sheet column and sets aside target columns the
 * field table cannot write. It then fills one record per data row through setFromCell() and adds
 * it through Products or Partners. A failing row is collected rather than thrown, and rows are
 * committed in groups of RowsPerCommit.
 */
#include "core/app/LogCategories.h"
#include "core/app/TimedStep.h"
#include "core/maintenance/MasterImport.h"

#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/data/Transaction.h"
#include "core/masterdata/Partners.h"
#include "core/masterdata/Products.h"
#include "core/spreadsheet/Worksheet.h"
#include "core/spreadsheet/XlsxWriter.h"
#include "core/users/OperatorAuthority.h"

namespace kesvar {

namespace {

// Rows committed together: short enough for other workstations, long enough not to wait on the
// disk for every row.
constexpr int RowsPerCommit = 200;

} // namespace

ImportTarget MasterImport::targetOfKey(const QString &key)
{
    return key.compare(ImportMapping::ProductKey, Qt::CaseInsensitive) == 0 ? ImportTarget::Products
                                                                             : ImportTarget::Partners;
}

QString MasterImport::keyOf(ImportTarget target)
{
    return target == ImportTarget::Products ? ImportMapping::ProductKey : ImportMapping::PartnerKey;
}

QString MasterImport::endMessage(const ImportOutcome &outcome)
{
    return QStringLiteral("导入数据完成,导入成功 %1 条,导入失败 %2 条").arg(outcome.successes).arg(outcome.failures.size());
}

QStringList MasterImport::failureLines(const ImportOutcome &outcome)
{
    QStringList lines;
    for (const ImportFailure &f : outcome.failures)
        lines << QStringLiteral("第 %1 行：%2").arg(f.row).arg(f.reason);
    return lines;
}

QString MasterImport::missingHeaderMessage(const QString &header)
{
    return QStringLiteral("Excel中没有标题为“%1”的列，请在字段映射中改选或清空它。").arg(header.trimmed());
}

QString MasterImport::unwrittenNote(const ImportOutcome &outcome)
{
    if (outcome.unwrittenColumns.isEmpty())
        return {};
    return QStringLiteral("以下字段不由导入写入，已略过：") + outcome.unwrittenColumns.join(QStringLiteral("、"));
}

namespace {

// The field of a target column that an import may write: held by the record and written by an
// insert (not the row id, not the disabled flag, which starts cleared).
template<typename Record>
const Field<Record> *writableField(const FieldTable<Record> &table, const QString &column)
{
    // A column is writable only when the table knows it, marks it editable and binds it to a
    // member. A field bound to no member (monostate) is refused.
    const Field<Record> *field = table.field(column);
    return field && field->editable && !std::holds_alternative<std::monostate>(field->member) ? field : nullptr;
}

// Sets a record's column from a cell's text; a refusal names the column by the caption the user sees.
template<typename Record>
void setFromCell(const FieldTable<Record> &table, Record &record, const QString &column, const QString &caption,
                 const QString &text)
{
    // Dereferenced without a check, because addRecord() passes only columns that writable()
    // accepted when the sources were built. The field is copied, so the caption can replace its
    // column name in error messages without touching the shared table.
    Field<Record> field = *writableField(table, column);
    if (!caption.isEmpty())
        field.column = caption;
    FieldText::set(field, record, text);
}

} // namespace

bool MasterImport::writable(const QString &column) const
{
    return m_target == ImportTarget::Products ? writableField(Products::fields(), column) != nullptr
                                              : writableField(Partners::fields(), column) != nullptr;
}

void MasterImport::addRecord(const Worksheet &sheet, int row, const QList<Source> &sources)
{
    if (m_target == ImportTarget::Products) {
        Product product;
        for (const Source &s : sources)
            setFromCell(Products::fields(), product, s.target, s.caption, sheet.cell(row, s.column));
        Products(m_db).add(product, {});
    } else {
        Partner partner;
        for (const Source &s : sources)
            setFromCell(Partners::fields(), partner, s.target, s.caption, sheet.cell(row, s.column));
        Partners(m_db).add(partner);
    }
}

ImportOutcome MasterImport::run(const Worksheet &sheet, const QList<MappingRow> &mapping, const Progress &progress)
{
    OperatorAuthority::require(m_db, Permission::ImportData);
    TimedStep step(lcMaintenance, QStringLiteral("import of %1 rows into %2").arg(qMax(0, sheet.rowCount() - 1)).arg(keyOf(m_target)));
    ImportOutcome outcome;
    const QStringList headers = sheet.headers();
    QList<Source> sources;
    int taken = 0;
    for (const MappingRow &row : mapping) {
        // taken counts mapped rows only, so unmapped rows do not use up the limit. The 52nd mapped
        // row and every later one is skipped without its header being checked.
        if (!row.isMapped() || ++taken > ImportMapping::MaxRows)
            continue;
        int column = -1;
        for (int c = 0; c < headers.size(); ++c)
            if (headers.at(c).trimmed().compare(row.fField.trimmed(), Qt::CaseInsensitive) == 0) {
                // Converted to the 1-based column number that sheet.cell() is later called with.
                column = c + 1;
                break;
            }
        // Thrown while the sources are still being built, before any transaction is opened, so
        // nothing has been written yet.
        if (column < 0)
            throw RuleError(missingHeaderMessage(row.fField));
        if (writable(row.sField))
            sources.append({row.sField, column, row.fieldName.trimmed()});
        else
            outcome.unwrittenColumns << (row.fieldName.trimmed().isEmpty() ? row.sField : row.fieldName.trimmed());
    }

    const int total = qMax(0, sheet.rowCount() - 1);
    std::unique_ptr<Transaction> group;
    for (int r = 2; r <= sheet.rowCount(); ++r) {
        bool anyText = false;
        for (const Source &s : sources)
            anyText = anyText || !sheet.cell(r, s.column).trimmed().isEmpty();
        if (anyText) {
            // The group transaction is opened lazily, so a run of blank rows after a commit opens
            // none.
            if (!group)
                group = std::make_unique<Transaction>(m_db);
            try {
                addRecord(sheet, r, sources); // a unit of work of its own inside the group
                ++outcome.successes;
            } catch (const Error &e) {
                qCInfo(lcMaintenance).noquote() << "import row" << r << "not written:" << e.logText();
                outcome.failures.append({r, e.message()});
            }
            // Commits when the data row number is a multiple of RowsPerCommit. For example, r =
            // 201 is data row 200 and 200 % 200 == 0, so sheet rows 2 to 201 commit together. The
            // check runs only for rows with text, so if row 201 is blank the group stays open
            // until the next such multiple or the end.
            if ((r - 1) % RowsPerCommit == 0) {
                group->commit();
                group.reset();
            }
        }
        if (progress)
            progress(r - 1, total);
    }
    if (group)
        group->commit();
    qCInfo(lcMaintenance).noquote() << "import written:" << outcome.successes << "rows, failed:" << outcome.failures.size();
    return outcome;
}

void MasterImport::writeFailedRows(const QString &filePath, const Worksheet &sheet, const ImportOutcome &outcome)
{
    SheetContent content;
    for (const QString &header : sheet.headers())
        content.columns.append({header, QString(), -1, 90});
    content.columns.append({QStringLiteral("失败原因"), QString(), -1, 220});
    // One output row per failure, in the order the failures were recorded, which is sheet order.
    content.rowCount = int(outcome.failures.size());
    content.row = [&](int i) {
        const ImportFailure &failure = outcome.failures.at(i);
        QVariantList cells;
        // The failed row's cells are written as the sheet read them, and the reason goes into the
        // added last column.
        for (const QString &text : sheet.row(failure.row))
            cells << text;
        cells << failure.reason;
        return cells;
    };
    XlsxWriter::write(filePath, content);
}

} // namespace kesvar
