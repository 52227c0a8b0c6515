/*
 * Builds a picked product's line: basis and price come from the price memory, then the cost price
 * comes from the stock averages or from the price.
 */
#include "core/bills/BillLineFactory.h"

#include "core/bills/BillProduct.h"
#include "core/bills/BillTypes.h"
#include "core/bills/PriceMemory.h"
#include "core/bills/StockCost.h"

namespace kesvar::BillLineFactory {

BillLine newLine(const Database &db, const BillProduct &product, const QString &billType, const QString &partner,
                 const QString &cjtype)
{
    BillLine line = BillLine::forProduct(product);
    const PriceMemory::Proposal proposal = PriceMemory::propose(db, partner.trimmed(), product, billType, cjtype);
    line.setCjtype(proposal.cjtype, product);
    // setCjtype loads the list price, so the proposed price must be set after it to take effect.
    line.setPrice(proposal.price);
    const BillTypeInfo *type = BillTypes::find(billType);
    if (type && type->costFromStock()) {
        line.stockCost = StockCost::averages(db, product.goodsCode);
        line.cbprice = line.stockCost->in(line.cjtype());
    } else {
        line.cbprice = line.price();
    }
    return line;
}

} // namespace kesvar::BillLineFactory
