/*
 * Writes and reads the operation log table. Every write path ends in writeAs, which stamps the row
 * with the current UTC time and the connection's workstation, and cuts each text to its column
 * size from the schema. The write overloads fill in the connection's operator. list appends one
 * condition and its parameters for each filled filter field, so placeholders and values stay in
 * step. It then rewrites each row's time as local text in TimeFormat.
 */
#include "core/users/OperationLog.h"

#include "core/data/Database.h"
#include "core/data/Schema.h"
#include "core/users/OperationLogColumns.h"

#include <QDateTime>

namespace kesvar {

const QString OperationLog::TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString OperationLog::Added = QStringLiteral("新增");
const QString OperationLog::Edited = QStringLiteral("修改");
const QString OperationLog::Deleted = QStringLiteral("删除");
const QString OperationLog::Approved = QStringLiteral("审核");
const QString OperationLog::Unapproved = QStringLiteral("反审核");
const QString OperationLog::Renamed = QStringLiteral("更名");
const QString OperationLog::AuthorityChanged = QStringLiteral("修改权限");
const QString OperationLog::PasswordChanged = QStringLiteral("修改密码");
const QString OperationLog::Restored = QStringLiteral("数据恢复");
const QString OperationLog::Initialised = QStringLiteral("数据初始化");
const QString OperationLog::LoginFailed = QStringLiteral("登录失败");

namespace {

// Texts longer than their column are cut rather than refused: losing the tail of a note must never
// make the change it records fail.
QString fitted(const QString &text, const char *column)
{
    // The size is looked up in the schema on every call, so the cut follows the table definition;
    // a column name that is not found leaves the text whole.
    const TableDef *table = Schema::table(QStringLiteral("T_OperationLog"));
    for (const ColumnDef &c : table->columns)
        if (c.name == QLatin1String(column))
            return text.left(c.size);
    return text;
}

} // namespace

QString OperationLog::kindText(DataKind kind)
{
    switch (kind) {
    case DataKind::Bill: return QStringLiteral("单据");
    case DataKind::Product: return QStringLiteral("钢材");
    case DataKind::Partner: return QStringLiteral("往来单位");
    case DataKind::Warehouse: return QStringLiteral("仓库");
    case DataKind::Dictionary: return QStringLiteral("基础资料");
    case DataKind::Company: return QStringLiteral("公司信息");
    case DataKind::Operator: return QStringLiteral("操作员");
    case DataKind::Options: return QStringLiteral("选项");
    case DataKind::Payment: return QStringLiteral("收付款单");
    }
    return {};
}

void OperationLog::write(const QString &action, DataKind kind, const QString &key, const QString &detail)
{
    write(action, kindText(kind), key, detail);
}

void OperationLog::write(const QString &action, const QString &kind, const QString &key, const QString &detail)
{
    writeAs(m_db.operatorName(), action, kind, key, detail);
}

void OperationLog::writeAs(const QString &operatorName, const QString &action, const QString &kind,
                           const QString &key, const QString &detail)
{
    // The time is stored in UTC, which is why list converts it back to local time; the seven
    // values follow the order of the column list in the statement.
    m_db.exec(QStringLiteral("INSERT INTO T_OperationLog (LogTime, UserName, Workstation, Action, ObjectKind,"
                             " ObjectKey, Detail) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {QDateTime::currentDateTimeUtc(), fitted(operatorName, "UserName"),
               fitted(m_db.workstation(), "Workstation"), fitted(action, "Action"), fitted(kind, "ObjectKind"),
               fitted(key, "ObjectKey"), fitted(detail, "Detail")});
}

RowSet OperationLog::list(const OperationLogFilter &filter) const
{
    const auto &columns = declared<OperationLogColumns>();
    // WHERE 1 = 1 lets every optional condition below start with AND, whichever of them are
    // present.
    QString sql =
        QStringLiteral("SELECT %1 FROM T_OperationLog WHERE 1 = 1").arg(columns.keys().join(QStringLiteral(", ")));
    QVariantList params;
    // Days are the workstation's days: their bounds are local midnights, compared as instants.
    if (filter.from.isValid()) {
        sql += QStringLiteral(" AND LogTime >= ?");
        params << filter.from.startOfDay().toUTC();
    }
    if (filter.to.isValid()) {
        sql += QStringLiteral(" AND LogTime < ?");
        // The upper bound is the start of the day after `to`, compared with <, so the whole last
        // day is included: `to` = day D gives LogTime < midnight starting day D+1.
        params << filter.to.addDays(1).startOfDay().toUTC();
    }
    // The operator is matched exactly after trimming; a name of only spaces applies no filter.
    if (!filter.operatorName.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND UserName = ?");
        params << filter.operatorName.trimmed();
    }
    if (!filter.text.trimmed().isEmpty()) {
        const QString like = m_db.dialect().likeOperator();
        // The LIKE operator and its escape clause come from the database dialect; the same
        // condition is then repeated for the four text columns.
        const QString condition = QStringLiteral(" %1 ?%2").arg(like, m_db.dialect().likeEscape());
        sql += QStringLiteral(" AND (Action") + condition + QStringLiteral(" OR ObjectKind") + condition
            + QStringLiteral(" OR ObjectKey") + condition + QStringLiteral(" OR Detail") + condition
            + QStringLiteral(")");
        const QString pattern = containsPattern(filter.text.trimmed());
        // Each of the four placeholders needs its own copy of the pattern, in the order the
        // conditions were appended.
        params << pattern << pattern << pattern << pattern;
    }
    // LogID orders rows whose LogTime values are equal, keeping the newest first.
    sql += QStringLiteral(" ORDER BY LogTime DESC, LogID DESC");
    RowSet rows = m_db.select(sql, params, columns);
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariant &time = rows.mutableRow(r)[columns.LogTime.index()];
        QDateTime moment = time.toDateTime();
        // Other backends return a date-time; SQLite's stored text is parsed as ISO with
        // milliseconds, so both paths reach the same local conversion.
        if (time.typeId() == QMetaType::QString) // SQLite hands the stored UTC text back
            moment = QDateTime::fromString(time.toString(), Qt::ISODateWithMs);
        // The cell now holds text, which still sorts like the moments because the format runs from
        // year down to second.
        time = moment.toLocalTime().toString(TimeFormat);
    }
    return rows;
}

} // namespace kesvar
