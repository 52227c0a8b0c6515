/*
 * Implements the `bill` command: save builds a bill from a JSON object and hands it to BillEntry;
 * show prints a stored bill's header and lines as JSON; delete, approve and unapprove go through
 * BillActions. Saving reads keys case-insensitively through CaseFreeObject. A given BillCode first
 * loads the stored header, so keys left out keep their stored values, while a new bill starts with
 * the current user as maker. Show selects every schema column of T_Bill and T_BillDetail for the
 * code and nests the detail rows under "lines". Bad input raises UsageError and an unknown bill
 * raises RuleError.
 */
#include "CliContext.h"
#include "CommandRegistry.h"
#include "MasterDataJson.h"

#include "core/bills/BillActions.h"
#include "core/bills/BillEntry.h"
#include "core/bills/BillStore.h"
#include "core/data/DbError.h"
#include "core/data/Schema.h"
#include "core/maintenance/Options.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kesvar::cli {

namespace {

// Object keys are column names, matched without regard to letter case.
class CaseFreeObject
{
public:
    // Keys are folded once here, so keys that differ only in letter case collapse to one entry.
    // The one visited last in the object's key order wins.
    explicit CaseFreeObject(const QJsonObject &object)
    {
        for (auto it = object.begin(); it != object.end(); ++it)
            m_values.insert(it.key().toCaseFolded(), it.value());
    }
    bool has(const char *key) const { return m_values.contains(QString::fromLatin1(key).toCaseFolded()); }
    QJsonValue value(const char *key) const { return m_values.value(QString::fromLatin1(key).toCaseFolded()); }
    // A JSON number becomes text with up to 15 significant digits, so 42 gives "42" and 0.1 gives
    // "0.1". Booleans, null, arrays, objects and missing keys give the fallback.
    QString text(const char *key, const QString &fallback = {}) const
    {
        const QJsonValue v = value(key);
        if (v.isDouble())
            return QString::number(v.toDouble(), 'g', 15);
        return v.isString() ? v.toString() : fallback;
    }
    // A missing, null or blank value counts as 0, but malformed input still throws from
    // numberOrNothing.
    double number(const char *key) const { return numberOrNothing(key).value_or(0); }
    // Accepts a JSON number, or a numeric string with surrounding spaces (" 12.5 " gives 12.5). A
    // missing key, null or a blank string returns nothing. A non-numeric string throws, and so
    // does a boolean, array or object.
    std::optional<double> numberOrNothing(const char *key) const
    {
        const QJsonValue v = value(key);
        if (v.isDouble())
            return v.toDouble();
        if (v.isString() && !v.toString().trimmed().isEmpty()) {
            bool ok = false;
            const double d = v.toString().trimmed().toDouble(&ok);
            if (!ok)
                throw UsageError(QStringLiteral("bill save: \"%1\" is not a number: %2").arg(QLatin1String(key), v.toString()));
            return d;
        }
        if (!v.isNull() && !v.isUndefined() && !v.isString())
            throw UsageError(QStringLiteral("bill save: \"%1\" is not a number").arg(QLatin1String(key)));
        return std::nullopt;
    }
    // Only a real JSON boolean counts. The string "true" or the number 1 leaves the fallback in
    // place.
    bool flag(const char *key, bool fallback) const
    {
        const QJsonValue v = value(key);
        return v.isBool() ? v.toBool() : fallback;
    }

private:
    // Values keyed by the case-folded key.
    QHash<QString, QJsonValue> m_values;
};

// Header values present in the input replace those of `header` (an edit keeps what is left out).
void applyHeader(const CaseFreeObject &in, BillHeader &header)
{
    if (in.has("BillType"))
        header.billType = in.text("BillType");
    if (in.has("AddDate")) {
        const QString text = in.text("AddDate");
        // Only the first ten characters are parsed, so a timestamp with a time part after the date
        // still works. Anything that is not yyyy-MM-dd in those characters throws.
        header.addDate = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!header.addDate.isValid())
            throw UsageError(QStringLiteral("bill save: AddDate \"%1\" is not a yyyy-MM-dd date").arg(text));
    }
    // The plain text fields are driven by a table of member pointers. Through
    // CaseFreeObject::text, a value given as a JSON number is stored as its text.
    struct Field { const char *key; QString BillHeader::*member; };
    const Field fields[] = {
        {"CustName", &BillHeader::custName}, {"DepotName", &BillHeader::depotName}, {"OldCode", &BillHeader::oldCode},
        {"Fptype", &BillHeader::fptype}, {"Ystype", &BillHeader::ystype}, {"UserName", &BillHeader::userName},
        {"Maker", &BillHeader::maker}, {"memo", &BillHeader::memo},
    };
    for (const Field &f : fields)
        if (in.has(f.key))
            header.*f.member = in.text(f.key);
    // The flags fall back to the header's current value, so an absent or non-boolean key keeps
    // whatever the stored bill, or a new header, already had.
    header.yspiao = in.flag("Yspiao", header.yspiao);
    header.yfkuan = in.flag("yfkuan", header.yfkuan);
}

// Each line starts from a default LineRequest. A missing Number or weight becomes 0, while a
// missing Price stays empty rather than 0. Any element that is not an object throws, and an empty
// array gives no lines.
QList<LineRequest> readLines(const QJsonArray &lines)
{
    QList<LineRequest> requests;
    for (const QJsonValue &value : lines) {
        if (!value.isObject())
            throw UsageError(QStringLiteral("bill save: every line must be a JSON object"));
        const CaseFreeObject in(value.toObject());
        LineRequest line;
        line.goodsCode = in.text("GoodsCode").trimmed();
        line.cjtype = in.text("Cjtype");
        line.number = in.number("Number");
        line.weight = in.number("weight");
        line.price = in.numberOrNothing("Price");
        line.memo = in.text("memo");
        requests.append(line);
    }
    return requests;
}

int saveBill(CliContext &context, const QString &source, bool overCredit)
{
    const QJsonObject object = readJsonObject(context, source);
    const CaseFreeObject in(object);
    Database &db = context.db();

    BillRequest request;
    // The code is trimmed, so a whitespace-only BillCode is treated as a new bill.
    const QString code = in.text("BillCode").trimmed();
    if (!code.isEmpty()) {
        const std::optional<Bill> stored = BillStore(db).load(code);
        if (!stored)
            throw RuleError(BillActions::notFoundMessage(code));
        request.header = stored->header;
    } else {
        // Maker is the only field preset for a new bill, and a Maker key in the input still
        // overrides it.
        request.header.maker = context.user();
    }
    applyHeader(in, request.header);
    // The lines key is matched case-insensitively by hand. If several keys match, the last one in
    // key order is used. A missing or non-array value gives an empty list.
    QJsonArray lines;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (it.key().compare(QLatin1String("lines"), Qt::CaseInsensitive) == 0)
            lines = it.value().toArray();
    request.lines = readLines(lines);
    request.overCredit = overCredit;

    // The stored options supply the price and quantity decimal places that BillEntry is built
    // with.
    const SoftInfo options = Options(db).load();
    const SaveOutcome outcome = BillEntry(db, options.dotPrice, options.dotNum).save(request);
    // Notices go to standard error, so standard output carries only the saved bill's code. After
    // renumbering, that code is the new one from the outcome.
    if (outcome.renumbered)
        context.err() << BillActions::renumberedMessage(outcome.bill.header.billCode) << Qt::endl;
    if (!outcome.shortfalls.isEmpty())
        context.err() << NegativeStock::describe(outcome.shortfalls) << Qt::endl;
    context.out() << outcome.bill.header.billCode << Qt::endl;
    return 0;
}

// Null stays null whatever the column type. Integer and id columns become JSON doubles like Double
// columns. Dates use yyyy-MM-dd, and every other type goes through text.
QJsonValue jsonValue(const QVariant &value, ColumnType type)
{
    if (value.isNull())
        return QJsonValue::Null;
    switch (type) {
    case ColumnType::Bool:
        return value.toBool();
    case ColumnType::AutoId:
    case ColumnType::Integer:
    case ColumnType::Double:
        return value.toDouble();
    case ColumnType::Date:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default:
        return value.toString();
    }
}

// Every column of one table's rows, under the names the schema gives them.
QJsonArray tableRows(const Database &db, const QString &table, const QString &orderBy, const QString &billCode)
{
    // The select lists the schema's columns in their declared order, so RowSet column c lines up
    // with def->columns.at(c) when values are typed below.
    const TableDef *def = Schema::table(table);
    QStringList names;
    for (const ColumnDef &c : def->columns)
        names << c.name;
    // The bill code is bound as a parameter. Only the table, column and order names are spliced
    // into the text, and these come from the schema and the callers.
    const RowSet rows = db.select(QStringLiteral("SELECT %1 FROM %2 WHERE BillCode = ? ORDER BY %3")
                                      .arg(names.join(QStringLiteral(", ")), table, orderBy),
                                  {billCode}, names);
    QJsonArray result;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QJsonObject object;
        for (int c = 0; c < rows.columnCount(); ++c)
            object.insert(names.at(c), jsonValue(rows.value(r, c), def->columns.at(c).type));
        result.append(object);
    }
    return result;
}

// A code with no header row is reported as not found, even if detail rows exist. The first header
// row gets a "lines" array ordered by BillDetailID.
int showBill(CliContext &context, const QString &code)
{
    const QJsonArray headers = tableRows(context.db(), QStringLiteral("T_Bill"), QStringLiteral("BillID"), code);
    if (headers.isEmpty())
        throw RuleError(BillActions::notFoundMessage(code));
    QJsonObject bill = headers.first().toObject();
    bill.insert(QStringLiteral("lines"),
                tableRows(context.db(), QStringLiteral("T_BillDetail"), QStringLiteral("BillDetailID"), code));
    context.out() << QString::fromUtf8(QJsonDocument(bill).toJson(QJsonDocument::Indented));
    return 0;
}

int runBill(CliContext &context, const QStringList &arguments)
{
    QStringList args = arguments;
    const QString sub = args.value(0);
    // Selling above the customer's credit limit, by an operator allowed to.
    const bool overCredit = sub == QLatin1String("save") && args.removeAll(QStringLiteral("--over-credit")) > 0;
    // Exactly a subcommand and one argument must remain, for example [save, JSON] or [show, CODE].
    if (args.size() != 2)
        throw UsageError(QStringLiteral("usage: bill save JSON [--over-credit] | bill show|delete|approve|unapprove CODE"));
    if (sub == QLatin1String("save"))
        return saveBill(context, args.at(1), overCredit);
    // Codes for show, delete and approval are trimmed; the save source is passed as given.
    const QString code = args.at(1).trimmed();
    if (sub == QLatin1String("show"))
        return showBill(context, code);

    // BillActions needs the stored decimal places, so the options are loaded only once save and
    // show have been ruled out.
    const SoftInfo options = Options(context.db()).load();
    BillActions actions(context.db(), options.dotPrice, options.dotNum);
    if (sub == QLatin1String("delete")) {
        actions.remove(code);
        context.out() << BillActions::DeletedMessage << Qt::endl;
        return 0;
    }
    if (sub == QLatin1String("approve") || sub == QLatin1String("unapprove")) {
        // Approving and unapproving print nothing on success, unlike delete.
        actions.setApproved(code, sub == QLatin1String("approve"));
        return 0;
    }
    throw UsageError(QStringLiteral("usage: bill save JSON | bill show|delete|approve|unapprove CODE"));
}

const CommandRegistration registration(
    "bill", "bill save JSON [--over-credit] | bill show CODE | bill delete|approve|unapprove CODE", runBill);

} // namespace
} // namespace kesvar::cli
