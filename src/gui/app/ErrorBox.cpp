/*
 * Shows errors in message boxes, choosing the icon and title from the error's kind and the
 * caller's Failure value. run wraps a command so that its exceptions become boxes and a false
 * result.
 */
#include "gui/app/ErrorBox.h"

#include "core/app/LogCategories.h"
#include "core/data/DbError.h"

#include <QMessageBox>

namespace kesvar::gui::ErrorBox {

void showFailure(QWidget *parent, const QString &text, Failure failure)
{
    if (failure == Failure::AsNotice)
        QMessageBox::information(parent, QStringLiteral("提示"), text);
    else
        QMessageBox::critical(parent, QStringLiteral("错误"), text);
}

void show(QWidget *parent, const Error &error, Failure failure)
{
    // A RuleError always gets the information icon and "警告", whatever failure says, and it is not
    // logged.
    if (dynamic_cast<const RuleError *>(&error)) {
        QMessageBox::information(parent, QStringLiteral("警告"), error.message());
        return;
    }
    qCWarning(lcApp).noquote() << "failure shown to the user:" << error.logText();
    showFailure(parent, error.message(), failure);
}

bool run(QWidget *parent, const std::function<void()> &command, Failure failure)
{
    try {
        command();
        return true;
    } catch (const Error &e) {
        show(parent, e, failure);
    } catch (const std::exception &e) {
        qCCritical(lcApp) << "unexpected exception:" << e.what();
        showFailure(parent, QString::fromLocal8Bit(e.what()), failure);
    }
    return false;
}

} // namespace kesvar::gui::ErrorBox
