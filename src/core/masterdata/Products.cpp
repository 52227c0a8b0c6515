/*
 * Reads and writes steel products in T_Goods and their opening stock per warehouse in
 * T_DepotStart, with statements built from the description in fields(). Search results and find()
 * pass their date columns through FieldValues::readDates before use. A save normalizes the product
 * and checks the permission, then runs everything else inside one MasterSave::run: validation, the
 * product row, the full opening-stock rewrite and, on update, carrying the code and name into bill
 * lines. Disabling and deletion are handed to MasterCodes.
 */
#include "core/masterdata/Products.h"

#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/data/TextLimits.h"
#include "core/data/Values.h"
#include "core/masterdata/FieldValues.h"
#include "core/masterdata/MasterCodes.h"
#include "core/masterdata/MasterSave.h"
#include "core/masterdata/QuickCode.h"
#include "core/masterdata/SearchCriteria.h"
#include "core/masterdata/ValidationError.h"

#include "core/data/Values.h"
#include "core/users/OperationLog.h"
#include "core/users/OperatorAuthority.h"

#include <QSqlQuery>
#include <algorithm>

namespace kesvar {

namespace {

const QString kDuplicateCode = QStringLiteral("货品编码重复,请换一个货品编码!");

// Codes and names are keys and copies elsewhere, so they are kept without stray blanks.
Product normalized(const Product &input)
{
    Product p = input;
    Products::fields().trim(p);
    // a search aid: a long name's quick code is kept to its column
    if (p.barcode.isEmpty())
        p.barcode = TextLimits::cut(QuickCode(p.goodsName),
                                    TextLimits::maxChars(QStringLiteral("T_Goods"), QStringLiteral("barcode")));
    return p;
}

} // namespace

Product Product::newDefaults()
{
    Product p;
    // Prices and stock limits start at 0 rather than empty; hxl stays unset.
    p.dprice = p.gprice = p.upnum = p.downnum = 0.0;
    // No ratio until one is known: a ratio of 1 would make every piece a ton.
    p.ddate = p.gdate = QDate::currentDate();
    return p;
}

Product Product::copyForNew() const
{
    Product p = *this;
    p.goodsCode.clear();
    // The quick code is cleared with the name, so normalized() rebuilds it from the new name
    // unless one is typed.
    p.barcode.clear();
    p.goodsName.clear();
    // A copy always starts enabled, even when copied from a disabled product.
    p.flag = false;
    return p;
}

const FieldTable<Product> &Products::fields()
{
    using F = FieldType;
    // A static local, built once and shared. GoodsID has no member, so no Product value is read
    // into it or written from it.
    static const FieldTable<Product> table(QStringLiteral("T_Goods"), QStringLiteral("flag"), {
        {"GoodsID", {}, F::Number, 0, false, false},
        {"GoodsCode", &Product::goodsCode, F::Text, 0, true, true},
        {"GoodsName", &Product::goodsName, F::Text, 0, true, true},
        {"GoodsUnit", &Product::goodsUnit, F::Text, 0, false, true},
        {"Units", &Product::units, F::Text, 0, false, true},
        {"barcode", &Product::barcode, F::Text, 0, false, true},
        {"goodstype", &Product::goodstype, F::Text, 0, false, true},
        {"goodscz", &Product::goodscz, F::Text, 0, false, true},
        {"goodscd", &Product::goodscd, F::Text, 0, false, true},
        {"Dprice", &Product::dprice, F::Number, 0, false, true},
        {"Gprice", &Product::gprice, F::Number, 0, false, true},
        {"Ddate", &Product::ddate, F::Date, 0, false, true},
        {"Gdate", &Product::gdate, F::Date, 0, false, true},
        {"Upnum", &Product::upnum, F::Number, 0, false, true},
        {"downnum", &Product::downnum, F::Number, 0, false, true},
        {"hxl", &Product::hxl, F::Number, 0, false, true},
        {"Goodwz", &Product::goodwz, F::Text, 0, false, true},
        {"memo", &Product::memo, F::Text, 0, false, true},
        {"flag", &Product::flag, F::Bool, 0, false, false},
    });
    return table;
}

const QStringList &Products::columns()
{
    static const QStringList names = fields().columns();
    return names;
}

RowSet Products::list(bool disabled) const
{
    ProductSearch all;
    all.disabled = disabled;
    return search(all);
}

RowSet Products::search(const ProductSearch &c) const
{
    SearchCriteria where(m_db.dialect());
    where.contains(QStringLiteral("GoodsCode"), c.goodsCode);
    where.equals(QStringLiteral("goodstype"), c.goodstype);
    where.contains(QStringLiteral("barcode"), c.barcode);
    where.contains(QStringLiteral("GoodsUnit"), c.goodsUnit);
    where.equals(QStringLiteral("goodscz"), c.goodscz);
    where.equals(QStringLiteral("goodscd"), c.goodscd);
    where.contains(QStringLiteral("GoodsName"), c.goodsName);
    where.disabled(QStringLiteral("flag"), c.disabled);
    // Newest first, by descending GoodsID. The code, quick code, spec and name boxes match by
    // containment; type, material and origin must match whole.
    RowSet rows = m_db.select(fields().selectStatement() + where.whereClause() + QStringLiteral(" ORDER BY GoodsID DESC"),
                              where.params(), columns());
    // find() treats its rows the same way, so both paths hand fromRow() dates read alike.
    FieldValues::readDates(rows, fields().dateColumns());
    return rows;
}

std::optional<Product> Products::find(const QString &code) const
{
    // Exact match on the trimmed code; since codes are kept unique, row 0 is the product.
    RowSet rows = m_db.select(fields().selectStatement() + QStringLiteral(" WHERE GoodsCode = ?"), {code.trimmed()},
                              columns());
    if (rows.isEmpty())
        return std::nullopt;
    FieldValues::readDates(rows, fields().dateColumns());
    return fromRow(rows, 0);
}

Product Products::fromRow(const RowSet &rows, int r)
{
    return fields().fromRow(rows, r);
}

QList<OpeningStock> Products::openingStock(const QString &code) const
{
    // Every warehouse once, even when two rows carry one name, with the product's figures if any.
    const RowSet rows = m_db.select(QStringLiteral(
        "SELECT d.DictName, s.StartNum, s.StartPrice, s.startweight, s.cjtype"
        " FROM (SELECT DictName, MIN(ID) AS FirstID FROM T_DepotName GROUP BY DictName) d"
        " LEFT JOIN T_DepotStart s ON s.DepotName = d.DictName AND s.GoodsCode = ?"
        " ORDER BY d.FirstID"), {code.trimmed()});
    QList<OpeningStock> opening;
    for (int r = 0; r < rows.rowCount(); ++r)
        opening.append({rows.value(r, QStringLiteral("DictName")).toString(),
                        Values::optionalNumber(rows.value(r, QStringLiteral("StartNum"))),
                        Values::optionalNumber(rows.value(r, QStringLiteral("StartPrice"))),
                        Values::optionalNumber(rows.value(r, QStringLiteral("startweight"))),
                        rows.value(r, QStringLiteral("cjtype")).toString()});
    return opening;
}

void Products::validate(const Product &input, bool adding) const
{
    // The checks run in order: code, name, lengths, stock limits, duplicate code (adding only),
    // conversion value. The first failure is thrown.
    const Product p = normalized(input);
    if (p.goodsCode.isEmpty())
        throw ValidationError(QStringLiteral("请输入编码！!"), QStringLiteral("GoodsCode"));
    if (p.goodsName.isEmpty())
        throw ValidationError(QStringLiteral("请输入名称！!"), QStringLiteral("GoodsName"));
    TextLimits::require(fields().table(), fields().editableColumns(), fields().editableValues(p));
    // Runs only when both limits are set. Upper 10 with lower 20 is refused; 10 with 10 passes.
    if (p.upnum && p.downnum && *p.upnum < *p.downnum)
        throw ValidationError(QStringLiteral("库存上限不能小于或等于库存下限！!"), QStringLiteral("Upnum"));
    if (adding && codes().taken(p.goodsCode))
        throw ValidationError::duplicate(kDuplicateCode, QStringLiteral("GoodsCode"));
    // Bill lines divide by the conversion value, so zero is refused for edits as well.
    if (p.hxl && *p.hxl == 0)
        throw ValidationError(QStringLiteral("理论换算值不能为0!"), QStringLiteral("hxl"));
}

void Products::add(const Product &input, const QList<OpeningStock> &opening)
{
    OperatorAuthority::require(m_db, Permission::AddGoods);
    const Product p = normalized(input);
    MasterSave::run(m_db, kDuplicateCode, QStringLiteral("GoodsCode"), [&] {
        validate(p, true);
        m_db.exec(fields().insertStatement(), fields().editableValues(p));
        // An unknown warehouse throws RuleError here. That is not a DbError, so it leaves
        // MasterSave::run unchanged.
        replaceOpeningStock(p.goodsCode, opening);
        m_db.noteChange(DataKind::Product, p.goodsCode);
    });
}

void Products::update(const QString &previousCodeInput, const Product &input, const QList<OpeningStock> &opening)
{
    OperatorAuthority::require(m_db, Permission::EditGoods);
    const Product p = normalized(input);
    const QString previousCode = previousCodeInput.trimmed();
    // Both codes are trimmed, so blanks alone never count as a change.
    const bool codeChanged = p.goodsCode != previousCode;
    MasterSave::run(m_db, kDuplicateCode, QStringLiteral("GoodsCode"), [&] {
        validate(p, false);
        if (codeChanged && codes().taken(p.goodsCode, previousCode))
            throw ValidationError::duplicate(kDuplicateCode, QStringLiteral("GoodsCode"));
        QSqlQuery update = m_db.exec(fields().updateStatement(QStringLiteral("GoodsCode")),
                                     fields().editableValues(p) + QVariantList{previousCode});
        // If another workstation deleted the row, this DbError reaches the user as MasterSave's
        // fixed save-failed message.
        codes().requireUpdated(update, previousCode);
        if (codeChanged)
            m_db.exec(QStringLiteral("DELETE FROM T_DepotStart WHERE GoodsCode = ?"), {previousCode});
        replaceOpeningStock(p.goodsCode, opening);
        if (codeChanged)
            m_db.exec(QStringLiteral("UPDATE T_BillDetail SET GoodsCode = ? WHERE GoodsCode = ?"),
                      {p.goodsCode, previousCode});
        // Runs on every save, not only on renames, so bill lines always carry the current name.
        m_db.exec(QStringLiteral("UPDATE T_BillDetail SET GoodsName = ? WHERE GoodsCode = ?"),
                  {p.goodsName, p.goodsCode});
        if (codeChanged) {
            OperationLog(m_db).write(OperationLog::Renamed, DataKind::Product, p.goodsCode,
                                     QStringLiteral("%1 → %2").arg(previousCode, p.goodsCode));
            // Both the old code and the new code are announced.
            m_db.noteChange(DataKind::Product, previousCode);
        }
        m_db.noteChange(DataKind::Product, p.goodsCode);
    });
}

void Products::replaceOpeningStock(const QString &code, const QList<OpeningStock> &given)
{
    // One row per warehouse: the given figures where there are some, zeros elsewhere.
    QList<OpeningStock> complete;
    // The same warehouse order as openingStock(): each name once, by its lowest ID.
    for (const QString &name : m_db.comboItems(QStringLiteral(
             "SELECT MIN(ID), DictName FROM T_DepotName GROUP BY DictName ORDER BY MIN(ID)")))
        complete.append({name, std::nullopt, std::nullopt, std::nullopt, QString()});
    for (const OpeningStock &entry : given) {
        // Names are compared after trimming, so " B " fills warehouse B. When a warehouse is given
        // twice, the later entry wins.
        auto target = std::find_if(complete.begin(), complete.end(),
                                   [&](const OpeningStock &o) { return o.depotName == entry.depotName.trimmed(); });
        // Thrown before anything is deleted, so an unknown warehouse leaves the stored stock
        // untouched by this call.
        if (target == complete.end())
            throw RuleError(QStringLiteral("仓库\"%1\"不存在!").arg(entry.depotName));
        *target = entry;
        target->depotName = entry.depotName.trimmed();
    }
    // Delete and reinsert: warehouses A, B, C with only B given as 5 store A, B and C, with B
    // holding 5 and the rest 0.
    m_db.exec(QStringLiteral("DELETE FROM T_DepotStart WHERE GoodsCode = ?"), {code});
    // Prepared once and then executed for each warehouse.
    QSqlQuery insert = m_db.prepare(QStringLiteral(
        "INSERT INTO T_DepotStart (GoodsCode, StartNum, StartPrice, DepotName, startweight, cjtype)"
        " VALUES (?, ?, ?, ?, ?, ?)"));
    for (const OpeningStock &o : complete) {
        TextLimits::require(QStringLiteral("T_DepotStart"), QStringLiteral("cjtype"), o.cjtype);
        // Absent figures are stored as 0, so a later openingStock() reads 0 for them rather than
        // absent.
        Database::execPrepared(insert, {code, o.startNum.value_or(0.0), o.startPrice.value_or(0.0), o.depotName,
                                        o.startWeight.value_or(0.0), o.cjtype});
    }
}

MasterCodes Products::codes() const
{
    // A fresh MasterCodes on each call, holding only the database reference and these constants.
    return MasterCodes(m_db, DataKind::Product, QStringLiteral("T_Goods"), QStringLiteral("GoodsCode"),
                       QStringLiteral("钢材编码\"%1\"不存在!"));
}

void Products::setDisabled(const QString &code, bool disabled)
{
    OperatorAuthority::require(m_db, Permission::EditGoods);
    codes().setDisabled(code, disabled);
}

void Products::remove(const QString &code)
{
    OperatorAuthority::require(m_db, Permission::DeleteGoods);
    // Only the T_Goods row goes; bill lines and opening stock keep the code.
    codes().remove(code);
}

} // namespace kesvar
