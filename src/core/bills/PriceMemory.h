#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace kesvar {

class Database;
struct BillProduct;

// The last price per partner, product and bill type (T_momeryprice). The partner is the name as
// typed on the bill (empty for transfers and stock-takes), so a price remembered for a "销售出库"
// to a customer is proposed for the next one but not for a "销售退货".
//
// A price is remembered together with its pricing basis: a price per ton proposed for a line priced
// per piece would multiply a ton price by a count.
namespace PriceMemory {

struct RememberedPrice
{
    double price = 0;
    QString cjtype; // empty in rows remembered before the basis was kept

    // Whether the price may stand on a line priced on `basis`. A row without a basis is taken as it
    // always was.
    bool appliesTo(const QString &basis) const;
};

std::optional<RememberedPrice> lastPrice(const Database &db, const QString &partner, const QString &goodsCode,
                                         const QString &billType);

// Creates or updates the one row of that key with the saved line price, its basis and the day of
// the save.
void RememberLinePrice(Database &db, const QString &partner, const QString &goodsCode, const QString &billType,
                       double price, const QString &cjtype, const QDate &today);

// What a new line starts with.
struct Proposal
{
    QString cjtype;
    double price = 0;
};

// The basis is `requestedBasis` when given, else the remembered basis, else "数量". The price is the
// remembered one (to four decimals) when it was remembered under that basis, else the product's
// list price for the basis.
Proposal propose(const Database &db, const QString &partner, const BillProduct &product, const QString &billType,
                 const QString &requestedBasis = {});

} // namespace PriceMemory
} // namespace kesvar
