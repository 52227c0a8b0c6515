/*
 * Feeds every text field the CLI stores with the hostile inputs and with width-limit texts, on
 * SQLite and, when KESVAR_TEST_PG is set, on PostgreSQL. InputSweep writes records through the CLI
 * commands, keeps each saved bill's code by serial, and reads values back through the list and
 * show commands, caching each listing. expectedOutcome predicts from a Field whether a text is
 * stored (trimmed or as given) or refused, and with which message. The main test writes every
 * record first and reads them all back afterwards, except company records, which share one row and
 * are checked right after each write. The other tests put the same inputs into report filters, a
 * partner filter, a CSV import and invalid bills.
 */
#include "CliTestSupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <functional>
#include <iostream>
#include <map>

using namespace kesvar::test;

// Every text the command line stores, fed with texts that break careless SQL, LIKE patterns,
// trimming, UTF-16 counting and column widths. Each one is stored and read back exactly (trimmed
// where the rules trim), or refused with exit status 1 and the system's own message: never a raw
// engine error, never a crash, and the same on SQLite and PostgreSQL.

namespace {

struct Input
{
    // A label used in traces and as the key that groups accepted cases into one record.
    const char *what;
    QString text;
};

const QList<Input> &hostileInputs()
{
    // The list is built once. It ends with the empty text, which exercises the rules for empty
    // fields, and "blanks around" exercises trimming.
    static const QList<Input> inputs = {
        {"quote", QStringLiteral("钢's")},
        {"double quote", QStringLiteral("钢\"材")},
        {"percent", QStringLiteral("50%")},
        {"underscore", QStringLiteral("a_b")},
        {"backslash", QStringLiteral("C:\\库\\")},
        {"semicolon", QStringLiteral("a;b")},
        {"line comment", QStringLiteral("x -- y")},
        {"block comment", QStringLiteral("/* c")},
        {"blanks around", QStringLiteral("  前后空格  ")},
        {"emoji", QStringLiteral("钢🔩材")},
        {"traditional and rare CJK", QStringLiteral("鋼鐵𠀋")},
        {"empty", QString()},
    };
    return inputs;
}

// One text box behind a command: where it is stored, how wide its column is (0: any length), the
// label of its refusal, whether the rules trim it, and the message refusing it empty (if any).
struct Field
{
    const char *entity;
    const char *column;
    // The width is counted in Unicode code points. A width of 0 means no limit, and then no
    // over-width or full-width cases are made.
    int maxChars;
    // Goes into the length refusal, formatted as "<label>不能超过<n>个字符!".
    const char *label;
    bool trimmed;
    // The exact standard-error text expected when the trimmed text is empty. A null value means
    // empty texts are stored.
    const char *emptyRefusal = nullptr;
    bool builtWhenEmpty = false; // an empty quick code is made from the name
};

const QList<Field> &sweptFields()
{
    // "entity" chooses the branch in write() and read(). "opening" is the cjtype of a product's
    // opening stock line, "bill" is the bill header, and "line" is the bill's single line.
    static const QList<Field> fields = {
        {"product", "GoodsCode", 50, "编号", true, "请输入编码！!"},
        {"product", "GoodsName", 50, "名称", true, "请输入名称！!"},
        {"product", "GoodsUnit", 50, "规格型号", false},
        {"product", "Units", 20, "数量单位", false}, // copied into bill lines, whose column is narrower
        {"product", "barcode", 50, "速查码", false, nullptr, true},
        {"product", "goodstype", 50, "钢种", false},
        {"product", "goodscz", 50, "材质", false},
        {"product", "goodscd", 50, "产地", false},
        {"product", "Goodwz", 50, "货位", false},
        {"product", "memo", 0, "备注", false},
        {"opening", "cjtype", 50, "计价方式", false},
        {"partner", "CustCode", 100, "编号", true, "请输入编码！!"},
        {"partner", "CustName", 200, "名称", true, "请输入往来单位名称！!"},
        {"partner", "barCode", 50, "速查码", false, nullptr, true},
        {"partner", "BankName", 50, "开户银行", false},
        {"partner", "BankAccount", 50, "账户名称", false},
        {"partner", "Contact", 50, "联系人", false},
        {"partner", "Tel", 50, "联系电话", false},
        {"partner", "Mobile", 50, "手机", false},
        {"partner", "Fax", 50, "传真号", false},
        {"partner", "Zip", 50, "邮编", false},
        {"partner", "Email", 100, "Email", false},
        {"partner", "Address", 200, "地址", false},
        {"partner", "URL", 120, "网址", false},
        {"partner", "Memo", 0, "备注", false},
        {"warehouse", "DictName", 50, "仓库名称", true},
        {"dict", "Name", 50, "名称", true},
        {"dict", "Type", 50, "Type", false},
        {"company", "Company", 200, "公司名称", true},
        {"company", "Contact", 50, "联系人", true},
        {"company", "Address", 200, "地址", true},
        {"company", "Zip", 50, "邮编", true},
        {"company", "Tel", 50, "电话", true},
        {"company", "Fax", 50, "传真", true},
        {"company", "Email", 100, "Email", true},
        {"bill", "CustName", 200, "往来单位", true, "请填写往来单位！"},
        {"bill", "DepotName", 50, "仓库名称", true, "请填写仓库名称！"},
        {"bill", "OldCode", 50, "自编单号", true},
        {"bill", "Fptype", 50, "发票类型", true},
        {"bill", "Ystype", 50, "运输方式", true},
        {"bill", "UserName", 50, "业务员", true},
        {"bill", "Maker", 50, "制单人", true},
        {"bill", "memo", 0, "备注", false},
        {"line", "memo", 50, "备注", false},
    };
    return fields;
}

QString expectedStored(const Field &field, const QString &text)
{
    // Example: a trimmed field given "  前后空格  " expects "前后空格" back, while an untrimmed field
    // expects the blanks kept.
    return field.trimmed ? text.trimmed() : text;
}

class InputSweep
{
public:
    // Only a reference is held, so the CliHome must outlive the sweep.
    explicit InputSweep(CliHome &home) : m_home(home) {}

    // Must run before any write, because bill writes name the warehouse and product G1 created
    // here.
    void prepare()
    {
        ASSERT_EQ(m_home.run({"init"}).exitCode, 0);
        ASSERT_EQ(m_home.run({"warehouse", "add", "一号库"}).exitCode, 0);
        // Decoys a careless LIKE would take for the swept codes "a_b" and "50%".
        for (const char *code : {"aXb", "50X"})
            ASSERT_EQ(m_home.run({"product", "add", "-"}, json({{"GoodsCode", code}, {"GoodsName", "诱饵"}})).exitCode, 0);
        ASSERT_EQ(m_home.run({"product", "add", "-"}, json({{"GoodsCode", "G1"}, {"GoodsName", "圆钢"}})).exitCode, 0);
    }

    // Saves `texts` (column -> text) into one record of `entity`; `serial` makes its key unique.
    CliResult write(const QString &entity, const std::map<QString, QString> &texts, int serial)
    {
        // Returns the swept text for a column when this write has one, else the fallback that
        // makes the record valid.
        auto text = [&](const char *column, const QString &fallback) {
            const auto it = texts.find(QLatin1String(column));
            return it == texts.end() ? fallback : it->second;
        };
        // Products and openings both go through "product add". Only a product copies every swept
        // column, while an opening puts only cjtype into its one opening line.
        if (entity == QLatin1String("product") || entity == QLatin1String("opening")) {
            QJsonObject object;
            for (const auto &[column, value] : texts)
                if (entity == QLatin1String("product"))
                    object.insert(column, value);
            // Code and name default to values built from the serial, so records never collide.
            // When they are swept, the same swept value is written again over the loop's entry.
            object.insert("GoodsCode", text("GoodsCode", QStringLiteral("P%1").arg(serial)));
            object.insert("GoodsName", text("GoodsName", QStringLiteral("名%1").arg(serial)));
            if (entity == QLatin1String("opening"))
                object.insert("opening", QJsonArray{QJsonObject{{"DepotName", "一号库"}, {"StartNum", 1},
                                                                {"cjtype", text("cjtype", {})}}});
            return m_home.run({"product", "add", "-"}, QJsonDocument(object).toJson());
        }
        if (entity == QLatin1String("partner")) {
            QJsonObject object;
            for (const auto &[column, value] : texts)
                object.insert(column, value);
            object.insert("CustCode", text("CustCode", QStringLiteral("C%1").arg(serial)));
            object.insert("CustName", text("CustName", QStringLiteral("单位%1").arg(serial)));
            return m_home.run({"partner", "add", "-"}, QJsonDocument(object).toJson());
        }
        // Warehouses and dictionary entries take their texts as command arguments rather than a
        // JSON body.
        if (entity == QLatin1String("warehouse"))
            return m_home.run({"warehouse", "add", text("DictName", {})});
        if (entity == QLatin1String("dict"))
            return m_home.run({"dict", "add", text("Type", QStringLiteral("gz")), text("Name", QStringLiteral("名%1").arg(serial))});
        if (entity == QLatin1String("company")) {
            // "company set" takes column=value pairs, always for the single company record.
            QStringList args{"company", "set"};
            for (const auto &[column, value] : texts)
                args << column + QLatin1Char('=') + value;
            return m_home.run(args);
        }
        // Any other entity is a purchase bill with one line of G1. Swept "line" columns go into
        // that line, and everything else goes into the header.
        QJsonObject header{{"BillType", "采购入库"}, {"AddDate", "2026-03-05"}};
        QJsonObject line{{"GoodsCode", "G1"}, {"Number", 1}, {"Price", 10}};
        for (const auto &[column, value] : texts)
            (entity == QLatin1String("line") ? line : header).insert(column, value);
        header.insert("CustName", text("CustName", QStringLiteral("单位%1").arg(serial)));
        header.insert("DepotName", text("DepotName", QStringLiteral("一号库")));
        header.insert("lines", QJsonArray{line});
        // A bill names a stored partner and warehouse; a text those refuse is refused by the bill as well.
        m_home.run({"partner", "add", "-"}, QJsonDocument(QJsonObject{{"CustCode", QStringLiteral("B%1").arg(serial)},
                                                                      {"CustName", header.value("CustName")}}).toJson());
        // The partner added just above is not checked. When it refuses a swept CustName, the
        // bill's save has to refuse that name too. A warehouse is added only when DepotName is
        // swept; otherwise the prepared warehouse is used.
        if (texts.count(QStringLiteral("DepotName")))
            m_home.run({"warehouse", "add", header.value("DepotName").toString()});
        const CliResult saved = m_home.run({"bill", "save", "-"}, QJsonDocument(header).toJson());
        if (saved.exitCode == 0)
            m_billBySerial[serial] = saved.out.trimmed();
        return saved;
    }

    // The stored text of `field` in the record saved under `serial`, or nothing when there is none.
    std::optional<QString> read(const Field &field, int serial, const std::map<QString, QString> &texts)
    {
        const QString entity = QLatin1String(field.entity);
        const QString column = QLatin1String(field.column);
        auto given = [&](const char *c, const QString &fallback) {
            const auto it = texts.find(QLatin1String(c));
            // Keys are trimmed before lookup because codes and names are stored trimmed.
            return it == texts.end() ? fallback : it->second.trimmed();
        };
        if (entity == QLatin1String("product") || entity == QLatin1String("opening")) {
            const QString code = given("GoodsCode", QStringLiteral("P%1").arg(serial));
            if (entity == QLatin1String("opening")) {
                // Opening stock does not appear in the product listing, so cjtype is read from
                // T_DepotStart directly. An invalid QVariant means there is no row, and the record
                // counts as not found.
                auto db = kesvar::AppHome(m_home.path()).openDatabase();
                const QVariant v = db->scalar(QStringLiteral("SELECT cjtype FROM T_DepotStart WHERE GoodsCode = ?"
                                                             " AND DepotName = ?"), {code, QStringLiteral("一号库")});
                return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
            }
            return rowValue(list({"product", "list"}), "GoodsCode", code, column);
        }
        if (entity == QLatin1String("partner"))
            return rowValue(list({"partner", "list"}), "CustCode", given("CustCode", QStringLiteral("C%1").arg(serial)),
                            column);
        if (entity == QLatin1String("warehouse"))
            return rowValue(list({"warehouse", "list"}), "DictName", texts.at(column).trimmed(), column);
        if (entity == QLatin1String("dict")) {
            const QString type = texts.count("Type") ? texts.at("Type") : QStringLiteral("gz");
            const QString name = given("Name", QStringLiteral("名%1").arg(serial));
            const auto found = rowValue(list({"dict", "list", type}), "Name", name, QStringLiteral("Name"));
            // The Type column is judged by whether the name is listed under that type. If it is
            // found, the stored type is exactly the swept one.
            return column == QLatin1String("Type") ? (found ? std::optional<QString>(type) : std::nullopt) : found;
        }
        if (entity == QLatin1String("company")) {
            const QJsonArray rows = list({"company", "show"});
            // The company listing is never cached, because each company case rewrites the same
            // record.
            return rows.isEmpty() ? std::nullopt : std::optional<QString>(rows.at(0).toObject().value(column).toString());
        }
        const auto code = m_billBySerial.find(serial);
        // No code was kept for this serial, which means the bill's save failed.
        if (code == m_billBySerial.end())
            return std::nullopt;
        // Each bill is shown once and cached. The header and line fields of one write then read
        // the same JSON.
        if (!m_bills.count(serial))
            m_bills[serial] = QJsonDocument::fromJson(m_home.run({"bill", "show", code->second}).out.toUtf8()).object();
        QJsonObject bill = m_bills.at(serial);
        if (entity == QLatin1String("line"))
            bill = bill.value("lines").toArray().at(0).toObject();
        return bill.value(column).toString();
    }

    // Rows as a command lists them; read once, since every record is written before it is read.
    QJsonArray list(const QStringList &args)
    {
        const QString key = args.join(QLatin1Char('\n'));
        // A cached listing is valid only because every write happens before the first read of that
        // listing.
        if (!args.contains(QLatin1String("company")) && m_lists.count(key))
            return m_lists.at(key);
        const CliResult result = m_home.run(QStringList{"--format", "json"} + args);
        // EXPECT rather than ASSERT: a failed listing yields an empty array, so each affected
        // check then reports "not found again".
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return m_lists[key] = QJsonDocument::fromJson(result.out.toUtf8()).array();
    }

    static std::optional<QString> rowValue(const QJsonArray &rows, const char *keyColumn, const QString &key,
                                           const QString &column)
    {
        // Returns the column of the first row whose key matches exactly, or nothing when no row
        // does.
        for (const QJsonValue &row : rows)
            if (row.toObject().value(QLatin1String(keyColumn)).toString() == key)
                return row.toObject().value(column).toString();
        return std::nullopt;
    }

    static QByteArray json(std::initializer_list<std::pair<const char *, const char *>> values)
    {
        QJsonObject object;
        // Builds a JSON body from UTF-8 string pairs, used for the fixed records in prepare().
        for (const auto &[key, value] : values)
            object.insert(QLatin1String(key), QString::fromUtf8(value));
        return QJsonDocument(object).toJson();
    }

private:
    CliHome &m_home;
    // The bill code printed by each successful bill save, keyed by write serial.
    std::map<int, QString> m_billBySerial;
    // Cached listings, keyed by their command arguments.
    std::map<QString, QJsonArray> m_lists;
    // Cached "bill show" objects, keyed by serial.
    std::map<int, QJsonObject> m_bills;
};

// What one swept value should come to.
struct Outcome
{
    int exitCode;
    QString message;          // on standard error when refused
    // The expected stored text. It is empty when the text is refused.
    std::optional<QString> stored;
};

Outcome expectedOutcome(const Field &field, const QString &text)
{
    // counted as characters, as the engines count them
    if (field.maxChars > 0 && expectedStored(field, text).toUcs4().size() > field.maxChars)
        return {1, QStringLiteral("%1不能超过%2个字符!").arg(QString::fromUtf8(field.label)).arg(field.maxChars), {}};
    // A text of blanks alone counts as empty here.
    if (text.trimmed().isEmpty() && field.emptyRefusal)
        return {1, QString::fromUtf8(field.emptyRefusal), {}};
    return {0, {}, expectedStored(field, text)};
}

} // namespace

TEST(InputSweep, EveryTextIsStoredExactlyOrRefusedWithTheSystemsMessageOnEveryEngine)
{
    for (const auto &[engine, connInfo] : cliEngines()) {
        SCOPED_TRACE(engine.toStdString());
        // Each engine gets a fresh CliHome. On PostgreSQL its own schema is dropped again when the
        // home goes out of scope.
        CliHome home(connInfo);
        InputSweep sweep(home);
        sweep.prepare();
        // A failed ASSERT inside prepare() only returns from prepare(), so the fatal failure is
        // checked here to end the test.
        if (::testing::Test::HasFatalFailure())
            return;

        // The values: each hostile input, a text one character over the column's width, and one
        // exactly as wide made of characters outside the basic plane (two UTF-16 units each).
        struct Case { const Field *field; QString what; QString text; };
        QList<Case> cases;
        for (const Field &field : sweptFields()) {
            for (const Input &input : hostileInputs())
                cases.append({&field, QLatin1String(input.what), input.text});
            if (field.maxChars > 0) {
                // One character over the column's width in length, and therefore always refused.
                cases.append({&field, QStringLiteral("one over the width"), QString(field.maxChars + 1, QChar(0x957F))});
                QString wide;
                for (int i = 0; i < field.maxChars; ++i)
                    wide += QStringLiteral("𠀋");
                cases.append({&field, QStringLiteral("full width of rare characters"), wide});
            }
        }

        // The cases of one kind of record and one input that should all be stored share a record;
        // a case that should be refused gets one of its own, so that each refusal is seen.
        struct Check { const Case *c; QString text; Outcome expected; };
        struct Write { QString entity; std::map<QString, QString> texts; QList<Check> checks; };
        QList<Write> writes;
        std::map<std::pair<QString, QString>, qsizetype> shared;
        for (qsizetype i = 0; i < cases.size(); ++i) {
            const Case &c = cases.at(i);
            const QString entity = QLatin1String(c.field->entity);
            const QString column = QLatin1String(c.field->column);
            // a swept key gets a number of its own, so that records never collide
            const bool key = column == QLatin1String("GoodsCode") || column == QLatin1String("CustCode")
                || entity == QLatin1String("warehouse") || (entity == QLatin1String("dict") && column == QLatin1String("Name"));
            // Key texts get the case index appended so that no two records share a key. Blank
            // texts are left alone so they still reach the empty refusal. Texts longer than the
            // width in UTF-16 units are left alone too, so the one-over and full-width cases keep
            // their exact length. Example: "a_b" is case 3, the first field fed the fourth input,
            // and becomes "a_b3", distinct from the decoy "aXb".
            const QString text = key && !c.text.trimmed().isEmpty() && c.text.size() <= c.field->maxChars
                ? c.text + QString::number(i) : c.text;
            const Outcome expected = expectedOutcome(*c.field, text);
            // Each case expected to be refused gets a write of its own, so its message is the only
            // one on standard error.
            if (expected.exitCode != 0) {
                writes.append({entity, {{column, text}}, {{&c, text, expected}}});
                continue;
            }
            // Accepted cases with the same entity and the same input share one write, keyed by
            // (entity, input label), whose value is that write's index. For example, every partner
            // field fed "percent" is saved in one partner record.
            const auto [it, added] = shared.try_emplace({entity, c.what}, writes.size());
            if (added)
                writes.append({entity, {}, {}});
            writes[it->second].texts[column] = text;
            writes[it->second].checks.append({&c, text, expected});
        }

        auto trace = [](const Check &check) {
            return QStringLiteral("%1.%2 = %3 (%4)").arg(QLatin1String(check.c->field->entity),
                                                       QLatin1String(check.c->field->column), check.text, check.c->what)
                .toStdString();
        };
        auto verifyStored = [&](const Write &w, int serial) {
            for (const Check &check : w.checks) {
                SCOPED_TRACE(trace(check));
                const std::optional<QString> stored = sweep.read(*check.c->field, serial, w.texts);
                ASSERT_TRUE(stored.has_value()) << "not found again";
                // An empty quick code is built by the program, so for it only the record's
                // presence is checked.
                if (!(check.c->field->builtWhenEmpty && check.text.isEmpty()))
                    EXPECT_EQ(stored->toStdString(), check.expected.stored->toStdString());
            }
        };
        for (qsizetype i = 0; i < writes.size(); ++i) {
            const Write &w = writes.at(i);
            // The serial is the write's index, so default codes such as "P12" or "C12" stay unique
            // across writes.
            const CliResult result = sweep.write(w.entity, w.texts, int(i));
            // The first check decides the outcome: a refused write has exactly one check, and
            // every check of a shared write is accepted.
            const Outcome &expected = w.checks.first().expected;
            SCOPED_TRACE(trace(w.checks.first()));
            ASSERT_EQ(result.exitCode, expected.exitCode) << result.err.toStdString();
            if (expected.exitCode != 0)
                EXPECT_EQ(result.err.trimmed().toStdString(), expected.message.toStdString());
            else if (w.entity == QLatin1String("company")) // one record, rewritten by the next case
                verifyStored(w, int(i));
        }
        // All other records are read only after every write, so each listing is fetched once and
        // then served from the cache.
        for (qsizetype i = 0; i < writes.size(); ++i)
            if (writes.at(i).checks.first().expected.exitCode == 0 && writes.at(i).entity != QLatin1String("company"))
                verifyStored(writes.at(i), int(i));
        std::cout << "[ figures  ] " << engine.toStdString() << ": " << cases.size() << " values swept through "
                  << sweptFields().size() << " fields in " << writes.size() << " commands" << std::endl;
    }
}

// Search texts reach the statements as bound values and LIKE patterns with their wildcards escaped:
// no report filter fails with an engine error or crashes, whatever it is given.
TEST(InputSweep, ReportFiltersTakeAnyTextWithoutAnEngineError)
{
    for (const auto &[engine, connInfo] : cliEngines()) {
        SCOPED_TRACE(engine.toStdString());
        CliHome home(connInfo);
        ASSERT_EQ(home.run({"init", "--demo"}).exitCode, 0);
        // The report names and their filters as the command line lists them.
        const QString usage = home.run({"report"}).err;
        // "report" without a name prints its usage on standard error. The report names are taken
        // from between the first '(' and the next ')', then split on ", ".
        const QString names = usage.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0);
        int runs = 0;
        for (const QString &name : names.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            // An unknown filter makes the CLI print the report's filters after "filters: --", and
            // splitting on ", --" gives their names.
            const QString filterText = home.run({"report", name, "--no-such-filter=1"}).err;
            const QString list = filterText.section(QStringLiteral("filters: --"), 1).section(QLatin1Char(')'), 0, 0);
            for (const QString &filter : list.split(QStringLiteral(", --"), Qt::SkipEmptyParts)) {
                for (const Input &input : hostileInputs()) {
                    const CliResult result = home.run({"report", name, QStringLiteral("--%1=%2").arg(filter, input.text)});
                    ++runs;
                    // Status 0, 1 or 2 passes. Any other status fails, including the -1 that
                    // runCli returns when the process does not exit normally.
                    EXPECT_TRUE(result.exitCode == 0 || result.exitCode == 1 || result.exitCode == 2)
                        << name.toStdString() << " --" << filter.toStdString() << "=" << input.text.toStdString()
                        << ": exit " << result.exitCode << " " << result.err.toStdString();
                }
            }
        }
        std::cout << "[ figures  ] " << engine.toStdString() << ": " << runs << " report runs with hostile filters"
                  << std::endl;
    }
}

// A partner named with a hostile text is summed under the partner filter that begins its name, and
// a partner the same text would match as a careless LIKE pattern ("50X" for "50%") is not.
TEST(InputSweep, APartnerFilterFindsExactlyThePartnersItNames)
{
    for (const auto &[engine, connInfo] : cliEngines()) {
        SCOPED_TRACE(engine.toStdString());
        CliHome home(connInfo);
        ASSERT_EQ(home.run({"init"}).exitCode, 0);
        ASSERT_EQ(home.run({"warehouse", "add", "一号库"}).exitCode, 0);
        ASSERT_EQ(home.run({"product", "add", "-"}, R"({"GoodsCode": "G1", "GoodsName": "圆钢"})").exitCode, 0);
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        auto addPartnerWithBill = [&](int n, const QString &name) {
            const QJsonObject partner{{"CustCode", QStringLiteral("H%1").arg(n)}, {"CustName", name}};
            ASSERT_EQ(home.run({"partner", "add", "-"}, QJsonDocument(partner).toJson()).exitCode, 0);
            const QJsonObject bill{{"BillType", "采购入库"}, {"AddDate", today}, {"CustName", name}, {"DepotName", "一号库"},
                                   {"lines", QJsonArray{QJsonObject{{"GoodsCode", "G1"}, {"Number", 2}, {"Price", 10}}}}};
            ASSERT_EQ(home.run({"bill", "save", "-"}, QJsonDocument(bill).toJson()).exitCode, 0);
        };
        // Decoys whose names match "50%" and "a_b" only if '%' and '_' were taken as LIKE
        // wildcards.
        addPartnerWithBill(0, QStringLiteral("50X公司"));
        addPartnerWithBill(1, QStringLiteral("aXb公司"));
        int n = 2;
        // Each non-blank input becomes a partner named "<trimmed input>公司", with one purchase bill
        // of 2 × 10.
        for (const Input &input : hostileInputs())
            if (!input.text.trimmed().isEmpty())
                addPartnerWithBill(n++, input.text.trimmed() + QStringLiteral("公司"));

        for (const Input &input : hostileInputs()) {
            const QString prefix = input.text.trimmed();
            if (prefix.isEmpty())
                continue;
            SCOPED_TRACE(input.what);
            const CliResult result = home.run({"--format", "json", "report", "partner-summary", "--mode", "CG",
                                               QStringLiteral("--partner=%1").arg(prefix)});
            ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
            QStringList summed;
            // Rows whose C_Num is null carry no total, so only partners that were actually summed
            // are collected.
            for (const QJsonValue &row : QJsonDocument::fromJson(result.out.toUtf8()).array())
                if (!row.toObject().value("C_Num").isNull())
                    summed << row.toObject().value("CustName").toString();
            // Exactly one partner must be summed. Example: "--partner=50%" gives "50%公司" alone,
            // not "50X公司" as well.
            EXPECT_EQ(summed.join(QLatin1Char('|')).toStdString(), (prefix + QStringLiteral("公司")).toStdString());
        }
    }
}

// Spreadsheet cells go through the same saves: a hostile cell is stored as it stands (codes and
// names trimmed), a cell too long for its column fails its row with the row's number and the same
// message, and the other rows are imported.
TEST(InputSweep, SpreadsheetCellsAreStoredOrTheirRowRefused)
{
    for (const auto &[engine, connInfo] : cliEngines()) {
        SCOPED_TRACE(engine.toStdString());
        CliHome home(connInfo);
        ASSERT_EQ(home.run({"init"}).exitCode, 0);
        // Each data row's code is the input followed by its sheet row number. The name and unit
        // hold the input as given.
        QString csv = QStringLiteral("GoodsCode,GoodsName,GoodsUnit\n");
        int row = 1;
        for (const Input &input : hostileInputs()) {
            if (input.text.trimmed().isEmpty())
                continue;
            QString cell = input.text;
            // Quotes are doubled for CSV quoting, and row counts from 1 for the header. Example:
            // the quote input on row 2 gives "钢's2","钢's","钢's".
            csv += QStringLiteral("\"%1%2\",\"%1\",\"%1\"\n").arg(cell.replace(QLatin1Char('"'), QStringLiteral("\"\""))).arg(++row);
        }
        // The last row has a 51-character code, one over the width of 50, on sheet row row + 1.
        csv += QStringLiteral("%1,名,x\n").arg(QString(51, QChar(0x957F)));
        const QString file = QDir(home.path()).filePath(QStringLiteral("hostile.csv"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(csv.toUtf8());
        out.close();

        const CliResult imported = home.run({"import", "products", file});
        ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
        // Rows 2 to row, that is row - 1 of them, are saved. Only the over-long last row fails,
        // named by its sheet row.
        EXPECT_EQ(imported.out.trimmed().toStdString(),
                  QStringLiteral("成功 %1\n失败 1\n第 %2 行：编号不能超过50个字符!").arg(row - 1).arg(row + 1).toStdString());
        const CliResult listed = home.run({"--format", "json", "product", "list"});
        std::map<QString, std::pair<QString, QString>> stored;
        for (const QJsonValue &v : QJsonDocument::fromJson(listed.out.toUtf8()).array())
            stored[v.toObject().value("GoodsCode").toString()] = {v.toObject().value("GoodsName").toString(),
                                                                  v.toObject().value("GoodsUnit").toString()};
        row = 1;
        for (const Input &input : hostileInputs()) {
            if (input.text.trimmed().isEmpty())
                continue;
            SCOPED_TRACE(input.what);
            // Codes and names are stored trimmed and units as given. Example: "blanks around" is
            // on row 10, so its code is found as "前后空格  10" with the inner blanks kept.
            const auto it = stored.find((input.text + QString::number(++row)).trimmed());
            ASSERT_NE(it, stored.end());
            EXPECT_EQ(it->second.first.toStdString(), input.text.trimmed().toStdString());
            EXPECT_EQ(it->second.second.toStdString(), input.text.toStdString());
        }
    }
}

// Bills that make no sense are refused by the save itself, each with the line and field named, exit
// status 1 and nothing written, on every engine; a stock-take's loss is no such thing.
TEST(InputSweep, NonsenseBillsAreRefusedNamingLineAndFieldWithNothingWritten)
{
    const QDate today = QDate::currentDate();
    auto day = [](const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); };
    // Builds a line of G1 priced by quantity unless another basis is given.
    auto line = [](double number, double weight, double price, const char *basis = "数量") {
        return QJsonObject{{"GoodsCode", "G1"}, {"Cjtype", basis}, {"Number", number}, {"weight", weight}, {"Price", price}};
    };
    // "header" members replace those of the sound sales bill. For example, {"lines", []} replaces
    // its lines.
    const struct
    {
        QJsonObject header; // members replacing the sound bill's
        QJsonArray lines;   // empty: the sound line
        QString message;
    } cases[] = {
        {{{"DepotName", "无此库"}}, {}, QStringLiteral("仓库【无此库】不存在！")},
        {{{"CustName", "无此单位"}}, {}, QStringLiteral("往来单位【无此单位】不存在！")},
        {{{"BillType", "仓库调拨"}, {"CustName", "无此库"}}, {}, QStringLiteral("调入仓【无此库】不存在！")},
        {{{"lines", QJsonArray{}}}, {}, QStringLiteral("单据没有明细，不能保存！")},
        {{}, {line(1, 0, 10), line(-10, 0, -5)}, QStringLiteral("第2行：数量不能为负数！")},
        {{}, {line(10, 0, -5)}, QStringLiteral("第1行：单价不能为负数！")},
        {{}, {line(0, 99999999999, 1, "重量")}, QStringLiteral("第1行：重量不能超过10000000！")},
        {{}, {line(1e12, 0, 1)}, QStringLiteral("第1行：数量不能超过100000000！")},
        {{}, {line(0, 0, 1)}, QStringLiteral("第1行：数量和重量不能都为0！")},
        {{}, {line(9e7, 0, 9e7)}, QStringLiteral("第1行：金额必须小于1000000000000！")},
        {{{"AddDate", day(today.addYears(10))}}, {}, QStringLiteral("单据日期不能晚于%1！").arg(day(today.addYears(1)))},
    };
    for (const auto &[engine, connInfo] : cliEngines()) {
        SCOPED_TRACE(engine.toStdString());
        CliHome home(connInfo);
        ASSERT_EQ(home.run({"init"}).exitCode, 0);
        ASSERT_EQ(home.run({"warehouse", "add", "一号库"}).exitCode, 0);
        ASSERT_EQ(home.run({"partner", "add", "-"}, R"({"CustCode": "K1", "CustName": "客户"})").exitCode, 0);
        ASSERT_EQ(home.run({"product", "add", "-"}, R"({"GoodsCode": "G1", "GoodsName": "圆钢"})").exitCode, 0);
        for (const auto &c : cases) {
            SCOPED_TRACE(c.message.toStdString());
            // A sound sales bill to the stored partner from the prepared warehouse, which only the
            // case's changes make invalid.
            QJsonObject bill{{"BillType", "销售出库"}, {"AddDate", day(today)}, {"CustName", "客户"}, {"DepotName", "一号库"},
                             {"lines", c.lines.isEmpty() ? QJsonArray{line(1, 0, 10)} : c.lines}};
            for (auto it = c.header.begin(); it != c.header.end(); ++it)
                bill.insert(it.key(), it.value());
            const CliResult refused = home.run({"bill", "save", "-"}, QJsonDocument(bill).toJson());
            EXPECT_EQ(refused.exitCode, 1) << refused.out.toStdString();
            EXPECT_EQ(refused.err.trimmed(), c.message);
        }
        {
            auto db = kesvar::AppHome(home.path()).openDatabase();
            // After all the refusals, no bill, no bill line and no T_momeryprice row may exist, so
            // every refused save wrote nothing.
            for (const char *table : {"T_Bill", "T_BillDetail", "T_momeryprice"})
                EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(), 0) << table;
        }
        // A stock-take with negative quantity and weight has no partner and must save with status
        // 0, unlike the negative sales quantity refused above.
        const QJsonObject loss{{"BillType", "仓库盘点"}, {"AddDate", day(today)}, {"DepotName", "一号库"},
                               {"lines", QJsonArray{line(-2, -1, 10)}}};
        const CliResult saved = home.run({"bill", "save", "-"}, QJsonDocument(loss).toJson());
        EXPECT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    }
}
