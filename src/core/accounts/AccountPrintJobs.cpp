/*
 * Builds the report jobs that print a partner statement and a single payment. Each job fetches its
 * rows, computes header texts keyed by the template's memo names, and passes rows and texts to
 * ReportJob::forRows with a report kind and a short code. The statement's closing balance and its
 * amount in capitals come from the same rows that are printed.
 */
#include "core/accounts/AccountPrintJobs.h"

#include "core/accounts/AccountColumns.h"
#include "core/accounts/AccountEntries.h"
#include "core/accounts/PartnerStatement.h"
#include "core/accounts/PaymentActions.h"
#include "core/bills/AmountInCapitals.h"
#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/data/Decimal.h"
#include "core/masterdata/CompanyInfo.h"

namespace kesvar::AccountPrintJobs {

namespace {

// A balance in capitals: the partner owes us, or ("-" in front) we owe the partner.
QString capitals(double amount)
{
    return QStringLiteral("大写：") + AmountInCapitals(amount);
}

QString dateText(const QDate &date)
{
    // An invalid date, an open end of the period, prints as empty text, so a period without a
    // start reads "期间： 至 " followed by the end date.
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

} // namespace

report::ReportJob statement(Database &db, const DataFolder &folder, const QString &custName, const QDate &from,
                            const QDate &to)
{
    // `rows` is not const so it can be moved into the job; closingBalance must read it before that
    // move.
    RowSet rows = PartnerStatement(db).report(custName, from, to);
    const double closing = PartnerStatement::closingBalance(rows);
    const int places = AccountEntries::moneyPlaces(db);
    const QMap<QString, QString> texts{
        {QStringLiteral("Memo_Company"), CompanyInfo(db).load().company},
        {QStringLiteral("Memo_Partner"), QStringLiteral("往来单位：") + custName.trimmed()},
        {QStringLiteral("Memo_Period"), QStringLiteral("期间：%1 至 %2").arg(dateText(from), dateText(to))},
        {QStringLiteral("Memo_Closing"), QStringLiteral("期末余额：") + Decimal::format(closing, places)},
        {QStringLiteral("Memo_BigMoney"), capitals(closing)},
    };
    return report::ReportJob::forRows(folder, report::ReportKind::Statement, QStringLiteral("AS"), std::move(rows),
                                      texts);
}

report::ReportJob payment(Database &db, const DataFolder &folder, const QString &payCode)
{
    const RowSet rows = db.select(QStringLiteral("SELECT PayCode, Kind, AddDate, CustName, Money, Method, memo, Maker"
                                                 " FROM T_Payment WHERE PayCode = ?"),
                                  {payCode.trimmed()},
                                  {QStringLiteral("PayCode"), QStringLiteral("Kind"), QStringLiteral("AddDate"),
                                   QStringLiteral("CustName"), QStringLiteral("Money"), QStringLiteral("Method"),
                                   QStringLiteral("memo"), QStringLiteral("Maker")});
    // The number is trimmed for both the lookup and the message, and a missing payment is a rule
    // error rather than a database failure.
    if (rows.isEmpty())
        throw RuleError(PaymentActions::notFoundMessage(payCode.trimmed()));
    const QMap<QString, QString> texts{
        {QStringLiteral("Memo_Company"), CompanyInfo(db).load().company},
        {QStringLiteral("Memo_Title"), rows.value(0, QStringLiteral("Kind")).toString() + QStringLiteral("单")},
        {QStringLiteral("Memo_BigMoney"), capitals(rows.value(0, QStringLiteral("Money")).toDouble())},
    };
    return report::ReportJob::forRows(folder, report::ReportKind::Payment, QStringLiteral("P"), rows, texts);
}

} // namespace kesvar::AccountPrintJobs
