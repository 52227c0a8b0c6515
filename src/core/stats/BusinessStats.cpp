#include "core/stats/BusinessStats.h"

#include "core/app/LogCategories.h"
#include "core/app/TimedStep.h"
#include "core/bills/BillTypes.h"
#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/data/SqlDialect.h"
#include "core/stats/StatsColumns.h"

namespace kesvar {

namespace StatsModes {

StatsMode fromCode(const QString &code)
{
    if (code == QLatin1String("CG"))
        return StatsMode::Purchase;
    if (code == QLatin1String("XS"))
        return StatsMode::Sales;
    if (code == QLatin1String("QB"))
        return StatsMode::All;
    throw RuleError(QStringLiteral("统计方式\"%1\"无效，应为 CG、XS 或 QB。").arg(code));
}

QString code(StatsMode mode)
{
    switch (mode) {
    case StatsMode::Purchase: return QStringLiteral("CG");
    case StatsMode::Sales: return QStringLiteral("XS");
    case StatsMode::All: break;
    }
    return QStringLiteral("QB");
}

} // namespace StatsModes

namespace {

const QString kPurchasePrefix = QStringLiteral("采购");
const QString kSalesPrefix = QStringLiteral("销售");

// The bill types whose names begin with `prefix` ("采购" or "销售").
QStringList typesBeginningWith(const QString &prefix)
{
    QStringList names;
    for (const BillTypeInfo &type : BillTypes::all())
        if (type.name.startsWith(prefix))
            names << type.name;
    return names;
}

QStringList typesOf(StatsMode mode)
{
    switch (mode) {
    case StatsMode::Purchase: return typesBeginningWith(kPurchasePrefix);
    case StatsMode::Sales: return typesBeginningWith(kSalesPrefix);
    case StatsMode::All: break;
    }
    return typesBeginningWith(kPurchasePrefix) + typesBeginningWith(kSalesPrefix);
}

// A statement's conditions with their bound values, in the order they are written.
class Conditions
{
public:
    explicit Conditions(const SqlDialect &dialect) : m_dialect(dialect) {}

    void add(const QString &text, const QVariantList &values = {})
    {
        m_parts << text;
        m_values << values;
    }
    void addIfGiven(const QString &text, const QString &value)
    {
        if (!value.isEmpty())
            add(text, {value});
    }
    void addTypes(const QString &column, const QStringList &types) { add(inList(column, types), toValues(types)); }
    // The column begins with `text`; its "%", "_" and backslash match themselves.
    void addStartsWith(const QString &column, const QString &text)
    {
        if (!text.isEmpty())
            add(QStringLiteral("%1 %2 ?%3").arg(column, m_dialect.likeOperator(), m_dialect.likeEscape()),
                {startsWithPattern(text)});
    }

    QString where() const { return QStringLiteral(" WHERE ") + m_parts.join(QStringLiteral(" AND ")); }
    const QVariantList &values() const { return m_values; }

    static QString inList(const QString &column, const QStringList &items)
    {
        QStringList marks(items.size(), QStringLiteral("?"));
        return QStringLiteral("%1 IN (%2)").arg(column, marks.join(QLatin1Char(',')));
    }
    static QVariantList toValues(const QStringList &items)
    {
        QVariantList values;
        for (const QString &item : items)
            values << item;
        return values;
    }

private:
    const SqlDialect &m_dialect;
    QStringList m_parts;
    QVariantList m_values;
};

// The bill lines with their headers as the summaries and the ranking read them: the columns of
// S_BillDetail they use, without its look-up of each line's product (they need nothing of it), so that
// a period's lines are read from the bills' index alone. `bill_row` is the bill's place in the
// engine's storage, which ends that index's order (type, date, row).
QString tradingLines(const SqlDialect &dialect)
{
    return QStringLiteral(
               "(SELECT b.BillType AS billtype, b.AddDate AS adddate, b.%1 AS bill_row, b.DepotName AS depotname,"
               " b.CustName AS Custname, b.UserName AS UserName, b.sign AS sign, d.GoodsCode AS GoodsCode,"
               " d.GoodsName AS GoodsName, d.Number AS number, d.weight AS weight, d.Price AS price, d.Cjtype AS cjtype"
               " FROM T_BillDetail d JOIN T_Bill b ON b.BillCode = d.BillCode) L")
        .arg(dialect.physicalRowId());
}

// The priced quantity of a line: its count when priced per piece, else its weight.
const QString kPricedQuantity = QStringLiteral("(CASE WHEN cjtype = '数量' THEN number ELSE weight END)");

// How one summary member reads its master list and matches it to the lines.
struct SummaryShape
{
    // One row per key of the master list, with its leading columns and two sort keys k1, k2 (list
    // order). A name entered twice is one row, else its figures would count twice.
    QString master;
    QVariantList masterValues;
    // Whether the master list has the line key S.line_key, asked of the table itself and its index.
    QString masterHas;
    QStringList leading;   // the master's columns leading each row (its declaration's); the first is the key
    QString lineKey;       // column of S_BillDetail grouped on
    bool keyOnBill;        // the key is the bill's (partner, salesperson), not each line's
    // For a key the master lacks, the second leading column from the lines (empty: the key alone names it);
    // looked up for those few keys only, not carried through the sums of every line.
    QString lackingName;
    QString subjectColumn; // column of S_BillDetail the subject condition tests
    bool subjectIsPrefix;  // beginning of the text, or the whole text
};

SummaryShape shapeOf(SummarySubject subject)
{
    switch (subject) {
    case SummarySubject::Partner:
        return {QStringLiteral("SELECT CustName, MIN(CustCode) AS k1, MIN(CustID) AS k2 FROM T_Custom GROUP BY CustName"),
                {}, QStringLiteral("SELECT 1 FROM T_Custom M WHERE M.CustName = S.line_key"), {},
                QStringLiteral("Custname"), true, {}, QStringLiteral("Custname"), true};
    case SummarySubject::Product:
        return {QStringLiteral("SELECT GoodsCode, GoodsName, GoodsUnit, Units, GoodsType, GoodsCode AS k1, GoodsID AS k2"
                               " FROM T_Goods"),
                {}, QStringLiteral("SELECT 1 FROM T_Goods M WHERE M.GoodsCode = S.line_key"), {},
                QStringLiteral("GoodsCode"), false,
                QStringLiteral("(SELECT MAX(d.GoodsName) FROM T_BillDetail d WHERE d.GoodsCode = L.line_key)"),
                QStringLiteral("GoodsName"), true};
    case SummarySubject::Salesperson:
        break;
    }
    return {QStringLiteral("SELECT Name, MIN(ID) AS k1, MIN(ID) AS k2 FROM T_Other WHERE Type = ? GROUP BY Name"),
            {QStringLiteral("worker")}, QStringLiteral("SELECT 1 FROM T_Other M WHERE M.Type = ? AND M.Name = S.line_key"),
            {}, QStringLiteral("UserName"), true, {},
            QStringLiteral("UserName"), false};
}

// How a summary names the lines without a name.
const QString kNoName = QStringLiteral("(未指定)");

QStringList keysOf(const QList<Column> &columns)
{
    QStringList keys;
    for (const Column &column : columns)
        keys << column.key();
    return keys;
}

// The signed count, weight and amount of one row's lines of one bill type: the lines are summed
// once per row and type, and the groups then add up their types' sums.
const QString kSumsPerType = QStringLiteral("SUM(COALESCE(number, 0) * sign) AS type_num,"
                                            " SUM(COALESCE(weight, 0) * sign) AS type_weight,"
                                            " SUM(COALESCE(price * %1, 0) * sign) AS type_price")
                                  .arg(kPricedQuantity);

// Count, weight and amount of the types among `types`, from the per-type sums. A group without
// lines of its types stays NULL; one whose lines lack a figure gives 0.
QString groupSums(const QStringList &types, const QStringList &names, QVariantList &values)
{
    const QString when = Conditions::inList(QStringLiteral("billtype"), types);
    const QString sums[] = {QStringLiteral("type_num"), QStringLiteral("type_weight"), QStringLiteral("type_price")};
    QStringList parts;
    for (int i = 0; i < 3; ++i) {
        parts << QStringLiteral("SUM(CASE WHEN %1 THEN %2 END) AS %3").arg(when, sums[i], names.at(i));
        values << Conditions::toValues(types);
    }
    return parts.join(QStringLiteral(", "));
}

} // namespace

RowSet BusinessStats::summary(SummarySubject subject, StatsMode mode, const SummaryFilter &filter) const
{
    TimedStep step(lcStats, QStringLiteral("report BusinessStats::summary"), TimedStep::SlowOnly);
    const BusinessSummaryColumns &columns = businessSummaryColumns(subject, mode);
    SummaryShape shape = shapeOf(subject);
    shape.leading = keysOf(columns.leading());
    const QStringList kGroupColumns = keysOf({columns.C_Num, columns.c_weight, columns.c_price, columns.q_num, columns.q_weight,
                                              columns.q_price, columns.s_num, columns.s_weight, columns.s_price});
    // The three groups of the mode: first, second and both together.
    QStringList first, second;
    switch (mode) {
    case StatsMode::Purchase:
        first = {BillTypes::PurchaseReceipt};
        second = {BillTypes::PurchaseReturn};
        break;
    case StatsMode::Sales:
        first = {BillTypes::SalesDelivery};
        second = {BillTypes::SalesReturn};
        break;
    case StatsMode::All:
        first = typesOf(StatsMode::Purchase);
        second = typesOf(StatsMode::Sales);
        break;
    }
    const QStringList both = typesOf(mode);

    // One statement at a time: the values must follow the order of their placeholders.
    QVariantList values;
    QStringList groups;
    groups << groupSums(first, kGroupColumns.mid(0, 3), values);
    groups << groupSums(second, kGroupColumns.mid(3, 3), values);
    groups << groupSums(both, kGroupColumns.mid(6, 3), values);
    const QString sums = groups.join(QStringLiteral(", "));

    Conditions lines(m_db.dialect());
    lines.addTypes(QStringLiteral("billtype"), both);
    lines.add(QStringLiteral("adddate >= ?"), {filter.from});
    lines.add(QStringLiteral("adddate <= ?"), {filter.to});
    lines.addIfGiven(QStringLiteral("depotname = ?"), filter.warehouse);
    if (shape.subjectIsPrefix)
        lines.addStartsWith(shape.subjectColumn, filter.subject);
    else
        lines.addIfGiven(QStringLiteral("%1 = ?").arg(shape.subjectColumn), filter.subject);
    values << lines.values();

    // Grouped on the bare column, so that an index in its order serves the grouping. A key of the
    // bill sums each bill's lines first, in the order the bills' index delivers them with their
    // lines, so that only the bills' sums are sorted by key, not a year of lines.
    const QString grouping = shape.keyOnBill ? QStringLiteral("billtype, adddate, bill_row, %1") : QStringLiteral("%1, billtype");
    QString perType = QStringLiteral("SELECT %1 AS line_key, billtype, %2 FROM %3%4 GROUP BY ")
                          .arg(shape.lineKey, kSumsPerType, tradingLines(m_db.dialect()), lines.where())
        + grouping.arg(shape.lineKey);
    if (shape.keyOnBill)
        perType = QStringLiteral("SELECT line_key, billtype, SUM(type_num) AS type_num, SUM(type_weight) AS type_weight,"
                                 " SUM(type_price) AS type_price FROM (%1) P GROUP BY line_key, billtype")
                      .arg(perType);
    values << shape.masterValues;

    // The master list's rows in list order, then the keys found in the lines that the master lacks,
    // by name: every line of the period is in exactly one row.
    const QString masterKey = shape.leading.first();
    QStringList listed, lacking, outer;
    for (const QString &column : shape.leading) {
        listed << QStringLiteral("G.") + column;
        outer << column;
    }
    lacking << QStringLiteral("CASE WHEN L.line_key = '' THEN ? ELSE L.line_key END");
    values << kNoName;
    if (shape.leading.size() > 1)
        lacking << (shape.lackingName.isEmpty() ? QStringLiteral("NULL") : shape.lackingName);
    while (lacking.size() < shape.leading.size())
        lacking << QStringLiteral("NULL");
    QStringList lackingSums;
    for (const QString &column : kGroupColumns) {
        listed << QStringLiteral("S.") + column;
        lacking << QStringLiteral("L.") + column;
        lackingSums << QStringLiteral("SUM(%1) AS %1").arg(column);
        outer << column;
    }
    values << shape.masterValues;

    const QString sql =
        QStringLiteral("WITH S AS (SELECT line_key, %1 FROM (%2) T GROUP BY line_key), G AS (%3)"
                       " SELECT %4 FROM ("
                       "SELECT 0 AS part, G.k1, G.k2, %5 FROM G LEFT JOIN S ON S.line_key = G.%6"
                       // lines without a name are one key, whether the name is NULL or empty
                       " UNION ALL SELECT 1, NULL, NULL, %7 FROM (SELECT COALESCE(line_key, '') AS line_key, %8 FROM S"
                       " WHERE NOT EXISTS (%9) GROUP BY COALESCE(line_key, '')) L"
                       ") U ORDER BY part, k1, k2, %6")
            .arg(sums, perType, shape.master, outer.join(QStringLiteral(", ")), listed.join(QStringLiteral(", ")),
                 masterKey, lacking.join(QStringLiteral(", ")), lackingSums.join(QStringLiteral(", ")), shape.masterHas);
    return m_db.select(sql, values, columns);
}

RowSet BusinessStats::detail(StatsMode mode, const DetailFilter &filter) const
{
    TimedStep step(lcStats, QStringLiteral("report BusinessStats::detail"), TimedStep::SlowOnly);
    Conditions lines(m_db.dialect());
    lines.addTypes(QStringLiteral("billtype"), typesOf(mode));
    lines.addStartsWith(QStringLiteral("goodstype"), filter.grade);
    lines.addIfGiven(QStringLiteral("depotname = ?"), filter.warehouse);
    lines.addStartsWith(QStringLiteral("GoodsCode"), filter.code);
    lines.add(QStringLiteral("adddate >= ?"), {filter.from});
    lines.add(QStringLiteral("adddate <= ?"), {filter.to});

    const auto &columns = declared<BusinessDetailColumns>();
    return m_db.select(QStringLiteral("SELECT %1 FROM S_BillDetail%2 ORDER BY adddate, billcode, BillDetailID")
                           .arg(columns.keys().join(QStringLiteral(", ")), lines.where()),
                       lines.values(), columns);
}

RowSet BusinessStats::ranking(const RankingFilter &filter) const
{
    TimedStep step(lcStats, QStringLiteral("report BusinessStats::ranking"), TimedStep::SlowOnly);
    Conditions lines(m_db.dialect());
    lines.addTypes(QStringLiteral("billtype"), typesOf(StatsMode::Sales));
    lines.add(QStringLiteral("adddate >= ?"), {filter.from});
    lines.add(QStringLiteral("adddate <= ?"), {filter.to});
    lines.addIfGiven(QStringLiteral("depotname = ?"), filter.warehouse);
    lines.addStartsWith(QStringLiteral("GoodsCode"), filter.code);

    // Sales lines carry the issue sign: a delivery -1, a return +1. Sold is the negated signed sum,
    // for the amount as for the count, so returns reduce both.
    const QString sql =
        QStringLiteral(
            "SELECT G.GoodsCode, G.GoodsName, G.GoodsUnit, G.Units, G.goodstype, G.goodscz, G.goodscd,"
            " S.S_Num, S.S_Weight, S.S_Price FROM T_Goods G LEFT JOIN ("
            "SELECT GoodsCode AS line_key, -SUM(COALESCE(number, 0) * sign) AS S_Num,"
            " -SUM(COALESCE(weight, 0) * sign) AS S_Weight, -SUM(COALESCE(price * %1, 0) * sign) AS S_Price"
            " FROM %2%3 GROUP BY GoodsCode) S ON S.line_key = G.GoodsCode"
            " ORDER BY CASE WHEN S.S_Price IS NULL THEN 1 ELSE 0 END, S.S_Price DESC, G.GoodsCode")
            .arg(kPricedQuantity, tradingLines(m_db.dialect()), lines.where());
    return m_db.select(sql, lines.values(), declared<SalesRankingColumns>());
}

QString BusinessStats::detailGridKey()
{
    return declared<BusinessDetailColumns>().gridKey();
}

QString BusinessStats::rankingGridKey()
{
    return declared<SalesRankingColumns>().gridKey();
}

QString BusinessStats::summaryGridKey(SummarySubject subject, StatsMode mode)
{
    const QString member = subject == SummarySubject::Partner ? QStringLiteral("Cust")
        : subject == SummarySubject::Product                  ? QStringLiteral("Goods")
                                                              : QStringLiteral("User");
    const QString suffix = mode == StatsMode::Purchase ? QStringLiteral("Rk")
        : mode == StatsMode::Sales                     ? QStringLiteral("Ck")
                                                       : QStringLiteral("QB");
    return QStringLiteral("R_%1Count%2").arg(member, suffix);
}

} // namespace kesvar
