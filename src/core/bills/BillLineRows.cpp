/*
 * Converts bill lines to grid rows, and grid cell edits back into lines. toRows writes each line's
 * fields into a BillFormColumns row. applyEdit matches the field name without regard to case and
 * calls the BillLine method that keeps the amount and the count–weight coupling consistent.
 */
#include "core/bills/BillLineRows.h"

#include "core/bills/BillListColumns.h"
#include "core/bills/BillProduct.h"
#include "core/data/Values.h"

#include <cmath>

namespace kesvar::BillLineRows {

namespace {

QVariant optional(const std::optional<double> &value)
{
    // An empty ratio becomes a null QVariant of type double rather than 0.
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

// A typed figure: a number, or empty text for 0; nothing for any other text.
std::optional<double> figureOf(const QVariant &value)
{
    if (Values::isNumber(value))
        return std::isfinite(value.toDouble()) ? std::optional<double>(value.toDouble()) : std::nullopt;
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return 0.0;
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
}

// A grid's field names the column whatever its letter case.
bool names(const QString &field, const Column &column)
{
    return field.compare(column.key(), Qt::CaseInsensitive) == 0;
}

} // namespace

RowSet toRows(const QList<BillLine> &lines)
{
    const auto &c = declared<BillFormColumns>();
    RowSet rows(c);
    for (const BillLine &l : lines) {
        RowValues row(c);
        row.set(c.BillDetailID, l.id).set(c.GoodsCode, l.goodsCode).set(c.GoodsName, l.goodsName);
        row.set(c.GoodsUnit, l.goodsUnit).set(c.GoodsCz, l.goodsCz).set(c.GoodsCd, l.goodsCd).set(c.Units, l.units);
        row.set(c.Number, l.number()).set(c.weight, l.weight()).set(c.Cjtype, l.cjtype()).set(c.Price, l.price());
        // Money is the stored amount and Cmoney the recomputed one, so a loaded line whose stored
        // money differs shows both.
        row.set(c.Money, l.money()).set(c.Cmoney, l.amount()).set(c.hxl, optional(l.hxl)).set(c.cbprice, l.cbprice);
        row.set(c.memo, l.memo);
        rows.appendRow(std::move(row));
    }
    return rows;
}

QStringList editableFields()
{
    const auto &c = declared<BillFormColumns>();
    // GoodsCode leads the list even though applyEdit returns false for it.
    return {c.GoodsCode.key(), c.Number.key(), c.weight.key(), c.Price.key(), c.Cjtype.key(), c.memo.key()};
}

bool isFigure(const QString &field)
{
    const auto &c = declared<BillFormColumns>();
    return names(field, c.Number) || names(field, c.weight) || names(field, c.Price);
}

bool applyEdit(const Database &db, BillLine &line, const QString &field, const QVariant &value, int quantityPlaces)
{
    const auto &c = declared<BillFormColumns>();
    auto is = [&](const Column &column) { return names(field, column); };
    double figure = 0;
    // The figure is parsed before anything changes, so a bad figure returns false and leaves the
    // line untouched.
    if (isFigure(field)) {
        // "abc" must not become 0: a figure is a number or nothing.
        const std::optional<double> number = figureOf(value);
        if (!number)
            return false;
        figure = *number;
    }
    if (is(c.Number))
        line.enterNumber(figure, quantityPlaces);
    else if (is(c.weight))
        line.enterWeight(figure, quantityPlaces);
    else if (is(c.Price))
        line.setPrice(figure);
    else if (is(c.Cjtype))
        line.setCjtype(value.toString(), BillProducts::find(db, line.goodsCode));
    else if (is(c.memo))
        line.memo = value.toString();
    else
        return false;
    return true;
}

} // namespace kesvar::BillLineRows
