/*
 * Creates an unparented masked line edit with the given object name, so a dialog can find it by
 * that name; it gets its parent when a dialog adds it to a layout.
 */
#include "gui/users/PasswordField.h"

#include <QLineEdit>

namespace kesvar::gui {

QLineEdit *newPasswordField(const QString &objectName)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setEchoMode(QLineEdit::Password);
    edit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }")); // '*'
    return edit;
}

} // namespace kesvar::gui
