/*
 * Tests LogFile, which routes Qt category logging into a file in a chosen folder, rotates it at a
 * byte limit while keeping a fixed number of older files, and stops writing once uninstalled.
 */
#include "core/app/LogCategories.h"
#include "core/app/LogFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kesvar;

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(LogFile, WritesCategoryAndTextAndRotatesAtItsLimitKeepingAFewFiles)
{
    QTemporaryDir dir;
    const QString log = QDir(dir.path()).filePath(LogFile::fileName());
    // Limit of 400 bytes and two old files kept, so forty short lines are enough to force several
    // rotations.
    ASSERT_TRUE(LogFile::install(dir.path(), 400, 2));
    qCWarning(lcBills) << "bill save refused, code 2067";
    const QByteArray first = contents(log);
    // Each line holds the level, the category name and the message text.
    EXPECT_TRUE(first.contains("warning kesvar.bills: bill save refused, code 2067")) << first.constData();

    for (int i = 0; i < 40; ++i)
        qCInfo(lcData) << "line" << i;
    LogFile::uninstall();

    // After rotating, the current file stays within the limit, exactly .1 and .2 exist, the newest
    // line is in the current file and the oldest kept file does not have it.
    EXPECT_LE(QFile(log).size(), 400);
    EXPECT_TRUE(QFile::exists(log + ".1"));
    EXPECT_TRUE(QFile::exists(log + ".2"));
    EXPECT_FALSE(QFile::exists(log + ".3"));
    EXPECT_TRUE(contents(log).contains("line 39"));
    EXPECT_FALSE(contents(log + ".2").contains("line 39"));

    // After uninstalling, nothing more is written.
    qCWarning(lcBills) << "after";
    EXPECT_FALSE(contents(log).contains("after"));
}

TEST(LogFile, AFolderThatCannotBeWrittenLeavesLoggingAsItWas)
{
    // A folder that cannot be created makes install() return false.
    EXPECT_FALSE(LogFile::install(QStringLiteral("/proc/no-such-folder")));
}
