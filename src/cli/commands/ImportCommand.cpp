/*
 * Reads a spreadsheet and imports its rows as partners or products through MasterImport, using the
 * import mapping stored for that target.
 */
#include "CliContext.h"
#include "CommandRegistry.h"
#include "core/maintenance/ImportMapping.h"
#include "core/maintenance/MasterImport.h"
#include "core/spreadsheet/SpreadsheetReader.h"

namespace kesvar::cli {

namespace {

// `import partners|products FILE`: the stored mapping matched to the sheet's headers by name,
// without changing it; the counts, then each failed row.
int runImport(CliContext &context, const QStringList &args)
{
    const QString usage = QStringLiteral("usage: import partners|products FILE (.xlsx, .xls or .csv)");
    if (args.size() != 2)
        throw UsageError(usage);
    // Only the exact, lower-case names partners and products are accepted.
    ImportTarget target;
    if (args.at(0) == QLatin1String("partners"))
        target = ImportTarget::Partners;
    else if (args.at(0) == QLatin1String("products"))
        target = ImportTarget::Products;
    else
        throw UsageError(usage);

    Worksheet sheet;
    try {
        // Reader failures become usage errors that carry the reader's message.
        sheet = SpreadsheetReader::read(args.at(1));
    } catch (const SpreadsheetError &e) {
        throw UsageError(e.message());
    }
    Database &db = context.db();
    // The stored mapping rows are matched against this sheet's headers for this run only; nothing
    // is written back to the stored mapping.
    const QList<MappingRow> mapping =
        ImportMapping::matchedTo(ImportMapping(db, MasterImport::keyOf(target)).rows(), sheet.headers());
    const ImportOutcome outcome = MasterImport(db, target).run(sheet, mapping);
    // The success count and then the failure count go to standard output, followed by one line per
    // failed row. The exit status stays 0 even when rows fail.
    context.out() << QStringLiteral("成功 ") << outcome.successes << '\n'
                  << QStringLiteral("失败 ") << outcome.failures.size() << '\n';
    for (const QString &line : MasterImport::failureLines(outcome))
        context.out() << line << '\n';
    // The unwritten note goes to standard error, and only when it is not empty.
    if (const QString note = MasterImport::unwrittenNote(outcome); !note.isEmpty())
        context.err() << note << '\n';
    return 0;
}

const CommandRegistration registration("import", "import partners|products FILE", runImport);

} // namespace
} // namespace kesvar::cli
