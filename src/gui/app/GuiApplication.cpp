#include "gui/app/GuiApplication.h"

#include "core/app/LogCategories.h"
#include "core/data/DbError.h"

#include <QMessageBox>

namespace kesvar::gui {

GuiApplication::GuiApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool GuiApplication::notify(QObject *receiver, QEvent *event)
{
    // Handlers show their own errors (ErrorBox); one arriving here escaped its window's handler.
    // It ends here, shown and logged: an exception must not travel through Qt's event loop.
    try {
        return QApplication::notify(receiver, event);
    } catch (const Error &e) {
        qCCritical(lcApp).noquote() << "error escaped its handler:" << e.logText();
        showUncaughtError(dynamic_cast<const RuleError *>(&e) ? QStringLiteral("警告") : QStringLiteral("错误"),
                          e.message());
    } catch (const std::exception &e) {
        qCCritical(lcApp) << "exception escaped its handler:" << e.what();
        showUncaughtError(QStringLiteral("错误"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        qCCritical(lcApp) << "unknown exception escaped its handler";
        showUncaughtError(QStringLiteral("错误"), QStringLiteral("未知错误"));
    }
    return false;
}

void GuiApplication::showUncaughtError(const QString &caption, const QString &text)
{
    QMessageBox::critical(activeWindow(), caption, text);
}

} // namespace kesvar::gui
