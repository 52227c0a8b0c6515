#pragma once

#include "core/bills/Bill.h"

#include <QDate>
#include <QString>

namespace kesvar {

class Database;

// What a bill must be to be stored, beyond the header checks of BillActions::validate: everything
// it names exists, and its figures are ones a steel trader can mean. The save runs these checks on
// the lines as they will be written (rounded); the first failing one throws a BillRuleError whose
// message names the line and the field, and nothing is written.
class BillValidation
{
public:
    static constexpr double MaxCount = 1e8;
    static constexpr double MaxWeight = 1e7;
    static constexpr double MaxPrice = 1e8;
    static constexpr double AmountLimit = 1e12; // a line amount and the bill total stay below it
    // A date this far ahead is probably mistyped: the window asks before saving it.
    static constexpr int QuestionDaysAhead = 30;

    explicit BillValidation(const Database &db) : m_db(db) {}

    // The warehouse, a transfer's receiving warehouse and the partner of a type that needs one are
    // stored ones; at least one line, each with a product that exists; counts and weights not
    // negative (except on a stock-take, whose losses are) and not both 0; prices not negative;
    // counts, weights, prices and amounts within the limits above; the date at most a year after
    // `today`.
    void check(const Bill &bill, const QDate &today) const;

    // The latest date a bill may carry.
    static QDate latestDate(const QDate &today) { return today.addYears(1); }
    // Whether the window should ask before saving a bill of that date.
    static bool asksAboutDate(const QDate &date, const QDate &today)
    {
        return date.isValid() && date > today.addDays(QuestionDaysAhead);
    }
    // "单据日期 2027-12-01 比今天晚 353 天，确定要保存吗？"
    static QString dateQuestion(const QDate &date, const QDate &today);

private:
    void checkHeader(const BillHeader &header) const;
    void checkLine(int number, const BillLine &line, bool stockTake) const;

    const Database &m_db;
};

} // namespace kesvar
