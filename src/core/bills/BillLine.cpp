/*
 * Keeps a line's amount in step with its figures. Every setter stores its value and calls
 * recompute, which sets money to price times the count or the weight, as the basis picks. The
 * enter methods add the count–weight coupling through the ratio, steered by the weighed and
 * number-from-weight flags.
 */
#include "core/bills/BillLine.h"

#include "core/bills/BillProduct.h"
#include "core/data/Decimal.h"

namespace kesvar {

const QString BillLine::ByCount = QStringLiteral("数量");
const QString BillLine::ByWeight = QStringLiteral("重量");

BillLine BillLine::forProduct(const BillProduct &product)
{
    BillLine line;
    line.goodsCode = product.goodsCode;
    line.goodsName = product.goodsName;
    line.goodsUnit = product.goodsUnit;
    line.goodsCz = product.goodsCz;
    line.goodsCd = product.goodsCd;
    line.units = product.units;
    line.hxl = product.hxl;
    return line;
}

void BillLine::setNumber(double number)
{
    m_number = number;
    recompute();
}

void BillLine::setWeight(double weight)
{
    m_weight = weight;
    recompute();
}

void BillLine::setPrice(double price)
{
    m_price = price;
    recompute();
}

void BillLine::setCjtype(const QString &cjtype, const std::optional<BillProduct> &product)
{
    m_cjtype = cjtype;
    // The cost price moves to the new basis first; the list price then goes through setPrice,
    // which recomputes money under the new basis.
    if (stockCost)
        cbprice = stockCost->in(cjtype);
    setPrice(product ? product->listPrice(cjtype).value_or(0) : 0);
}

void BillLine::setStoredValues(const QString &cjtype, double number, double weight, double price, double money)
{
    m_cjtype = cjtype;
    m_number = number;
    m_weight = weight;
    m_price = price;
    // Money is taken as stored, so money() may differ from amount() until a later setter
    // recomputes it.
    m_money = money;
}

double BillLine::amount() const
{
    return m_price * pricedQuantity();
}

std::optional<QString> BillLine::applyTheoreticalWeight()
{
    if (!hxl)
        return std::nullopt;
    if (*hxl == 0)
        return goodsName + QStringLiteral("没有定义理论换算值，不能进行数量到重量的转换");
    // With ratio 0.5 and count 10, the weight becomes 5.
    setWeight(m_number * *hxl);
    m_weighed = false;
    return std::nullopt;
}

std::optional<QString> BillLine::applyTheoreticalCount()
{
    if (!hxl)
        return std::nullopt;
    if (*hxl == 0)
        return goodsName + QStringLiteral("没有定义理论换算值，不能进行重量到数量的转换");
    setNumber(m_weight / *hxl);
    m_numberFromWeight = true;
    return std::nullopt;
}

void BillLine::enterNumber(double number, int quantityPlaces)
{
    setNumber(number);
    m_numberFromWeight = false;
    if (!m_weighed && hxl && *hxl != 0)
        setWeight(Decimal::round(number * *hxl, quantityPlaces));
}

void BillLine::enterWeight(double weight, int quantityPlaces)
{
    setWeight(weight);
    m_weighed = true;
    // Example: ratio 0.5, count 0, weight 7 typed gives count 14, and the count stays tied to
    // later weights until a count is typed.
    if ((m_number == 0 || m_numberFromWeight) && hxl && *hxl != 0) {
        setNumber(Decimal::round(weight / *hxl, quantityPlaces));
        m_numberFromWeight = true;
    }
}

void BillLine::markWeighedIfNotTheoretical(int quantityPlaces)
{
    m_weighed = hxl && *hxl != 0
        && Decimal::round(m_weight, quantityPlaces) != Decimal::round(m_number * *hxl, quantityPlaces);
}

void BillLine::roundForSave(int pricePlaces, int quantityPlaces, bool costFromStock)
{
    m_price = Decimal::round(m_price, pricePlaces);
    m_number = Decimal::round(m_number, quantityPlaces);
    m_weight = Decimal::round(m_weight, quantityPlaces);
    // The cost from stock is read again at save, under the final basis, before it is rounded.
    if (costFromStock && stockCost)
        cbprice = stockCost->in(m_cjtype);
    cbprice = costFromStock ? Decimal::round(cbprice, pricePlaces) : m_price;
    recompute();
}

} // namespace kesvar
