/*
 * Builds ReportJob values for each report kind and prepares them into pages. Each factory loads
 * the kind's template from the data folder, fills objectTexts and binds datasets into ReportData.
 * prepare then copies a layout, writes the object texts into it and hands it with the data to
 * ReportPreparer. The bill job reads its header, lines and total through the ReportRows queries at
 * the end of the file.
 */
#include "core/report/ReportJob.h"

#include "core/app/DataFolder.h"
#include "core/bills/AmountInCapitals.h"
#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/maintenance/Options.h"
#include "core/masterdata/Partners.h"
#include "core/masterdata/Products.h"
#include "core/report/ReportPreparer.h"

namespace kesvar::report {

ReportLayout ReportJob::filled(ReportLayout other) const
{
    // Each text goes into the first object of that name, compared without case; setObjectText
    // returns false where the layout has no such object, and that text is simply dropped.
    for (auto it = objectTexts.constBegin(); it != objectTexts.constEnd(); ++it)
        other.setObjectText(it.key(), it.value());
    return other;
}

PreparedReport ReportJob::prepare(const QDateTime &now) const
{
    return prepare(layout, now);
}

PreparedReport ReportJob::prepare(const ReportLayout &other, const QDateTime &now) const
{
    // ReportPreparer keeps only a reference to its layout, so the filled copy is held in a local
    // that lives through the prepare call below.
    const ReportLayout used = filled(other);
    return ReportPreparer(used).prepare(data, now);
}

ReportJob ReportJob::bill(Database &db, const DataFolder &folder, const QString &billCode)
{
    RowSet header = ReportRows::billHeader(db, billCode);
    // An empty header means no T_Bill row has that code, and no job is built.
    if (header.isEmpty())
        throw RuleError(QStringLiteral("单据%1不存在!").arg(billCode));

    ReportJob job;
    job.kind = ReportKind::Bill;
    job.layout = ReportTemplates::load(folder, ReportKind::Bill);
    job.objectTexts.insert(QStringLiteral("Memo_Company"), Options(db).load().softName);
    // BillType is read from the header's first row before the header is moved into the data below.
    job.objectTexts.insert(QStringLiteral("Memo_BillType"),
                           header.value(0, QStringLiteral("BillType")).toString() + QStringLiteral("单"));
    // The total is summed from the stored Money of the lines in SQL, not from the rows bound as S.
    job.objectTexts.insert(QStringLiteral("Memo_BigMoney"), AmountInCapitals(ReportRows::billTotal(db, billCode)));
    job.data.bind(QStringLiteral("B"), std::move(header));
    job.data.bind(QStringLiteral("S"), ReportRows::billLines(db, billCode));
    return job;
}

ReportJob ReportJob::products(const DataFolder &folder, RowSet rows)
{
    return forRows(folder, ReportKind::Products, QStringLiteral("G"), std::move(rows));
}

ReportJob ReportJob::partners(const DataFolder &folder, RowSet rows)
{
    return forRows(folder, ReportKind::Partners, QStringLiteral("C"), std::move(rows));
}

ReportJob ReportJob::forRows(const DataFolder &folder, ReportKind kind, const QString &dataset, RowSet rows,
                             const QMap<QString, QString> &objectTexts)
{
    ReportJob job;
    job.kind = kind;
    job.layout = ReportTemplates::load(folder, kind);
    // The given texts replace the whole map; the defaulted argument leaves it empty.
    job.objectTexts = objectTexts;
    job.data.bind(dataset, std::move(rows));
    return job;
}

ReportJob ReportJob::sample(Database &db, const DataFolder &folder, ReportKind kind)
{
    switch (kind) {
    case ReportKind::Bill: {
        const QString code = ReportRows::newestBillCode(db);
        // With at least one bill saved, the preview is that bill printed in full.
        if (!code.isEmpty())
            return bill(db, folder, code);
        // No bill yet: a job with the template but no datasets and no object texts; kind stays
        // Bill by its default.
        ReportJob job;
        job.layout = ReportTemplates::load(folder, kind);
        return job;
    }
    case ReportKind::Products: return products(folder, Products(db).list());
    case ReportKind::Partners: return partners(folder, Partners(db).list());
    // These kinds are previewed with empty row sets bound under their dataset names, so only the
    // bands outside the data show.
    case ReportKind::StockLedger: return forRows(folder, kind, QStringLiteral("DD"), RowSet());
    case ReportKind::StockSummary: return forRows(folder, kind, QStringLiteral("DC"), RowSet());
    case ReportKind::Statement: return forRows(folder, kind, QStringLiteral("AS"), RowSet());
    case ReportKind::Payment: return forRows(folder, kind, QStringLiteral("P"), RowSet());
    }
    // Reached only for a value outside the listed kinds; returns a default-constructed job.
    return {};
}

namespace ReportRows {

RowSet billHeader(Database &db, const QString &billCode)
{
    // The code is passed as a bound parameter, not spliced into the SQL.
    return db.select(QStringLiteral("select * from T_Bill where BillCode = ?"), {billCode});
}

RowSet billLines(Database &db, const QString &billCode)
{
    // S lists the lines by ascending BillDetailID.
    return db.select(QStringLiteral("select * from T_BillDetail where BillCode = ? order by BillDetailID"),
                     {billCode});
}

QString newestBillCode(Database &db)
{
    // Descending BillID puts the bill with the highest id first; its code is taken as the newest.
    return db.scalar(QStringLiteral("select BillCode from T_Bill order by BillID desc")).toString();
}

double billTotal(Database &db, const QString &billCode)
{
    // A bill without lines sums to SQL NULL, which converts to 0 here.
    return db.scalar(QStringLiteral("select sum(Money) as T_Mon from T_BillDetail where BillCode = ?"), {billCode})
        .toDouble();
}

} // namespace ReportRows

} // namespace kesvar::report
