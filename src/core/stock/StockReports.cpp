#include "stock/StockReports.h"

#include "app/LogCategories.h"
#include "app/TimedStep.h"
#include "data/Database.h"
#include "data/Decimal.h"
#include "masterdata/Warehouses.h"
#include "stock/MonthlySums.h"
#include "stock/ProductSlices.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <optional>

namespace kesvar {

namespace {

const QString kOpening = QStringLiteral("期初结存");
const QString kClosing = QStringLiteral("期末结存");

// The attributes of every product, by code (a product's row may have been deleted: then empty).
class ProductAttributes
{
public:
    explicit ProductAttributes(const Database &db)
        : m_rows(db.select(QStringLiteral("SELECT GoodsCode, GoodsName, GoodsUnit, Units, goodstype, goodscd, goodscz,"
                                          " Goodwz, Upnum, downnum FROM T_Goods ORDER BY GoodsCode")))
    {
        for (int r = 0; r < m_rows.rowCount(); ++r)
            m_index.insert(m_rows.value(r, 0).toString(), r);
    }

    QVariant value(const QString &code, const char *column) const
    {
        const int row = m_index.value(code, -1);
        return row < 0 ? QVariant() : m_rows.value(row, QString::fromLatin1(column));
    }
    QStringList codes() const { return m_index.keys(); }

private:
    RowSet m_rows;
    QMap<QString, int> m_index;
};

MovementScope scopeOf(const StockFilter &f, bool linesOnly)
{
    MovementScope scope;
    scope.warehouse = f.warehouse;
    scope.linesOnly = linesOnly;
    return scope;
}

// Ledger, summary and stock by warehouse: grade and code match their leading text.
MovementScope periodScope(const StockFilter &f, bool linesOnly)
{
    MovementScope scope = scopeOf(f, linesOnly);
    scope.gradePrefix = f.grade;
    scope.codePrefix = f.code;
    return scope;
}

// The movements before the period: the opening balance.
MovementScope openingScope(const StockFilter &f, bool linesOnly)
{
    MovementScope scope = periodScope(f, linesOnly);
    scope.to = f.from.addDays(-1);
    return scope.netted();
}

QStringList sortedKeys(const QHash<QString, StockFigures> &figures)
{
    QStringList codes = figures.keys();
    std::sort(codes.begin(), codes.end());
    return codes;
}

} // namespace

QDate StockReports::boundingDate(const QDate &asOf) const
{
    // On or after the last bill's date the date excludes nothing; left out, no line's date is compared.
    if (!asOf.isValid())
        return asOf;
    const QVariant last = m_db.scalar(QStringLiteral("SELECT MAX(AddDate) FROM T_Bill"));
    return last.isNull() || asOf < last.toDate() ? asOf : QDate();
}

RowSet StockReports::stockQuery(const StockFilter &filter) const
{
    TimedStep step(lcStock, QStringLiteral("report StockReports::stockQuery"), TimedStep::SlowOnly);
    MovementScope scope = scopeOf(filter, m_linesOnly);
    scope.to = boundingDate(filter.date);
    scope.nameContains = filter.name;
    scope.quickCodeContains = filter.quickCode;
    scope.materialEquals = filter.material;
    scope.originEquals = filter.origin;
    scope.gradeEquals = filter.grade;
    scope.locationEquals = filter.location;
    const QHash<QString, StockFigures> figures = StockValuation::value(m_db, scope, m_method);
    const ProductAttributes goods(m_db);

    RowSet rows({QStringLiteral("Goodscode"), QStringLiteral("GoodsName"), QStringLiteral("GoodsUnit"),
                 QStringLiteral("Units"), QStringLiteral("goodstype"), QStringLiteral("depotmoney"),
                 QStringLiteral("depotnum"), QStringLiteral("avgprice"), QStringLiteral("avgnumprice"),
                 QStringLiteral("goodscd"), QStringLiteral("goodscz"), QStringLiteral("goodwz"),
                 QStringLiteral("depotweight")});
    for (const QString &code : sortedKeys(figures)) {
        const StockFigures &f = figures[code];
        rows.appendRow({code, goods.value(code, "GoodsName"), goods.value(code, "GoodsUnit"), goods.value(code, "Units"),
                         goods.value(code, "goodstype"), f.value, f.number, f.averagePrice(), f.averageNumPrice(),
                         goods.value(code, "goodscd"), goods.value(code, "goodscz"), goods.value(code, "Goodwz"),
                         f.weight});
    }
    return rows;
}

RowSet StockReports::alarm(const StockFilter &filter) const
{
    TimedStep step(lcStock, QStringLiteral("report StockReports::alarm"), TimedStep::SlowOnly);
    const QHash<QString, StockFigures> figures = StockValuation::average(m_db, scopeOf(filter, m_linesOnly));
    const ProductAttributes goods(m_db);
    RowSet rows({QStringLiteral("goodscode"), QStringLiteral("goodsname"), QStringLiteral("goodsunit"),
                 QStringLiteral("goodscz"), QStringLiteral("goodscd"), QStringLiteral("units"),
                 QStringLiteral("depotnum"), QStringLiteral("depotweight"), QStringLiteral("Upnum"),
                 QStringLiteral("downnum")});
    for (const QString &code : sortedKeys(figures)) {
        const StockFigures &f = figures[code];
        rows.appendRow({code, goods.value(code, "GoodsName"), goods.value(code, "GoodsUnit"),
                         goods.value(code, "goodscz"), goods.value(code, "goodscd"), goods.value(code, "Units"),
                         f.number, f.weight, goods.value(code, "Upnum"), goods.value(code, "downnum")});
    }
    return rows;
}

AlarmLevel StockReports::alarmLevel(double stock, const QVariant &lower, const QVariant &upper)
{
    if (upper.toDouble() <= stock)
        return AlarmLevel::High;
    if (lower.toDouble() >= stock)
        return AlarmLevel::Low;
    return AlarmLevel::None;
}

RowSet StockReports::ledger(const StockFilter &filter) const
{
    TimedStep step(lcStock, QStringLiteral("report StockReports::ledger"), TimedStep::SlowOnly);
    // At cost throughout, so that opening + movements = closing in count, weight and value; a
    // movement's own price and amount stand beside its cost.
    const MovementScope before = openingScope(filter, m_linesOnly);
    const QHash<QString, StockFigures> balance = StockValuation::costSums(m_db, before);
    MovementScope period = periodScope(filter, m_linesOnly);
    period.from = filter.from;
    period.to = filter.to;
    const BoundSql movements = StockMovements::select(m_db.dialect(), period, true);
    const RowSet moved = m_db.select(
        QStringLiteral("SELECT goodscode, depotname, billtype, adddate, billcode, Custname, username, cjtype, number,"
                       " weight, sign, Smoney, price, q, cbPrice FROM %1 m ORDER BY goodscode, adddate, lineid, depotname")
            .arg(movements.sql),
        movements.params);

    QSet<QString> codeSet(balance.keyBegin(), balance.keyEnd());
    for (int r = 0; r < moved.rowCount(); ++r)
        codeSet.insert(moved.value(r, 0).toString());
    QStringList codes(codeSet.begin(), codeSet.end());
    std::sort(codes.begin(), codes.end());

    const ProductAttributes goods(m_db);
    RowSet rows({QStringLiteral("showid"), QStringLiteral("rank"), QStringLiteral("goodscode"),
                 QStringLiteral("goodsname"), QStringLiteral("goodsunit"), QStringLiteral("units"),
                 QStringLiteral("goodstype"), QStringLiteral("depotname"), QStringLiteral("billtype"),
                 QStringLiteral("adddate"), QStringLiteral("billcode"), QStringLiteral("Custname"),
                 QStringLiteral("username"), QStringLiteral("Cjtype"), QStringLiteral("S_num"),
                 QStringLiteral("s_weight"), QStringLiteral("S_Money"), QStringLiteral("s_price"),
                 QStringLiteral("avgnumprice"), QStringLiteral("price"), QStringLiteral("money")});
    auto balanceRow = [&](const QString &code, int rank, const StockFigures &f) {
        rows.appendRow({code, rank, code, goods.value(code, "GoodsName"), goods.value(code, "GoodsUnit"),
                         goods.value(code, "Units"), goods.value(code, "goodstype"), QString(),
                         rank == 0 ? kOpening : kClosing, QVariant(), QString(), QString(), QString(), QString(),
                         f.number, f.weight, f.value, Decimal::round(f.averagePrice(), 4),
                         Decimal::round(f.averageNumPrice(), 4), QVariant(), QVariant()});
    };
    int m = 0;
    for (const QString &code : codes) {
        StockFigures running = balance.value(code);
        balanceRow(code, 0, running);
        for (; m < moved.rowCount() && moved.value(m, 0).toString() == code; ++m) {
            const QVariantList &v = moved.row(m);
            const double sign = v.at(10).toDouble();
            const double number = v.at(8).toDouble() * sign, weight = v.at(9).toDouble() * sign;
            const double cost = v.at(14).toDouble() * v.at(13).toDouble() * sign;
            running.number += number;
            running.weight += weight;
            running.value += cost;
            rows.appendRow({code, 1, code, goods.value(code, "GoodsName"), goods.value(code, "GoodsUnit"),
                             goods.value(code, "Units"), goods.value(code, "goodstype"), v.at(1), v.at(2), v.at(3),
                             v.at(4), v.at(5), v.at(6), v.at(7), number, weight, cost, v.at(14).toDouble(),
                             QVariant(), v.at(12), v.at(11)});
        }
        balanceRow(code, 2, running);
        rows.appendRow({code, 3, QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                         QVariant(), QString(), QString(), QString(), QString(), 0.0, 0.0, 0.0, 0.0, QVariant(),
                         QVariant(), QVariant()});
    }
    return rows;
}

RowSet StockReports::summary(const StockFilter &filter) const
{
    TimedStep step(lcStock, QStringLiteral("report StockReports::summary"), TimedStep::SlowOnly);
    const MovementScope before = openingScope(filter, m_linesOnly);
    MovementScope in = periodScope(filter, m_linesOnly);
    in.from = filter.from;
    in.to = filter.to;
    in.direction = 1;
    MovementScope out = in;
    out.direction = -1;
    const QHash<QString, StockFigures> opening = StockValuation::costSums(m_db, before), receipts = StockValuation::costSums(m_db, in),
                                       issues = StockValuation::costSums(m_db, out);
    QHash<QString, StockFigures> fifoFigures;
    if (m_method == CostMethod::Fifo) {
        MovementScope upToEnd = periodScope(filter, m_linesOnly);
        upToEnd.to = filter.to;
        fifoFigures = StockValuation::fifo(m_db, upToEnd);
    }

    const ProductAttributes goods(m_db);
    RowSet rows({QStringLiteral("goodscode"), QStringLiteral("goodsname"), QStringLiteral("GoodsUnit"),
                 QStringLiteral("Units"), QStringLiteral("Goodscz"), QStringLiteral("goodstype"),
                 QStringLiteral("StartNum"), QStringLiteral("StartWeight"), QStringLiteral("stratprice"),
                 QStringLiteral("inNum"), QStringLiteral("inweight"), QStringLiteral("inprice"),
                 QStringLiteral("outnum"), QStringLiteral("outweight"), QStringLiteral("outprice"),
                 QStringLiteral("endNum"), QStringLiteral("endweight"), QStringLiteral("endprice"),
                 QStringLiteral("S_Aveprice"), QStringLiteral("avgnumprice")});
    for (const QString &code : goods.codes()) {
        QVariantList row{code, goods.value(code, "GoodsName"), goods.value(code, "GoodsUnit"),
                         goods.value(code, "Units"), goods.value(code, "goodscz"), goods.value(code, "goodstype")};
        if (!opening.contains(code) && !receipts.contains(code) && !issues.contains(code)) {
            while (row.size() < rows.columnCount())
                row.append(QVariant());
            rows.appendRow(row);
            continue;
        }
        const StockFigures o = opening.value(code), i = receipts.value(code), x = issues.value(code);
        // issues are summed with their sign, so they are turned positive here
        const StockFigures e{o.number + i.number + x.number, o.weight + i.weight + x.weight, o.value + i.value + x.value};
        row << o.number << o.weight << o.value << i.number << i.weight << i.value << -x.number << -x.weight << -x.value
            << e.number << e.weight << e.value;
        if (m_method == CostMethod::MovingAverage)
            row << e.averagePrice() << e.averageNumPrice();
        else if (fifoFigures.contains(code))
            row << fifoFigures.value(code).averagePrice() << fifoFigures.value(code).averageNumPrice();
        else
            row << QVariant() << QVariant();
        rows.appendRow(row);
    }
    return rows;
}

WarehouseStock StockReports::byWarehouse(const StockFilter &filter) const
{
    MovementScope scope = periodScope(filter, m_linesOnly);
    scope.nameContains = filter.name;
    scope.to = boundingDate(filter.date);
    const auto slices = ProductSlices::map<RowSet>(m_db, scope, [](const Database &connection, const MovementScope &slice) {
        const BoundSql statement = MonthlySums::sums(connection.dialect(), slice,
                                                     {QStringLiteral("goodscode"), QStringLiteral("depotname")});
        return connection.select(statement.sql, statement.params);
    });

    WarehouseStock result;
    QHash<QString, int> groupOf; // warehouse name without regard to case -> column group
    for (const QString &name : Warehouses(m_db).names()) {
        if (groupOf.contains(name.toCaseFolded()))
            continue;
        groupOf.insert(name.toCaseFolded(), int(result.warehouses.size()));
        result.warehouses << name;
    }
    const int groups = int(result.warehouses.size());

    struct Line
    {
        StockFigures total;
        QList<std::optional<StockFigures>> perWarehouse;
    };
    QMap<QString, Line> lines;
    for (const RowSet &sums : slices) {
        for (int r = 0; r < sums.rowCount(); ++r) {
            Line &line = lines[sums.value(r, 0).toString()];
            line.perWarehouse.resize(groups);
            const StockFigures f{sums.value(r, 2).toDouble(), sums.value(r, 3).toDouble(), sums.value(r, 4).toDouble()};
            line.total.number += f.number;
            line.total.weight += f.weight;
            line.total.value += f.value;
            const int group = groupOf.value(sums.value(r, 1).toString().toCaseFolded(), -1);
            if (group >= 0) {
                std::optional<StockFigures> &slot = line.perWarehouse[group];
                if (!slot)
                    slot = StockFigures();
                StockFigures &w = *slot;
                w.number += f.number;
                w.weight += f.weight;
                w.value += f.value;
            }
        }
    }

    QStringList columns{QStringLiteral("GoodsCode"), QStringLiteral("GoodsName"), QStringLiteral("GoodsUnit"),
                        QStringLiteral("GoodsType"), QStringLiteral("Units"), QStringLiteral("T_Number"),
                        QStringLiteral("T_Weight"), QStringLiteral("T_Price")};
    auto column = [&](const QString &field, const QString &title, int width, int dotSize, bool sum) {
        GridColumn c;
        c.field = field;
        c.title = title;
        c.width = width;
        c.dotSize = dotSize;
        c.sumField = sum;
        c.showId = int(result.columns.size());
        result.columns.append(c);
    };
    column(QStringLiteral("GoodsCode"), QStringLiteral("货品编码"), 100, 0, false);
    column(QStringLiteral("GoodsName"), QStringLiteral("货品名称"), 200, 0, false);
    column(QStringLiteral("GoodsUnit"), QStringLiteral("货品规格"), 100, 0, false);
    column(QStringLiteral("Units"), QStringLiteral("单位"), 50, 0, false);
    // wider than the first layout's 60 pixels, which cut off the figures of a real business
    column(QStringLiteral("T_Number"), QStringLiteral("总仓库|数量"), 80, 2, true);
    column(QStringLiteral("T_Weight"), QStringLiteral("总仓库|重量"), 80, 2, true);
    column(QStringLiteral("T_Price"), QStringLiteral("总仓库|金额"), 100, 3, true);
    for (int k = 1; k <= groups; ++k) {
        const QString prefix = QStringLiteral("s%1.").arg(k);
        const QString &name = result.warehouses.at(k - 1);
        columns << prefix + QStringLiteral("S_Number") << prefix + QStringLiteral("S_Weight")
                << prefix + QStringLiteral("S_Price");
        column(prefix + QStringLiteral("S_Number"), name + QStringLiteral("|数量"), 80, 2, true);
        column(prefix + QStringLiteral("S_Weight"), name + QStringLiteral("|重量"), 80, 2, true);
        column(prefix + QStringLiteral("S_Price"), name + QStringLiteral("|金额"), 100, 3, true);
    }
    // the averages of all warehouses, after the groups so that the groups follow the totals
    columns << QStringLiteral("avgprice") << QStringLiteral("avgnumprice");
    column(QStringLiteral("avgprice"), QStringLiteral("平均单价"), 80, 1, false);
    column(QStringLiteral("avgnumprice"), QStringLiteral("件均价"), 80, 1, false);

    const ProductAttributes goods(m_db);
    result.rows = RowSet(columns);
    for (auto it = lines.cbegin(); it != lines.cend(); ++it) {
        const QString &code = it.key();
        QVariantList row{code, goods.value(code, "GoodsName"), goods.value(code, "GoodsUnit"),
                         goods.value(code, "goodstype"), goods.value(code, "Units"), it->total.number,
                         it->total.weight, it->total.value};
        for (int k = 0; k < groups; ++k) {
            const std::optional<StockFigures> &w = it->perWarehouse.value(k);
            if (w)
                row << w->number << w->weight << w->value;
            else
                row << QVariant() << QVariant() << QVariant();
        }
        row << it->total.averagePrice() << it->total.averageNumPrice();
        result.rows.appendRow(row);
    }
    return result;
}

} // namespace kesvar
