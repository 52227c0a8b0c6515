#pragma once

#include "core/report/ReportJob.h"

#include <QDate>

namespace kesvar {

class Database;
class DataFolder;

// What the statement and the receipt voucher print through their templates.
namespace AccountPrintJobs {

// The partner's statement ("AS") with Memo_Company (the company), Memo_Partner, Memo_Period,
// Memo_Closing (the closing balance) and Memo_BigMoney (its amount in capitals).
report::ReportJob statement(Database &db, const DataFolder &folder, const QString &custName, const QDate &from,
                            const QDate &to);

// One payment ("P") with Memo_Company, Memo_Title ("收款单" / "付款单") and Memo_BigMoney. Throws
// RuleError when there is no payment of that number.
report::ReportJob payment(Database &db, const DataFolder &folder, const QString &payCode);

} // namespace AccountPrintJobs
} // namespace kesvar
