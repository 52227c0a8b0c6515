/*
 * Saves a bill given as plain values. It resolves the bill type and opens a BillEditSession,
 * either as a new bill numbered from its date or as an edit of the stored bill. Each line is built
 * through BillLineFactory, then takes the given price and figures, and the session saves header
 * and lines. An unknown type, bill or product throws RuleError before the session saves anything.
 */
#include "core/bills/BillEntry.h"

#include "core/bills/BillEditSession.h"
#include "core/bills/BillLineFactory.h"
#include "core/bills/BillProduct.h"
#include "core/bills/BillTypes.h"
#include "core/data/Database.h"

namespace kesvar {

QString BillEntry::unknownProductMessage(const QString &goodsCode)
{
    return QStringLiteral("钢材【%1】不存在！").arg(goodsCode);
}

SaveOutcome BillEntry::save(const BillRequest &request, const QDate &today)
{
    const BillTypeInfo *type = BillTypes::find(request.header.billType);
    if (!type)
        throw RuleError(QStringLiteral("单据类型【%1】不存在！").arg(request.header.billType));

    BillHeader header = request.header;
    if (!header.addDate.isValid())
        header.addDate = today;
    const QString code = header.billCode.trimmed();

    // The same session as the bill window's: numbering, the refusal of an approved bill, the
    // header checks and the save are its. This entry acts for no operator of its own.
    BillEditSession session(m_db, type->name, m_pricePlaces, m_quantityPlaces);
    session.setAuthority(AuthorityFlags::everything());
    session.setOverCredit(request.overCredit);
    if (code.isEmpty()) {
        session.add(header.addDate);
    } else {
        session.reload(code);
        // An edit must find exactly the trimmed code: if the reload shows another code, this
        // throws, so a near match never edits a different bill.
        if (session.shownCode() != code)
            throw RuleError(BillActions::notFoundMessage(code));
        session.edit();
        session.clearLines(); // an edit replaces the lines
    }

    // Transfers ask the price memory with an empty partner name.
    const QString partner = type->isTransfer() ? QString() : header.custName;
    QList<BillLine> lines;
    for (const LineRequest &l : request.lines) {
        const std::optional<BillProduct> product = BillProducts::find(m_db, l.goodsCode);
        if (!product)
            throw RuleError(unknownProductMessage(l.goodsCode));
        BillLine line = BillLineFactory::newLine(m_db, *product, type->name, partner, l.cjtype);
        if (l.price) {
            line.setPrice(*l.price);
            if (!type->costFromStock())
                line.cbprice = *l.price;
        }
        // setNumber and setWeight store both figures as given; unlike enterNumber and enterWeight,
        // they derive neither figure from the other through the ratio.
        line.setNumber(l.number);
        line.setWeight(l.weight);
        line.memo = l.memo;
        lines.append(line);
    }
    session.appendLines(lines);
    return session.save(header, today);
}

} // namespace kesvar
