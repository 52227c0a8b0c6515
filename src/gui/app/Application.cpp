/*
 * Starts the program. It builds the application, installs Qt's Chinese texts, resolves the data
 * folder from --home, shows the splash, and opens the folder settings, the log file and the
 * database. It then builds the session and the main window, asks for a login and runs the event
 * loop. Folder-setting and session errors are logged, shown in a message box and return 1; a
 * database that does not connect returns 1; a cancelled login returns 0.
 */
#include "gui/app/Application.h"

#include "core/app/AppHome.h"
#include "core/app/DataFolder.h"
#include "core/app/LogCategories.h"
#include "core/app/LogFile.h"
#include "core/app/Session.h"
#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/maintenance/Options.h"
#include "gui/app/GuiApplication.h"
#include "gui/app/HelpLinks.h"
#include "gui/app/StartUp.h"
#include "gui/app/TFrm_Main.h"
#include "gui/app/TFrm_Splash.h"
#include "gui/users/TFrm_Login.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>

namespace kesvar::gui {

namespace {

QString promptLogin(TFrm_Main &main, ConfigIni &config)
{
    // The main window is the parent only when it is visible, so the first login, shown before the
    // main window appears, has no parent.
    TFrm_Login login(*main.session().db, config, main.isVisible() ? &main : nullptr);
    login.exec();
    // An empty name means the login was not accepted.
    return login.loginOk() ? login.operatorName() : QString();
}

} // namespace

int runApplication(int argc, char *argv[])
{
    GuiApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kesvar"));
    // Qt's own texts (message box buttons, edit menus) in Chinese like the rest of the program
    QTranslator qtTexts;
    // If the translation does not load, Qt keeps its built-in English texts.
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    QCommandLineParser parser;
    QCommandLineOption homeOption(QStringLiteral("home"), QStringLiteral("data folder"), QStringLiteral("DIR"));
    parser.addOption(homeOption);
    parser.addHelpOption();
    // Handles --help and invalid options by printing and exiting, as QCommandLineParser::process
    // does.
    parser.process(app);
    // The --home value may be empty; the executable's folder is passed along with it.
    const QString folder = DataFolder::resolve(parser.value(homeOption), QApplication::applicationDirPath());

    TFrm_Splash splash(folder);
    splash.showNow();

    std::unique_ptr<AppHome> folderSettings;
    try {
        // AppHome can throw Error; at this point no log file is installed, so the message goes
        // only to the default log output and a message box.
        folderSettings = std::make_unique<AppHome>(folder);
    } catch (const Error &e) {
        qCCritical(lcApp).noquote() << "start-up failed:" << e.logText();
        splash.close();
        GuiApplication::showUncaughtError(QStringLiteral("错误"), e.message());
        return 1;
    }
    AppHome &home = *folderSettings;
    LogFile::install(home.folder().path());
    // A null database means the connection failed, and start-up ends with 1.
    const std::unique_ptr<Database> db = StartUp::connectDatabase(home, splash);
    if (!db)
        return 1;
    HelpLinks::installedHelpFile(home.folder());

    // Until the event loop runs, nothing else catches an error (an unreadable T_User or
    // T_SoftInfo): report it the standard way and end instead of aborting.
    try {
        // The session keeps raw pointers to home and db, which are declared earlier in this
        // function and so outlive the session and the main window.
        Session session;
        session.home = &home;
        session.db = db.get();
        session.options = Options(*db).load();
        TFrm_Main main(session);
        // Used for later logins from the main window; it captures home by reference, which stays
        // valid while the event loop runs.
        main.setLoginPrompt([&home](TFrm_Main &window) { return promptLogin(window, home.config()); });
        splash.close();

        const QString operatorName = promptLogin(main, home.config());
        // A cancelled first login ends the program without showing the main window.
        if (operatorName.isEmpty())
            return 0;
        main.applyLogin(operatorName);
        // without a window manager (a bare X server) maximising does nothing; start at full size anyway
        if (const QScreen *screen = main.screen())
            main.setGeometry(screen->availableGeometry());
        main.showMaximized();
        return app.exec();
    } catch (const Error &e) {
        qCCritical(lcApp).noquote() << "start-up failed:" << e.logText();
        splash.close();
        GuiApplication::showUncaughtError(QStringLiteral("错误"), e.message());
        return 1;
    }
}

} // namespace kesvar::gui
