/*
 * Registers `report bills`. It starts from this month's search criteria, replaces them with the
 * from, to, warehouse, number, goods and type filters, and returns the headers BillSearch finds.
 * The result uses the columns the bill list grid currently shows for its declared grid key.
 */
#include "CliContext.h"
#include "NamedReports.h"
#include "core/bills/BillListColumns.h"
#include "core/bills/BillSearch.h"
#include "core/grid/GridMetadata.h"

namespace kesvar::cli {

namespace {

// `report bills`: the headers the bill search finds, with the window's defaults for the period.
ReportOutput runBills(CliContext &context, const ReportFilters &filters)
{
    BillSearchCriteria criteria = BillSearchCriteria::thisMonth();
    // Unset dates keep the period that thisMonth() chose.
    criteria.from = filters.date(QStringLiteral("from"), criteria.from);
    criteria.to = filters.date(QStringLiteral("to"), criteria.to);
    // Warehouse and type are trimmed, while number and goods are passed on as typed.
    criteria.depotName = filters.text(QStringLiteral("warehouse")).trimmed();
    criteria.billCode = filters.text(QStringLiteral("number"));
    criteria.goods = filters.text(QStringLiteral("goods"));
    criteria.billType = filters.text(QStringLiteral("type")).trimmed();
    return {BillSearch(context.db()).headers(criteria),
            GridMetadata(context.db()).shownColumns(declared<BillListColumns>().gridKey())};
}

const ReportRegistration bills("bills", {"from", "to", "warehouse", "number", "goods", "type"}, runBills);

} // namespace
} // namespace kesvar::cli
