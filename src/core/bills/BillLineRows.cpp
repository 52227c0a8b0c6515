#include "core/bills/BillLineRows.h"

#include "core/bills/BillProduct.h"
#include "core/data/Values.h"

#include <cmath>

namespace kesvar::BillLineRows {

namespace {

QVariant optional(const std::optional<double> &value)
{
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

} // namespace

RowSet toRows(const QList<BillLine> &lines)
{
    RowSet rows({QStringLiteral("BillDetailID"), QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"),
                 QStringLiteral("GoodsUnit"), QStringLiteral("GoodsCz"), QStringLiteral("GoodsCd"),
                 QStringLiteral("Units"), QStringLiteral("Number"), QStringLiteral("weight"), QStringLiteral("Cjtype"),
                 QStringLiteral("Price"), QStringLiteral("Money"), QStringLiteral("Cmoney"), QStringLiteral("hxl"),
                 QStringLiteral("cbprice"), QStringLiteral("memo")});
    for (const BillLine &l : lines)
        rows.appendRow({l.id, l.goodsCode, l.goodsName, l.goodsUnit, l.goodsCz, l.goodsCd, l.units, l.number(),
                        l.weight(), l.cjtype(), l.price(), l.money(), l.amount(), optional(l.hxl), l.cbprice, l.memo});
    return rows;
}

QStringList editableFields()
{
    return {QStringLiteral("GoodsCode"), QStringLiteral("Number"), QStringLiteral("weight"), QStringLiteral("Price"), QStringLiteral("Cjtype"),
            QStringLiteral("memo")};
}

bool isFigure(const QString &field)
{
    for (const char *name : {"Number", "weight", "Price"})
        if (field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool applyEdit(const Database &db, BillLine &line, const QString &field, const QVariant &value, int quantityPlaces)
{
    auto is = [&](const char *name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    double figure = 0;
    if (isFigure(field)) {
        // "abc" must not become 0: a figure is a number or nothing.
        const std::optional<double> number = figureOf(value);
        if (!number)
            return false;
        figure = *number;
    }
    if (is("Number"))
        line.enterNumber(figure, quantityPlaces);
    else if (is("weight"))
        line.enterWeight(figure, quantityPlaces);
    else if (is("Price"))
        line.setPrice(figure);
    else if (is("Cjtype"))
        line.setCjtype(value.toString(), BillProducts::find(db, line.goodsCode));
    else if (is("memo"))
        line.memo = value.toString();
    else
        return false;
    return true;
}

} // namespace kesvar::BillLineRows
