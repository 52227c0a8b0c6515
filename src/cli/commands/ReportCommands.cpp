/*
 * Implements two commands. `capitals` prints an amount through AmountInCapitals. `print` builds a
 * report::ReportJob and renders it to a PDF file; the job can be a bill, the product or partner
 * list, a stock ledger or summary, a payment, or a partner statement. The PDF file option is taken
 * out of the arguments first, so it may stand anywhere, and the remaining arguments choose the
 * job. Ledger and summary jobs are built by stockPrintJob.
 */
#include "CliContext.h"
#include "CommandRegistry.h"
#include "NamedReports.h"
#include "core/accounts/AccountPrintJobs.h"
#include "core/bills/AmountInCapitals.h"
#include "core/masterdata/Partners.h"
#include "core/masterdata/Products.h"
#include "core/report/ReportJob.h"
#include "render/ReportPainter.h"

namespace kesvar::cli {

// Defined with the stock reports.
report::ReportJob stockPrintJob(CliContext &context, const QString &what, const QStringList &filters);

namespace {

int runCapitals(CliContext &context, const QStringList &args)
{
    bool ok = false;
    // ok stays false unless there is exactly one argument, so a wrong count and text that is not a
    // number, such as "1,234", give the same usage error.
    const double amount = args.size() == 1 ? args.first().trimmed().toDouble(&ok) : 0;
    if (!ok)
        throw UsageError(QStringLiteral("usage: capitals AMOUNT (a number such as 1234.5)"));
    context.out() << AmountInCapitals(amount) << '\n';
    return 0;
}

// "--pdf FILE" among the arguments; the rest stays in `args`.
QString takePdfFile(QStringList &args)
{
    // Only the first occurrence is taken. A trailing "--pdf" with no value is left in `args`, so
    // the file comes out empty and print refuses the call.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--pdf") && i + 1 < args.size()) {
            const QString file = args.at(i + 1);
            // Removes both the option and its value. For ["bill","B1","--pdf","a.pdf"], args
            // becomes ["bill","B1"] and "a.pdf" is returned.
            args.remove(i, 2);
            return file;
        }
        if (args.at(i).startsWith(QLatin1String("--pdf="))) {
            // Skips the six characters of "--pdf=", so "--pdf=" with nothing after it yields an
            // empty name.
            const QString file = args.at(i).mid(6);
            args.remove(i);
            return file;
        }
    }
    return {};
}

int runPrint(CliContext &context, const QStringList &arguments)
{
    const QString usage = QStringLiteral("usage: print bill CODE --pdf FILE | print products --pdf FILE | print partners --pdf FILE"
                                         " | print ledger|summary --pdf FILE [filters]"
                                         " | print statement --partner NAME [--from D] [--to D] --pdf FILE"
                                         " | print payment CODE --pdf FILE");
    QStringList args = arguments;
    const QString file = takePdfFile(args);
    const QString what = args.value(0);
    // A missing PDF file is refused before any database work.
    if (file.isEmpty())
        throw UsageError(usage);

    const DataFolder &folder = context.home().folder();
    report::ReportJob job;
    // Bill and payment take exactly one code, the two lists take nothing more, and ledger, summary
    // and statement pass the rest on as filters.
    if (what == QLatin1String("bill") && args.size() == 2)
        job = report::ReportJob::bill(context.db(), folder, args.at(1));
    else if (what == QLatin1String("products") && args.size() == 1)
        job = report::ReportJob::products(folder, Products(context.db()).list());
    else if (what == QLatin1String("partners") && args.size() == 1)
        job = report::ReportJob::partners(folder, Partners(context.db()).list());
    else if (what == QLatin1String("ledger") || what == QLatin1String("summary"))
        job = stockPrintJob(context, what, args.mid(1));
    else if (what == QLatin1String("payment") && args.size() == 2)
        job = AccountPrintJobs::payment(context.db(), folder, args.at(1));
    else if (what == QLatin1String("statement")) {
        // Only partner, from and to are accepted here. The dates default to the start of the month
        // and to today.
        const ReportFilters filters(what, {QStringLiteral("partner"), QStringLiteral("from"), QStringLiteral("to")},
                                    args.mid(1));
        if (filters.text(QStringLiteral("partner")).trimmed().isEmpty())
            throw UsageError(QStringLiteral("print statement needs --partner NAME"));
        job = AccountPrintJobs::statement(context.db(), folder, filters.text(QStringLiteral("partner")),
                                          filters.date(QStringLiteral("from"), ReportFilters::monthStart()),
                                          filters.date(QStringLiteral("to"), QDate::currentDate()));
    }
    else
        throw UsageError(usage);

    // The job is prepared, then painted. A false result from writePdf becomes a usage error naming
    // the file.
    if (!render::ReportPainter::writePdf(job.prepare(), file))
        throw UsageError(QStringLiteral("cannot write \"%1\"").arg(file));
    return 0;
}

const CommandRegistration capitals("capitals", "capitals AMOUNT", runCapitals);
// The registered help text is a shorter form of the usage message built inside runPrint.
const CommandRegistration print("print", "print bill CODE --pdf FILE | print products|partners --pdf FILE | print ledger|summary --pdf FILE [filters]"
                                         " | print statement --partner NAME [--from D] [--to D] --pdf FILE | print payment CODE --pdf FILE",
                                runPrint);

} // namespace
} // namespace kesvar::cli
