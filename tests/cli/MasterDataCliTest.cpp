/*
 * Runs the product, partner, warehouse, dictionary, company and quickcode commands through the
 * tool and reads their results back in JSON. The MasterDataCli fixture gives each test a freshly
 * initialised home. It feeds JSON records through standard input when a command is given "-" as
 * its file. everyField builds one value per editable field straight from a record's field table,
 * and expectListed compares a listed row against those values. Together they let the round-trip
 * test cover every editable field without naming any. The other tests pin exact exit codes and
 * error messages: 0 for success, 1 for a refused change, 2 for bad usage or input.
 */
#include "CliTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include "core/masterdata/Partners.h"
#include "core/masterdata/Products.h"

using kesvar::test::CliResult;
using kesvar::test::runCli;

namespace {

class MasterDataCli : public ::testing::Test
{
protected:
    // A fatal failure here skips the test body, so no test runs against a home that failed to
    // initialise.
    void SetUp() override { ASSERT_EQ(runCli(home(), {"init"}).exitCode, 0); }

    QString home() const { return m_dir.path(); }

    // input goes to the tool's standard input, which is where commands given "-" as a file read
    // their JSON.
    CliResult run(const QStringList &args, const QByteArray &input = {}) { return runCli(home(), args, input); }

    // Puts --format json before the command's own arguments. A non-zero exit is recorded as a
    // failure but not a fatal one, and output that is not a JSON array parses to an empty array.
    // Callers therefore see an empty list rather than a crash.
    QJsonArray json(const QStringList &args)
    {
        const CliResult result = run(QStringList{"--format", "json"} + args);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return QJsonDocument::fromJson(result.out.toUtf8()).array();
    }

    // Each fixture owns its own temporary home, which is removed with the fixture, so no data
    // carries over between tests.
    QTemporaryDir m_dir;
};

// One value for every editable field of `table`, keyed by column, `round` making a second set.
template<typename Record>
QJsonObject everyField(const kesvar::FieldTable<Record> &table, int round)
{
    QJsonObject object;
    // position counts every field, editable or not, so each value depends on the field's place in
    // the whole table.
    int position = 0;
    for (const kesvar::Field<Record> &f : table.fields()) {
        ++position;
        if (!f.editable)
            continue;
        switch (f.type) {
        // Text is the column name followed by the round, so both rounds give each column a
        // distinct string.
        case kesvar::FieldType::Text: object.insert(f.column, QStringLiteral("%1 %2").arg(f.column).arg(round)); break;
        // For a Number field at position 3, round 1 gives 97.5 and round 2 gives 197.5. The
        // fractional part makes a value stored as an integer fail to compare equal.
        case kesvar::FieldType::Number: object.insert(f.column, 100 * round - position + 0.5); break;
        // The month is the round and the day is the position, zero-padded to two digits, so
        // position 7 gives day 07.
        case kesvar::FieldType::Date: object.insert(f.column, QStringLiteral("2026-0%1-%2").arg(round).arg(position, 2, 10, QLatin1Char('0'))); break;
        // Adding the round flips parity, so every Bool field changes value between round 1 and
        // round 2.
        case kesvar::FieldType::Bool: object.insert(f.column, (position + round) % 2 == 1); break;
        }
    }
    return object;
}

// The listed row carries every value of `sent`, whatever JSON type the list writes a yes/no as.
template<typename Record>
void expectListed(const kesvar::FieldTable<Record> &table, const QJsonObject &listed, const QJsonObject &sent)
{
    for (const kesvar::Field<Record> &f : table.fields()) {
        if (!f.editable)
            continue;
        const QJsonValue got = listed.value(f.column);
        const QJsonValue want = sent.value(f.column);
        // A yes/no may come back as a JSON boolean or as a number, and any non-zero number counts
        // as true.
        if (f.type == kesvar::FieldType::Bool)
            EXPECT_EQ(got.isBool() ? got.toBool() : got.toDouble() != 0, want.toBool()) << f.column.toStdString();
        else
            EXPECT_EQ(got, want) << f.column.toStdString();
    }
}

} // namespace

TEST_F(MasterDataCli, EveryProductAndPartnerFieldRoundTripsThroughJson)
{
    const QJsonObject product = everyField(kesvar::Products::fields(), 1);
    // The home starts empty, so the only row listed afterwards is the product just added.
    ASSERT_EQ(run({"product", "add", "-"}, QJsonDocument(product).toJson()).exitCode, 0);
    expectListed(kesvar::Products::fields(), json({"product", "list"}).at(0).toObject(), product);
    const QJsonObject edited = everyField(kesvar::Products::fields(), 2);
    // The edit is addressed by the round-1 code. The round-2 set changes that code too, so the
    // listed row must show the new code along with every new value.
    const CliResult edit = run({"product", "edit", product.value("GoodsCode").toString(), "-"}, QJsonDocument(edited).toJson());
    ASSERT_EQ(edit.exitCode, 0) << edit.err.toStdString();
    expectListed(kesvar::Products::fields(), json({"product", "list"}).at(0).toObject(), edited);

    const QJsonObject partner = everyField(kesvar::Partners::fields(), 1);
    ASSERT_EQ(run({"partner", "add", "-"}, QJsonDocument(partner).toJson()).exitCode, 0);
    expectListed(kesvar::Partners::fields(), json({"partner", "list"}).at(0).toObject(), partner);
    const QJsonObject partnerEdit = everyField(kesvar::Partners::fields(), 2);
    ASSERT_EQ(run({"partner", "edit", partner.value("CustCode").toString(), "-"}, QJsonDocument(partnerEdit).toJson()).exitCode, 0);
    expectListed(kesvar::Partners::fields(), json({"partner", "list"}).at(0).toObject(), partnerEdit);
}

TEST_F(MasterDataCli, QuickCodeWarehousesDictionariesAndCompany)
{
    // The expected output shows the ideographs turned into capital initials and the ASCII tail
    // kept as typed.
    const CliResult code = run({"quickcode", "钢材abc"});
    EXPECT_EQ(code.exitCode, 0);
    EXPECT_EQ(code.out, "GCabc\n");

    EXPECT_EQ(run({"warehouse", "add", "一号库"}).exitCode, 0);
    // A name containing an apostrophe has to survive add and, below, delete.
    EXPECT_EQ(run({"warehouse", "add", "O'Neil 库"}).exitCode, 0);
    EXPECT_EQ(run({"warehouse", "rename", "一号库", "总库"}).exitCode, 0);
    EXPECT_EQ(run({"warehouse", "rename", "无此库", "x"}).exitCode, 1);
    EXPECT_EQ(run({"warehouse", "delete", "O'Neil 库"}).exitCode, 0);
    // Opening stock in this warehouse makes it in use, which the delete below must refuse.
    ASSERT_EQ(run({"product", "add", "-"}, R"({"GoodsCode": "W1", "GoodsName": "圆钢",
        "opening": [{"DepotName": "总库", "StartNum": 3}]})").exitCode, 0);
    const CliResult inUse = run({"warehouse", "delete", "总库"});
    EXPECT_EQ(inUse.exitCode, 1);
    EXPECT_EQ(inUse.err.trimmed(), "该仓库已有期初库存或单据，不能删除！");
    // rename with only one name is a usage error, exit code 2.
    EXPECT_EQ(run({"warehouse", "rename", "x"}).exitCode, 2);
    const QJsonArray warehouses = json({"warehouse", "list"});
    ASSERT_EQ(warehouses.size(), 1);
    EXPECT_EQ(warehouses.at(0).toObject().value("DictName").toString(), "总库");

    EXPECT_EQ(run({"dict", "add", "CD", "鞍钢"}).exitCode, 0);
    // The type is listed in lower case yet finds the entry added under upper case.
    const QJsonArray origins = json({"dict", "list", "cd"});
    ASSERT_EQ(origins.size(), 1);
    EXPECT_EQ(origins.at(0).toObject().value("Name").toString(), "鞍钢");

    // company set takes key=value pairs. Keys are matched without regard to case, and an unknown
    // key is a usage error.
    EXPECT_EQ(run({"company", "set", "company=钢's 贸易", "TEL=123"}).exitCode, 0);
    EXPECT_EQ(run({"company", "set", "Colour=red"}).exitCode, 2);
    const QJsonObject company = json({"company", "show"}).at(0).toObject();
    EXPECT_EQ(company.value("Company").toString(), "钢's 贸易");
    EXPECT_EQ(company.value("Tel").toString(), "123");
}

TEST_F(MasterDataCli, ProductRoundTripWithOpeningStockAndExitCodes)
{
    ASSERT_EQ(run({"warehouse", "add", "一号库"}).exitCode, 0);
    ASSERT_EQ(run({"warehouse", "add", "二号库"}).exitCode, 0);
    // Keys come in mixed case and hxl arrives as a string. Both are accepted, and hxl is later
    // listed as the number 2.5.
    const QByteArray product = R"({"goodscode": "A1", "GOODSNAME": "圆钢", "Dprice": 3500.5, "hxl": "2.5",
        "opening": [{"depotname": "二号库", "StartNum": 3, "startweight": 7.5, "StartPrice": 3000, "cjtype": "数量"}]})";
    const CliResult added = run({"product", "add", "-"}, product);
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();

    // A null message means only the exit code is checked for that case.
    struct Case { QStringList args; QByteArray input; int exitCode; const char *message; };
    // These cases check that a code with a trailing space still counts as a duplicate and that a
    // missing name is refused. They also refuse an upper limit below the lower limit and a
    // malformed number. An unknown field, an unreadable file and invalid JSON each give 2, and
    // disabling an unknown code gives 1.
    const Case cases[] = {
        {{"product", "add", "-"}, R"({"GoodsCode": "A1 ", "GoodsName": "x"})", 1, "货品编码重复,请换一个货品编码!"},
        {{"product", "add", "-"}, R"({"GoodsCode": "B1"})", 1, "请输入名称！!"},
        {{"product", "add", "-"}, R"({"GoodsCode": "B1", "GoodsName": "x", "Upnum": 1, "downnum": 2})", 1,
         "库存上限不能小于或等于库存下限！!"},
        {{"product", "add", "-"}, R"({"GoodsCode": "B1", "GoodsName": "x", "Upnum": "1.2.3"})", 1, "Upnum必须是数字!"},
        {{"product", "add", "-"}, R"({"GoodsCode": "B1", "GoodsName": "x", "colour": "red"})", 2, nullptr},
        {{"product", "add", "/no/such/file.json"}, {}, 2, nullptr},
        {{"product", "add", "-"}, "not json", 2, nullptr},
        {{"product", "disable", "NOPE"}, {}, 1, nullptr},
    };
    for (const Case &c : cases) {
        const CliResult result = run(c.args, c.input);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.input.toStdString() << result.err.toStdString();
        if (c.message) {
            EXPECT_EQ(result.err.trimmed(), QString::fromUtf8(c.message));
        }
    }

    // The edit sends only a new code and name. The barcode is rebuilt from the new name, while
    // price, hxl and flag keep their values.
    const CliResult edited = run({"product", "edit", "A1", "-"}, R"({"GoodsCode": "A2", "GoodsName": "螺纹钢"})");
    ASSERT_EQ(edited.exitCode, 0) << edited.err.toStdString();
    QJsonArray list = json({"product", "list"});
    ASSERT_EQ(list.size(), 1);
    const QJsonObject row = list.at(0).toObject();
    EXPECT_EQ(row.value("GoodsCode").toString(), "A2");
    EXPECT_EQ(row.value("barcode").toString(), "LWG");
    EXPECT_EQ(row.value("Dprice").toDouble(), 3500.5);
    EXPECT_EQ(row.value("hxl").toDouble(), 2.5);
    // A default of true makes a missing flag fail the check instead of passing as false.
    EXPECT_EQ(row.value("flag").toBool(true), false);

    EXPECT_EQ(run({"product", "disable", "A2"}).exitCode, 0);
    // A disabled product drops out of the plain list and appears only with --disabled.
    EXPECT_TRUE(json({"product", "list"}).isEmpty());
    EXPECT_EQ(json({"product", "list", "--disabled"}).size(), 1);
    EXPECT_EQ(run({"product", "enable", "A2"}).exitCode, 0);
    EXPECT_EQ(run({"product", "delete", "A2"}).exitCode, 0);
    EXPECT_TRUE(json({"product", "list"}).isEmpty());
}

TEST_F(MasterDataCli, PartnerRoundTrip)
{
    const CliResult added = run({"partner", "add", "-"},
                                R"({"custcode": "C1", "CustName": "首钢's", "gys": true, "Memo": "备注"})");
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    // The trailing space is ignored when checking for a duplicate, so C1 is refused.
    const CliResult dup = run({"partner", "add", "-"}, R"({"CustCode": "C1 ", "CustName": "x"})");
    EXPECT_EQ(dup.exitCode, 1);
    EXPECT_EQ(dup.err.trimmed(), "往来单位编码重复,请换一个编码!");
    EXPECT_EQ(run({"partner", "add", "-"}, R"({"CustCode": "C2"})").err.trimmed(), "请输入往来单位名称！!");

    // Only the code is sent. The name, supplier flag and memo are kept, and barCode is rebuilt
    // from the name with the ASCII "'s" carried over.
    ASSERT_EQ(run({"partner", "edit", "C1", "-"}, R"({"CustCode": "C9"})").exitCode, 0);
    const QJsonObject row = json({"partner", "list"}).at(0).toObject();
    EXPECT_EQ(row.value("CustCode").toString(), "C9");
    EXPECT_EQ(row.value("barCode").toString(), "SG's");
    EXPECT_EQ(row.value("gys").toBool(), true);
    EXPECT_EQ(row.value("Memo").toString(), "备注");

    // A code given as a JSON number keeps every digit.
    ASSERT_EQ(run({"partner", "add", "-"}, R"({"CustCode": 12345678, "CustName": "数字"})").exitCode, 0);
    // Partners are listed newest first here, since the numeric code is at index 0.
    EXPECT_EQ(json({"partner", "list"}).at(0).toObject().value("CustCode").toString(), "12345678");

    EXPECT_EQ(run({"partner", "disable", "C9"}).exitCode, 0);
    EXPECT_EQ(json({"partner", "list", "--disabled"}).size(), 1);
    EXPECT_EQ(run({"partner", "delete", "C9"}).exitCode, 0);
    // Deleting a code that is already gone is refused with exit code 1.
    EXPECT_EQ(run({"partner", "delete", "C9"}).exitCode, 1);
}
