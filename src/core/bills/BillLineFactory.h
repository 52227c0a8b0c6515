#pragma once

#include "core/bills/BillLine.h"

namespace kesvar {

class Database;
struct BillProduct;

// Turns a picked product into a new line of a bill, as the product picker adds it: product values
// copied, the proposed basis and price (remembered for this partner and type together, else "数量"
// and the list price) and the cost price (for a sales delivery or a transfer the stock's average in
// the line's basis, else the price).
namespace BillLineFactory {

// A non-empty `cjtype` fixes the basis; the remembered price is then proposed only when it was
// remembered under that basis.
BillLine newLine(const Database &db, const BillProduct &product, const QString &billType, const QString &partner,
                 const QString &cjtype = {});

} // namespace BillLineFactory
} // namespace kesvar
