/*
 * Provides the print preview for prepared reports, the print commands of the bill and list
 * windows, and the entry points to the report designer. Each print command gives previewJob a
 * function that builds a ReportJob. previewJob runs that function, prepares the pages, and shows
 * them inside ErrorBox::run, so any error is shown to the user instead of passing up to the
 * caller. The designer works on a sample job, or on one a window hands over, and saves to the
 * template file for the job's kind.
 */
#include "gui/report/ReportPrinting.h"

#include "core/app/AppHome.h"
#include "core/app/Session.h"
#include "core/data/DbError.h"
#include "core/report/ReportJob.h"
#include "gui/app/ErrorBox.h"
#include "gui/report/ReportDesigner.h"
#include "render/ReportPainter.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace kesvar::gui {

namespace {

template<typename Build>
void previewJob(QWidget *parent, Build build)
{
    // Errors from building the job, such as a bill that does not exist, end here and no preview is
    // shown.
    ErrorBox::run(parent, [&] {
        const report::ReportJob job = build();
        showReportPreview(parent, job.prepare());
    });
}

} // namespace

void showReportPreview(QWidget *parent, const report::PreparedReport &report)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.title);
    // With full-page mode the painter's origin is the paper's corner, not the corner of the
    // printable area.
    printer.setFullPage(true);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report.title.isEmpty() ? QStringLiteral("打印预览") : report.title);
    dialog.resize(1000, 760);
    // The report is captured by reference. This works because exec() runs the modal dialog before
    // this function returns, while report is still alive. Painting can happen many times, once for
    // each preview refresh and once for each print.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter *device) {
                         render::ReportPainter::paintReport(report, *device);
                         // Printed to a file: the same text layer as a PDF the program writes itself.
                         if (device->outputFormat() == QPrinter::PdfFormat && !device->outputFileName().isEmpty())
                             render::ReportPainter::repairPdfFile(device->outputFileName());
                     });
    dialog.exec();
}

void printBill(QWidget *parent, Session &session, const QString &billCode)
{
    previewJob(parent, [&] { return report::ReportJob::bill(*session.db, session.home->folder(), billCode); });
}

void printProducts(QWidget *parent, Session &session, const RowSet &rows)
{
    previewJob(parent, [&] { return report::ReportJob::products(session.home->folder(), rows); });
}

void printPartners(QWidget *parent, Session &session, const RowSet &rows)
{
    previewJob(parent, [&] { return report::ReportJob::partners(session.home->folder(), rows); });
}

void openReportDesigner(QWidget *parent, Session &session, report::ReportKind kind)
{
    report::ReportJob job;
    // sample() needs the database and can throw DbError. In that case the job keeps only its kind
    // and the saved layout.
    try {
        job = report::ReportJob::sample(*session.db, session.home->folder(), kind);
    } catch (const DbError &) {
        // The layout can be designed without data; the preview then shows it empty.
        job.kind = kind;
        job.layout = report::ReportTemplates::load(session.home->folder(), kind);
    }
    openReportDesigner(parent, session, std::move(job));
}

void openReportDesigner(QWidget *parent, Session &session, report::ReportJob job)
{
    const QString file = report::ReportTemplates::filePath(session.home->folder(), job.kind);
    ReportDesigner designer(std::move(job), file, parent);
    designer.exec();
}

void previewReport(QWidget *parent, const report::ReportJob &job)
{
    showReportPreview(parent, job.prepare());
}

} // namespace kesvar::gui
