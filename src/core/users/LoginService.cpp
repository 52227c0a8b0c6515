/*
 * Applies the login rules over the operator table. A trimmed name must have a stored hash, and the
 * typed password must verify against it. Each refusal is written to the operation log under the
 * name that was tried. The remaining helpers build the status-bar text and keep the chosen list
 * position in the config.
 */
#include "core/users/LoginService.h"

#include "core/app/DisplayWidth.h"
#include "core/data/ConfigIni.h"
#include "core/users/OperationLog.h"
#include "core/users/OperatorAccounts.h"
#include "core/users/PasswordHash.h"

namespace kesvar {

// Accepted gives an empty string so the dialog shows nothing; the final return covers a value
// outside the listed outcomes.
QString LoginResult::message() const
{
    switch (outcome) {
    case LoginOutcome::Accepted:
        return {};
    case LoginOutcome::NoOperator:
        return QStringLiteral("请选择一个用户名！");
    case LoginOutcome::WrongPassword:
        return QStringLiteral("密码错误，请重新输入密码！");
    case LoginOutcome::PasswordMissing:
        return QStringLiteral("请输入密码！");
    }
    return {};
}

bool LoginService::hasEmptyPassword(const QString &name) const
{
    const std::optional<QString> storedHash = OperatorAccounts(m_db).passwordHash(name);
    // True only when a row exists for the exact name and its hash verifies against an empty
    // password; a name with no row gives false rather than counting as passwordless.
    return storedHash && PasswordHash::verify(*storedHash, QString());
}

LoginResult LoginService::login(const QString &chosenName, const QString &password) const
{
    LoginResult result;
    const QString name = chosenName.trimmed();
    if (name.isEmpty())
        return result;
    // A name without an operator row is refused as "no operator chosen": it must never log in, not
    // even with an empty password.
    const std::optional<QString> storedHash = OperatorAccounts(m_db).passwordHash(name);
    if (!storedHash)
        return result;
    if (!PasswordHash::verify(*storedHash, password)) {
        // An empty box is reported as a missing password and any other mismatch as a wrong one, so
        // the dialog asks for input before it says the input is wrong.
        result.outcome = password.isEmpty() ? LoginOutcome::PasswordMissing : LoginOutcome::WrongPassword;
        // Repeated failures against one name are what the owner looks for; the password never is.
        OperationLog(m_db).writeAs(name, OperationLog::LoginFailed, OperationLog::kindText(DataKind::Operator), name,
                                   result.message());
        return result;
    }
    result.outcome = LoginOutcome::Accepted;
    result.operatorName = name;
    return result;
}

QString LoginService::statusText(const QString &operatorName)
{
    return QStringLiteral(" 当前操作员: ") + DisplayWidth::cut(operatorName.trimmed(), StatusNameColumns);
}

int LoginService::rememberedPosition(const ConfigIni &config)
{
    bool ok = false;
    // A missing key yields the -1 default, and a stored value that is not an integer also falls
    // back to -1 through the ok flag.
    const int position = config.value(QStringLiteral("login"), QStringLiteral("UserName"), -1).toInt(&ok);
    return ok ? position : -1;
}

void LoginService::rememberPosition(ConfigIni &config, int position)
{
    config.setValue(QStringLiteral("login"), QStringLiteral("UserName"), position);
}

} // namespace kesvar
