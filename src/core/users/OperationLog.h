#pragma once

#include "core/data/ChangeNotices.h"
#include "core/data/RowSet.h"

#include <QDate>
#include <QString>

namespace kesvar {

class Database;

// What the log shows: a period of days (inclusive, either end open), an operator, a text found in
// the action, object or detail.
struct OperationLogFilter
{
    QDate from;
    QDate to;
    QString operatorName; // exact, after trimming; empty = everybody
    QString text;         // contained anywhere, letter case ignored; empty = anything
};

// Who did what (T_OperationLog). A change records itself through write() inside the transaction
// that makes it, so the row exists exactly when the change does. Rows are only ever added; the one
// way to remove them is the data initialisation's own action for it.
class OperationLog
{
public:
    explicit OperationLog(Database &db) : m_db(db) {}

    static const QString TimeFormat;

    // Action words, as the log window shows them.
    static const QString Added;        // "新增"
    static const QString Edited;       // "修改"
    static const QString Deleted;      // "删除"
    static const QString Approved;     // "审核"
    static const QString Unapproved;   // "反审核"
    static const QString Renamed;      // "更名"
    static const QString AuthorityChanged; // "修改权限"
    static const QString PasswordChanged;  // "修改密码"
    static const QString Restored;     // "数据恢复"
    static const QString Initialised;  // "数据初始化"
    static const QString LoginFailed;  // "登录失败"

    // One row by the connection's operator and workstation, stamped now.
    void write(const QString &action, DataKind kind, const QString &key, const QString &detail = {});
    // The same with the object kind as text (for what is not a data kind, e.g. the database itself).
    void write(const QString &action, const QString &kind, const QString &key, const QString &detail = {});
    // A row naming someone other than the connection's operator (a refused login names who tried).
    void writeAs(const QString &operatorName, const QString &action, const QString &kind, const QString &key,
                 const QString &detail = {});

    // Columns LogTime (this workstation's time as text "yyyy-MM-dd HH:mm:ss", which sorts as the
    // moments do), UserName, Workstation, Action, ObjectKind, ObjectKey, Detail;
    // newest first.
    RowSet list(const OperationLogFilter &filter) const;

    // The log's name for a kind of data ("单据", "钢材", …).
    static QString kindText(DataKind kind);

private:
    Database &m_db;
};

} // namespace kesvar
