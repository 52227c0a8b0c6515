#include "CliTestSupport.h"

#include "core/app/LogFile.h"
#include "core/data/Database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <functional>
#include <iostream>
#include <unistd.h>

using namespace kesvar;
using namespace kesvar::test;

// Bad files met at start: a damaged database, settings that cannot be read, a data folder that
// cannot be written, a disk that fills up. The command line says what is wrong in one sentence and
// stops, changes nothing, and never builds an empty database in place of a damaged one.

namespace {

// Every file under `folder` with a hash of its bytes: what "nothing changed" compares. The log is
// left out: it is meant to record the refused start.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        if (QFileInfo(file).fileName().startsWith(LogFile::fileName()))
            continue;
        file.open(QIODevice::ReadOnly);
        files.insert(QDir(folder).relativeFilePath(file.fileName()),
                     QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1));
    }
    return files;
}

// Runs kesvar-cli as an ordinary user, for whom file permissions hold (root would read and
// write anything); `shellPrefix` runs before it in the same shell (limits).
CliResult runAsUser(const QString &home, const QStringList &args, const QByteArray &input = {},
                    const QString &shellPrefix = {})
{
    QStringList command{QStringLiteral(KESVAR_CLI_PATH), QStringLiteral("--home"), home};
    command += args;
    for (QString &part : command)
        part = QLatin1Char('\'') + part.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
    const QString script = shellPrefix + QStringLiteral(" exec ") + command.join(QLatin1Char(' '));
    QStringList program{QStringLiteral("sh"), QStringLiteral("-c"), script};
    if (geteuid() == 0)
        program = QStringList{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                              QStringLiteral("--clear-groups")} + program;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("KESVAR_HOME"));
    process.setProcessEnvironment(env);
    process.start(program.first(), program.mid(1));
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

constexpr auto kOpenDir = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr auto kOpenFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
    | QFileDevice::ReadOther;
constexpr auto kReadOnlyDir = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

// The data folder owned by the user runAsUser() runs as, with these permissions below it.
void setTreePermissions(const QString &folder, QFileDevice::Permissions dirs, QFileDevice::Permissions files)
{
    if (geteuid() == 0)
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("65534:65534"), folder});
    QFile::setPermissions(QFileInfo(folder).absolutePath(), kOpenDir);
    QFile::setPermissions(folder, dirs);
    for (QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        QFile::setPermissions(path, QFileInfo(path).isDir() ? dirs : files);
    }
}

const QByteArray kBill = R"({"BillType": "采购入库", "AddDate": "2026-03-05", "CustName": "华东钢贸", "DepotName": "一号库",
  "lines": [{"GoodsCode": "G1", "Number": 2, "Price": 10, "memo": "一二三四五六七八九十一二三四五六七八九十"}]})";

struct BadStart
{
    const char *what;
    std::function<void(const QString &home, const QString &dbFile)> damage;
    QStringList args;
    // the one sentence expected on standard error (%1: the database file, %2: Config.ini)
    QString message;
    QString shellPrefix;
    bool untouched = true; // every file stays byte for byte; else only the stored rows stay
};

} // namespace

TEST(DamagedStart, EachBadFileIsNamedInOneSentenceAndNothingChanges)
{
    const QString damaged = Database::damagedFileMessage(QStringLiteral("%1"));
    const QList<BadStart> cases = {
        {"truncated database", [](const QString &, const QString &db) {
             QFile file(db);
             file.resize(file.size() / 2);
         }, {"product", "list"}, damaged, {}},
        {"zeroed page under the product table", [](const QString &, const QString &db) {
             int page = 0;
             {
                 QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
                 raw.setDatabaseName(db);
                 raw.open();
                 QSqlQuery q(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'T_Goods'"), raw);
                 page = q.next() ? q.value(0).toInt() : 0;
                 q.finish();
                 raw.close();
             }
             QSqlDatabase::removeDatabase(QStringLiteral("raw"));
             QFile file(db);
             file.open(QIODevice::ReadWrite);
             file.seek(qint64(page - 1) * 4096);
             file.write(QByteArray(4096, '\0'));
         }, {"product", "list"}, damaged, {}},
        {"text file named like the database", [](const QString &, const QString &db) {
             QFile file(db);
             file.open(QIODevice::WriteOnly | QIODevice::Truncate);
             file.write("Kesvar 的数据库在服务器上,这里只是一张便条。\n");
         }, {"product", "list"}, damaged, {}},
        {"another program's SQLite database", [](const QString &home, const QString &db) {
             QFile::remove(db);
             {
                 QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
                 raw.setDatabaseName(db);
                 raw.open();
                 QSqlQuery(QStringLiteral("CREATE TABLE notes (text TEXT)"), raw);
                 raw.close();
             }
             QSqlDatabase::removeDatabase(QStringLiteral("raw"));
             setTreePermissions(home, kOpenDir, kOpenFile);
         }, {"warehouse", "list"}, damaged, {}},
        {"unreadable Config.ini", [](const QString &home, const QString &) {
             QFile::setPermissions(QDir(home).filePath(QStringLiteral("Config.ini")), {});
         }, {"product", "list"}, QStringLiteral("无法读取配置文件: %2"), {}},
        {"read-only data folder", [](const QString &home, const QString &) {
             setTreePermissions(home, kReadOnlyDir, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
         }, {"bill", "save", "-"}, QStringLiteral("数据库文件或其文件夹不可写,数据没有保存: %1"), {}},
        {"disk full while saving", [](const QString &, const QString &) {}, {"bill", "save", "-"}, QStringLiteral("数据库文件写入失败(磁盘已满或出错),数据没有保存: %1"),
         // no file may grow beyond 4 KiB (ulimit counts 512-byte blocks in sh): the save's first write fails
         QStringLiteral("trap '' XFSZ; ulimit -f 8;"), false},
    };

    int refused = 0;
    for (const BadStart &c : cases) {
        SCOPED_TRACE(c.what);
        CliHome home;
        ASSERT_EQ(home.run({"init"}).exitCode, 0);
        ASSERT_EQ(home.run({"warehouse", "add", "一号库"}).exitCode, 0);
        ASSERT_EQ(home.run({"partner", "add", "-"}, R"({"CustCode": "H1", "CustName": "华东钢贸"})").exitCode, 0);
        ASSERT_EQ(home.run({"product", "add", "-"}, R"({"GoodsCode": "G1", "GoodsName": "圆钢"})").exitCode, 0);
        const QString dbFile = QDir(home.path()).filePath(QStringLiteral("DataBase/Kesvar.db"));
        const QString config = QDir(home.path()).filePath(QStringLiteral("Config.ini"));
        setTreePermissions(home.path(), kOpenDir, kOpenFile);
        c.damage(home.path(), dbFile);
        const auto before = snapshot(home.path());

        const CliResult result = runAsUser(home.path(), c.args, kBill, c.shellPrefix);
        EXPECT_EQ(result.exitCode, 3) << result.out.toStdString();
        EXPECT_EQ(result.err.trimmed().toStdString(),
                  QString(c.message).replace(QStringLiteral("%1"), dbFile).replace(QStringLiteral("%2"), config).toStdString());
        if (c.untouched) {
            EXPECT_EQ(snapshot(home.path()), before) << "a file was changed or created";
        }
        if (result.exitCode == 3)
            ++refused;

        setTreePermissions(home.path(), kOpenDir, kOpenFile);
        if (!c.untouched) {
            auto db = AppHome(home.path()).openDatabase();
            EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_Bill")).toInt(), 0);
        }
        // the empty database the program would otherwise have made in its place
        EXPECT_EQ(home.run({"init"}).exitCode, 1) << "init must not replace the database";
    }
    std::cout << "[ figures  ] " << refused << " of " << cases.size() << " bad starts refused in one sentence" << std::endl;
}
