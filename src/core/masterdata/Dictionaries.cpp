/*
 * Keeps the small suggestion lists in T_Other, each row tagged with a type code. kinds() and
 * captionOf() describe the eight kinds from a fixed table, and list() and names() read one kind in
 * ID order. add, rename and remove each check the operator's permission first, then the text
 * lengths where there is text, then write and record the change with noteChange.
 */
#include "core/masterdata/Dictionaries.h"

#include "core/data/Database.h"
#include "core/data/TextLimits.h"
#include "core/users/OperatorAuthority.h"

namespace kesvar {

const std::vector<DictionaryKind> &Dictionaries::kinds()
{
    // A function-local static, built once on first use; its order is the order the kinds are
    // offered in.
    static const std::vector<DictionaryKind> all = {
        {QStringLiteral("unit"), QStringLiteral("数量单位")},   {QStringLiteral("worker"), QStringLiteral("业务员")},
        {QStringLiteral("SKtype"), QStringLiteral("收款方式")}, {QStringLiteral("Ystype"), QStringLiteral("运输方式")},
        {QStringLiteral("gz"), QStringLiteral("钢种")},         {QStringLiteral("FPtype"), QStringLiteral("发票类型")},
        {QStringLiteral("cz"), QStringLiteral("材质")},         {QStringLiteral("CD"), QStringLiteral("产地")},
    };
    return all;
}

QString Dictionaries::captionOf(const QString &typeCode)
{
    // QString comparison here is case-sensitive, so only the exact spelling finds a caption.
    for (const DictionaryKind &kind : kinds())
        if (kind.typeCode == typeCode)
            return kind.caption;
    return {};
}

RowSet Dictionaries::list(const QString &typeCode) const
{
    return m_db.select(QStringLiteral("SELECT ID, Name FROM T_Other WHERE Type = ? ORDER BY ID"), {typeCode},
                       {QStringLiteral("ID"), QStringLiteral("Name")});
}

QStringList Dictionaries::names(const QString &typeCode) const
{
    return m_db.comboItems(QStringLiteral("SELECT ID, Name FROM T_Other WHERE Type = ? ORDER BY ID"), {typeCode});
}

int Dictionaries::add(const QString &typeCode, const QString &name)
{
    OperatorAuthority::require(m_db, Permission::AddDictionary);
    // The trimmed name is checked, matching what is stored, so surrounding blanks do not count
    // against the length.
    TextLimits::require(QStringLiteral("T_Other"), {QStringLiteral("Name"), QStringLiteral("Type")},
                        {name.trimmed(), typeCode});
    // RETURNING ID lets one statement insert the row and hand back its new ID through scalar().
    const int id = m_db.scalar(QStringLiteral("INSERT INTO T_Other (Name, Type) VALUES (?, ?) RETURNING ID"),
                               {name.trimmed(), typeCode}).toInt();
    m_db.noteChange(DataKind::Dictionary, typeCode);
    return id;
}

void Dictionaries::rename(int id, const QString &typeCode, const QString &name)
{
    OperatorAuthority::require(m_db, Permission::EditDictionary);
    TextLimits::require(QStringLiteral("T_Other"), {QStringLiteral("Name"), QStringLiteral("Type")},
                        {name.trimmed(), typeCode});
    // Type is rewritten too, so a rename can move an entry to another kind.
    m_db.exec(QStringLiteral("UPDATE T_Other SET Name = ?, Type = ? WHERE ID = ?"), {name.trimmed(), typeCode, id});
    m_db.noteChange(DataKind::Dictionary, typeCode);
}

void Dictionaries::remove(int id)
{
    OperatorAuthority::require(m_db, Permission::DeleteDictionary);
    m_db.exec(QStringLiteral("DELETE FROM T_Other WHERE ID = ?"), {id});
    // Only the ID is known here, so the change is noted without a type code.
    m_db.noteChange(DataKind::Dictionary);
}

} // namespace kesvar
