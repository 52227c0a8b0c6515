#include "bills/PartnerLookup.h"

#include "bills/BillTypes.h"
#include "data/Database.h"
#include "data/Schema.h"

namespace kesvar::PartnerLookup {

namespace {

QString kindCondition(Kind kind)
{
    switch (kind) {
    case Kind::Suppliers: return QStringLiteral(" AND gys = TRUE");
    case Kind::Customers: return QStringLiteral(" AND kh = TRUE");
    case Kind::Any: break;
    }
    return {};
}

const QString Current = QStringLiteral("(flag = FALSE OR flag IS NULL)");

} // namespace

Kind kindFor(const QString &billType)
{
    if (billType == BillTypes::PurchaseReceipt || billType == BillTypes::PurchaseReturn)
        return Kind::Suppliers;
    if (billType == BillTypes::SalesDelivery || billType == BillTypes::SalesReturn)
        return Kind::Customers;
    return Kind::Any;
}

QStringList exactMatches(const Database &db, const QString &typed, Kind kind)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};
    const RowSet rows = db.select(
        QStringLiteral("SELECT DISTINCT CustName FROM T_Custom WHERE ") + Current + kindCondition(kind)
            + QStringLiteral(" AND (UPPER(CustCode) = UPPER(?) OR UPPER(barCode) = UPPER(?) OR CustName = ?)"
                             " ORDER BY CustName"),
        {text, text, text});
    QStringList names;
    for (int r = 0; r < rows.rowCount(); ++r)
        names << rows.value(r, 0).toString();
    return names;
}

RowSet containing(const Database &db, const QString &typed, Kind kind)
{
    QStringList columns;
    for (const ColumnDef &c : Schema::table(QStringLiteral("T_Custom"))->columns)
        columns << c.name;
    const QString like = db.dialect().likeOperator() + QStringLiteral(" ?") + db.dialect().likeEscape();
    const QString pattern = containsPattern(typed.trimmed());
    return db.select(QStringLiteral("SELECT %1 FROM T_Custom WHERE %2%3 AND (CustCode %4 OR barCode %4 OR CustName %4)"
                                    " ORDER BY CustCode")
                         .arg(columns.join(QStringLiteral(", ")), Current, kindCondition(kind), like),
                     {pattern, pattern, pattern}, columns);
}

} // namespace kesvar::PartnerLookup
