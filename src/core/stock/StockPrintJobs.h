#pragma once

#include "core/data/RowSet.h"
#include "core/report/ReportJob.h"
#include "core/stock/StockFilter.h"

namespace kesvar {

class DataFolder;

// The ledger and the summary print through their templates with the rows their windows show and the
// conditions written into the title objects (dates as yyyy-MM-dd).
namespace StockPrintJobs {

report::ReportJob ledger(const DataFolder &folder, RowSet rows, const StockFilter &filter);
report::ReportJob summary(const DataFolder &folder, RowSet rows, const StockFilter &filter);

} // namespace StockPrintJobs
} // namespace kesvar
