/*
 * Asks the save's yes/no questions in a fixed order: first the date question, then the shortfall
 * question, which is asked only when the negative-stock option is set to warn. A No to either
 * stops the save.
 */
#include "gui/bills/BillSaveQuestions.h"

#include "core/accounts/CreditLimit.h"
#include "core/bills/BillValidation.h"
#include "core/bills/NegativeStock.h"
#include "core/maintenance/Options.h"

#include <QMessageBox>

namespace kesvar::gui {

namespace {

bool askYes(QWidget *parent, const QString &question)
{
    return QMessageBox::question(parent, QStringLiteral("警告"), question) == QMessageBox::Yes;
}

} // namespace

bool BillSaveQuestions::confirm(QWidget *parent, Database &db, const Bill &bill, const QDate &today)
{
    // The date is asked about only when BillValidation asks about it and it is not after
    // latestDate(today); a later date gets no question here.
    if (BillValidation::asksAboutDate(bill.header.addDate, today)
        && bill.header.addDate <= BillValidation::latestDate(today)
        && !askYes(parent, BillValidation::dateQuestion(bill.header.addDate, today)))
        return false;
    // Read afresh: the option may have been changed on another workstation since the start.
    if (Options(db).load().negStockRule() != SoftInfo::NegStockWarn)
        return true;
    const QList<StockShortfall> shortfalls = NegativeStock(db).shortfalls(bill);
    // An empty shortfall list means no question is asked and the save goes on.
    return shortfalls.isEmpty() || askYes(parent, NegativeStock::question(shortfalls));
}

bool BillSaveQuestions::confirmOverCredit(QWidget *parent, const QString &refusal)
{
    return askYes(parent, CreditLimit::question(refusal));
}

} // namespace kesvar::gui
