#include "core/bills/BillSearch.h"

#include "core/bills/BillListColumns.h"
#include "core/data/Database.h"
#include "core/data/SqlDialect.h"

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

namespace {

// The products whose lines a product fragment finds, read from the index of the lines by product,
// name and bill (a step from one key to the next, never the lines themselves): every product code
// the lines use, and each code's distinct names. A code that matches finds all its lines (code alone,
// name NULL); otherwise each matching name finds the lines of that code and name.
// Parameters: the pattern three times.
QString matchingProducts(const QString &like)
{
    return QStringLiteral(
               "WITH RECURSIVE codes(code) AS ("
               " SELECT (SELECT d.GoodsCode FROM T_BillDetail d WHERE d.GoodsCode IS NOT NULL ORDER BY d.GoodsCode LIMIT 1)"
               " UNION ALL SELECT (SELECT d.GoodsCode FROM T_BillDetail d WHERE d.GoodsCode > codes.code"
               " ORDER BY d.GoodsCode LIMIT 1) FROM codes WHERE codes.code IS NOT NULL),"
               " names(code, name) AS ("
               " SELECT codes.code, (SELECT d.GoodsName FROM T_BillDetail d WHERE d.GoodsCode = codes.code"
               " AND d.GoodsName IS NOT NULL ORDER BY d.GoodsName LIMIT 1) FROM codes WHERE codes.code IS NOT NULL"
               " UNION ALL SELECT names.code, (SELECT d.GoodsName FROM T_BillDetail d WHERE d.GoodsCode = names.code"
               " AND d.GoodsName > names.name ORDER BY d.GoodsName LIMIT 1) FROM names WHERE names.name IS NOT NULL),"
               " matched(code, name) AS ("
               " SELECT code, CAST(NULL AS VARCHAR(50)) FROM codes WHERE code%1"
               " UNION ALL SELECT code, name FROM names WHERE name%1 AND NOT (code%1))")
        .arg(like);
}

} // namespace

RowSet BillSearch::headers(const BillSearchCriteria &c) const
{
    const SqlDialect &dialect = m_db.dialect();
    const QString like = QLatin1Char(' ') + dialect.likeOperator() + QStringLiteral(" ?") + dialect.likeEscape();
    // The header's own criteria; the product's are on the lines.
    QStringList conditions;
    QVariantList params;
    if (!c.billCode.isEmpty()) {
        conditions << QStringLiteral("b.BillCode") + like;
        params << containsPattern(c.billCode);
    }
    // Whole names compared as the store compares names: without regard to letter case.
    if (!c.depotName.isEmpty()) {
        conditions << QStringLiteral("b.DepotName") + like;
        params << escapeLike(c.depotName);
    }
    if (!c.billType.isEmpty()) {
        conditions << QStringLiteral("b.BillType") + like;
        params << escapeLike(c.billType);
    }
    conditions << QStringLiteral("b.AddDate >= ?") << QStringLiteral("b.AddDate <= ?");
    params << c.from << c.to;

    QStringList qualified;
    for (const QString &column : declared<BillListColumns>().keys())
        qualified << QStringLiteral("b.") + column;
    const QString columns = qualified.join(QStringLiteral(", "));
    const QString where = conditions.join(QStringLiteral(" AND "));
    const QString order = QStringLiteral(" ORDER BY b.AddDate, b.BillCode");

    if (c.goods.isEmpty())
        return m_db.select(QStringLiteral("SELECT %1 FROM T_Bill b WHERE %2 AND EXISTS"
                                          " (SELECT 1 FROM T_BillDetail d WHERE d.BillCode = b.BillCode)")
                                   .arg(columns, where) + order,
                           params, declared<BillListColumns>());

    // From the product to its lines' bill numbers, then to each such bill once: a product's ten
    // years are a few thousand lines, where the period holds millions. Lines without a product
    // code are found by their name alone.
    const QString pattern = containsPattern(c.goods);
    return m_db.select(matchingProducts(like)
                           + QStringLiteral(" SELECT %1 FROM (SELECT d.BillCode FROM matched m JOIN T_BillDetail d"
                                            " ON d.GoodsCode = m.code AND (m.name IS NULL OR d.GoodsName = m.name)"
                                            " UNION SELECT d.BillCode FROM T_BillDetail d"
                                            " WHERE d.GoodsCode IS NULL AND d.GoodsName%2) f"
                                            " CROSS JOIN T_Bill b WHERE b.BillCode = f.BillCode AND %3")
                                 .arg(columns, like, where) + order,
                       QVariantList{pattern, pattern, pattern, pattern} + params, declared<BillListColumns>());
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
