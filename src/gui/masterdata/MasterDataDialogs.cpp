/*
 * Gives the master-data windows one place for their message boxes. Each public function picks an
 * icon, a title and a button set, and passes them to the local show helper, which runs a modal
 * QMessageBox and returns the pressed button. The Yes/No questions default to No, so Enter alone
 * never confirms. attempt hands a core call to ErrorBox::run in notice mode.
 */
#include "gui/masterdata/MasterDataDialogs.h"

#include "gui/app/ErrorBox.h"

#include <QMessageBox>

namespace kesvar::gui::MasterDataDialogs {

namespace {

int show(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
         QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    // The box lives on the stack; exec blocks until it closes and returns the pressed standard
    // button as an int.
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    return box.exec();
}

} // namespace

void warn(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::Information, QStringLiteral("警告"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void confirmOk(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::Question, QStringLiteral("确认"), text, QMessageBox::Ok, QMessageBox::Ok);
}

void inform(QWidget *parent, const QString &text)
{
    show(parent, QMessageBox::Information, QStringLiteral("提示"), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool askWarning(QWidget *parent, const QString &text)
{
    // Any result other than Yes counts as false.
    return show(parent, QMessageBox::Information, QStringLiteral("警告"), text, QMessageBox::Yes | QMessageBox::No,
                QMessageBox::No) == QMessageBox::Yes;
}

bool confirm(QWidget *parent, const QString &text)
{
    return show(parent, QMessageBox::Question, QStringLiteral("确认"), text, QMessageBox::Yes | QMessageBox::No,
                QMessageBox::No) == QMessageBox::Yes;
}

bool attempt(QWidget *parent, const std::function<void()> &work)
{
    return ErrorBox::run(parent, work, ErrorBox::Failure::AsNotice);
}

} // namespace kesvar::gui::MasterDataDialogs
