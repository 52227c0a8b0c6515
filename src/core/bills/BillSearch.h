#pragma once

#include "core/data/RowSet.h"

#include <QDate>
#include <QString>

namespace kesvar {

class Database;

// What the bill search asks for. Empty texts are no criterion; the two days always are.
struct BillSearchCriteria
{
    QDate from;
    QDate to;
    QString depotName;   // the bill's own warehouse (a transfer's source), whole name
    QString billCode;    // a fragment of the bill number
    QString goods;       // a fragment of a line's product name or code
    QString billType;    // whole type name

    // What the search window shows when opened: this month up to `today`, nothing else.
    static BillSearchCriteria thisMonth(const QDate &today = QDate::currentDate());
};

// Finds bills of any type through their lines: a bill is found when one of its lines together
// with its header matches (so a bill without lines is never found), and is listed once however
// many of its lines match.
class BillSearch
{
public:
    explicit BillSearch(const Database &db) : m_db(db) {}

    static const QString NothingFoundMessage; // "没有找到您想要的单据!"
    // "当前共有 N 条记录"
    static QString statusText(int count);

    // The headers of the found bills (T_Bill columns), by date, then number.
    RowSet headers(const BillSearchCriteria &criteria) const;

    // The lines of one bill in entry order, `money` being the calculated amount: price × priced
    // quantity (count for the basis "数量", else weight).
    RowSet lines(const QString &billCode) const;

    // The bill types the type box offers: the shown rows of Dict_Bill, names trimmed.
    QStringList typeNames() const;

private:
    const Database &m_db;
};

} // namespace kesvar
