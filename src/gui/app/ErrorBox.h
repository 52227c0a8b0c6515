#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace kesvar {
class Error;
}

namespace kesvar::gui::ErrorBox {

// How a window shows a failure that is not a refusal.
enum class Failure {
    AsError,  // critical icon, title "错误"
    AsNotice, // information icon, title "提示" (the master-data windows)
};

// Shows `error` to the user: a refusal (RuleError) as "警告" with the information icon, any other
// error as `failure` says. Failures are logged with their technical detail first.
void show(QWidget *parent, const Error &error, Failure failure = Failure::AsError);
// The same for a failure known only by its text (a worker's error passed back to its window).
void showFailure(QWidget *parent, const QString &text, Failure failure = Failure::AsError);

// Runs a window's command and shows any error instead of letting it reach the event loop. An
// exception from outside the family is a fault: logged and shown by its own text. False when the
// command did not complete.
bool run(QWidget *parent, const std::function<void()> &command, Failure failure = Failure::AsError);

} // namespace kesvar::gui::ErrorBox
