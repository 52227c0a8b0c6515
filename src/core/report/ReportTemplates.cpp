/*
 * Maps each ReportKind to its template file name, finds templates in the data folder or in the
 * shipped folder, and copies shipped templates into the data folder where none exists yet. load
 * and shipped both read through ReportTemplate::load, so a missing file gives an empty layout.
 */
#include "core/report/ReportTemplates.h"

#include "core/app/DataFolder.h"
#include "core/app/InstallLayout.h"
#include "core/app/LogCategories.h"
#include "core/report/ReportTemplate.h"

#include <QDir>
#include <QFile>

namespace kesvar::report::ReportTemplates {

namespace {
// Every kind in the enum, the list installMissing walks.
const ReportKind AllKinds[] = {ReportKind::Bill, ReportKind::Partners, ReportKind::Products,
                               ReportKind::StockLedger, ReportKind::StockSummary, ReportKind::Statement,
                               ReportKind::Payment};

QString shippedPath(ReportKind kind)
{
    return QDir(InstallLayout::shippedFilesFolder())
        .filePath(QStringLiteral("reports/%1.json").arg(baseName(kind)));
}
} // namespace

QString baseName(ReportKind kind)
{
    // The names are used with their case as given, so the Fr_ and fr_ files differ on a
    // case-sensitive file system.
    switch (kind) {
    case ReportKind::Bill: return QStringLiteral("fr_Bill");
    case ReportKind::Partners: return QStringLiteral("fr_Cust");
    case ReportKind::Products: return QStringLiteral("fr_Goods");
    case ReportKind::StockLedger: return QStringLiteral("Fr_DepotDetail");
    case ReportKind::StockSummary: return QStringLiteral("Fr_DepotCount");
    case ReportKind::Statement: return QStringLiteral("fr_Statement");
    case ReportKind::Payment: return QStringLiteral("fr_Payment");
    }
    return {};
}

QString filePath(const DataFolder &folder, ReportKind kind)
{
    return QDir(folder.reportsFolder()).filePath(baseName(kind) + QStringLiteral(".json"));
}

ReportLayout load(const DataFolder &folder, ReportKind kind)
{
    return ReportTemplate::load(filePath(folder, kind));
}

ReportLayout shipped(ReportKind kind)
{
    return ReportTemplate::load(shippedPath(kind));
}

void installMissing(const DataFolder &folder)
{
    // If Reports/ cannot be created, nothing is copied and nothing is logged.
    if (!QDir().mkpath(folder.reportsFolder()))
        return;
    for (ReportKind kind : AllKinds) {
        const QString target = filePath(folder, kind);
        // An existing file, edited or not, is never overwritten.
        if (QFile::exists(target))
            continue;
        const QString source = shippedPath(kind);
        // QFile::copy carries over the source's permissions; the call below gives the owner write
        // access so the copy can be saved over later.
        if (QFile::copy(source, target))
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        else
            qCWarning(lcReport) << "cannot copy the shipped report template" << source << "to" << target;
    }
}

} // namespace kesvar::report::ReportTemplates
