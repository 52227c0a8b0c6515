/*
 * Reads saved bills back from T_Bill and T_BillDetail through the Database held by reference,
 * which must outlive the store. load fills the header from the bill's row, then calls lines for
 * the same code, so header and lines meet only through BillCode. codesOfType lists a type's codes
 * in browse order, and exists tests for a header row. Nothing here writes.
 */
#include "core/bills/BillStore.h"

#include "core/data/Database.h"
#include "core/data/Values.h"

namespace kesvar {

std::optional<Bill> BillStore::load(const QString &billCode) const
{
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT BillCode, BillType, InOrOut, AddDate, CustName, DepotName, OldCode, Fptype, Ystype,"
                       " UserName, Maker, memo, Yspiao, yfkuan, F_Flag, diaobo, sign FROM T_Bill WHERE BillCode = ?"),
        {billCode});
    // An unknown code gives nullopt. If several rows come back, only the first is used.
    if (rows.isEmpty())
        return std::nullopt;
    Bill bill;
    BillHeader &h = bill.header;
    h.billCode = rows.value(0, QStringLiteral("BillCode")).toString();
    h.billType = rows.value(0, QStringLiteral("BillType")).toString();
    h.inOrOut = rows.value(0, QStringLiteral("InOrOut")).toString();
    h.addDate = rows.value(0, QStringLiteral("AddDate")).toDate();
    h.custName = rows.value(0, QStringLiteral("CustName")).toString();
    h.depotName = rows.value(0, QStringLiteral("DepotName")).toString();
    h.oldCode = rows.value(0, QStringLiteral("OldCode")).toString();
    h.fptype = rows.value(0, QStringLiteral("Fptype")).toString();
    h.ystype = rows.value(0, QStringLiteral("Ystype")).toString();
    h.userName = rows.value(0, QStringLiteral("UserName")).toString();
    h.maker = rows.value(0, QStringLiteral("Maker")).toString();
    h.memo = rows.value(0, QStringLiteral("memo")).toString();
    h.yspiao = rows.value(0, QStringLiteral("Yspiao")).toBool();
    h.yfkuan = rows.value(0, QStringLiteral("yfkuan")).toBool();
    h.approved = rows.value(0, QStringLiteral("F_Flag")).toBool();
    h.diaobo = rows.value(0, QStringLiteral("diaobo")).toBool();
    // sign is taken as stored; it is not derived again from the bill type.
    h.sign = rows.value(0, QStringLiteral("sign")).toInt();
    // The lines are fetched by the code read back from the row, not by the argument.
    bill.lines = lines(h.billCode);
    return bill;
}

QList<BillLine> BillStore::lines(const QString &billCode) const
{
    // ORDER BY BillDetailID keeps entry order. A code without lines gives an empty list, not an
    // error.
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT BillDetailID, GoodsCode, GoodsName, GoodsUnit, GoodsCz, GoodsCd, Units, hxl, Cjtype,"
                       " Number, weight, Price, Money, cbprice, memo, f_flag FROM T_BillDetail WHERE BillCode = ?"
                       " ORDER BY BillDetailID"),
        {billCode});
    QList<BillLine> lines;
    lines.reserve(rows.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r) {
        BillLine line;
        // Reads the column of the current row r by name. The lambda captures r by reference, so
        // each iteration reads its own row.
        const auto value = [&](const char *column) { return rows.value(r, QString::fromLatin1(column)); };
        line.id = value("BillDetailID").toInt();
        line.goodsCode = value("GoodsCode").toString();
        line.goodsName = value("GoodsName").toString();
        line.goodsUnit = value("GoodsUnit").toString();
        line.goodsCz = value("GoodsCz").toString();
        line.goodsCd = value("GoodsCd").toString();
        line.units = value("Units").toString();
        line.hxl = Values::optionalNumber(value("hxl"));
        line.setStoredValues(value("Cjtype").toString(), value("Number").toDouble(), value("weight").toDouble(),
                             value("Price").toDouble(), value("Money").toDouble());
        line.cbprice = value("cbprice").toDouble();
        line.memo = value("memo").toString();
        line.fFlag = value("f_flag").toInt();
        lines.append(line);
    }
    return lines;
}

QStringList BillStore::codesOfType(const QString &billType) const
{
    // A query is stepped row by row here instead of selecting a RowSet.
    QSqlQuery query = m_db.read(
        QStringLiteral("SELECT BillCode FROM T_Bill WHERE BillType = ? ORDER BY AddDate, BillCode"), {billType});
    QStringList codes;
    while (query.next())
        codes << query.value(0).toString();
    // This check runs once the loop has stopped, before the collected codes are returned.
    Database::requireAllRowsRead(query);
    return codes;
}

bool BillStore::exists(const QString &billCode) const
{
    // True when any header row carries the code, whatever its type.
    return m_db.hasRows(QStringLiteral("SELECT 1 FROM T_Bill WHERE BillCode = ?"), {billCode});
}

} // namespace kesvar
