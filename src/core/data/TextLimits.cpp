/*
 * Checks text values against per-column character limits before they reach the database. maxChars
 * reads a column's width from Schema::textLength and narrows it to the width of any column the
 * value is later copied into (kCopiedInto). require compares a value with that limit and throws a
 * ValidationError whose message comes from tooLongMessage, which looks up the clerk-facing label
 * and falls back to the column name. charCount and cut work on characters rather than UTF-16
 * units, so a character outside the basic plane counts once and is never split. All lookups use
 * case-folded "Table.Column" keys, so the letter case the caller uses does not matter.
 */
#include "core/data/TextLimits.h"

#include "core/data/Schema.h"
#include "core/masterdata/ValidationError.h"

#include <QHash>
#include <algorithm>

namespace kesvar::TextLimits {

namespace {

// One entry of the label table; the column is matched after case folding, so its spelling here
// need not match the caller's.
struct ColumnText
{
    const char *column; // "Table.Column"
    const char *label;  // the label of the box the clerk types it into
};

// Labels as the editors show them. A column missing here is named by its column name.
const ColumnText kLabels[] = {
    {"T_Goods.GoodsCode", "编号"}, {"T_Goods.barcode", "速查码"}, {"T_Goods.goodstype", "钢种"},
    {"T_Goods.GoodsName", "名称"}, {"T_Goods.GoodsUnit", "规格型号"}, {"T_Goods.goodscz", "材质"},
    {"T_Goods.goodscd", "产地"}, {"T_Goods.Units", "数量单位"}, {"T_Goods.Goodwz", "货位"},
    {"T_DepotStart.DepotName", "仓库名称"}, {"T_DepotStart.cjtype", "计价方式"},
    {"T_Custom.CustCode", "编号"}, {"T_Custom.barCode", "速查码"}, {"T_Custom.CustName", "名称"},
    {"T_Custom.BankName", "开户银行"}, {"T_Custom.BankAccount", "账户名称"}, {"T_Custom.Contact", "联系人"},
    {"T_Custom.Tel", "联系电话"}, {"T_Custom.Mobile", "手机"}, {"T_Custom.Fax", "传真号"},
    {"T_Custom.Zip", "邮编"}, {"T_Custom.Email", "Email"}, {"T_Custom.Address", "地址"}, {"T_Custom.URL", "网址"},
    {"T_Custom.CustType", "单位类型"},
    {"T_DepotName.DictName", "仓库名称"}, {"T_Other.Name", "名称"},
    {"T_Company.Company", "公司名称"}, {"T_Company.Contact", "联系人"}, {"T_Company.Address", "地址"},
    {"T_Company.Zip", "邮编"}, {"T_Company.Tel", "电话"}, {"T_Company.Fax", "传真"}, {"T_Company.Email", "Email"},
    {"T_Bill.BillCode", "单据编码"}, {"T_Bill.CustName", "往来单位"}, {"T_Bill.DepotName", "仓库名称"},
    {"T_Bill.OldCode", "自编单号"}, {"T_Bill.Fptype", "发票类型"}, {"T_Bill.Ystype", "运输方式"},
    {"T_Bill.UserName", "业务员"}, {"T_Bill.Maker", "制单人"}, {"T_Bill.BillType", "单据类型"},
    {"T_BillDetail.GoodsCode", "钢材编码"}, {"T_BillDetail.memo", "备注"}, {"T_BillDetail.Cjtype", "计价方式"},
    {"T_User.UserName", "操作员"}, {"T_User.PartName", "角色"}, {"T_User.Remark", "备注"},
    {"T_Part.PartName", "角色"}, {"T_Part.Remark", "备注"},
};

// Values copied into a narrower column later (a product's unit into every bill line that takes
// it) are held to the narrower width when first saved, so the later copy cannot fail.
const std::pair<const char *, const char *> kCopiedInto[] = {
    {"T_Goods.Units", "T_BillDetail.Units"},
};

// Case folding makes "t_goods.units" and "T_Goods.Units" the same key, both for the label table
// and for kCopiedInto.
QString key(const QString &table, const QString &column)
{
    return (table + QLatin1Char('.') + column).toCaseFolded();
}

} // namespace

// Every UTF-16 unit is counted except low surrogates: "a😀" has three units and counts 2.
int charCount(const QString &text)
{
    // the second half of a surrogate pair belongs to the character before it
    return int(std::count_if(text.begin(), text.end(), [](QChar c) { return !c.isLowSurrogate(); }));
}

// Only units that start a character are counted; when the count reaches maxChars, the text ends
// just before that unit. For "a😀b" with maxChars 2, 'a' and the high surrogate are counted, the
// low surrogate is skipped, and 'b' at index 3 stops it, giving "a😀". A text no longer than
// maxChars comes back whole, and maxChars 0 gives an empty text.
QString cut(const QString &text, int maxChars)
{
    int taken = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isLowSurrogate())
            continue;
        if (taken++ == maxChars)
            return text.left(i);
    }
    return text;
}

int maxChars(const QString &table, const QString &column)
{
    // A limit of 0 or less means the schema sets no width for this column.
    int limit = Schema::textLength(table, column);
    for (const auto &[from, into] : kCopiedInto) {
        if (key(table, column) != QString::fromLatin1(from).toCaseFolded())
            continue;
        const QString target = QString::fromLatin1(into);
        const int copyLimit = Schema::textLength(target.section(QLatin1Char('.'), 0, 0), target.section(QLatin1Char('.'), 1));
        // A positive copy width replaces a missing limit and otherwise lowers it: source 20,
        // target 10 gives 10.
        if (copyLimit > 0)
            limit = limit > 0 ? std::min(limit, copyLimit) : copyLimit;
    }
    return limit;
}

QString tooLongMessage(const QString &table, const QString &column, int limit)
{
    // The table is built once, on the first call, with case-folded keys.
    static const QHash<QString, QString> labels = [] {
        QHash<QString, QString> all;
        for (const ColumnText &entry : kLabels)
            all.insert(QString::fromLatin1(entry.column).toCaseFolded(), QString::fromUtf8(entry.label));
        return all;
    }();
    // A column without a label is named as the caller spelled it.
    const QString label = labels.value(key(table, column), column);
    return QStringLiteral("%1不能超过%2个字符!").arg(label).arg(limit);
}

void require(const QString &table, const QString &column, const QString &value)
{
    const int limit = maxChars(table, column);
    // The UTF-16 size is never below the character count, so a text of at most `limit` units
    // passes without counting. Only longer texts are counted: with a limit of 4, "ab😀" (size 4) is
    // not checked further.
    if (limit > 0 && value.size() > limit && charCount(value) > limit)
        throw ValidationError(tooLongMessage(table, column, limit), column);
}

void require(const QString &table, const QStringList &columns, const QVariantList &values)
{
    // The loop stops at the shorter of the two lists. Column names are trimmed before lookup, and
    // values that are not text are skipped.
    for (qsizetype i = 0; i < columns.size() && i < values.size(); ++i)
        if (values.at(i).typeId() == QMetaType::QString)
            require(table, columns.at(i).trimmed(), values.at(i).toString());
}

} // namespace kesvar::TextLimits
