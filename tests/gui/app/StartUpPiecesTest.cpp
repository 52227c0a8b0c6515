/*
 * Tests the start-up pieces: opening and installing the help page, the splash picture, the
 * database settings dialog, and the connection loop of StartUp::connectDatabase. Each test works
 * in its own QTemporaryDir, so the data folder and the AppHome config start empty.
 * test::ModalCatcher answers the message boxes and dialogs that connectDatabase raises, and
 * records them. This lets one test drive the ask, reconfigure and retry loop through each answer
 * in turn. The settings the loop writes stay in the AppHome config, so later calls in the same
 * test see the settings an earlier call kept.
 */
#include "ModalCatcher.h"

#include "core/app/AppHome.h"
#include "core/app/DataFolder.h"
#include "core/data/Database.h"
#include "gui/app/DatabaseSettingsDialog.h"
#include "gui/app/HelpLinks.h"
#include "gui/app/StartUp.h"
#include "gui/app/TFrm_Splash.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace kesvar;
using namespace kesvar::gui;

// openHelp receives an opener callback in place of the desktop. It returns an empty string when
// the opener reports success. When the opener fails, it returns a message that ends with the
// native path of Help.html in the data folder.
TEST(HelpLinks, HelpThatCannotOpenSaysWhereTheFileIs)
{
    QTemporaryDir dir;
    const DataFolder folder(dir.path());
    // The message shows the path with the platform's separators, so the expected text is built
    // with toNativeSeparators.
    const QString path = QDir::toNativeSeparators(folder.filePath(QStringLiteral("Help.html")));
    // Collects every URL handed to the opener in both cases, so last() is always the URL of the
    // case just run.
    QList<QUrl> asked;
    struct Case { bool opens; QString message; };
    const Case cases[] = {
        {true, QString()},
        {false, QStringLiteral("本机没有可以打开帮助文件的程序，请用浏览器打开：") + path},
    };
    for (const Case &c : cases) {
        // The lambda captures the current case by reference and returns its opens flag as the
        // opener's verdict.
        EXPECT_EQ(HelpLinks::openHelp(folder, [&](const QUrl &url) { asked << url; return c.opens; }), c.message);
        EXPECT_EQ(asked.last(), QUrl::fromLocalFile(folder.filePath(QStringLiteral("Help.html"))));
    }
    // A data folder that cannot take the file: nothing to open, the message says where it was wanted.
    const DataFolder missing(dir.filePath(QStringLiteral("no/such/folder")));
    // Only the start of the message is checked. The opener is never given a chance to matter,
    // because there is no file to open.
    EXPECT_TRUE(HelpLinks::openHelp(missing, [](const QUrl &) { return true; }).startsWith(QStringLiteral("帮助文件无法写入数据文件夹：")));
}

// installedHelpFile writes the built-in page only when the file is absent. A second call must
// leave a file the user edited untouched.
TEST(HelpLinks, HelpFileIsInstalledIntoTheDataFolderOnceAndKeptWhenEdited)
{
    QTemporaryDir dir;
    const DataFolder folder(dir.path());
    const QString path = HelpLinks::installedHelpFile(folder);
    ASSERT_EQ(path, folder.filePath(QStringLiteral("Help.html")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("开始使用")));
    // Truncating and rewriting the file in place stands for a user's own edit of the installed
    // page.
    file.resize(0);
    file.write("本公司的帮助");
    file.close();
    // The return value is ignored here. The check is that the call did not overwrite the edited
    // contents.
    HelpLinks::installedHelpFile(folder);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), QStringLiteral("本公司的帮助"));

    // QUrlQuery parses the query part of the mail URL, so this reads the subject item the link
    // carries.
    EXPECT_EQ(QUrlQuery(HelpLinks::mailUrl()).queryItemValue(QStringLiteral("subject")), QStringLiteral("改进意见"));
}

// With no picture in the data folder, the splash uses its built-in image at 486×288. A bitmap at
// IMG/Splash.bmp replaces it, and the window takes that picture's size.
TEST(Splash, TakesThePictureOfTheDataFolderOrTheBuiltInOne)
{
    QTemporaryDir dir;
    TFrm_Splash builtIn(dir.path());
    EXPECT_EQ(builtIn.size(), QSize(486, 288));
    EXPECT_EQ(builtIn.message(), QStringLiteral("正在连接数据库,请等待..."));

    // The IMG folder must exist before QImage::save, which does not create folders.
    QDir(dir.path()).mkpath(QStringLiteral("IMG"));
    QImage picture(600, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("IMG/Splash.bmp")), "BMP"));
    TFrm_Splash own(dir.path());
    EXPECT_EQ(own.size(), QSize(600, 300));
}

// settings() reads the widgets back. Combo index 1 selects Postgres, the host comes back trimmed
// (" db.example " gives "db.example"), and untouched fields keep the starting values.
TEST(DatabaseSettingsDialog, ReturnsWhatWasTyped)
{
    DatabaseSettings start;
    DatabaseSettingsDialog dialog(start, QStringLiteral("/data"));
    dialog.findChild<QComboBox *>()->setCurrentIndex(1);
    const QList<QLineEdit *> edits = dialog.findChildren<QLineEdit *>();
    // The edits carry no names, so each one is recognised by showing the default value it started
    // with.
    for (QLineEdit *edit : edits) {
        if (edit->text() == start.host)
            edit->setText(QStringLiteral(" db.example "));
        else if (edit->text() == start.name)
            edit->setText(QStringLiteral("steel"));
    }
    dialog.findChild<QSpinBox *>()->setValue(6543);
    const DatabaseSettings result = dialog.settings();
    EXPECT_EQ(result.engine, DbEngine::Postgres);
    EXPECT_EQ(result.host, QStringLiteral("db.example"));
    EXPECT_EQ(result.name, QStringLiteral("steel"));
    EXPECT_EQ(result.port, 6543);
    EXPECT_EQ(result.file, start.file);
}

// A server that refuses the connection: the splash says so, the question offers new settings, and
// the program goes on only with settings that connect.
TEST(StartUp, AFailedConnectionAsksForSettingsAndTriesAgain)
{
    QTemporaryDir dir;
    AppHome home(dir.path());
    // Port 1 on a Postgres engine gives a connection that is refused rather than one that hangs.
    DatabaseSettings unreachable;
    unreachable.engine = DbEngine::Postgres;
    unreachable.port = 1;
    // Writes the unreachable settings into the home's config, which is where connectDatabase reads
    // its settings.
    auto refuse = [&home, &unreachable] { unreachable.writeTo(home.config()); };
    TFrm_Splash splash(dir.path());

    refuse();
    {
        // Answering No to the retry question ends the loop with no database after exactly one
        // question.
        test::ModalCatcher answerNo(QMessageBox::No);
        EXPECT_EQ(StartUp::connectDatabase(home, splash), nullptr);
        ASSERT_EQ(answerNo.seen().size(), 1);
        EXPECT_EQ(answerNo.lastCaption(), QStringLiteral("失败"));
        EXPECT_EQ(answerNo.lastText(), QStringLiteral("连接数据库失败,要重新配置数据库吗?"));
        EXPECT_EQ(answerNo.seen().last().icon, QMessageBox::Information);
        EXPECT_EQ(splash.message(), QStringLiteral("连接数据库失败..."));
    }
    {
        int settingsShown = 0;
        // The catcher's second argument runs on each dialog that opens. Here the test counts the
        // settings dialog and rejects it, so answering Yes still ends with no database.
        test::ModalCatcher cancelSettings(QMessageBox::Yes, [&settingsShown](QDialog *dialog) {
            ++settingsShown;
            dialog->reject();
        });
        EXPECT_EQ(StartUp::connectDatabase(home, splash), nullptr);
        EXPECT_EQ(settingsShown, 1);
    }
    {
        // Choosing index 0 (SQLite) and accepting lets the retry succeed. The accepted settings
        // are written back and read again through databaseSettings().
        test::ModalCatcher chooseSqlite(QMessageBox::Yes, [](QDialog *dialog) {
            dialog->findChild<QComboBox *>()->setCurrentIndex(0);
            dialog->accept();
        });
        const std::unique_ptr<Database> db = StartUp::connectDatabase(home, splash);
        ASSERT_NE(db, nullptr);
        EXPECT_EQ(chooseSqlite.seen().size(), 1);
        EXPECT_EQ(home.databaseSettings().engine, DbEngine::Sqlite) << "the corrected settings are kept";
        EXPECT_EQ(splash.message(), QStringLiteral("正在连接数据库,请等待..."));
        // A new SQLite database is created with exactly one row in T_User.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_User")).toInt(), 1) << "created with its seed rows";
    }
}

// A file in place of the database that is no sound database of this system: the question names
// it, and it is left exactly as it was, never replaced by a new empty database.
TEST(StartUp, ADamagedDatabaseFileIsNamedAndLeftAsItIs)
{
    QTemporaryDir dir;
    AppHome home(dir.path());
    // The default settings point at a SQLite file inside the data folder. The test puts a plain
    // text file at that path.
    const QString file = home.databaseSettings().sqliteFilePath(dir.path());
    // The database file's folder may not exist yet in a fresh home, and QFile does not create it.
    QDir().mkpath(QFileInfo(file).absolutePath());
    const QByteArray note = "the database is on the server now\n";
    {
        QFile text(file);
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write(note);
    }
    TFrm_Splash splash(dir.path());
    // Declared before connectDatabase, so the damaged-file question is answered with No and the
    // call returns no database.
    test::ModalCatcher answerNo(QMessageBox::No);
    EXPECT_EQ(StartUp::connectDatabase(home, splash), nullptr);
    ASSERT_EQ(answerNo.seen().size(), 1);
    // The question's informative text is exactly the text that Database::damagedFileMessage builds
    // for this path.
    EXPECT_EQ(answerNo.seen().last().informativeText, Database::damagedFileMessage(file));
    QFile text(file);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    // The file's bytes are compared with the note, so any rewrite or replacement of the file would
    // show here.
    EXPECT_EQ(text.readAll(), note);
}
