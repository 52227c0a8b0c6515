#include "core/stock/StockValuation.h"

#include "core/data/Database.h"
#include "core/maintenance/Options.h"
#include "core/stock/MonthlySums.h"
#include "core/stock/ProductSlices.h"

#include <cmath>
#include <optional>

namespace kesvar {

namespace {

// Sums of doubles that should be 0 come out as tiny remainders; they count as 0.
constexpr double Epsilon = 1e-9;

QHash<QString, StockFigures> readFigures(const Database &db, const BoundSql &statement)
{
    QHash<QString, StockFigures> figures;
    QSqlQuery query = db.read(statement.sql, statement.params);
    while (query.next()) {
        StockFigures &f = figures[query.value(0).toString()];
        f.number = query.value(1).toDouble();
        f.weight = query.value(2).toDouble();
        f.value = query.value(3).toDouble();
    }
    Database::requireAllRowsRead(query);
    return figures;
}

} // namespace

namespace {

double per(double value, double quantity)
{
    return std::abs(quantity) < Epsilon ? 0.0 : value / quantity;
}

} // namespace

double StockFigures::averagePrice() const
{
    return std::abs(weight) < Epsilon ? averageNumPrice() : averageWeightPrice();
}

double StockFigures::averageNumPrice() const
{
    return per(value, number);
}

double StockFigures::averageWeightPrice() const
{
    return per(value, weight);
}

namespace StockValuation {

CostMethod methodOf(const QString &costText)
{
    return costText == SoftInfo::MovingAverage ? CostMethod::MovingAverage : CostMethod::Fifo;
}

namespace {

QHash<QString, StockFigures> merged(const std::vector<QHash<QString, StockFigures>> &slices)
{
    QHash<QString, StockFigures> all;
    for (const QHash<QString, StockFigures> &slice : slices)
        all.insert(slice);
    return all;
}

QHash<QString, StockFigures> costSumsOf(const Database &db, const MovementScope &scope)
{
    return readFigures(db, MonthlySums::sums(db.dialect(), scope, {QStringLiteral("goodscode")}));
}

// Count and weight on hand per product with any stock left.
QHash<QString, StockFigures> onHandOf(const Database &db, const MovementScope &scope)
{
    const BoundSql sums = MonthlySums::sums(db.dialect(), scope.netted(), {QStringLiteral("goodscode")}, 2);
    QHash<QString, StockFigures> onHand;
    QSqlQuery query = db.read(sums.sql, sums.params);
    while (query.next())
        if (query.value(1).toDouble() > 0 || query.value(2).toDouble() > 0)
            onHand.insert(query.value(0).toString(), {query.value(1).toDouble(), query.value(2).toDouble(), 0});
    Database::requireAllRowsRead(query);
    return onHand;
}

// One product's remaining layers, taken from its receipts read from the newest until what is on
// hand is covered.
class LayerWalk
{
public:
    explicit LayerWalk(const StockFigures &onHand) : m_leftN(onHand.number), m_leftW(onHand.weight) {}

    bool wantsMore() const { return m_leftN > 0 || m_leftW > 0; }

    // Takes the receipt in the current row of `query`, whose movement columns start at `first`.
    void take(const QSqlQuery &query, int first = 0)
    {
        static const QString byCount = QStringLiteral("数量");
        const double number = layer(query.value(first + Number).toDouble());
        const double weight = layer(query.value(first + Weight).toDouble());
        const double n = kept(m_leftN, number), w = kept(m_leftW, weight);
        m_leftN -= number;
        m_leftW -= weight;
        if (n <= Epsilon && w <= Epsilon)
            return;
        const double q = query.value(first + Cjtype).toString() == byCount ? n : w;
        m_figures.number += n;
        m_figures.weight += w;
        m_figures.value += query.value(first + CostPrice).toDouble() * q;
    }

    // Takes a whole month of layers when what is left on hand covers all of it, as take() would
    // line by line; false, taking nothing, when it does not.
    bool takeWhole(double number, double weight, double value)
    {
        if (m_leftN < number || m_leftW < weight)
            return false;
        m_leftN -= number;
        m_leftW -= weight;
        m_figures.number += number;
        m_figures.weight += weight;
        m_figures.value += value;
        return true;
    }

    // Every layer taken holds more than nothing of its count or its weight.
    bool anyStock() const { return m_figures.number > Epsilon || m_figures.weight > Epsilon; }
    const StockFigures &figures() const { return m_figures; }

private:
    // columns of the movements (see StockMovements)
    enum { Number = 5, Weight = 6, CostPrice = 7, Cjtype = 8 };

    static double kept(double onHandLeft, double layer)
    {
        return onHandLeft >= layer ? layer : (onHandLeft > 0 ? onHandLeft : 0.0);
    }
    static double layer(double quantity) { return quantity > 0 ? quantity : 0.0; }

    double m_leftN;
    double m_leftW;
    StockFigures m_figures;
};

// A statement prepared by its first run and run again with other values while its text stays the same.
class Reused
{
public:
    explicit Reused(const Database &db) : m_db(db) {}

    QSqlQuery &run(const BoundSql &statement)
    {
        if (m_query && m_sql == statement.sql) {
            Database::execPrepared(*m_query, statement.params);
        } else {
            m_query = m_db.read(statement.sql, statement.params);
            m_sql = statement.sql;
        }
        return *m_query;
    }

private:
    const Database &m_db;
    std::optional<QSqlQuery> m_query;
    QString m_sql;
};

QDate monthStart(const QDate &d) { return QDate(d.year(), d.month(), 1); }

// One product's remaining layers at a time, its receipts read from the newest. A product with a
// few receipts a month is done within its first few dozen lines; beyond them the receipts are taken
// as whole months from the monthly sums while what is on hand covers them, and then the lines of the
// month only partly on hand and older ones until nothing is left. Ten years of business keep a year
// or two of receipts on hand: at hundreds of receipts a month, a few rows of sums instead of thousands
// of lines.
class LayerReader
{
public:
    LayerReader(const Database &db, const MovementScope &scope)
        : m_db(db), m_scope(scope), m_lines(db), m_months(db), m_opening(db),
          // The sums serve receipts up to a date from the first one on. PostgreSQL delivers a statement
          // row by row and loses what is left unread when the connection runs another, so there one
          // statement walks the lines alone (after its newest layers were read at once).
          m_byMonth(!scope.linesOnly && !scope.from.isValid() && !db.dialect().parallelisesStatements())
    {
    }

    StockFigures remaining(const QString &code, const StockFigures &onHand)
    {
        LayerWalk walk(onHand);
        const std::optional<QDate> olderThan = walkLines(walk, code, m_scope.to, m_byMonth ? LinesFirst : -1);
        if (!olderThan)
            return walk.figures();
        QSqlQuery &months = m_months.run(MonthlySums::layersByMonth(m_db.dialect(), receipts(code, QDate()), *olderThan));
        while (walk.wantsMore() && months.next()) {
            const QDate month = months.value(0).toDate();
            // The opening stock comes before every bill dated from 1900 on, after any older one.
            const bool beforeOpening = month < kOpeningMonth;
            if (beforeOpening)
                takeOpening(walk, code);
            if (beforeOpening
                || !walk.takeWhole(months.value(1).toDouble(), months.value(2).toDouble(), months.value(3).toDouble())) {
                months.finish();
                walkLines(walk, code, month.addMonths(1).addDays(-1), -1);
                return walk.figures();
            }
        }
        Database::requireAllRowsRead(months);
        months.finish();
        takeOpening(walk, code);
        return walk.figures();
    }

private:
    static constexpr int LinesFirst = 48;
    // Receipts a month from which a month of them reads faster from its sums than from its lines.
    static constexpr int DenseMonth = 8;
    static inline const QDate kOpeningMonth{1900, 1, 1};

    MovementScope receipts(const QString &code, const QDate &to) const
    {
        MovementScope one;
        one.goodsCode = code;
        one.warehouse = m_scope.warehouse;
        one.from = m_scope.from;
        one.to = to;
        one.direction = 1;
        return one.netted();
    }

    // Takes the product's receipts up to `to` from the newest. With `limit` 0 or above it stops, once
    // that many were read and they came `DenseMonth` or more a month, where the next receipt is of an
    // older month, and returns the first day of the month whose receipts were read last: the older
    // ones are left to the sums. Nothing when the walk is done.
    std::optional<QDate> walkLines(LayerWalk &walk, const QString &code, const QDate &to, int limit)
    {
        const auto monthsFrom = [](const QDate &older, const QDate &newer) {
            return (newer.year() - older.year()) * 12 + newer.month() - older.month() + 1;
        };
        QSqlQuery &query = m_lines.run(StockMovements::newestFirst(m_db.dialect(), receipts(code, to)));
        std::optional<QDate> olderThan;
        QDate newest, last;
        int read = 0;
        while (walk.wantsMore() && query.next()) {
            const QDate date = query.value(Adddate).toDate();
            if (limit >= 0 && read >= limit && date.isValid() && last.isValid() && monthStart(date) < monthStart(last)
                && read >= DenseMonth * monthsFrom(last, newest)) {
                olderThan = monthStart(last);
                break;
            }
            walk.take(query);
            if (!newest.isValid())
                newest = date;
            last = date;
            ++read;
        }
        Database::requireAllRowsRead(query);
        query.finish();
        return olderThan;
    }

    void takeOpening(LayerWalk &walk, const QString &code)
    {
        const std::optional<BoundSql> part = StockMovements::openingPart(m_db.dialect(), receipts(code, m_scope.to));
        if (!part)
            return;
        QSqlQuery &query = m_opening.run({part->sql + QStringLiteral(" ORDER BY depotname DESC"), part->params, {}});
        while (walk.wantsMore() && query.next())
            walk.take(query);
        Database::requireAllRowsRead(query);
        query.finish();
    }

    // the date column of the movements (see StockMovements)
    enum { Adddate = 2 };

    const Database &m_db;
    const MovementScope &m_scope;
    Reused m_lines, m_months, m_opening;
    const bool m_byMonth;
};

// The remaining layers of `codes`, product after product.
QHash<QString, StockFigures> remainingLayers(const Database &db, const MovementScope &scope, const QStringList &codes,
                                             const QHash<QString, StockFigures> &onHand)
{
    LayerReader reader(db, scope);
    QHash<QString, StockFigures> figures;
    for (const QString &code : codes) {
        const StockFigures left = reader.remaining(code, onHand.value(code));
        if (left.number > Epsilon || left.weight > Epsilon)
            figures.insert(code, left);
    }
    return figures;
}

// PostgreSQL: the newest layers of many products in one statement. A lateral join reads a few
// newest rows of each part per product from the index, so a thousand products cost one round trip
// instead of a thousand; the products those rows do not cover are read again one by one.
QHash<QString, StockFigures> newestLayersAtOnce(const Database &db, const MovementScope &scope,
                                                const QStringList &codes, const QHash<QString, StockFigures> &onHand)
{
    if (codes.isEmpty())
        return {};
    // Over all warehouses transfers are no layers, so a product's stock reaches further back among
    // its receipts; enough rows per product that few products need a second read.
    constexpr int NewestPerPart = 64;
    MovementScope receipts = scope.netted();
    receipts.direction = 1;
    receipts.goodsCodeOf = QStringLiteral("c.code");
    const BoundSql layers = StockMovements::newestFirst(db.dialect(), receipts, NewestPerPart);
    QSqlQuery query = db.read(QStringLiteral("SELECT c.code, l.* FROM %1 AS c(code) CROSS JOIN LATERAL (%2) l"
                                             " ORDER BY c.code, l.adddate DESC, l.lineid DESC, l.depotname DESC")
                                  .arg(db.dialect().textListTable(), layers.sql),
                              QVariantList{SqlDialect::textList(codes)} + layers.params);
    QHash<QString, StockFigures> figures;
    QStringList cutShort;
    std::optional<LayerWalk> walk;
    QString code;
    int read = 0;
    const auto finish = [&] {
        if (!walk)
            return;
        if (walk->wantsMore() && read >= NewestPerPart)
            cutShort << code; // a part may hold older layers than were read
        else if (walk->anyStock())
            figures.insert(code, walk->figures());
    };
    while (query.next()) {
        if (!walk || query.value(0).toString() != code) {
            finish();
            code = query.value(0).toString();
            walk.emplace(onHand.value(code));
            read = 0;
        }
        ++read;
        if (walk->wantsMore())
            walk->take(query, 1);
    }
    Database::requireAllRowsRead(query);
    finish();
    figures.insert(remainingLayers(db, scope, cutShort, onHand));
    return figures;
}

} // namespace

QHash<QString, StockFigures> costSums(const Database &db, const MovementScope &scope)
{
    return merged(ProductSlices::map<QHash<QString, StockFigures>>(db, scope, costSumsOf));
}

QHash<QString, StockFigures> average(const Database &db, const MovementScope &scope)
{
    return costSums(db, scope.netted());
}

QHash<QString, StockFigures> fifo(const Database &db, const MovementScope &scope)
{
    // Issues consume the oldest layers first, so what remains is the newest layers adding up to
    // what is on hand: layer i keeps clamp(on hand − layers newer than i, 0, layer i), the same as
    // clamp(running total up to i − total issued, 0, layer i). Reading each product's receipts from
    // the newest and stopping once nothing remains reads a few rows per product, not ten years of
    // them. A receipt with a negative quantity (a stock-take loss) is no layer: it takes its
    // quantity like an issue, which the figures on hand already hold.
    if (db.dialect().parallelisesStatements()) {
        // The server spreads the sums over its processes itself; the layers are read in one
        // statement per connection, the products spread over several connections.
        const QHash<QString, StockFigures> onHand = onHandOf(db, scope);
        const QStringList codes = onHand.keys();
        const int parts = int(qMin<qsizetype>(ParallelWork::usefulParts(), codes.size()));
        std::vector<QHash<QString, StockFigures>> figures(static_cast<size_t>(parts));
        ParallelWork::run(db, parts, [&](const Database &connection, int part) {
            QStringList mine;
            for (qsizetype i = part; i < codes.size(); i += parts)
                mine << codes.at(i);
            figures[size_t(part)] = newestLayersAtOnce(connection, scope, mine, onHand);
        });
        return merged(figures);
    }
    return merged(ProductSlices::map<QHash<QString, StockFigures>>(db, scope, [](const Database &connection,
                                                                                 const MovementScope &slice) {
        const QHash<QString, StockFigures> onHand = onHandOf(connection, slice);
        return remainingLayers(connection, slice, onHand.keys(), onHand);
    }));
}

QHash<QString, StockFigures> value(const Database &db, const MovementScope &scope, CostMethod method)
{
    return method == CostMethod::MovingAverage ? average(db, scope) : fifo(db, scope);
}

} // namespace StockValuation
} // namespace kesvar
