/*
 * Generates large demo data sets at the scale given by Settings. Rows are written with prepared
 * and multi-row inserts rather than the ordinary bill save. DemoData::generate checks the
 * settings, then, inside one transaction, pauses the monthly sums and the bill look-up indexes,
 * runs Generator, rebuilds the indexes and sums, and commits. Generator fills its lists step by
 * step (warehouses, products, salespeople, partners, opening stock, then bills and payments), and
 * each later step draws only from names gathered earlier. Products and partners whose generated
 * code already exists are skipped, warehouses and salespeople already present are reused, and a
 * progress callback may cancel before commit.
 */
#include "core/maintenance/DemoData.h"

#include "core/accounts/PartnerMonthlySums.h"
#include "core/app/LogCategories.h"
#include "core/bills/BillNumbering.h"
#include "core/bills/BillTypes.h"
#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/data/Schema.h"
#include "core/data/Decimal.h"
#include "core/data/Transaction.h"
#include "core/maintenance/SteelCatalogue.h"
#include "core/masterdata/QuickCode.h"
#include "core/masterdata/Warehouses.h"
#include "core/stock/MonthlySums.h"

#include <QDateTime>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace kesvar {

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

// A product inserted in this run; bill lines pick only from these, never from products that were
// already stored.
struct Product
{
    QString code, name, spec, unit, material, origin;
    double tonPrice;
    // Rounded to five decimals, exactly as stored in hxl.
    double tonsPerPiece;
    // Priced per piece (pipes and tubes) rather than per ton.
    bool byCount;
};

struct Partner
{
    QString name;
};

// Bill types with their share of all bills (in percent), most of the business being purchases and sales.
struct TypeShare
{
    const QString *type;
    // The percents in addBills' table add up to 100, and the walk that picks a type relies on that
    // to stop.
    int percent;
};

// For example, 3 columns and 2 rows give "(?,?,?),(?,?,?)".
QString placeholders(int columns, int rows)
{
    const QString tuple = QLatin1Char('(') + QStringList(columns, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    return QStringList(rows, tuple).join(QLatin1Char(','));
}

// Holds the names and codes produced by each step, so later steps refer only to rows that exist.
class Generator
{
public:
    // Keeps a reference to the settings, so they must outlive the generator; the seed makes the
    // output repeatable.
    Generator(Database &db, const DemoData::Settings &s) : m_db(db), m_s(s), m_random(s.seed) {}

    // Returns false only when the progress callback cancels during the bills; database errors
    // propagate as exceptions.
    bool run(const DemoData::Progress &progress)
    {
        addWarehouses();
        addProducts();
        addSalespeople();
        addPartners();
        addOpeningStock();
        return addBills(progress) && addPayments();
    }

private:
    // Lines per multi-row insert: well inside either engine's limit on bound values per statement.
    static constexpr int LinesPerBatch = 500;

    // Collects column 0 of every row as text, so each step can check existing codes and names
    // without a query per row.
    QSet<QString> existing(const QString &sql) const
    {
        QSet<QString> values;
        QSqlQuery query = m_db.exec(sql);
        while (query.next())
            values.insert(query.value(0).toString());
        Database::requireAllRowsRead(query);
        return values;
    }

    // Names run 分库01, 分库02, … until the requested count is gathered. A name already present is
    // used without inserting it again, so the list always holds exactly that many names.
    void addWarehouses()
    {
        const QSet<QString> present = existing(QStringLiteral("SELECT DictName FROM T_DepotName"));
        QSqlQuery insert = m_db.prepare(QStringLiteral("INSERT INTO T_DepotName (DictName, DictType) VALUES (?, ?)"));
        for (int i = 1; m_warehouses.size() < m_s.warehouses; ++i) {
            // Two zero-padded digits, so the hundredth warehouse gets three digits.
            const QString name = u("分库%1").arg(i, 2, 10, QLatin1Char('0'));
            if (!present.contains(name))
                Database::execPrepared(insert, {name, Warehouses::DictType});
            m_warehouses << name;
        }
    }

    // Codes run SJ000001 upwards. An existing code is skipped and the numbering continues, so
    // m_products ends with exactly the requested number of new products.
    void addProducts()
    {
        const QSet<QString> present = existing(QStringLiteral("SELECT GoodsCode FROM T_Goods"));
        QSqlQuery insert = m_db.prepare(QStringLiteral(
            "INSERT INTO T_Goods (GoodsCode, GoodsName, GoodsUnit, Units, barcode, goodstype, goodscz, goodscd, Dprice,"
            " Gprice, Upnum, downnum, hxl, Goodwz, flag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, FALSE)"));
        const QList<SteelItem> &catalogue = SteelCatalogue::items();
        const QStringList &mills = SteelCatalogue::mills();
        for (int i = 1; m_products.size() < m_s.products; ++i) {
            const QString code = QStringLiteral("SJ%1").arg(i, 6, 10, QLatin1Char('0'));
            if (present.contains(code))
                continue;
            // every size once before any size twice (then from another mill)
            const SteelItem &item = catalogue.at((i - 1) % catalogue.size());
            // bounded(25) gives 0–24, minus 8 gives −8 to 16, so the price varies by −80 to +160
            // around the catalogue ton price.
            const double tonPrice = item.tonPrice + 10 * (int(m_random.bounded(25)) - 8);
            // The same rounded ratio goes into hxl, the piece price and every later line.
            const double ratio = Decimal::round(item.tonsPerPiece, 5);
            const Product p{code, item.name, item.spec, item.unit, item.material,
                            mills.at(int(m_random.bounded(int(mills.size())))), tonPrice, ratio, item.byCount};
            // limits of about a month's business, in pieces
            const double monthly = std::max(10.0, std::round(150 / ratio / 10) * 10);
            // Limits reflect about 150 t a month: a ratio of 0.024 gives 6250 pieces a month, an
            // upper limit of 18750 and a lower limit of 3125. The location is warehouse i % count,
            // and the first product (i = 1) gets the second warehouse when there are more than
            // one.
            Database::execPrepared(insert, {p.code, p.name, p.spec, p.unit, QuickCode(p.name), item.grade, p.material,
                                            p.origin, p.tonPrice, Decimal::round(p.tonPrice * ratio, 2), monthly * 3,
                                            monthly / 2, ratio, m_warehouses.value(i % qMax(1, int(m_warehouses.size())))});
            m_products.append(p);
        }
    }

    // The salespeople the bills name, in their dictionary.
    void addSalespeople()
    {
        // Seven fixed names are always in m_salespeople, and only those missing from the worker
        // dictionary are inserted. Bills name them in turn by bill number.
        const QSet<QString> present = existing(QStringLiteral("SELECT Name FROM T_Other WHERE Type = 'worker'"));
        QSqlQuery insert = m_db.prepare(QStringLiteral("INSERT INTO T_Other (Name, Type) VALUES (?, 'worker')"));
        for (const char *name : {"张伟", "李娜", "王强", "刘洋", "陈静", "杨帆", "赵磊"}) {
            m_salespeople << u(name);
            if (!present.contains(m_salespeople.last()))
                Database::execPrepared(insert, {m_salespeople.last()});
        }
    }

    // Codes run SJ00001 upwards and each existing code is skipped. Every fourth number is a
    // supplier and the rest are customers.
    void addPartners()
    {
        const QSet<QString> codes = existing(QStringLiteral("SELECT CustCode FROM T_Custom"));
        QSqlQuery insert = m_db.prepare(QStringLiteral(
            "INSERT INTO T_Custom (CustCode, CustName, Contact, Tel, CustType, barCode, gys, kh, OpenBalance,"
            " CreditLimit, flag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, FALSE)"));
        for (int i = 1; m_partners.size() < m_s.partners; ++i) {
            const QString code = QStringLiteral("SJ%1").arg(i, 5, 10, QLatin1Char('0'));
            if (codes.contains(code))
                continue;
            // Numbering continues past skipped codes, so the supplier and customer mix follows the
            // codes rather than the count inserted.
            const bool supplier = i % 4 == 0;
            const QString name = (supplier ? u("钢材供应商%1有限公司") : u("建筑工程客户%1有限公司")).arg(i);
            // Every fifth partner brought a balance from before; every tenth customer has a credit limit.
            const double opening = i % 5 == 0 ? (supplier ? -1.0 : 1.0) * 1000 * (10 + m_random.bounded(200)) : 0.0;
            // Customers numbered 1, 11, 21, … get a limit of 1–5 million; others get 0.
            const double limit = !supplier && i % 10 == 1 ? 1000000.0 * (1 + m_random.bounded(5)) : 0.0;
            Database::execPrepared(insert, {code, name, u("联系人%1").arg(i), QStringLiteral("0512-%1").arg(5800000 + i),
                                            supplier ? u("供应商") : u("客户"), QuickCode(name), supplier, !supplier,
                                            opening, limit});
            (supplier ? m_suppliers : m_customers).append(name);
            m_partners.append({name});
        }
        // With fewer than four partners no supplier exists (e.g. 3 gives numbers 1–3). Either list
        // falls back to the other so pick never draws from an empty list.
        if (m_suppliers.isEmpty())
            m_suppliers = m_customers;
        if (m_customers.isEmpty())
            m_customers = m_suppliers;
    }

    // One row per new product, in warehouse i % count, with 50–549 pieces at 100 below the
    // product's ton price.
    void addOpeningStock()
    {
        QSqlQuery insert = m_db.prepare(QStringLiteral(
            "INSERT INTO T_DepotStart (GoodsCode, DepotName, StartNum, startweight, StartPrice, cjtype)"
            " VALUES (?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < m_products.size(); ++i) {
            const Product &p = m_products.at(i);
            const double pieces = 50 + m_random.bounded(500);
            const double tonPrice = p.tonPrice - 100;
            Database::execPrepared(insert, {p.code, m_warehouses.at(i % m_warehouses.size()), pieces,
                                            Decimal::round(pieces * p.tonsPerPiece, 3),
                                            p.byCount ? Decimal::round(tonPrice * p.tonsPerPiece, 2) : tonPrice,
                                            p.byCount ? u("数量") : u("重量")});
        }
    }

    // Reads the highest existing sequence for each stem once, then counts on in m_sequence. An
    // empty code means the day has reached MaxPerDay.
    QString nextBillCode(const QString &prefix, const QDate &date)
    {
        const QString stem = BillNumbering::stem(prefix, date);
        auto it = m_sequence.find(stem);
        if (it == m_sequence.end())
            it = m_sequence.insert(stem, BillNumbering::highestSequence(m_db, stem));
        if (*it >= BillNumbering::MaxPerDay)
            return {};
        return stem + QLatin1Char('-') + BillNumbering::PadSequence(QString::number(++*it));
    }

    // One payment for every ten bills: customers pay, suppliers are paid, on the days bills fall on.
    bool addPayments()
    {
        // One payment per ten bills, rounded down: 25 bills give 2 payments and 9 bills give none.
        const int count = m_s.bills / 10;
        // Payment codes are numbered against the payment table, not against T_Bill.
        const BillNumbering::CodeColumn codes{QStringLiteral("T_Payment"), QStringLiteral("PayCode")};
        // Kept apart from m_sequence because payment prefixes are counted in another table.
        QHash<QString, int> sequence;
        QSqlQuery insert = m_db.prepare(QStringLiteral(
            "INSERT INTO T_Payment (PayCode, Kind, AddDate, CustName, Money, Method, memo, Maker, F_Flag, AddTime)"
            " VALUES (?, ?, ?, ?, ?, ?, '', ?, FALSE, ?)"));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < count; ++i) {
            // About two payments in three are receipts from customers; the rest are payments to
            // suppliers.
            const bool receipt = m_random.bounded(3) != 0;
            const QString &partner = pick(receipt ? m_customers : m_suppliers);
            // lastDay minus 0 to days − 1, the same range the bills use.
            const QDate date = m_s.lastDay.addDays(-int(m_random.bounded(qMax(1, m_s.days))));
            const QString stem = BillNumbering::stem(receipt ? u("SK") : u("FK"), date);
            auto it = sequence.find(stem);
            if (it == sequence.end())
                it = sequence.insert(stem, BillNumbering::highestSequence(m_db, stem, codes));
            // A full day skips this payment, unlike bills, which throw, so a run can end with
            // fewer payments than planned.
            if (*it >= BillNumbering::MaxPerDay)
                continue;
            const QString code = stem + QLatin1Char('-') + BillNumbering::PadSequence(QString::number(++*it));
            // 5000 to 304000, in whole thousands.
            const double money = 1000.0 * (5 + m_random.bounded(300));
            Database::execPrepared(insert, {code, receipt ? u("收款") : u("付款"), date, partner, money, u("银行转账"),
                                            u("Admin"), now});
        }
        // Payments cannot be cancelled; the bool only fits the chain in run().
        return true;
    }

    bool addBills(const DemoData::Progress &progress)
    {
        // Prepares nothing, so the batch statements are never built for zero lines.
        if (m_s.bills == 0)
            return true;
        static const TypeShare shares[] = {
            {&BillTypes::PurchaseReceipt, 26}, {&BillTypes::PurchaseReturn, 2}, {&BillTypes::SalesDelivery, 50},
            {&BillTypes::SalesReturn, 3},      {&BillTypes::OtherReceipt, 3},   {&BillTypes::OtherIssue, 3},
            {&BillTypes::Transfer, 9},         {&BillTypes::StockTake, 4},
        };
        // The configured prefix of each type, read once rather than once per bill.
        QHash<QString, QString> prefixes;
        for (const TypeShare &share : shares)
            prefixes.insert(*share.type, BillTypes::settings(m_db, *share.type).prefix);

        const int lines = m_s.linesPerBill;
        // 500 lines per batch: 4 lines per bill gives 125 bills and 100 lines per bill gives 5.
        // The max keeps at least one bill per batch.
        const int billsPerBatch = qMax(1, LinesPerBatch / lines);
        // Both statements are prepared once for a full batch; only the remainder gets statements
        // of its own.
        QSqlQuery headers = m_db.prepare(headerSql(billsPerBatch));
        QSqlQuery details = m_db.prepare(lineSql(billsPerBatch * lines));
        QVariantList headerValues, lineValues;
        int inBatch = 0;
        for (int b = 0; b < m_s.bills; ++b) {
            int roll = int(m_random.bounded(100));
            const TypeShare *share = shares;
            // A roll of 0–99 walks the shares: 30 passes 26 to leave 4, passes 2 to leave 2, and
            // stops at sales delivery (50).
            while (roll >= share->percent) {
                roll -= share->percent;
                ++share;
            }
            // find must know every type in the shares table; the result is dereferenced unchecked.
            const BillTypeInfo &type = *BillTypes::find(*share->type);
            QDate date = m_s.lastDay.addDays(-int(m_random.bounded(qMax(1, m_s.days))));
            QString code = nextBillCode(prefixes.value(type.name), date);
            // A full day aborts the load with a RuleError, because skipping the bill would leave
            // it short.
            if (code.isEmpty())
                throw RuleError(u("每天最多只能有 %1 张同类单据").arg(BillNumbering::MaxPerDay));
            const int depot = int(m_random.bounded(int(m_warehouses.size())));
            QString partner;
            // Destination = depot + 1 + 0..(count − 2), modulo count. With 3 warehouses and depot
            // 2, a draw of 1 gives (2 + 1 + 1) % 3 = 1. With one warehouse, it is the depot
            // itself.
            if (type.isTransfer())
                partner = m_warehouses.at((depot + 1 + int(m_random.bounded(qMax(1, int(m_warehouses.size()) - 1))))
                                          % m_warehouses.size());
            else if (type.partnerRequired)
                partner = type.name.startsWith(u("采购")) ? pick(m_suppliers) : pick(m_customers);
            // Eleven values in the order of headerSql's columns. F_Flag is set on two bills out of
            // three (b % 3 != 0).
            headerValues << code << m_warehouses.at(depot) << partner << type.name << date << type.direction
                         << m_salespeople.at(b % m_salespeople.size()) << QStringLiteral("Admin") << type.sign() << (b % 3 != 0)
                         << type.isTransfer();
            // A typed null string for non-transfers, so ToDepot is bound as NULL.
            const QVariant toDepot = type.isTransfer() ? QVariant(partner) : QVariant(QMetaType(QMetaType::QString));
            // Each line repeats the bill's date, sign, warehouse and destination, the last four of
            // its 18 values.
            for (int l = 0; l < lines; ++l)
                appendLine(lineValues, code, type, {date, type.sign(), m_warehouses.at(depot), toDepot});
            // A full batch is written and cleared. A false return from the callback stops here and
            // leaves the transaction uncommitted.
            if (++inBatch == billsPerBatch) {
                Database::execPrepared(headers, headerValues);
                Database::execPrepared(details, lineValues);
                headerValues.clear();
                lineValues.clear();
                inBatch = 0;
                if (progress && !progress(b + 1, m_s.bills))
                    return false;
            }
        }
        // The rest (fewer than billsPerBatch bills) needs statements with exactly as many
        // placeholder rows as values.
        if (inBatch > 0) {
            QSqlQuery lastHeaders = m_db.prepare(headerSql(inBatch));
            QSqlQuery lastDetails = m_db.prepare(lineSql(inBatch * lines));
            Database::execPrepared(lastHeaders, headerValues);
            Database::execPrepared(lastDetails, lineValues);
        }
        // The final report covers all bills, even when the last batch was full and had already
        // reported.
        return !progress || progress(m_s.bills, m_s.bills);
    }

    static QString headerSql(int rows)
    {
        // The column count (11) must match the values appended per bill in addBills.
        return QStringLiteral("INSERT INTO T_Bill (BillCode, DepotName, CustName, BillType, AddDate, InOrOut, UserName,"
                              " Maker, sign, F_Flag, diaobo) VALUES ") + placeholders(11, rows);
    }

    static QString lineSql(int rows)
    {
        // 18 columns: 14 values from appendLine plus the four copied from the header.
        return QStringLiteral("INSERT INTO T_BillDetail (BillCode, GoodsCode, GoodsName, GoodsUnit, Units, GoodsCz,"
                              " GoodsCd, Number, weight, Price, Money, Cjtype, hxl, cbprice, AddDate, sign, DepotName,"
                              " ToDepot) VALUES ")
            + placeholders(18, rows);
    }

    // The line's copies of its bill's date, sign, warehouse and receiving warehouse.
    void appendLine(QVariantList &values, const QString &code, const BillTypeInfo &type, const QVariantList &copies)
    {
        // The product comes from this run's list, which holds at least one entry because generate
        // requires products ≥ 1.
        const Product &p = m_products.at(int(m_random.bounded(int(m_products.size()))));
        // Sales deliveries take 1–60 pieces; every other type takes 1–120.
        const double pieces = 1 + m_random.bounded(type.name == BillTypes::SalesDelivery ? 60 : 120);
        // weighed on the scale: within 1.5 % of the theoretical weight
        const double weight = Decimal::round(pieces * p.tonsPerPiece * (0.985 + m_random.bounded(31) / 1000.0), 3);
        // now and then a product sold by the ton is priced per piece on a line
        const bool byCount = p.byCount || m_random.bounded(12) == 0;
        // The cost is 97.0–102.9 % of the product's ton price.
        const double cost = Decimal::round(p.tonPrice * (0.97 + m_random.bounded(60) / 1000.0), 2);
        const bool sale = type.name.startsWith(u("销售"));
        // Sales add a 2.0–7.9 % margin to the cost; all other types use the cost as their price.
        const double tonPrice = sale ? Decimal::round(cost * (1.02 + m_random.bounded(60) / 1000.0), 2) : cost;
        const double price = byCount ? Decimal::round(tonPrice * p.tonsPerPiece, 2) : tonPrice;
        // Count lines multiply by pieces and ton lines by weight: a ton price of 4000 on 2.5 t
        // gives 10000.
        const double amount = Decimal::round(price * (byCount ? pieces : weight), 2);
        // Types that take cost from stock record the cost, in the line's basis; other types record
        // their own price.
        const double costPrice = type.costFromStock() ? (byCount ? Decimal::round(cost * p.tonsPerPiece, 2) : cost) : price;
        // Fourteen values, then the four copies appended by QList's list operator<<.
        values << code << p.code << p.name << p.spec << p.unit << p.material << p.origin << pieces << weight << price
               << amount << (byCount ? u("数量") : u("重量")) << p.tonsPerPiece << costPrice << copies;
    }

    // Every call uses up one draw, so calls must stay in order for a seed to repeat.
    const QString &pick(const QStringList &list) { return list.at(int(m_random.bounded(int(list.size())))); }

    Database &m_db;
    const DemoData::Settings &m_s;
    QRandomGenerator m_random;
    QStringList m_warehouses;
    QList<Product> m_products;
    QList<Partner> m_partners;
    QStringList m_suppliers, m_customers;
    QStringList m_salespeople;
    // Bill code sequences by stem, read from the database only the first time each stem comes up.
    QHash<QString, int> m_sequence;
};

// The look-up indexes of the bills and their lines dropped for a bulk load and built once at its end,
// inside its transaction: inserting millions of rows into each index at random places of a file far
// larger than the page cache costs many times sorting them once. Unique keys stay and guard the load.
// Left without resume(), the rollback of the transaction restores the indexes.
class IndexSuspension
{
public:
    // First collects the look-up indexes of both tables, then drops each one, remembering the
    // definitions so resume() can rebuild exactly these.
    explicit IndexSuspension(Database &db) : m_db(db)
    {
        for (const char *table : {"T_Bill", "T_BillDetail"})
            for (const IndexDef &index : Schema::lookupIndexes(QString::fromLatin1(table)))
                m_dropped.push_back(index);
        for (const IndexDef &index : m_dropped)
            m_db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(index.name));
    }

    // Rebuilds every dropped index from its definition; it must run before commit so the indexes
    // exist when the data lands.
    void resume()
    {
        for (const IndexDef &index : m_dropped)
            m_db.exec(Schema::createIndexSql(index));
    }

private:
    Database &m_db;
    std::vector<IndexDef> m_dropped;
};

// SQLite: a page cache of this size for the load, so that the unique keys, the sums and the index builds
// at the end work in memory; the connection's own size afterwards.
class LargePageCache
{
public:
    // Does nothing on other engines, which leaves m_previous invalid so the destructor does
    // nothing too. A negative cache_size is read by SQLite as a size in KiB.
    explicit LargePageCache(Database &db) : m_db(db)
    {
        if (!m_db.dialect().isSqlite())
            return;
        m_previous = m_db.scalar(QStringLiteral("PRAGMA cache_size"));
        m_db.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(KibiBytes));
    }
    // A destructor must not throw, so a failing restore is only logged.
    ~LargePageCache()
    {
        if (!m_previous.isValid())
            return;
        try {
            m_db.exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_previous.toLongLong()));
        } catch (const DbError &e) {
            // the connection keeps the larger cache: more memory, no wrong figure
            qCWarning(lcData) << "page cache size not restored after the demo data:" << e.logText();
        }
    }
    // A copy would restore the old size a second time.
    LargePageCache(const LargePageCache &) = delete;
    LargePageCache &operator=(const LargePageCache &) = delete;

private:
    // 1048576 KiB, so the load gets a 1 GiB page cache.
    static constexpr int KibiBytes = 1024 * 1024;
    Database &m_db;
    QVariant m_previous;
};

} // namespace

// Returns false when the progress callback cancels and true after a commit. Bad settings throw
// before anything is touched.
bool DemoData::generate(const Settings &settings, const Progress &progress)
{
    // Bills may be 0, and 0 bills also means 0 payments. linesPerBill 101 or 0 throws.
    if (settings.products < 1 || settings.partners < 1 || settings.warehouses < 1 || settings.bills < 0
        || settings.linesPerBill < 1 || settings.linesPerBill > 100 || settings.days < 1)
        throw RuleError(QStringLiteral("演示数据的参数超出范围: 钢材、往来单位、仓库至少1个, 每张单据1到100行, 天数至少1天"));
    // Constructed before the transaction, so it is destroyed after it: the cache size is restored
    // after commit or rollback.
    LargePageCache cache(m_db);
    Transaction tx(m_db);
    // Summing the months once at the end costs a fraction of keeping them line by line.
    MonthlySums::Suspension sums(m_db);
    PartnerMonthlySums::Suspension partnerSums(m_db);
    IndexSuspension indexes(m_db);
    // On cancel, resume() and commit() are never reached.
    if (!Generator(m_db, settings).run(progress))
        return false;
    // The indexes and sums are rebuilt inside the transaction, so they commit together with the
    // data.
    indexes.resume();
    sums.resume();
    partnerSums.resume();
    tx.commit();
    return true;
}

} // namespace kesvar
