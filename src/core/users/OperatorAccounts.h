#pragma once

#include "core/data/RowSet.h"
#include "core/users/AuthorityTree.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kesvar {

class Database;

// What the operator editor hands over when saving an operator.
struct OperatorInput
{
    QString name;     // stored trimmed
    QString password; // as typed; for an existing operator empty keeps the stored password
    QString role;     // T_Part.PartName, as chosen or typed
    QString remark;
};

// The operators of T_User with their authority rows, and the roles (T_Part) with their templates.
// Passwords are kept only as salted hashes (PasswordHash); a password as typed never reaches the
// database. Every change is one transaction with its operation log row; the administrator
// (UserID 1) can be neither edited nor deleted here.
class OperatorAccounts
{
public:
    explicit OperatorAccounts(Database &db) : m_db(db) {}

    static constexpr int AdministratorId = 1;
    static const QString NameMissingMessage;      // "用户名不得为空!"
    static const QString RoleMissingMessage;      // "请给用户指定权限!"
    static const QString DuplicateNameMessage;    // "用户名重复,请换一个用户名!"
    static const QString AddedMessage;            // "添加操作员成功"
    static const QString SavedMessage;            // "保存成功"
    static const QString DeleteQuestion;          // "您确认要删除该用户吗？"
    static const QString DeletedMessage;          // "删除用户成功!"
    static const QString DeleteFailedMessage;     // "删除用户失败!"
    static const QString AdminNotEditableMessage; // "这是系统管理员帐号，不能修改"
    static const QString AdminNotDeletableMessage; // "这是系统管理员帐号，不能删除"

    // Every operator's name, trimmed, in the order the operators were created.
    QStringList names() const;
    // The stored hash of the operator named exactly `name`, or nothing when there is no such operator.
    std::optional<QString> passwordHash(const QString &name) const;
    // Stores the hash of `password` for the operator named exactly `name`; false when there is none.
    bool setPassword(const QString &name, const QString &password);

    // Columns UserID, UserName, PartName, Remark, IsUser, in creation order.
    RowSet list() const;
    // Columns PartID, PartName, Remark.
    RowSet roles() const;
    QStringList roleNames() const;
    std::optional<int> idOf(const QString &name) const;
    // Columns UserID, UserName, Password, PartName, Remark, Permit, IsUser of one operator.
    RowSet operatorRow(int userId) const;

    // The template a role shows in the editor: the role's own rows, and for a role without any
    // rows those of "普通用户". A new operator receives exactly these rows.
    AuthorityTree roleTemplate(const QString &role) const;
    AuthorityTree roleAuthority(int partId) const;
    AuthorityTree operatorAuthority(int userId) const;

    // Creates an operator with a copy of the role's template, with the states of `shown` stored over
    // it (matched by code) when the editor's tree is given, so what the tree showed is what is kept;
    // returns the new UserID. RuleError with the editor's messages for an empty name, no role or a
    // name already taken.
    int add(const OperatorInput &input, const std::optional<AuthorityTree> &shown = std::nullopt);
    // Saves an existing operator and stores the tree's states into its rows (matched by code).
    // RuleError for the administrator or an operator that no longer exists.
    void update(int userId, const OperatorInput &input, const AuthorityTree &tree);
    // Stores the tree's states into a role's template rows.
    void updateRole(int partId, const AuthorityTree &tree);
    // Deletes the operator and its authority rows. RuleError for the administrator; RuleError
    // "删除用户失败!" when there is no such operator.
    void remove(int userId);

private:
    AuthorityTree authorityOf(const QString &table, const QString &keyColumn, const QString &key) const;
    // Returns how many rows changed their state.
    int storeTree(const QString &table, const QString &keyColumn, const QString &key, const AuthorityTree &tree);

    Database &m_db;
};

} // namespace kesvar
