/*
 * Tests the settings file and the data-folder choice. ConfigIni reads and writes sections and keys
 * without regard to letter case. DataFolder::resolve picks the home argument first, then
 * KESVAR_HOME, then the program folder. An installed program's data goes to the per-user folder
 * even when a link names the program or its install folder. AppHome creates its folders on first
 * use, and its default database settings name an SQLite file that does not exist yet.
 */
#include "core/app/AppHome.h"
#include "core/app/DataFolder.h"
#include "core/data/ConfigIni.h"
#include "core/data/DatabaseSettings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kesvar;

TEST(ConfigIni, SectionsAndKeysIgnoreLetterCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.ini");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[login]\nUsername=3\n[Config]\nDirectoryList=/backup\n");
    }
    ConfigIni config(path);
    EXPECT_EQ(config.value("LOGIN", "username", -1).toInt(), 3);
    EXPECT_EQ(config.value("config", "directorylist").toString(), QStringLiteral("/backup"));
    // A missing key returns the default given, here -1.
    EXPECT_EQ(config.value("config", "drive", -1).toInt(), -1);

    // A write under another spelling replaces the stored key instead of adding a second one.
    config.setValue("Login", "UserName", 5);
    config.setValue("config", "Drive", 2);
    ConfigIni reread(path);
    EXPECT_EQ(reread.value("login", "USERNAME").toInt(), 5);
    EXPECT_EQ(reread.value("Config", "drive").toInt(), 2);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Counting "sername=" without regard to case finds the key once, whatever its spelling.
    EXPECT_EQ(text.count(QStringLiteral("sername="), Qt::CaseInsensitive), 1);
    EXPECT_EQ(text.count(QStringLiteral("[config]"), Qt::CaseInsensitive), 1);
}

TEST(DataFolder, HomeArgumentThenEnvironmentThenProgramFolder)
{
    QTemporaryDir program;
    QTemporaryDir env;
    // With KESVAR_HOME set, it wins over the program folder whenever no home argument is given.
    qputenv("KESVAR_HOME", env.path().toUtf8());
    EXPECT_EQ(DataFolder::resolve("/tmp/given", program.path()), QStringLiteral("/tmp/given"));
    EXPECT_EQ(DataFolder::resolve(QString(), program.path()), QDir(env.path()).absolutePath());
    // Unsetting it lets the next call fall back to the program folder.
    qunsetenv("KESVAR_HOME");
    EXPECT_EQ(DataFolder::resolve(QString(), program.path()), QDir(program.path()).absolutePath());
    // An unwritable program folder falls back to the per-user data folder.
    EXPECT_NE(DataFolder::resolve(QString(), "/proc"), QStringLiteral("/proc"));
}

TEST(DataFolder, AnInstalledProgramKeepsItsDataInThePerUserFolder)
{
    // As root the installed program's folder is writable, so only knowing it is installed keeps
    // the data out of /usr/bin.
    QTemporaryDir program;
    QTemporaryDir elsewhere;
    const QString link = elsewhere.filePath("bin");
    // The link lets the program or the install folder be named under a second path.
    ASSERT_TRUE(QFile::link(program.path(), link));
    qunsetenv("KESVAR_HOME");
    const QString programFolder = QDir(program.path()).absolutePath();
    const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The per-user folder must differ from the program folder, or the cases could not tell the two
    // results apart.
    ASSERT_NE(perUser, programFolder);

    const struct
    {
        const char *what;
        QString programFolder;
        QString installedFolder;
        QString expected;
    } cases[] = {
        {"a build tree or a portable copy", programFolder, elsewhere.path(), programFolder},
        {"no install folder known", programFolder, QString(), programFolder},
        {"the installed program", programFolder, program.path(), perUser},
        {"the installed program started through a link", link, program.path(), perUser},
        {"the installed folder named through a link", programFolder, link, perUser},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DataFolder::resolve(QString(), c.programFolder, c.installedFolder), c.expected) << c.what;
    // The home argument still wins for an installed program.
    EXPECT_EQ(DataFolder::resolve("/tmp/given", programFolder, program.path()), QStringLiteral("/tmp/given"));
}

TEST(AppHome, FirstUseWritesTheDefaultDatabaseSection)
{
    QTemporaryDir dir;
    // Constructing AppHome creates the database and reports folders under the given path.
    AppHome home(dir.filePath("k"));
    EXPECT_TRUE(QFileInfo(home.folder().databaseFolder()).isDir());
    EXPECT_TRUE(QFileInfo(home.folder().reportsFolder()).isDir());
    const DatabaseSettings settings = home.databaseSettings();
    EXPECT_EQ(settings.engine, DbEngine::Sqlite);
    // The default SQLite file is DataBase/Kesvar.db under the home folder; nothing has created it
    // yet.
    EXPECT_EQ(settings.sqliteFilePath(home.folder().path()), QDir(dir.filePath("k")).filePath("DataBase/Kesvar.db"));
    EXPECT_FALSE(home.databaseExists());
}
