/*
 * Loads and saves the program-wide options in T_SoftInfo, and keeps each workstation's date format
 * in its ConfigIni settings. load() reads only the first row returned and keeps SoftInfo's
 * defaults when the table is empty. save() checks the operator's permission and every value before
 * it writes anything. It then writes inside one transaction and records the change as
 * DataKind::Options.
 */
#include "core/maintenance/Options.h"

#include "core/data/ConfigIni.h"
#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/data/Transaction.h"
#include "core/users/OperatorAuthority.h"

namespace kesvar {

const QString SoftInfo::MovingAverage = QStringLiteral("移动加权平均");
const QString SoftInfo::NegStockAllow = QStringLiteral("允许");
const QString SoftInfo::NegStockWarn = QStringLiteral("提示");
const QString SoftInfo::NegStockForbid = QStringLiteral("禁止");

const QString SoftInfo::FrontNavigation = QStringLiteral("导航图");
const QString SoftInfo::FrontDashboard = QStringLiteral("经营概况");

// These texts are what save() accepts for the front window setting. An empty value also passes.
QStringList SoftInfo::frontWindowChoices()
{
    return {FrontNavigation, FrontDashboard};
}

QStringList SoftInfo::negStockChoices()
{
    return {NegStockAllow, NegStockWarn, NegStockForbid};
}

SoftInfo Options::load() const
{
    const RowSet rows = m_db.select(
        QStringLiteral("SELECT SoftName, Version, DotPrice, DotNum, DotMon, Cost, NegStock, FrontWindow FROM T_SoftInfo"));
    SoftInfo info;
    // An empty table leaves every field at its SoftInfo default instead of failing.
    if (rows.isEmpty())
        return info;
    info.softName = rows.value(0, QStringLiteral("SoftName")).toString();
    info.version = rows.value(0, QStringLiteral("Version")).toString();
    info.dotPrice = rows.value(0, QStringLiteral("DotPrice")).toInt();
    info.dotNum = rows.value(0, QStringLiteral("DotNum")).toInt();
    info.dotMon = rows.value(0, QStringLiteral("DotMon")).toInt();
    info.cost = rows.value(0, QStringLiteral("Cost")).toString();
    // Trimmed, so padded stored values still compare equal to the choice constants.
    info.negStock = rows.value(0, QStringLiteral("NegStock")).toString().trimmed();
    info.frontWindow = rows.value(0, QStringLiteral("FrontWindow")).toString().trimmed();
    return info;
}

void Options::save(const SoftInfo &info)
{
    OperatorAuthority::require(m_db, Permission::EditOptions);
    // Each of the three decimal place counts must lie between 0 and 9. For example, 10 places for
    // prices is refused before any row is touched.
    for (int places : {info.dotPrice, info.dotNum, info.dotMon})
        if (places < 0 || places > 9)
            throw RuleError(QStringLiteral("小数点位数必须在0到9之间!"));
    // An empty choice passes both of these checks.
    if (!info.negStock.isEmpty() && !SoftInfo::negStockChoices().contains(info.negStock))
        throw RuleError(QStringLiteral("负库存只能设为允许、提示或禁止!"));
    if (!info.frontWindow.isEmpty() && !SoftInfo::frontWindowChoices().contains(info.frontWindow))
        throw RuleError(QStringLiteral("登录后显示只能设为导航图或经营概况!"));
    Transaction tx(m_db);
    // A lost options row is written again instead of the update silently changing nothing.
    if (m_db.hasRows(QStringLiteral("SELECT 1 FROM T_SoftInfo")))
        m_db.exec(QStringLiteral("UPDATE T_SoftInfo SET SoftName = ?, DotPrice = ?, DotNum = ?, DotMon = ?, Cost = ?,"
                                 " NegStock = ?, FrontWindow = ?"),
                  {info.softName, info.dotPrice, info.dotNum, info.dotMon, info.cost, info.negStockRule(),
                   info.frontWindowChoice()});
    else
        m_db.exec(QStringLiteral("INSERT INTO T_SoftInfo (SoftName, Version, DotPrice, DotNum, DotMon, Cost, NegStock,"
                                 " FrontWindow) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {info.softName, info.version, info.dotPrice, info.dotNum, info.dotMon, info.cost,
                   info.negStockRule(), info.frontWindowChoice()});
    m_db.noteChange(DataKind::Options);
    tx.commit();
}

const QString WorkstationDateFormat::Default = QStringLiteral("yyyy-MM-dd");

namespace {
const QString kSection = QStringLiteral("Config");
const QString kKey = QStringLiteral("DateFormat");
}

QString WorkstationDateFormat::load(const ConfigIni &config)
{
    const QString format = config.value(kSection, kKey).toString().trimmed();
    // A missing or blank entry yields Default, so a format saved as empty loads back as
    // yyyy-MM-dd.
    return format.isEmpty() ? Default : format;
}

void WorkstationDateFormat::save(ConfigIni &config, const QString &format)
{
    // Stored exactly as given, with no trimming or validation; load() does the trimming.
    config.setValue(kSection, kKey, format);
}

} // namespace kesvar
