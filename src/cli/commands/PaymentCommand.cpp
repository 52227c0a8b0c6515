/*
 * Implements the `payment` command, which saves, shows, deletes, approves and unapproves payment
 * records. `save` reads a JSON object: an empty PayCode creates a payment stamped with the current
 * user and today's date. A given PayCode loads the stored payment, so the input overrides only the
 * keys it carries, and the saved code is printed. `show` writes a payment as indented JSON using
 * the keys `save` reads, plus F_Flag and AddTime, which `save` does not read.
 */
#include "CliContext.h"
#include "CommandRegistry.h"
#include "MasterDataJson.h"

#include "core/accounts/PaymentActions.h"
#include "core/accounts/PaymentStore.h"
#include "core/data/DbError.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace kesvar::cli {

namespace {

const char kUsage[] = "payment save JSON | payment show CODE | payment delete|approve|unapprove CODE";

int savePayment(CliContext &context, const QString &source)
{
    JsonFields fields(readJsonObject(context, source));
    Payment payment;
    // PayCode is read first because it decides between creating and editing. A code made only of
    // spaces counts as new.
    fields.readText(QStringLiteral("PayCode"), payment.payCode);
    const bool isNew = payment.payCode.trimmed().isEmpty();
    if (!isNew) {
        const std::optional<Payment> stored = PaymentStore(context.db()).load(payment.payCode);
        if (!stored)
            throw RuleError(PaymentActions::notFoundMessage(payment.payCode.trimmed()));
        // Loading replaces the whole struct, so the stored maker and date hold unless the input
        // overrides them.
        payment = *stored; // an edit keeps what the input leaves out
    } else {
        payment.maker = context.user();
        payment.addDate = QDate::currentDate();
    }
    // Money is kept in a separate optional. A new payment starts without an amount and an edit
    // starts with the stored one. A missing Money on a new payment, or "Money": null on either,
    // ends as 0 at the value_or below.
    std::optional<double> money = isNew ? std::nullopt : std::optional<double>(payment.money);
    fields.readText(QStringLiteral("Kind"), payment.kind);
    fields.readDate(QStringLiteral("AddDate"), payment.addDate);
    fields.readText(QStringLiteral("CustName"), payment.custName);
    fields.readNumber(QStringLiteral("Money"), money);
    fields.readText(QStringLiteral("Method"), payment.method);
    fields.readText(QStringLiteral("memo"), payment.memo);
    fields.readText(QStringLiteral("Maker"), payment.maker);
    // Checked before the save, so a misspelt key aborts without writing anything.
    fields.requireAllUsed(QStringLiteral("payment"));
    payment.money = money.value_or(0);
    const Payment saved = PaymentActions(context.db()).save(payment, isNew);
    // Prints the code of the record that save returns, not the input's code, which is empty for a
    // new payment.
    context.out() << saved.payCode << Qt::endl;
    return 0;
}

int showPayment(CliContext &context, const QString &code)
{
    const std::optional<Payment> p = PaymentStore(context.db()).load(code);
    if (!p)
        throw RuleError(PaymentActions::notFoundMessage(code));
    const QJsonObject object{
        {QStringLiteral("PayCode"), p->payCode},
        {QStringLiteral("Kind"), p->kind},
        {QStringLiteral("AddDate"), p->addDate.toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("CustName"), p->custName},
        {QStringLiteral("Money"), p->money},
        {QStringLiteral("Method"), p->method},
        {QStringLiteral("memo"), p->memo},
        {QStringLiteral("Maker"), p->maker},
        {QStringLiteral("F_Flag"), p->approved},
        {QStringLiteral("AddTime"), p->addTime.toUTC().toString(Qt::ISODate)},
    };
    context.out() << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
    return 0;
}

int runPayment(CliContext &context, const QStringList &args)
{
    const QString usage = QStringLiteral("usage: ") + QString::fromLatin1(kUsage);
    // Every subcommand takes exactly one argument: a JSON source for `save`, a payment code for
    // the rest.
    if (args.size() != 2)
        throw UsageError(usage);
    const QString sub = args.at(0);
    if (sub == QLatin1String("save"))
        return savePayment(context, args.at(1));
    // Codes are trimmed, but the JSON source passed to `save` is not.
    const QString code = args.at(1).trimmed();
    if (sub == QLatin1String("show"))
        return showPayment(context, code);
    PaymentActions actions(context.db());
    if (sub == QLatin1String("delete")) {
        actions.remove(code);
        return 0;
    }
    if (sub == QLatin1String("approve") || sub == QLatin1String("unapprove")) {
        // Both subcommands share setApproved, and the flag comes from which of the two was given.
        actions.setApproved(code, sub == QLatin1String("approve"));
        return 0;
    }
    throw UsageError(usage);
}

const CommandRegistration registration("payment", kUsage, runPayment);

} // namespace
} // namespace kesvar::cli
