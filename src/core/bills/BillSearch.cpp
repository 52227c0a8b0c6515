#include "core/bills/BillSearch.h"

#include "core/bills/BillListColumns.h"
#include "core/data/Database.h"

namespace kesvar {

const QString BillSearch::NothingFoundMessage = QStringLiteral("没有找到您想要的单据!");

QString BillSearch::statusText(int count)
{
    return QStringLiteral("当前共有 ") + QString::number(count) + QStringLiteral(" 条记录");
}

BillSearchCriteria BillSearchCriteria::thisMonth(const QDate &today)
{
    BillSearchCriteria criteria;
    criteria.from = today.addDays(1 - today.day());
    criteria.to = today;
    return criteria;
}

RowSet BillSearch::headers(const BillSearchCriteria &c) const
{
    const SqlDialect &dialect = m_db.dialect();
    const QString like = QLatin1Char(' ') + dialect.likeOperator() + QStringLiteral(" ?") + dialect.likeEscape();
    QStringList conditions;
    QVariantList params;
    if (!c.billCode.isEmpty()) {
        conditions << QStringLiteral("v.billcode") + like;
        params << containsPattern(c.billCode);
    }
    if (!c.goods.isEmpty()) {
        conditions << QStringLiteral("(v.GoodsName%1 OR v.GoodsCode%1)").arg(like);
        params << containsPattern(c.goods) << containsPattern(c.goods);
    }
    // Whole names compared as the store compares names: without regard to letter case.
    if (!c.depotName.isEmpty()) {
        conditions << QStringLiteral("v.depotname") + like;
        params << escapeLike(c.depotName);
    }
    if (!c.billType.isEmpty()) {
        conditions << QStringLiteral("v.billtype") + like;
        params << escapeLike(c.billType);
    }
    conditions << QStringLiteral("v.adddate >= ?") << QStringLiteral("v.adddate <= ?");
    params << c.from << c.to;

    QStringList qualified;
    for (const QString &column : declared<BillListColumns>().keys())
        qualified << QStringLiteral("b.") + column;
    return m_db.select(QStringLiteral("SELECT %1 FROM T_Bill b WHERE b.BillCode IN"
                                      " (SELECT v.billcode FROM S_BillDetail v WHERE %2)"
                                      " ORDER BY b.AddDate, b.BillCode")
                           .arg(qualified.join(QStringLiteral(", ")), conditions.join(QStringLiteral(" AND "))),
                       params, declared<BillListColumns>());
}

QStringList BillSearch::typeNames() const
{
    QStringList names;
    const RowSet rows = m_db.select(QStringLiteral("SELECT Name FROM Dict_Bill WHERE show = TRUE"));
    for (int r = 0; r < rows.rowCount(); ++r)
        names << rows.value(r, QStringLiteral("Name")).toString().trimmed();
    return names;
}

RowSet BillSearch::lines(const QString &billCode) const
{
    return m_db.select(
        QStringLiteral("SELECT BillDetailID, BillCode, GoodsCode, GoodsName, GoodsUnit, GoodsCz, GoodsCd, Units,"
                       " Cjtype, Number, weight, Price,"
                       " COALESCE(Price, 0) * (CASE WHEN Cjtype = '数量' THEN COALESCE(Number, 0)"
                       " ELSE COALESCE(weight, 0) END),"
                       " cbprice, hxl, memo FROM T_BillDetail WHERE BillCode = ? ORDER BY BillDetailID"),
        {billCode}, declared<BillDetailColumns>());
}

} // namespace kesvar
