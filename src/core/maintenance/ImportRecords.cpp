/*
 * Writes the text of sheet cells into Product and Partner records by column name. Each record type
 * has a fixed table that pairs a column name with a member pointer held in a variant. setColumn()
 * finds the matching entry and converts the text by the member's type: texts as they stand,
 * numbers through FieldValues::parseNumber, days through dayFromText and yes/no flags through
 * flagFromText.
 */
#include "maintenance/ImportRecords.h"

#include "data/DbError.h"
#include "masterdata/FieldValues.h"
#include "masterdata/Partners.h"
#include "masterdata/Products.h"

#include <variant>

namespace kesvar::ImportRecords {

namespace {

// One alternative for each member type a column can have. The alternative a table entry holds
// decides how the cell's text is converted.
template<typename Record>
using Member = std::variant<QString Record::*, std::optional<double> Record::*, QDate Record::*, bool Record::*>;

template<typename Record>
struct Column
{
    const char *name;
    Member<Record> member;
};

QDate dayFromText(const QString &text, const QString &column)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // Only the first ten characters are parsed, so a day followed by a time of day is still
    // accepted. An empty cell leaves the day invalid instead of throwing.
    const QDate day = QDate::fromString(trimmed.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        throw RuleError(QStringLiteral("%1必须是日期(yyyy-MM-dd)!").arg(column));
    return day;
}

bool flagFromText(const QString &text, const QString &column)
{
    // Case folding lets TRUE or False match. An empty cell counts as false, and any spelling
    // outside the listed ones throws instead of falling back to a default.
    const QString value = text.trimmed().toCaseFolded();
    if (value.isEmpty() || value == QLatin1String("0") || value == QLatin1String("false") || value == QStringLiteral("否"))
        return false;
    if (value == QLatin1String("1") || value == QLatin1String("true") || value == QStringLiteral("是"))
        return true;
    throw RuleError(QStringLiteral("%1必须是\"是\"或\"否\"!").arg(column));
}

template<typename Record, size_t N>
bool setColumn(const Column<Record> (&columns)[N], Record &record, const QString &column, const QString &text,
               const QString &label)
{
    for (const Column<Record> &c : columns) {
        if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) != 0)
            continue;
        // Errors name the caption the user sees when one is given, otherwise the table's column
        // name.
        const QString name = label.isEmpty() ? QString::fromLatin1(c.name) : label;
        if (auto m = std::get_if<QString Record::*>(&c.member))
            record.*(*m) = text;
        else if (auto n = std::get_if<std::optional<double> Record::*>(&c.member))
            record.*(*n) = FieldValues::parseNumber(text, name);
        else if (auto d = std::get_if<QDate Record::*>(&c.member))
            record.*(*d) = dayFromText(text, name);
        else if (auto f = std::get_if<bool Record::*>(&c.member))
            record.*(*f) = flagFromText(text, name);
        // The first entry whose name matches, ignoring letter case, ends the search. A name found
        // in no entry returns false and leaves the record untouched.
        return true;
    }
    return false;
}

// Only the columns listed here can be set. Any other name makes setProductColumn() return false;
// the partner table below works the same way.
const Column<Product> kProductColumns[] = {
    {"GoodsCode", &Product::goodsCode}, {"GoodsName", &Product::goodsName}, {"GoodsUnit", &Product::goodsUnit},
    {"Units", &Product::units},         {"goodstype", &Product::goodstype}, {"goodscz", &Product::goodscz},
    {"goodscd", &Product::goodscd},     {"Dprice", &Product::dprice},       {"Gprice", &Product::gprice},
    {"Ddate", &Product::ddate},         {"Gdate", &Product::gdate},         {"Upnum", &Product::upnum},
    {"downnum", &Product::downnum},     {"hxl", &Product::hxl},             {"Goodwz", &Product::goodwz},
    {"memo", &Product::memo},
};

const Column<Partner> kPartnerColumns[] = {
    {"CustCode", &Partner::custCode}, {"CustName", &Partner::custName}, {"Contact", &Partner::contact},
    {"Tel", &Partner::tel},           {"Mobile", &Partner::mobile},     {"Fax", &Partner::fax},
    {"Zip", &Partner::zip},           {"Email", &Partner::email},       {"Address", &Partner::address},
    {"URL", &Partner::url},           {"BankName", &Partner::bankName}, {"BankAccount", &Partner::bankAccount},
    {"gys", &Partner::gys},           {"kh", &Partner::kh},             {"Memo", &Partner::memo},
};

} // namespace

bool setProductColumn(Product &product, const QString &column, const QString &text, const QString &label)
{
    return setColumn(kProductColumns, product, column, text, label);
}

bool setPartnerColumn(Partner &partner, const QString &column, const QString &text, const QString &label)
{
    return setColumn(kPartnerColumns, partner, column, text, label);
}

} // namespace kesvar::ImportRecords
