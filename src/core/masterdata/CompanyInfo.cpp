/*
 * Reads and writes the single company record in T_Company. load() reads the first row. save()
 * trims every field, checks the lengths, and then either rewrites the existing row or inserts one,
 * all within one transaction.
 */
#include "core/masterdata/CompanyInfo.h"

#include "core/data/Database.h"
#include "core/data/TextLimits.h"
#include "core/data/Transaction.h"

namespace kesvar {

Company CompanyInfo::load() const
{
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT Company, Contact, Address, Zip, Tel, Fax, Email FROM T_Company"));
    // With no row yet, an empty Company is returned, so the caller sees blanks rather than an
    // error.
    if (rows.isEmpty())
        return {};
    auto text = [&](int c) { return rows.value(0, c).toString(); };
    return {text(0), text(1), text(2), text(3), text(4), text(5), text(6)};
}

void CompanyInfo::save(const Company &c)
{
    const QVariantList values = {c.company.trimmed(), c.contact.trimmed(), c.address.trimmed(), c.zip.trimmed(),
                                 c.tel.trimmed(), c.fax.trimmed(), c.email.trimmed()};
    // Lengths are checked on the trimmed values before the transaction opens and before anything
    // is written.
    TextLimits::require(QStringLiteral("T_Company"),
                        QStringLiteral("Company, Contact, Address, Zip, Tel, Fax, Email").split(QLatin1Char(',')), values);
    Transaction tx(m_db);
    // The UPDATE has no WHERE, so it rewrites every row in the table.
    if (m_db.hasRows(QStringLiteral("SELECT 1 FROM T_Company")))
        m_db.exec(QStringLiteral("UPDATE T_Company SET Company = ?, Contact = ?, Address = ?, Zip = ?, Tel = ?,"
                                 " Fax = ?, Email = ?"), values);
    else
        m_db.exec(QStringLiteral("INSERT INTO T_Company (Company, Contact, Address, Zip, Tel, Fax, Email)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?)"), values);
    m_db.noteChange(DataKind::Company);
    tx.commit();
}

} // namespace kesvar
