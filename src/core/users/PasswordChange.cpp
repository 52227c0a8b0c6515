/*
 * Checks an operator's current password against the stored hash, then requires the new password to
 * be typed twice alike before storing it. The result carries the outcome, and the message and
 * caption a dialog shows for it.
 */
#include "core/users/PasswordChange.h"

#include "core/users/OperatorAccounts.h"
#include "core/users/PasswordHash.h"

namespace kesvar {

QString PasswordChangeResult::message() const
{
    switch (outcome) {
    case PasswordChangeOutcome::Changed:
        return QStringLiteral("修改密码成功!");
    case PasswordChangeOutcome::WrongCurrentPassword:
        return QStringLiteral("当前密码错误!");
    case PasswordChangeOutcome::ConfirmationDiffers:
        return QStringLiteral("在\"验证\"框中重新输入新密码并单击\"确定\"按钮,以验证新密码.");
    }
    // An outcome value outside the three listed cases gives an empty message; caption() behaves
    // the same way.
    return {};
}

QString PasswordChangeResult::caption() const
{
    switch (outcome) {
    case PasswordChangeOutcome::Changed:
        return QStringLiteral("成功");
    case PasswordChangeOutcome::WrongCurrentPassword:
        return QStringLiteral("密码错误");
    case PasswordChangeOutcome::ConfirmationDiffers:
        return QStringLiteral("验证密码");
    }
    return {};
}

PasswordChangeResult PasswordChange::change(const QString &operatorName, const QString &currentPassword,
                                            const QString &newPassword, const QString &confirmation)
{
    OperatorAccounts accounts(m_db);
    const std::optional<QString> storedHash = accounts.passwordHash(operatorName);
    // A name with no stored hash is reported as a wrong current password, the same as a failed
    // verify. The current password is checked first, so a wrong current password wins even when
    // the confirmation also differs.
    if (!storedHash || !PasswordHash::verify(*storedHash, currentPassword))
        return {PasswordChangeOutcome::WrongCurrentPassword};
    if (confirmation != newPassword)
        return {PasswordChangeOutcome::ConfirmationDiffers};
    // Reached only when both checks pass.
    accounts.setPassword(operatorName, newPassword);
    return {PasswordChangeOutcome::Changed};
}

} // namespace kesvar
