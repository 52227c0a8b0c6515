/*
 * Manages operators in T_User and roles in T_Part, together with their authority rows in
 * T_UserAuthority and T_PartAuthority. Readers are plain selects. add, update, updateRole and
 * remove first check the ManageOperators permission and then validate their input. Like
 * setPassword, they do their changes and their log row inside one Transaction that is committed
 * only at the end. A new operator's rows are copied from its role's template and may then be
 * overwritten from the editor's tree. storeTree only updates rows that already exist and counts
 * how many of them changed.
 */
#include "core/users/OperatorAccounts.h"

#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/data/SeedData.h"
#include "core/data/TextLimits.h"
#include "core/data/Transaction.h"
#include "core/users/OperationLog.h"
#include "core/users/OperatorAuthority.h"
#include "core/users/PasswordHash.h"

namespace kesvar {

const QString OperatorAccounts::NameMissingMessage = QStringLiteral("用户名不得为空!");
const QString OperatorAccounts::RoleMissingMessage = QStringLiteral("请给用户指定权限!");
const QString OperatorAccounts::DuplicateNameMessage = QStringLiteral("用户名重复,请换一个用户名!");
const QString OperatorAccounts::AddedMessage = QStringLiteral("添加操作员成功");
const QString OperatorAccounts::SavedMessage = QStringLiteral("保存成功");
const QString OperatorAccounts::DeleteQuestion = QStringLiteral("您确认要删除该用户吗？");
const QString OperatorAccounts::DeletedMessage = QStringLiteral("删除用户成功!");
const QString OperatorAccounts::DeleteFailedMessage = QStringLiteral("删除用户失败!");
const QString OperatorAccounts::AdminNotEditableMessage = QStringLiteral("这是系统管理员帐号，不能修改");
const QString OperatorAccounts::AdminNotDeletableMessage = QStringLiteral("这是系统管理员帐号，不能删除");

namespace {

const QString kRoleKind = QStringLiteral("角色");

// Operators of the ordinary role get Permit 1 and every other role 0; update recomputes it, so a
// role change keeps the two in step.
int permitFor(const QString &role)
{
    return role == SeedData::OrdinaryRole ? 1 : 0;
}

} // namespace

QStringList OperatorAccounts::names() const
{
    return m_db.comboItems(QStringLiteral("SELECT UserID, UserName FROM T_User ORDER BY UserID"));
}

std::optional<QString> OperatorAccounts::passwordHash(const QString &name) const
{
    // Matched exactly, without trimming; the optional tells an absent row apart from any stored
    // value.
    const RowSet rows = m_db.select(QStringLiteral("SELECT Password FROM T_User WHERE UserName = ?"), {name});
    if (rows.isEmpty())
        return std::nullopt;
    return rows.value(0, QStringLiteral("Password")).toString();
}

bool OperatorAccounts::setPassword(const QString &name, const QString &password)
{
    Transaction tx(m_db);
    const QSqlQuery query = m_db.exec(QStringLiteral("UPDATE T_User SET Password = ? WHERE UserName = ?"),
                                      {PasswordHash::hash(password), name});
    // When no row matches, the function returns false before the log write and before the commit.
    if (query.numRowsAffected() <= 0)
        return false;
    // The log row is written in the same transaction as the new hash; the password itself is never
    // logged.
    OperationLog(m_db).write(OperationLog::PasswordChanged, DataKind::Operator, name);
    tx.commit();
    return true;
}

RowSet OperatorAccounts::list() const
{
    return m_db.select(QStringLiteral("SELECT UserID, UserName, PartName, Remark, IsUser FROM T_User ORDER BY UserID"),
                       {}, {QStringLiteral("UserID"), QStringLiteral("UserName"), QStringLiteral("PartName"),
                            QStringLiteral("Remark"), QStringLiteral("IsUser")});
}

RowSet OperatorAccounts::roles() const
{
    return m_db.select(QStringLiteral("SELECT PartID, PartName, Remark FROM T_Part ORDER BY PartID"), {},
                       {QStringLiteral("PartID"), QStringLiteral("PartName"), QStringLiteral("Remark")});
}

QStringList OperatorAccounts::roleNames() const
{
    return m_db.comboItems(QStringLiteral("SELECT PartID, PartName FROM T_Part ORDER BY PartID"));
}

std::optional<int> OperatorAccounts::idOf(const QString &name) const
{
    // Unlike passwordHash, this trims the name; an invalid value from scalar is read as no such
    // operator.
    const QVariant id = m_db.scalar(QStringLiteral("SELECT UserID FROM T_User WHERE UserName = ?"), {name.trimmed()});
    if (!id.isValid())
        return std::nullopt;
    return id.toInt();
}

RowSet OperatorAccounts::operatorRow(int userId) const
{
    return m_db.select(QStringLiteral("SELECT UserID, UserName, Password, PartName, Remark, Permit, IsUser"
                                      " FROM T_User WHERE UserID = ?"),
                       {userId},
                       {QStringLiteral("UserID"), QStringLiteral("UserName"), QStringLiteral("Password"),
                        QStringLiteral("PartName"), QStringLiteral("Remark"), QStringLiteral("Permit"),
                        QStringLiteral("IsUser")});
}

AuthorityTree OperatorAccounts::authorityOf(const QString &table, const QString &keyColumn, const QString &key) const
{
    // Table and key column are placed into the SQL text from the literals this file passes, while
    // the key value goes through a placeholder; rows come ordered by Code.
    return AuthorityTree::fromRows(m_db.select(
        QStringLiteral("SELECT Code, FunctionName, Authority, Tag FROM %1 WHERE %2 = ? ORDER BY Code")
            .arg(table, keyColumn),
        {key}, {QStringLiteral("Code"), QStringLiteral("FunctionName"), QStringLiteral("Authority"),
                QStringLiteral("Tag")}));
}

AuthorityTree OperatorAccounts::roleTemplate(const QString &role) const
{
    // A role with no template rows of its own, such as one just typed in the editor, falls back to
    // the ordinary role's rows.
    AuthorityTree tree = authorityOf(QStringLiteral("T_PartAuthority"), QStringLiteral("PartName"), role.trimmed());
    if (tree.nodes().isEmpty())
        tree = authorityOf(QStringLiteral("T_PartAuthority"), QStringLiteral("PartName"), SeedData::OrdinaryRole);
    return tree;
}

AuthorityTree OperatorAccounts::roleAuthority(int partId) const
{
    const QVariant role = m_db.scalar(QStringLiteral("SELECT PartName FROM T_Part WHERE PartID = ?"), {partId});
    return authorityOf(QStringLiteral("T_PartAuthority"), QStringLiteral("PartName"), role.toString());
}

AuthorityTree OperatorAccounts::operatorAuthority(int userId) const
{
    const QVariant name = m_db.scalar(QStringLiteral("SELECT UserName FROM T_User WHERE UserID = ?"), {userId});
    return authorityOf(QStringLiteral("T_UserAuthority"), QStringLiteral("UserName"), name.toString());
}

int OperatorAccounts::add(const OperatorInput &input, const std::optional<AuthorityTree> &shown)
{
    // The permission is checked before any validation, so a refused operator sees the refusal
    // message and not an input error.
    OperatorAuthority::require(m_db, Permission::ManageOperators);
    const QString name = input.name.trimmed();
    if (name.isEmpty())
        throw RuleError(NameMissingMessage);
    if (input.role.isEmpty())
        throw RuleError(RoleMissingMessage);
    // Lengths are checked before the duplicate check and the transaction; the name is checked in
    // its trimmed form.
    TextLimits::require(QStringLiteral("T_User"), {QStringLiteral("UserName"), QStringLiteral("PartName"),
                        QStringLiteral("Remark")}, {name, input.role, input.remark});
    // This check runs before the transaction opens, so the insert below still has to handle a name
    // taken in between.
    if (m_db.hasRows(QStringLiteral("SELECT 1 FROM T_User WHERE UserName = ?"), {name}))
        throw RuleError(DuplicateNameMessage);

    const AuthorityTree granted = roleTemplate(input.role);
    Transaction tx(m_db);
    int id = 0;
    try {
        // RETURNING gives the new UserID from the same statement; only the hash of the password is
        // stored, and operators created here always get IsUser TRUE.
        id = m_db.scalar(QStringLiteral("INSERT INTO T_User (UserName, Password, PartName, Remark, Permit, IsUser)"
                                        " VALUES (?, ?, ?, ?, ?, TRUE) RETURNING UserID"),
                         {name, PasswordHash::hash(input.password), input.role, input.remark, permitFor(input.role)})
                 .toInt();
    } catch (const DbError &e) {
        // Another workstation added the same name since the check above.
        if (m_db.dialect().isUniqueViolation(e))
            throw RuleError(DuplicateNameMessage);
        // Any other database error is passed on unchanged, and the transaction is never committed.
        throw;
    }
    // Prepared once and executed for each template node; the node's check state goes into Tag as
    // its integer value.
    QSqlQuery insert = m_db.prepare(QStringLiteral(
        "INSERT INTO T_UserAuthority (UserName, Code, FunctionName, Authority, Tag) VALUES (?, ?, ?, ?, ?)"));
    for (const AuthorityNode &node : granted.nodes())
        Database::execPrepared(insert, {name, node.code, node.functionName, node.authority, int(node.state)});
    // This must follow the template insert because storeTree only updates existing rows; codes in
    // `shown` that have no template row are ignored.
    if (shown)
        storeTree(QStringLiteral("T_UserAuthority"), QStringLiteral("UserName"), name, *shown);
    OperationLog(m_db).write(OperationLog::Added, DataKind::Operator, name, QStringLiteral("角色: %1").arg(input.role));
    m_db.noteChange(DataKind::Operator, name);
    tx.commit();
    return id;
}

void OperatorAccounts::update(int userId, const OperatorInput &input, const AuthorityTree &tree)
{
    OperatorAuthority::require(m_db, Permission::ManageOperators);
    // The administrator is recognised by id, so the refusal holds whatever name that account has.
    if (userId == AdministratorId)
        throw RuleError(AdminNotEditableMessage);
    TextLimits::require(QStringLiteral("T_User"), {QStringLiteral("PartName"), QStringLiteral("Remark")},
                        {input.role, input.remark});
    Transaction tx(m_db);
    // Read inside the transaction. The stored name, not input.name, keys the authority rows and
    // log entries, so saving never renames.
    const RowSet stored = operatorRow(userId);
    if (stored.isEmpty())
        throw RuleError(QStringLiteral("操作员不存在!"));
    const QString name = stored.value(0, QStringLiteral("UserName")).toString();
    const QString oldRole = stored.value(0, QStringLiteral("PartName")).toString();
    m_db.exec(QStringLiteral("UPDATE T_User SET PartName = ?, Remark = ?, Permit = ? WHERE UserID = ?"),
              {input.role, input.remark, permitFor(input.role), userId});
    OperationLog log(m_db);
    // An empty password keeps the stored hash; a new one gets its own log row ahead of the
    // authority row.
    if (!input.password.isEmpty()) {
        m_db.exec(QStringLiteral("UPDATE T_User SET Password = ? WHERE UserID = ?"),
                  {PasswordHash::hash(input.password), userId});
        log.write(OperationLog::PasswordChanged, DataKind::Operator, name);
    }
    const int changed = storeTree(QStringLiteral("T_UserAuthority"), QStringLiteral("UserName"), name, tree);
    QString detail = QStringLiteral("%1 项权限改变").arg(changed);
    if (oldRole != input.role)
        detail = QStringLiteral("角色: %1 → %2; ").arg(oldRole, input.role) + detail;
    // The authority log row is written on every save, even when the count is 0.
    log.write(OperationLog::AuthorityChanged, DataKind::Operator, name, detail);
    m_db.noteChange(DataKind::Operator, name);
    tx.commit();
}

void OperatorAccounts::updateRole(int partId, const AuthorityTree &tree)
{
    OperatorAuthority::require(m_db, Permission::ManageOperators);
    Transaction tx(m_db);
    // The role name is read inside the transaction and keys the template rows; unlike operator
    // changes, no change notice is sent.
    const QVariant role = m_db.scalar(QStringLiteral("SELECT PartName FROM T_Part WHERE PartID = ?"), {partId});
    if (!role.isValid())
        throw RuleError(QStringLiteral("角色不存在!"));
    const int changed = storeTree(QStringLiteral("T_PartAuthority"), QStringLiteral("PartName"), role.toString(), tree);
    OperationLog(m_db).write(OperationLog::AuthorityChanged, kRoleKind, role.toString(),
                             QStringLiteral("%1 项权限改变").arg(changed));
    tx.commit();
}

int OperatorAccounts::storeTree(const QString &table, const QString &keyColumn, const QString &key,
                                const AuthorityTree &tree)
{
    // Walks the stored rows, not the tree. Tree nodes without a stored row are dropped, and stored
    // rows whose code is missing from the tree keep their values.
    const AuthorityTree stored = authorityOf(table, keyColumn, key);
    QSqlQuery update = m_db.prepare(QStringLiteral("UPDATE %1 SET Tag = ?, Authority = ? WHERE %2 = ? AND Code = ?")
                                        .arg(table, keyColumn));
    int changed = 0;
    for (const AuthorityNode &row : stored.nodes()) {
        const int index = tree.indexOf(row.code);
        if (index < 0)
            continue;
        const CheckState state = tree.nodes().at(index).state;
        // A partly checked group keeps its own flag; only a clear state decides it.
        const bool authority = state == CheckState::Partly ? row.authority : state == CheckState::Checked;
        if (state != row.state || authority != row.authority)
            ++changed;
        // Every matched row is written even when nothing differs; only the count above reflects
        // real changes.
        Database::execPrepared(update, {int(state), authority, key, row.code});
    }
    return changed;
}

void OperatorAccounts::remove(int userId)
{
    OperatorAuthority::require(m_db, Permission::ManageOperators);
    if (userId == AdministratorId)
        throw RuleError(AdminNotDeletableMessage);
    Transaction tx(m_db);
    // The name is read first because authority rows are keyed by name, not by id.
    const QVariant name = m_db.scalar(QStringLiteral("SELECT UserName FROM T_User WHERE UserID = ?"), {userId});
    if (!name.isValid())
        throw RuleError(DeleteFailedMessage);
    m_db.exec(QStringLiteral("DELETE FROM T_User WHERE UserID = ?"), {userId});
    // Both deletes share the transaction, so the operator and its authority rows are removed
    // together.
    m_db.exec(QStringLiteral("DELETE FROM T_UserAuthority WHERE UserName = ?"), {name});
    OperationLog(m_db).write(OperationLog::Deleted, DataKind::Operator, name.toString());
    m_db.noteChange(DataKind::Operator, name.toString());
    tx.commit();
}

} // namespace kesvar
