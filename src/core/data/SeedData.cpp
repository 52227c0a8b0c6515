/*
 * Fills a new database with its fixed rows and tops up existing ones. insertAll writes options,
 * bill types, two roles with the administrator, their authority rows, clear-data actions, import
 * mappings and every default grid layout; addRowsIntroducedAfter adds only what schema versions
 * after the given one brought. The grid top-ups compare GridDefaults with T_FieldShow by
 * case-folded key and field, and the layout and column top-ups open a Transaction only when they
 * have rows to write. SchemaBuilder calls the seeding inside its schema transaction and the
 * top-ups after it.
 */
#include "core/data/SeedData.h"

#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/data/Transaction.h"
#include "core/grid/GridDefaults.h"
#include "core/users/AuthorityItems.h"
#include "core/users/PasswordHash.h"

#include <QHash>
#include <QSet>

namespace kesvar {

// The role names are matched exactly in grant and addAuthorityItem; a stored role with any other
// name gets no template.
const QString SeedData::AdminName = QStringLiteral("Admin");
const QString SeedData::SuperRole = QStringLiteral("超级管理员");
const QString SeedData::OrdinaryRole = QStringLiteral("普通用户");

namespace {

// One Dict_Bill row: the name, the two-letter code stored in BillType, and whether the bill takes
// a partner (S_Cust).
struct BillTypeSeed
{
    const char *name;
    const char *prefix;
    bool hasPartner;
};

// Inserted in this order; the last two carry no partner.
const BillTypeSeed kBillTypes[] = {
    {"采购入库", "CR", true}, {"采购退货", "CT", true}, {"销售出库", "XC", true}, {"销售退货", "XT", true},
    {"其它入库", "QR", true}, {"其它出库", "QC", true}, {"仓库调拨", "DB", false}, {"仓库盘点", "PD", false},
};

struct ClearActionSeed
{
    const char *action;
    const char *sql;
    int since = 1; // an upgrade from before this version appends the action
};

// Every statement ends with ";" (the initialisation runs the pieces before each one). Partners'
// opening balances go with the partners.
const ClearActionSeed kClearActions[] = {
    {"业务单据", "DELETE FROM T_BillDetail;DELETE FROM T_Bill;"},
    {"收付款单据", "DELETE FROM T_Payment;", 10},
    {"钢材资料及期初库存", "DELETE FROM T_DepotStart;DELETE FROM T_Goods;"},
    {"往来单位", "DELETE FROM T_Custom;"},
    {"历史价格记忆", "DELETE FROM T_momeryprice;"},
    {"仓库", "DELETE FROM T_DepotName;"},
    {"基础资料字典", "DELETE FROM T_Other;"},
    {"操作日志", "DELETE FROM T_OperationLog;", 3},
};

// The authority items that came with schema version 10 (partner accounts).
constexpr int kAccountItemsSince = 10;
// Items whose code starts with this group are added on upgrades from before kAccountItemsSince.
const QString kAccountItemsGroup = QStringLiteral("17");
// The dashboard's authority item, "1506".
constexpr int kDashboardItemSince = 8;
const QString kDashboardItem = QStringLiteral("1506");

// A field of the imported table and its caption, stored as both FieldName and F_Field in T_Import.
struct MappingSeed
{
    const char *field;
    const char *caption;
};

// Stored under the table name "custom"; the account fields are kept apart so an upgrade can add
// just those.
const MappingSeed kPartnerMapping[] = {
    {"CustCode", "单位编号"}, {"CustName", "单位名称"}, {"Contact", "联系人"}, {"Tel", "电话"},
    {"Mobile", "手机"}, {"Fax", "传真"}, {"Address", "地址"}, {"Zip", "邮编"}, {"Email", "电子邮件"},
    {"BankName", "开户银行"}, {"BankAccount", "银行帐号"}, {"URL", "网址"}, {"CustType", "单位类型"},
    {"Memo", "备注"},
};

// Added to the partner mapping with schema version 10.
const MappingSeed kPartnerAccountMapping[] = {{"OpenBalance", "期初余额"}, {"CreditLimit", "信用额度"}};

// Stored under the table name "Goods".
const MappingSeed kProductMapping[] = {
    {"GoodsCode", "钢材编号"}, {"GoodsName", "钢材名称"}, {"GoodsUnit", "规格型号"}, {"Units", "单位"},
    {"goodstype", "钢种"}, {"goodscz", "材质"}, {"goodscd", "产地"}, {"Dprice", "吨价"}, {"Gprice", "件价"},
    {"Upnum", "库存上限"}, {"downnum", "库存下限"}, {"hxl", "理论换算值"}, {"Goodwz", "存放位置"},
    {"memo", "备注"},
};

// The seed texts are UTF-8 literals, so they go through fromUtf8; the Latin-1 conversions used for
// field names and SQL would garble them.
QString u(const char *utf8) { return QString::fromUtf8(utf8); }

} // namespace

// Order matters: the authority rows come after the roles and the administrator exist, because
// insertAuthorityRows reads both back from the database.
void SeedData::insertAll()
{
    insertOptions();
    insertBillTypes();
    insertUsersAndAuthority();
    insertClearActions();
    insertImportMappings();
    for (const GridLayout &layout : GridDefaults::all())
        insertGridLayout(layout);
}

void SeedData::insertOptions()
{
    // DotPrice, DotNum and DotMon are seeded as 2, 3 and 2; the version text is the build's
    // KESVAR_VERSION with a leading space and "V".
    m_db.exec(QStringLiteral("INSERT INTO T_SoftInfo (SoftName, Version, DotPrice, DotNum, DotMon, Cost)"
                             " VALUES (?, ?, ?, ?, ?, ?)"),
              {u("Kesvar 钢材进销存"), QStringLiteral(" V" KESVAR_VERSION), 2, 3, 2, u("移动加权平均")});
    // Only the company name is set; the other contact fields are empty strings rather than NULL.
    m_db.exec(QStringLiteral("INSERT INTO T_Company (Company, Contact, Address, Zip, Tel, Fax, Email)"
                             " VALUES (?, '', '', '', '', '', '')"),
              {u("我的钢材贸易公司")});
}

void SeedData::insertBillTypes()
{
    // One prepared statement is reused for every bill type, and every type is inserted as shown.
    QSqlQuery insert = m_db.prepare(
        QStringLiteral("INSERT INTO Dict_Bill (Name, BillType, S_Cust, show) VALUES (?, ?, ?, TRUE)"));
    for (const BillTypeSeed &type : kBillTypes)
        Database::execPrepared(insert, {u(type.name), QString::fromLatin1(type.prefix), type.hasPartner});
}

void SeedData::insertUsersAndAuthority()
{
    m_db.exec(QStringLiteral("INSERT INTO T_Part (PartName, Remark) VALUES (?, ?), (?, ?)"),
              {SuperRole, u("拥有全部权限"), OrdinaryRole, u("日常业务操作")});
    // The administrator gets the explicit UserID 1 and the hash of an empty password.
    m_db.exec(QStringLiteral("INSERT INTO T_User (UserID, UserName, Password, PartName, Remark, Permit, IsUser)"
                             " VALUES (1, ?, ?, ?, ?, 0, FALSE)"),
              {AdminName, PasswordHash::hash(QString()), SuperRole, u("系统管理员")});
    // With setval at 1, the serial's next value is 2.
    if (!m_db.dialect().isSqlite()) // keep the serial ahead of the explicit administrator id
        m_db.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('t_user', 'userid'), 1)"));

    // Runs after the two inserts above, since it reads roles and users back.
    insertAuthorityRows(AuthorityItems::all());
}

namespace {

// The role "普通用户" shows a group whose items are not all allowed as partly checked.
int ordinaryTag(const AuthorityItem &item)
{
    // Tag 2 means allowed and 1 denied; a group whose four-character members include any denied
    // one gets 3, e.g. a group "15" with member "1506" denied gets 3 even when the group itself is
    // allowed.
    int tag = item.ordinaryUserAllowed ? 2 : 1;
    if (AuthorityItems::isGroup(item))
        for (const AuthorityItem &member : AuthorityItems::all())
            if (member.code.size() == 4 && member.code.startsWith(item.code) && !member.ordinaryUserAllowed)
                tag = 3;
    return tag;
}

} // namespace

// Writes one T_System row per item, then one T_PartAuthority row per stored role and item, then
// one T_UserAuthority row per stored operator and item. Because roles and users are read from the
// database, a call with only new items gives every existing role and operator those items.
void SeedData::insertAuthorityRows(const std::vector<AuthorityItem> &items)
{
    QSqlQuery system = m_db.prepare(
        QStringLiteral("INSERT INTO T_System (Code, FunctionName, Authority, Tag) VALUES (?, ?, TRUE, 2)"));
    QSqlQuery role = m_db.prepare(QStringLiteral(
        "INSERT INTO T_PartAuthority (PartName, Code, FunctionName, Authority, Tag) VALUES (?, ?, ?, ?, ?)"));
    QSqlQuery user = m_db.prepare(QStringLiteral(
        "INSERT INTO T_UserAuthority (UserName, Code, FunctionName, Authority, Tag) VALUES (?, ?, ?, ?, ?)"));

    // Every role and operator gets the rows: the two seeded roles as their templates say, any other
    // role denied until an administrator decides.
    for (const AuthorityItem &item : items)
        Database::execPrepared(system, {item.code, item.functionName});
    QStringList roles;
    const RowSet roleRows = m_db.select(QStringLiteral("SELECT PartName FROM T_Part ORDER BY PartID"));
    for (int r = 0; r < roleRows.rowCount(); ++r)
        roles << roleRows.value(r, QStringLiteral("PartName")).toString();
    // The super role gets every item allowed with tag 2, the ordinary role follows
    // ordinaryUserAllowed and ordinaryTag, and any other name is denied with tag 1. Operators go
    // through the same rule by their PartName, so the administrator, in the super role, gets
    // everything.
    auto grant = [](const QString &roleName, const AuthorityItem &item) -> std::pair<bool, int> {
        if (roleName == SuperRole)
            return {true, 2};
        if (roleName == OrdinaryRole)
            return {item.ordinaryUserAllowed, ordinaryTag(item)};
        return {false, 1};
    };
    for (const QString &roleName : roles)
        for (const AuthorityItem &item : items) {
            const auto [allowed, tag] = grant(roleName, item);
            Database::execPrepared(role, {roleName, item.code, item.functionName, allowed, tag});
        }
    // Operators as their role's template has it; the administrator of a new database has everything.
    const RowSet users = m_db.select(QStringLiteral("SELECT UserName, PartName FROM T_User ORDER BY UserID"));
    for (int r = 0; r < users.rowCount(); ++r)
        for (const AuthorityItem &item : items) {
            const auto [allowed, tag] = grant(users.value(r, QStringLiteral("PartName")).toString(), item);
            Database::execPrepared(user, {users.value(r, QStringLiteral("UserName")).toString(), item.code,
                                          item.functionName, allowed, tag});
        }
}

// Ids run 1, 2, … in table order, and every action is inserted whatever its since, since a new
// database is at the newest version.
void SeedData::insertClearActions()
{
    QSqlQuery insert = m_db.prepare(
        QStringLiteral("INSERT INTO Dict_ClearData (id, Action, SQL, F_Flag) VALUES (?, ?, ?, TRUE)"));
    int id = 1;
    for (const ClearActionSeed &action : kClearActions)
        Database::execPrepared(insert, {id++, u(action.action), QString::fromLatin1(action.sql)});
}

// An action is appended only when newer than `version` and not already stored under its Action
// text, taking MAX(id)+1; from version 2, for example, the payment action (since 10) and then the
// log action (since 3) are appended.
void SeedData::addRowsIntroducedAfter(int version)
{
    for (const ClearActionSeed &action : kClearActions) {
        if (action.since <= version
            || m_db.hasRows(QStringLiteral("SELECT 1 FROM Dict_ClearData WHERE Action = ?"), {u(action.action)}))
            continue;
        const int id = m_db.scalar(QStringLiteral("SELECT COALESCE(MAX(id), 0) + 1 FROM Dict_ClearData")).toInt();
        m_db.exec(QStringLiteral("INSERT INTO Dict_ClearData (id, Action, SQL, F_Flag) VALUES (?, ?, ?, TRUE)"),
                  {id, u(action.action), QString::fromLatin1(action.sql)});
    }
    // Below version 10 the account authority items go to every stored role and operator through
    // insertAuthorityRows, and the two account fields join the partner import mapping.
    if (version < kAccountItemsSince) {
        std::vector<AuthorityItem> added;
        for (const AuthorityItem &item : AuthorityItems::all())
            if (item.code.startsWith(kAccountItemsGroup))
                added.push_back(item);
        insertAuthorityRows(added);
        QSqlQuery mapping = m_db.prepare(
            QStringLiteral("INSERT INTO T_Import (TableName, S_Field, FieldName, F_Field) VALUES (?, ?, ?, ?)"));
        for (const MappingSeed &m : kPartnerAccountMapping)
            Database::execPrepared(mapping, {QStringLiteral("custom"), QString::fromLatin1(m.field), u(m.caption), u(m.caption)});
    }
    // addAuthorityItem leaves the item alone when T_System already has it.
    if (version < kDashboardItemSince)
        addAuthorityItem(kDashboardItem);
}

void SeedData::addAuthorityItem(const QString &code)
{
    // rowOf is used as one-based here, hence the -1 when indexing all().
    const AuthorityItem &item = AuthorityItems::all().at(size_t(AuthorityItems::rowOf(code) - 1));
    // An existing T_System row is taken to mean the item's other rows exist too, so nothing is
    // written.
    if (m_db.hasRows(QStringLiteral("SELECT 1 FROM T_System WHERE Code = ?"), {code}))
        return;
    m_db.exec(QStringLiteral("INSERT INTO T_System (Code, FunctionName, Authority, Tag) VALUES (?, ?, TRUE, 2)"),
              {code, item.functionName});
    const QString role = QStringLiteral(
        "INSERT INTO T_PartAuthority (PartName, Code, FunctionName, Authority, Tag) VALUES (?, ?, ?, ?, ?)");
    m_db.exec(role, {SuperRole, code, item.functionName, true, 2});
    // Only the two seeded roles get rows here, and the ordinary role's tag is 2 or 1 straight from
    // ordinaryUserAllowed.
    m_db.exec(role, {OrdinaryRole, code, item.functionName, item.ordinaryUserAllowed, item.ordinaryUserAllowed ? 2 : 1});
    // Every operator gets it as the template of the two roles gives it.
    m_db.exec(QStringLiteral("INSERT INTO T_UserAuthority (UserName, Code, FunctionName, Authority, Tag)"
                             " SELECT UserName, ?, ?, CASE WHEN PartName = ? THEN ? ELSE TRUE END,"
                             " CASE WHEN PartName = ? THEN ? ELSE 2 END FROM T_User"),
              {code, item.functionName, OrdinaryRole, item.ordinaryUserAllowed, OrdinaryRole,
               item.ordinaryUserAllowed ? 2 : 1});
}

// The account mapping rows follow the partner rows, giving a new database the same rows an upgrade
// adds.
void SeedData::insertImportMappings()
{
    QSqlQuery insert = m_db.prepare(
        QStringLiteral("INSERT INTO T_Import (TableName, S_Field, FieldName, F_Field) VALUES (?, ?, ?, ?)"));
    for (const MappingSeed &m : kPartnerMapping)
        Database::execPrepared(insert, {QStringLiteral("custom"), QString::fromLatin1(m.field), u(m.caption), u(m.caption)});
    for (const MappingSeed &m : kPartnerAccountMapping)
        Database::execPrepared(insert, {QStringLiteral("custom"), QString::fromLatin1(m.field), u(m.caption), u(m.caption)});
    for (const MappingSeed &m : kProductMapping)
        Database::execPrepared(insert, {QStringLiteral("Goods"), QString::fromLatin1(m.field), u(m.caption), u(m.caption)});
}

namespace {

// Color is always written empty, and ShowUp receives the column's sort mark.
const QString kInsertGridColumn = QStringLiteral(
    "INSERT INTO T_FieldShow (TableName, Field, Name, ShowID, Width, show, SumField, DotSize, ShowButton,"
    " combo, com_table, Color, ShowUp) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?)");

// The order follows the placeholders of kInsertGridColumn; flags are stored as 0 or 1, while shown
// goes as the bool itself.
QVariantList gridColumnValues(const QString &key, const GridColumn &c, int position)
{
    return {key, c.field, c.title, position, c.width, c.shown, c.sumField ? 1 : 0, c.dotSize, c.showButton ? 1 : 0,
            c.combo ? 1 : 0, c.comTable, int(c.sortMark)};
}

} // namespace

// ShowID runs from 0 in entry order.
void SeedData::insertGridLayout(const GridLayout &layout)
{
    QSqlQuery insert = m_db.prepare(kInsertGridColumn);
    int position = 0;
    for (const GridLayout::Entry &entry : layout.entries)
        Database::execPrepared(insert, gridColumnValues(layout.key, entry.column, position++));
}

// Reads T_FieldShow once into a hash with two kinds of key: "key\nfield" holds a column's stored
// title, "key" alone the grid's highest ShowID. Missing columns are numbered after that, e.g. a
// grid whose highest ShowID is 7 gets two missing columns at 8 and 9. Keys and fields are
// case-folded, so rows stored in another case still match.
void SeedData::addMissingGridColumns()
{
    struct Stored
    {
        QString name;
        int lastPosition = -1;
    };
    QHash<QString, Stored> stored; // "key\nfield" and "key" (case-folded) -> title, last position
    QSqlQuery rows = m_db.exec(QStringLiteral("SELECT TableName, Field, Name, ShowID FROM T_FieldShow"));
    while (rows.next()) {
        const QString key = rows.value(0).toString().toCaseFolded();
        stored[key + QLatin1Char('\n') + rows.value(1).toString().toCaseFolded()].name = rows.value(2).toString();
        Stored &grid = stored[key];
        grid.lastPosition = qMax(grid.lastPosition, rows.value(3).toInt());
    }
    Database::requireAllRowsRead(rows);

    // Looked for first: opening a database that needs nothing writes nothing.
    QList<QVariantList> inserts, retitles;
    for (const GridLayout &layout : GridDefaults::all()) {
        const QString &key = layout.key;
        auto grid = stored.find(key.toCaseFolded());
        if (grid == stored.end())
            continue; // a whole layout is added by addMissingGridLayouts
        for (const GridLayout::Entry &entry : layout.entries) {
            const QString &field = entry.column.field;
            const auto column = stored.constFind(key.toCaseFolded() + QLatin1Char('\n') + field.toCaseFolded());
            if (column == stored.constEnd()) {
                inserts << gridColumnValues(key, entry.column, ++grid->lastPosition);
            } else if (!entry.formerTitle.isEmpty() && column->name == entry.formerTitle) {
                retitles << QVariantList{entry.column.title, key, field, entry.formerTitle};
            }
        }
    }
    if (inserts.isEmpty() && retitles.isEmpty())
        return;
    Transaction tx(m_db);
    for (const QVariantList &values : std::as_const(inserts))
        m_db.exec(kInsertGridColumn, values);
    for (const QVariantList &values : std::as_const(retitles))
        m_db.exec(QStringLiteral("UPDATE T_FieldShow SET Name = ? WHERE TableName = ? AND Field = ? AND Name = ?"), values);
    tx.commit();
}

// A key with any row in T_FieldShow counts as present, compared case-folded; only keys with no
// rows at all get their whole default layout.
void SeedData::addMissingGridLayouts()
{
    QSet<QString> present;
    QSqlQuery keys = m_db.exec(QStringLiteral("SELECT DISTINCT TableName FROM T_FieldShow"));
    while (keys.next())
        present.insert(keys.value(0).toString().toCaseFolded());
    Database::requireAllRowsRead(keys);

    QList<GridLayout> missing;
    for (const GridLayout &layout : GridDefaults::all())
        if (!present.contains(layout.key.toCaseFolded()))
            missing << layout;
    if (missing.isEmpty())
        return;
    Transaction tx(m_db);
    for (const GridLayout &layout : std::as_const(missing))
        insertGridLayout(layout);
    tx.commit();
}

// Only combo columns are looked at: a row matched by key and field whose com_table is NULL or
// empty gets combo set and the layout's com_table, while rows that already name a list keep it.
void SeedData::addMissingPickLists()
{
    for (const GridLayout &layout : GridDefaults::all()) {
        for (const GridLayout::Entry &entry : layout.entries) {
            if (!entry.column.combo)
                continue;
            const QVariantList column{layout.key, entry.column.field};
            const QString without = QStringLiteral(" WHERE TableName = ? AND Field = ? AND (com_table IS NULL OR com_table = '')");
            // Looked for first: opening a database that needs nothing writes nothing.
            if (m_db.hasRows(QStringLiteral("SELECT 1 FROM T_FieldShow") + without, column))
                m_db.exec(QStringLiteral("UPDATE T_FieldShow SET combo = 1, com_table = ?") + without,
                          QVariantList{entry.column.comTable} + column);
        }
    }
}

} // namespace kesvar
