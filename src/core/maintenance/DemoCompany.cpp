/*
 * Fills an empty database with a small, fixed steel-trading company: master data first, then about
 * three months of bills, then opening balances, monthly settlements and credit limits. fill runs
 * the three steps in that order inside one Transaction and commits only after all of them return.
 * Master data goes in through direct prepared inserts, while bills and payments go through
 * BillEntry, BillActions and PaymentActions, so they are numbered and posted as if a user had
 * entered them. Bills name the products, partners and warehouses stored first, and settlements
 * read the balances those bills produced, so the order cannot change. A fixed-seed
 * QRandomGenerator makes the same calls for the same `today`.
 */
#include "core/maintenance/DemoCompany.h"

#include "core/accounts/AccountColumns.h"
#include "core/accounts/AccountEntries.h"
#include "core/accounts/PartnerBalances.h"
#include "core/accounts/PaymentActions.h"
#include "core/bills/BillActions.h"
#include "core/bills/BillEntry.h"
#include "core/bills/BillTypes.h"
#include "core/data/Database.h"
#include "core/data/Decimal.h"
#include "core/data/Transaction.h"
#include "core/maintenance/Options.h"
#include "core/masterdata/QuickCode.h"

#include <QRandomGenerator>

#include <cmath>
#include <iterator>

namespace kesvar {

namespace {

// Seed strings are kept as UTF-8 literals and turned into QString here; the ASCII-only fields
// (codes, grades, telephone numbers, dictionary keys) are read with fromLatin1 instead.
QString u(const char *utf8) { return QString::fromUtf8(utf8); }

// Product i keeps its opening stock in entry i % 3. Transfers always go to the first or the second
// entry.
const char *const kWarehouses[] = {"一号库", "二号库", "东郊货场"};

// One dictionary: `type` goes into T_Other.Type and each of `names` becomes its own row.
struct DictionarySeed
{
    const char *type;
    std::initializer_list<const char *> names;
};

// The type keys are read with fromLatin1, so they must stay ASCII. The bill generator draws its
// salespeople, transports and invoice kinds from names listed here.
const DictionarySeed kDictionaries[] = {
    {"unit", {"根", "支", "张", "件", "吨"}},
    {"worker", {"张伟", "李娜", "王强", "刘洋", "陈静"}},
    {"SKtype", {"现金", "银行转账", "承兑汇票", "月结"}},
    {"Ystype", {"汽运", "铁运", "船运", "客户自提"}},
    {"gz", {"HRB400", "HRB400E", "HRB500", "Q235B", "Q345B", "Q355B", "SS400", "20#"}},
    {"FPtype", {"增值税专用发票", "增值税普通发票", "不开票"}},
    {"cz", {"热轧带肋钢筋", "碳素结构钢", "低合金高强度钢", "优质碳素钢", "冷轧板"}},
    {"CD", {"鞍钢", "宝钢", "首钢", "沙钢", "马钢", "河钢", "日钢"}},
};

struct ProductSeed
{
    // code and grade are read with fromLatin1, so they must stay ASCII; the other texts are UTF-8.
    const char *code, *name, *spec, *unit, *grade, *material, *origin, *location;
    double tonPrice;   // 最新吨价
    // For example, 0.0080 means one piece of the first product weighs 8 kg.
    double pieceRatio; // tons per counted unit
    // Stock limits in pieces, stored as Upnum and downnum; upper also sets the opening stock.
    double upper, lower;
    // Opening stock and every bill line of such a product are priced per piece rather than per
    // ton.
    bool byCount = false; // sold by the piece
};

// Order matters: the index picks the opening warehouse (index % 3), and only the last three
// entries are sold by count.
const ProductSeed kProducts[] = {
    {"LW-12", "螺纹钢", "Φ12×9m", "支", "HRB400E", "热轧带肋钢筋", "沙钢", "一号库A区", 3780, 0.0080, 12000, 1500},
    {"LW-18", "螺纹钢", "Φ18×12m", "支", "HRB400E", "热轧带肋钢筋", "沙钢", "一号库A区", 3720, 0.0240, 6000, 800},
    {"LW-25", "螺纹钢", "Φ25×12m", "支", "HRB400", "热轧带肋钢筋", "首钢", "一号库A区", 3700, 0.0462, 3000, 400},
    {"PL-8", "盘螺", "Φ8", "件", "HRB400E", "热轧带肋钢筋", "河钢", "一号库B区", 3850, 2.0000, 120, 10},
    {"YG-20", "圆钢", "Φ20×6m", "支", "Q235B", "碳素结构钢", "马钢", "一号库B区", 3900, 0.0148, 4000, 300},
    {"JG-50", "角钢", "50×50×5", "支", "Q235B", "碳素结构钢", "日钢", "二号库", 4050, 0.0226, 3000, 300},
    {"CG-10", "槽钢", "10#", "支", "Q235B", "碳素结构钢", "马钢", "二号库", 4100, 0.0600, 1500, 150},
    {"GZG-20", "工字钢", "20a", "支", "Q235B", "碳素结构钢", "马钢", "二号库", 4150, 0.1674, 600, 60},
    {"HG-200", "H型钢", "200×200×8×12", "支", "Q345B", "低合金高强度钢", "马钢", "东郊货场", 4200, 0.5975, 300, 30},
    {"GB-10", "钢板", "10×2000×8000", "张", "Q345B", "低合金高强度钢", "鞍钢", "东郊货场", 4300, 1.2560, 200, 20},
    {"GB-20", "钢板", "20×2200×10000", "张", "Q355B", "低合金高强度钢", "宝钢", "东郊货场", 4450, 3.4540, 100, 10},
    {"LZB-1", "冷轧板", "1.0×1250×2500", "张", "SS400", "冷轧板", "宝钢", "二号库", 4950, 0.0245, 2000, 200},
    {"LW-32", "螺纹钢", "Φ32×12m", "支", "HRB400", "热轧带肋钢筋", "首钢", "一号库A区", 3650, 0.0758, 1500, 200},
    {"FG-50", "方管", "50×50×2.5×6m", "支", "Q235B", "碳素结构钢", "首钢", "二号库", 4600, 0.0216, 2500, 250, true},
    {"HJG-50", "焊管", "DN50×3.8×6m", "支", "Q235B", "碳素结构钢", "河钢", "二号库", 4380, 0.0317, 2000, 200, true},
    {"WFG-108", "无缝管", "Φ108×5×6m", "支", "20#", "优质碳素钢", "鞍钢", "东郊货场", 5150, 0.0762, 800, 80, true},
};

struct PartnerSeed
{
    const char *code, *name, *quick, *contact, *tel, *address;
    // These two flags fill gys and kh and decide CustType; an entry with both set is listed as
    // supplier and customer.
    bool supplier, customer;
};

// Code elsewhere reads this table by index: entries 0–3 and 8 supply and entries 4–8 buy in
// addBills, and entries 0, 4, 5 and 6 get balances or credit limits in addAccounts. Reordering
// changes who plays which part.
const PartnerSeed kPartners[] = {
    {"G001", "江苏沙钢物资贸易有限公司", "JSSGWZMYYXGS", "周建国", "0512-58561234", "江苏省张家港市锦丰镇", true, false},
    {"G002", "上海宝钢钢材贸易有限公司", "SHBGGCMYYXGS", "沈丽", "021-26641888", "上海市宝山区牡丹江路", true, false},
    {"G003", "鞍钢股份有限公司销售公司", "AGGFYXGSXSGS", "赵明", "0412-6723456", "辽宁省鞍山市铁西区", true, false},
    {"G004", "马鞍山钢铁物流有限公司", "MASGTWLYXGS", "孙红", "0555-2881234", "安徽省马鞍山市雨山区", true, false},
    {"K001", "华东建工集团有限公司", "HDJGJTYXGS", "钱伟", "0571-86012345", "浙江省杭州市滨江区", false, true},
    {"K002", "远大钢结构工程有限公司", "YDGJGGCYXGS", "吴磊", "0731-84561234", "湖南省长沙市雨花区", false, true},
    {"K003", "城建路桥工程有限公司", "CJLQGCYXGS", "郑芳", "025-83216789", "江苏省南京市江宁区", false, true},
    {"K004", "宏达机械制造有限公司", "HDJXZZYXGS", "王海", "0510-82345678", "江苏省无锡市惠山区", false, true},
    {"K005", "新华五金加工厂", "XHWJJGC", "李强", "13905161234", "江苏省苏州市吴中区", true, true},
    // The partner of the other receipts and issues: a save names only stored partners.
    {"N001", "内部调整", "NBTZ", "", "", "", false, false},
};

// Price of one piece, rounded to cents: for the first product, 3780 × 0.0080 = 30.24.
double piecePrice(const ProductSeed &p) { return Decimal::round(p.tonPrice * p.pieceRatio, 2); }

// Pieces in stock at the start: about a third of the upper limit, at least 80 t.
double openingCount(const ProductSeed &p) { return std::max(std::round(p.upper * 0.3), std::ceil(80 / p.pieceRatio)); }

} // namespace

// Commit is reached only after all three steps return, so an exception in any of them leaves the
// transaction uncommitted.
void DemoCompany::fill(const QDate &today)
{
    Transaction tx(m_db);
    addMasterData();
    addBills(today);
    addAccounts(today);
    tx.commit();
}

void DemoCompany::addMasterData()
{
    // The DictType is written as a fixed literal in the SQL, so each insert binds only the name.
    QSqlQuery warehouse = m_db.prepare(
        QStringLiteral("INSERT INTO T_DepotName (DictName, DictType) VALUES (?, 'DepotName')"));
    for (const char *name : kWarehouses)
        Database::execPrepared(warehouse, {u(name)});

    // One prepared statement serves all eight dictionaries and is rebound for each name.
    QSqlQuery entry = m_db.prepare(QStringLiteral("INSERT INTO T_Other (Name, Type) VALUES (?, ?)"));
    for (const DictionarySeed &d : kDictionaries)
        for (const char *name : d.names)
            Database::execPrepared(entry, {u(name), QString::fromLatin1(d.type)});

    // Dprice takes the ton price, Gprice the piece price, barcode the QuickCode of the name and
    // hxl the tons per piece; memo is empty and flag is FALSE.
    QSqlQuery product = m_db.prepare(QStringLiteral(
        "INSERT INTO T_Goods (GoodsCode, GoodsName, GoodsUnit, Units, barcode, goodstype, goodscz, goodscd, Dprice,"
        " Gprice, Ddate, Gdate, Upnum, downnum, hxl, Goodwz, memo, flag)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', FALSE)"));
    QSqlQuery opening = m_db.prepare(QStringLiteral(
        "INSERT INTO T_DepotStart (GoodsCode, DepotName, StartNum, startweight, StartPrice, cjtype)"
        " VALUES (?, ?, ?, ?, ?, ?)"));
    // The price date uses the system date rather than `today`, so this column depends on the day
    // the program runs.
    const QDate priceDate = QDate::currentDate().addDays(-100);
    // Position in kProducts, used only to spread the opening stock over the three warehouses.
    int i = 0;
    for (const ProductSeed &p : kProducts) {
        Database::execPrepared(product, {
            QString::fromLatin1(p.code), u(p.name), u(p.spec), u(p.unit), QuickCode(u(p.name)),
            QString::fromLatin1(p.grade), u(p.material), u(p.origin), p.tonPrice, piecePrice(p), priceDate, priceDate,
            p.upper, p.lower, p.pieceRatio, u(p.location)});
        // Opening stock in the product's own warehouse, a little below today's price, in the product's basis.
        const QString depot = u(kWarehouses[i % 3]);
        // For the first product, round(12000 × 0.3) = 3600 pieces is less than ceil(80 / 0.008) =
        // 10000, so 10000 pieces (80 t) are stocked. For PL-8, 36 is less than 40, so 40 pieces
        // are stocked.
        const double count = openingCount(p);
        // The opening cost is 80 below the ton price, converted to a per-piece price for count
        // products: FG-50 gives (4600 − 80) × 0.0216 = 97.632, rounded to 97.63.
        const double openingPrice = p.byCount ? Decimal::round((p.tonPrice - 80) * p.pieceRatio, 2) : p.tonPrice - 80;
        // The weight is rounded to three decimals, and cjtype records whether StartPrice is per
        // piece (数量) or per ton (重量).
        Database::execPrepared(opening, {QString::fromLatin1(p.code), depot, count, Decimal::round(count * p.pieceRatio, 3),
                                         openingPrice, p.byCount ? u("数量") : u("重量")});
        ++i;
    }

    // CustType is derived from the two flags, and the flags themselves go to gys and kh.
    QSqlQuery partner = m_db.prepare(QStringLiteral(
        "INSERT INTO T_Custom (CustCode, CustName, barCode, Contact, Tel, Address, CustType, gys, kh, flag)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, FALSE)"));
    for (const PartnerSeed &p : kPartners)
        Database::execPrepared(partner, {
            QString::fromLatin1(p.code), u(p.name), QString::fromLatin1(p.quick), u(p.contact), QString::fromLatin1(p.tel),
            u(p.address), p.supplier && p.customer ? u("供应商/客户") : p.supplier ? u("供应商") : u("客户"),
            p.supplier, p.customer});
}

// Builds each bill as a BillRequest and stores it through BillEntry::save, one or two bills on
// each working day from 90 days before `today` through `today`.
void DemoCompany::addBills(const QDate &today)
{
    // The configured price and quantity decimals are given to both the bill save and the approval,
    // so they round as the bill windows do.
    const SoftInfo options = Options(m_db).load();
    BillEntry entry(m_db, options.dotPrice, options.dotNum);
    BillActions actions(m_db, options.dotPrice, options.dotNum);
    // Fixed seed: every draw below happens in a fixed order, so the same `today` and options give
    // the same bills.
    QRandomGenerator random(20260101);

    // Supplier and customer pools taken by seed index; entry 8 is in both pools.
    const QStringList suppliers{u(kPartners[0].name), u(kPartners[1].name), u(kPartners[2].name), u(kPartners[3].name),
                                u(kPartners[8].name)};
    const QStringList customers{u(kPartners[4].name), u(kPartners[5].name), u(kPartners[6].name), u(kPartners[7].name),
                                u(kPartners[8].name)};
    // A subset of the worker dictionary seeded above, named as the bill's user.
    const QStringList workers{u("张伟"), u("李娜"), u("王强"), u("刘洋")};
    const QStringList transports{u("汽运"), u("铁运"), u("客户自提")};
    const QStringList invoices{u("增值税专用发票"), u("增值税普通发票")};
    constexpr int kProductCount = int(std::size(kProducts));

    // The type of the bill entered on each working day, in a plausible mix.
    struct Plan { const QString &type; int weight; };
    // The weights add up to 33, so a sales delivery comes up on about 16 draws in 33.
    const Plan plans[] = {
        {BillTypes::PurchaseReceipt, 10}, {BillTypes::SalesDelivery, 16}, {BillTypes::PurchaseReturn, 1},
        {BillTypes::SalesReturn, 1}, {BillTypes::OtherReceipt, 1}, {BillTypes::OtherIssue, 1},
        {BillTypes::Transfer, 2}, {BillTypes::StockTake, 1},
    };
    int totalWeight = 0;
    for (const Plan &p : plans)
        totalWeight += p.weight;

    // Uniform choice from a non-empty list; every call uses up one random draw.
    auto pick = [&](const QStringList &list) { return list.at(int(random.bounded(int(list.size())))); };
    // Pieces of each product in stock over all warehouses: an issue never takes more.
    QList<double> onHand;
    // Stock is tracked per product over all warehouses, not per warehouse. It starts at the
    // opening count and is changed by each line's sign.
    for (const ProductSeed &p : kProducts)
        onHand << openingCount(p);
    // Builds one bill. It changes onHand and uses random draws, so bills must be built in date
    // order for the stock checks to hold.
    auto billOfType = [&](const QString &type, const QDate &date) {
        BillRequest request;
        BillHeader &h = request.header;
        h.billType = type;
        h.addDate = date;
        // The source warehouse is drawn before the partner, because a transfer's destination
        // depends on it.
        h.depotName = u(kWarehouses[random.bounded(3)]);
        h.maker = u("Admin");
        h.userName = pick(workers);
        h.ystype = pick(transports);
        // Purchases get a supplier and sales get a customer. Other receipts and issues name the
        // stored internal-adjustment partner. A transfer's custName holds the destination: the
        // first warehouse, or the second one when the bill starts from the first. A stock take
        // keeps no partner.
        if (type.startsWith(u("采购")))
            h.custName = pick(suppliers);
        else if (type.startsWith(u("销售")))
            h.custName = pick(customers);
        else if (type == BillTypes::OtherReceipt || type == BillTypes::OtherIssue)
            h.custName = u("内部调整");
        else if (type == BillTypes::Transfer)
            h.custName = h.depotName == u(kWarehouses[0]) ? u(kWarehouses[1]) : u(kWarehouses[0]);
        // Stock takes (no partner) and transfers get no invoice kind.
        if (!h.custName.isEmpty() && type != BillTypes::Transfer)
            h.fptype = pick(invoices);

        // Sales deliveries get 1–5 lines and all other types get 1–4.
        const int lineCount = 1 + int(random.bounded(type == BillTypes::SalesDelivery ? 5 : 4));
        // Transfers count as 0 so they do not change onHand. For every other type, BillTypes::find
        // must know the type.
        const int sign = type == BillTypes::Transfer ? 0 : BillTypes::find(type)->sign();
        QList<int> used;
        // a bill needs a line: an issue tries further products until one is in stock
        for (int l = 0; l < lineCount || (request.lines.isEmpty() && l < 10 * kProductCount); ++l) {
            // When the planned lines are used up and no line stands yet, drawing continues for up
            // to 10 × 16 = 160 tries in all.
            const int index = int(random.bounded(kProductCount));
            // Skips a product already on this bill, and on issues any product with less than one
            // piece left.
            if (used.contains(index) || (sign < 0 && onHand.at(index) < 1))
                continue;
            used << index;
            const ProductSeed &p = kProducts[index];
            LineRequest line;
            line.goodsCode = QString::fromLatin1(p.code);
            // Planned tons: purchases 10–39, sales deliveries 3–19, everything else 1–4.
            const double tons = type == BillTypes::PurchaseReceipt ? 10 + random.bounded(30)
                              : type == BillTypes::SalesDelivery   ? 3 + random.bounded(17)
                                                                   : 1 + random.bounded(4);
            // For example, 20 t of the first product becomes 20 / 0.008 = 2500 pieces. The result
            // is never less than one piece.
            line.number = std::max(1.0, std::round(tons / p.pieceRatio));
            // An issue is capped at the whole pieces on hand, so onHand never goes negative.
            if (sign < 0)
                line.number = std::min(line.number, std::floor(onHand.at(index)));
            // Receipts add pieces, issues subtract them, and transfers (sign 0) leave stock
            // unchanged.
            onHand[index] += sign * line.number;
            // weighed on the scale, within 1 % of the theoretical weight
            line.weight = Decimal::round(line.number * p.pieceRatio * (0.99 + random.bounded(21) / 1000.0), 3);
            // a product sold by the ton is now and then priced per piece on a line
            const bool byCount = p.byCount || random.bounded(8) == 0;
            // The basis decides whether the line's price is read per piece or per ton.
            line.cjtype = byCount ? u("数量") : u("重量");
            // Sales are priced 120–219 above the seed ton price; purchases and other types range
            // from 60 below to 19 above it.
            const double markup = type.startsWith(u("销售")) ? 120 + random.bounded(100) : -60 + random.bounded(80);
            // Transfer and stock-take lines carry no price.
            if (type != BillTypes::Transfer && type != BillTypes::StockTake) {
                const double tonPrice = p.tonPrice + markup;
                // For example, the first product with a markup of 150 gives (3780 + 150) × 0.008 =
                // 31.44 per piece.
                line.price = byCount ? Decimal::round(tonPrice * p.pieceRatio, 2) : tonPrice;
            }
            request.lines.append(line);
        }
        return request;
    };

    // An inclusive range: 91 calendar days, Sundays left out.
    const QDate first = today.addDays(-90);
    int entered = 0;
    for (QDate date = first; date <= today; date = date.addDays(1)) {
        // Qt numbers Sunday as 7.
        if (date.dayOfWeek() == 7)
            continue; // closed on Sundays
        // One or two bills on each working day.
        const int billsToday = 1 + int(random.bounded(2));
        for (int b = 0; b < billsToday; ++b, ++entered) {
            // The roll is drawn even for the first eight bills, which keeps the random sequence
            // the same whichever branch picks the type.
            int roll = int(random.bounded(totalWeight));
            // The first days bring one bill of every type, so each bill window has something to show.
            const QString *type = entered < int(std::size(plans)) ? &plans[entered].type : &plans[0].type;
            // For example, a roll of 12 is at least 10, so it moves on with 2, and 2 is less than
            // 16, so the bill is a sales delivery.
            for (const Plan &p : plans) {
                if (entered < int(std::size(plans)))
                    break;
                if (roll < p.weight) {
                    type = &p.type;
                    break;
                }
                roll -= p.weight;
            }
            // Saved with the bill's own date; the returned code is what approval needs.
            const SaveOutcome saved = entry.save(billOfType(*type, date), date);
            // Bills older than two weeks have been checked.
            if (date < today.addDays(-14))
                actions.setApproved(saved.bill.header.billCode, true);
        }
    }
}

// Runs after the bills because the monthly settlements are worked out from the balances those
// bills created.
void DemoCompany::addAccounts(const QDate &today)
{
    // One customer and one supplier carried balances over from before the first bill.
    const QString update = QStringLiteral("UPDATE T_Custom SET %1 = ? WHERE CustName = ?");
    // A positive opening balance means the partner owes money and a negative one means money is
    // owed to the partner, matching the Receipt/Paid choice below.
    m_db.exec(update.arg(QStringLiteral("OpenBalance")), {50000, u(kPartners[4].name)});
    m_db.exec(update.arg(QStringLiteral("OpenBalance")), {-80000, u(kPartners[0].name)});

    // On the tenth of each month partners settle about two thirds of what stood open, by bank transfer.
    const auto &c = declared<BalanceColumns>();
    // Each payment is stored through PaymentActions and the approval is set there as well.
    PaymentActions payments(m_db);
    const QDate first = today.addDays(-90);
    // Starts on the tenth of the first bill month and steps one month at a time. If the first day
    // is the 15th, that month's tenth is skipped and the first settlement falls a month later.
    for (QDate day(first.year(), first.month(), 10); day <= today; day = day.addMonths(1)) {
        if (day < first)
            continue;
        BalanceFilter filter;
        filter.asOf = day;
        // The report is run again for each settlement day, so it already includes the payments
        // saved in earlier months.
        const RowSet balances = PartnerBalances(m_db).report(filter);
        for (int r = 0; r < balances.rowCount(); ++r) {
            const double balance = balances.value(r, c.balance).toDouble();
            // Two thirds of the balance, rounded to thousands: 50000 becomes 33333.3 and then
            // 33000. Balances below 750 round to 0 and are skipped.
            const double settled = std::round(std::abs(balance) * 2 / 3 / 1000) * 1000;
            if (settled <= 0)
                continue;
            Payment p;
            // A positive balance is received from the partner and a negative one is paid out to
            // it.
            p.kind = balance > 0 ? AccountEntries::Receipt : AccountEntries::Paid;
            p.addDate = day;
            p.custName = balances.value(r, c.CustName).toString();
            p.money = settled;
            p.method = u("银行转账");
            p.maker = QStringLiteral("Admin");
            const Payment saved = payments.save(p, true);
            // Only settlements older than two weeks are approved, the same rule as for the bills.
            if (day < today.addDays(-14))
                payments.setApproved(saved.payCode, true);
        }
    }

    // Two customers buy against a credit limit, set with room above what they owe today.
    for (const PartnerSeed *customer : {&kPartners[5], &kPartners[6]}) {
        // The limit is the amount owed plus 100000, rounded up to a whole 100000: owing 234500
        // gives ceil(3.345) × 100000 = 400000, and owing nothing gives 100000.
        const double owed = PartnerBalances(m_db).balanceOf(u(customer->name));
        m_db.exec(update.arg(QStringLiteral("CreditLimit")),
                  {std::ceil((std::max(owed, 0.0) + 100000) / 100000) * 100000, u(customer->name)});
    }
}

} // namespace kesvar
