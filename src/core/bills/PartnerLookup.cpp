/*
 * Builds the searches behind a bill's partner field. kindFor maps a bill type to the partners it
 * deals with, and ofKind turns that kind into criteria that keep only current partners of the
 * kind. exactMatches and containing then add a match of the typed text on three T_Custom columns
 * and run the query.
 */
#include "core/bills/PartnerLookup.h"

#include "core/bills/BillTypes.h"
#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/masterdata/SearchCriteria.h"

namespace kesvar::PartnerLookup {

namespace {

// The columns the typed text is matched against, shared by the exact and the containing search.
const QStringList TypedColumns{QStringLiteral("CustCode"), QStringLiteral("barCode"), QStringLiteral("CustName")};

// Current partners of the kind.
SearchCriteria ofKind(const Database &db, PartnerKind kind)
{
    SearchCriteria where(db.dialect());
    // PartnerKind::Any adds no kind condition, so every current partner qualifies.
    if (kind == PartnerKind::Suppliers)
        where.add(QStringLiteral("gys = TRUE"));
    else if (kind == PartnerKind::Customers)
        where.add(QStringLiteral("kh = TRUE"));
    where.disabled(QStringLiteral("flag"), false);
    return where;
}

} // namespace

PartnerKind kindFor(const QString &billType)
{
    if (billType == BillTypes::PurchaseReceipt || billType == BillTypes::PurchaseReturn)
        return PartnerKind::Suppliers;
    if (billType == BillTypes::SalesDelivery || billType == BillTypes::SalesReturn)
        return PartnerKind::Customers;
    return PartnerKind::Any;
}

QStringList exactMatches(const Database &db, const QString &typed, PartnerKind kind)
{
    const QString text = typed.trimmed();
    // Blank or whitespace-only text matches nothing rather than every partner, and no query is
    // run.
    if (text.isEmpty())
        return {};
    SearchCriteria where = ofKind(db, kind);
    where.equalsAny(TypedColumns, text);
    // DISTINCT keeps one name when several rows share it, so one listed name may stand for more
    // than one partner.
    const RowSet rows = db.select(QStringLiteral("SELECT DISTINCT CustName FROM T_Custom") + where.whereClause()
                                      + QStringLiteral(" ORDER BY CustName"),
                                  where.params());
    QStringList names;
    for (int r = 0; r < rows.rowCount(); ++r)
        names << rows.value(r, QStringLiteral("CustName")).toString();
    return names;
}

RowSet containing(const Database &db, const QString &typed, PartnerKind kind)
{
    QStringList columns;
    // Every column of the T_Custom schema is named in the SELECT and passed as the row set's
    // columns, so the picker gets the whole row in schema order.
    for (const ColumnDef &c : Schema::table(QStringLiteral("T_Custom"))->columns)
        columns << c.name;
    SearchCriteria where = ofKind(db, kind);
    where.containsAny(TypedColumns, typed.trimmed());
    return db.select(QStringLiteral("SELECT %1 FROM T_Custom").arg(columns.join(QStringLiteral(", ")))
                         + where.whereClause() + QStringLiteral(" ORDER BY CustCode"),
                     where.params(), columns);
}

} // namespace kesvar::PartnerLookup
