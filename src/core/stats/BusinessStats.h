#pragma once

#include "core/data/RowSet.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace kesvar {

class Database;

// The three ways a statistics window is opened: purchases ("CG"), sales ("XS") or all business ("QB").
enum class StatsMode { Purchase, Sales, All };

namespace StatsModes {
// The mode of an opener's code, compared exactly. Any other text is refused with a RuleError, so a
// window or the command line never runs a statement without its bill types.
StatsMode fromCode(const QString &code);
QString code(StatsMode mode);
} // namespace StatsModes

// Whose figures a business summary lists: every trading partner, every product or every salesperson.
enum class SummarySubject { Partner, Product, Salesperson };

// The conditions of a business summary. Empty texts select everything.
struct SummaryFilter
{
    QDate from;        // both days included
    QDate to;
    QString warehouse; // the whole warehouse name
    // Partner summary: the beginning of the partner name; product summary: the beginning of the
    // product name; salesperson summary: the whole salesperson name.
    QString subject;
};

// The conditions of the business detail. Empty texts select everything.
struct DetailFilter
{
    QDate from;
    QDate to;
    QString warehouse; // the whole warehouse name
    QString grade;     // the beginning of the steel grade
    QString code;      // the beginning of the product code
};

// The conditions of the sales ranking. Empty texts select everything.
struct RankingFilter
{
    QDate from;
    QDate to;
    QString warehouse; // the whole warehouse name
    QString code;      // the beginning of the product code
};

// Business statistics over the bill lines with their headers (S_BillDetail); opening stock never
// counts, and neither do transfers, stock-takes and other receipts or issues. Figures keep the stock
// sign of their bill type: purchases and sales returns count positive, purchase returns and sales
// deliveries negative. Each call reads the lines once; every value is bound.
class BusinessStats
{
public:
    explicit BusinessStats(const Database &db) : m_db(db) {}

    // One row per partner of T_Custom, per product of T_Goods or per salesperson of the "worker"
    // dictionary, followed by three column groups of count, weight and amount
    // (businessSummaryColumns()). The groups sum, by mode:
    //   Purchase: purchase receipts | purchase returns | both
    //   Sales:    sales deliveries  | sales returns    | both
    //   All:      every purchase    | every sale       | both
    // A group without lines for its row is empty (NULL), not 0. Rows in the list order of their source,
    // each name once; then, by name, the names found in the period's lines that the source lacks
    // (a product by its code, with the name its lines carry; lines without a name as "(未指定)"), so
    // the rows add up to the period's lines.
    RowSet summary(SummarySubject subject, StatsMode mode, const SummaryFilter &filter) const;

    // Every S_BillDetail column (BusinessDetailColumns) of the purchase lines, the sales lines or
    // both, in date order (lines of one day by bill number and entry order).
    RowSet detail(StatsMode mode, const DetailFilter &filter) const;

    // One row per product of T_Goods (SalesRankingColumns) with what it sold, net of returns: count
    // and weight (deliveries positive, returns negative) and the amount likewise. Largest amount
    // first; products without sales in the period follow with empty figures, by code.
    RowSet ranking(const RankingFilter &filter) const;

    // The grid metadata keys of the windows.
    static QString summaryGridKey(SummarySubject subject, StatsMode mode);
    static QString detailGridKey();
    static QString rankingGridKey();

private:
    const Database &m_db;
};

} // namespace kesvar
