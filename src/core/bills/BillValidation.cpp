/*
 * Checks a bill before it is stored. check runs the header existence checks, then the date limit,
 * the presence of lines, each line in order and finally the total. The first failure throws a
 * BillRuleError, and its BillField tells the window which field to point at. dateQuestion only
 * builds the confirmation text that asksAboutDate calls for.
 */
#include "core/bills/BillValidation.h"

#include "core/bills/BillActions.h"
#include "core/bills/BillTypes.h"
#include "core/data/Database.h"
#include "core/data/Values.h"
#include "core/masterdata/Warehouses.h"

#include <cmath>

namespace kesvar {

namespace {

// True when `value` is within [-limit, limit]; NaN never is.
bool within(double value, double limit)
{
    // std::abs of NaN compares false, so a NaN figure fails every limit.
    return std::abs(value) <= limit;
}

QString lineText(int number, const QString &text)
{
    return QStringLiteral("第%1行：%2").arg(number).arg(text);
}

QString limitText(double limit)
{
    return Values::plainNumber(limit);
}

} // namespace

QString BillValidation::dateQuestion(const QDate &date, const QDate &today)
{
    // The second number is the count of days from today to the bill date.
    return QStringLiteral("单据日期 %1 比今天晚 %2 天，确定要保存吗？")
        .arg(date.toString(QStringLiteral("yyyy-MM-dd")))
        .arg(today.daysTo(date));
}

void BillValidation::check(const Bill &bill, const QDate &today) const
{
    checkHeader(bill.header);
    // An invalid date skips this check. Example: today 2026-12-11 makes 2027-12-11 the latest
    // date, so a bill dated 2027-12-12 is refused.
    if (bill.header.addDate.isValid() && bill.header.addDate > latestDate(today))
        throw BillRuleError(QStringLiteral("单据日期不能晚于%1！")
                                .arg(latestDate(today).toString(QStringLiteral("yyyy-MM-dd"))),
                            BillField::None);
    if (bill.lines.isEmpty())
        throw BillRuleError(QStringLiteral("单据没有明细，不能保存！"), BillField::None);

    // An unknown type counts as not a stock-take, so its negative figures are refused.
    const BillTypeInfo *type = BillTypes::find(bill.header.billType);
    const bool stockTake = type && type->name == BillTypes::StockTake;
    double total = 0;
    for (int i = 0; i < bill.lines.size(); ++i) {
        checkLine(i + 1, bill.lines.at(i), stockTake);
        // Each line passes the amount limit on its own, but their sum can still exceed it, hence
        // the check on the total.
        total += bill.lines.at(i).money();
    }
    // Written as a negated "less than" so that a NaN total is refused too.
    if (!(std::abs(total) < AmountLimit))
        throw BillRuleError(QStringLiteral("单据合计金额必须小于%1！").arg(limitText(AmountLimit)), BillField::None);
}

void BillValidation::checkHeader(const BillHeader &header) const
{
    const BillTypeInfo *type = BillTypes::find(header.billType);
    auto warehouseExists = [&](const QString &name) {
        return m_db.hasRows(QStringLiteral("SELECT 1 FROM T_DepotName WHERE DictName = ? AND DictType = ?"),
                            {name, Warehouses::DictType});
    };
    // Names are trimmed before the lookup; an empty name fails unless a warehouse with an empty
    // name is stored.
    const QString depot = header.depotName.trimmed();
    if (!warehouseExists(depot))
        throw BillRuleError(QStringLiteral("仓库【%1】不存在！").arg(depot), BillField::Depot);
    const QString partner = header.custName.trimmed();
    // For a transfer, the partner field holds the receiving warehouse. A type not in the table
    // (null) skips the partner check entirely, as do types whose partnerRequired is false.
    if (type && type->isTransfer()) {
        if (!warehouseExists(partner))
            throw BillRuleError(QStringLiteral("调入仓【%1】不存在！").arg(partner), BillField::Destination);
    } else if (type && type->partnerRequired
               && !m_db.hasRows(QStringLiteral("SELECT 1 FROM T_Custom WHERE CustName = ?"), {partner})) {
        throw BillRuleError(QStringLiteral("往来单位【%1】不存在！").arg(partner), BillField::Partner);
    }
}

void BillValidation::checkLine(int number, const BillLine &line, bool stockTake) const
{
    // refuse always throws. Lines are numbered from 1 in messages.
    auto refuse = [number](const QString &text) { throw BillRuleError(lineText(number, text), BillField::None); };
    if (!m_db.hasRows(QStringLiteral("SELECT 1 FROM T_Goods WHERE GoodsCode = ?"), {line.goodsCode}))
        refuse(QStringLiteral("钢材【%1】不存在！").arg(line.goodsCode));
    // A stock-take may carry negative counts and weights, but the both-zero and magnitude checks
    // below still apply to it.
    if (!stockTake && line.number() < 0)
        refuse(QStringLiteral("数量不能为负数！"));
    if (!stockTake && line.weight() < 0)
        refuse(QStringLiteral("重量不能为负数！"));
    if (line.number() == 0 && line.weight() == 0)
        refuse(QStringLiteral("数量和重量不能都为0！"));
    if (!within(line.number(), MaxCount))
        refuse(QStringLiteral("数量不能超过%1！").arg(limitText(MaxCount)));
    if (!within(line.weight(), MaxWeight))
        refuse(QStringLiteral("重量不能超过%1！").arg(limitText(MaxWeight)));
    // A negative price is refused on every type, stock-take included.
    if (line.price() < 0)
        refuse(QStringLiteral("单价不能为负数！"));
    if (!within(line.price(), MaxPrice))
        refuse(QStringLiteral("单价不能超过%1！").arg(limitText(MaxPrice)));
    if (!(std::abs(line.money()) < AmountLimit))
        refuse(QStringLiteral("金额必须小于%1！").arg(limitText(AmountLimit)));
}

} // namespace kesvar
