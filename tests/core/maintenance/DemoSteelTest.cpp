/*
 * Checks that both demo generators, DemoCompany and DemoData, produce data shaped like a steel
 * trader's. expectSteel holds the shared checks, and both tests run it on freshly generated data.
 * It compares each product's per-piece ratio with a weight that theoreticalTons computes from the
 * size text. It also compares each bill line's weight with count times that ratio, keeps purchase
 * and sale prices per ton inside a band, and requires both per-piece and mixed pricing and
 * salespeople drawn from the dictionary.
 */
#include "TestDatabase.h"

#include "core/data/Database.h"
#include "core/maintenance/DemoCompany.h"
#include "core/maintenance/DemoData.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

using namespace kesvar;
using kesvar::test::DatabaseTest;

namespace {

// The theoretical tons per piece of a product from its name and size, where the family has a formula.
std::optional<double> theoreticalTons(const QString &name, const QString &spec)
{
    static const QRegularExpression bar(QStringLiteral("^Φ([\\d.]+)×([\\d.]+)m$"));
    static const QRegularExpression plate(QStringLiteral("^([\\d.]+)×([\\d.]+)×([\\d.]+)$"));
    static const QRegularExpression pipe(QStringLiteral("^Φ([\\d.]+)×([\\d.]+)×([\\d.]+)m$"));
    const auto at = [](const QRegularExpressionMatch &m, int i) { return m.captured(i).toDouble(); };
    if (name == QStringLiteral("螺纹钢") || name == QStringLiteral("圆钢")) {
        const auto m = bar.match(spec);
        // For Φ12×9m: 0.00617 × 12 × 12 × 9 / 1000 ≈ 0.0080.
        return m.hasMatch() ? std::optional(0.00617 * at(m, 1) * at(m, 1) * at(m, 2) / 1000) : std::nullopt;
    }
    if (name == QStringLiteral("钢板") || name == QStringLiteral("冷轧板")) {
        const auto m = plate.match(spec);
        // For 10×1500×6000: 10 × 1500 × 6000 / 1e9 × 7.85 ≈ 0.7065.
        return m.hasMatch() ? std::optional(at(m, 1) * at(m, 2) * at(m, 3) / 1e9 * 7.85) : std::nullopt;
    }
    if (name == QStringLiteral("无缝管")) {
        const auto m = pipe.match(spec);
        // For Φ89×4×6m: (89 − 4) × 4 × 0.02466 × 6 / 1000 ≈ 0.0503.
        return m.hasMatch() ? std::optional((at(m, 1) - at(m, 2)) * at(m, 2) * 0.02466 * at(m, 3) / 1000) : std::nullopt;
    }
    // Other product names, or sizes that do not match their pattern, get no formula and are only
    // checked for a positive ratio.
    return std::nullopt;
}

// What a steel trader's data look like, whichever generator wrote them.
void expectSteel(Database &db)
{
    // Sizes and their theoretical weights.
    const RowSet products = db.select("SELECT GoodsCode, GoodsName, GoodsUnit, hxl FROM T_Goods");
    int withFormula = 0;
    for (int r = 0; r < products.rowCount(); ++r) {
        const QString name = products.value(r, "GoodsName").toString(), spec = products.value(r, "GoodsUnit").toString();
        const double ratio = products.value(r, "hxl").toDouble();
        EXPECT_GT(ratio, 0) << spec.toStdString();
        // A ratio must lie within 1% of the formula's result. Rebar and plate whose size cannot be
        // parsed fail outright, while other families are skipped.
        if (const auto tons = theoreticalTons(name, spec)) {
            ++withFormula;
            EXPECT_NEAR(ratio, *tons, *tons * 0.01) << name.toStdString() << " " << spec.toStdString();
        } else if (name == QStringLiteral("螺纹钢") || name == QStringLiteral("钢板")) {
            ADD_FAILURE() << "no size in " << name.toStdString() << " " << spec.toStdString();
        }
    }
    // At least one product must have been checked against a formula, so the loop cannot pass with
    // nothing checked.
    EXPECT_GT(withFormula, 0);

    // Weighed lines: count × ratio within the scale's difference, not all exactly theoretical.
    const RowSet lines = db.select("SELECT d.Number, d.weight, g.hxl, d.Price, d.Cjtype, b.BillType FROM T_BillDetail d"
                                   " JOIN T_Bill b ON b.BillCode = d.BillCode JOIN T_Goods g ON g.GoodsCode = d.GoodsCode");
    ASSERT_GT(lines.rowCount(), 0);
    int weighed = 0;
    for (int r = 0; r < lines.rowCount(); ++r) {
        const double theoretical = lines.value(r, "Number").toDouble() * lines.value(r, "hxl").toDouble();
        const double weight = lines.value(r, "weight").toDouble();
        // The allowed spread is 1.5% plus 0.0005. For example, 10 pieces at ratio 0.8 give 8
        // theoretical and allow weights from 7.8795 to 8.1205.
        EXPECT_NEAR(weight, theoretical, theoretical * 0.015 + 0.0005);
        // Counts lines whose weight differs from the theoretical one by more than 0.0005; at least
        // one must, so the data show weighed rather than only computed weights.
        weighed += std::abs(weight - theoretical) > 0.0005 ? 1 : 0;
        // a price per ton in the market's band, and per piece the same band over the piece's weight
        const QString type = lines.value(r, "BillType").toString();
        // Only purchase and sale bills carry market prices, so other bill types skip the price
        // band.
        if (!type.startsWith(QStringLiteral("采购")) && !type.startsWith(QStringLiteral("销售")))
            continue;
        const double price = lines.value(r, "Price").toDouble();
        // A line priced by 数量 holds a price per piece, which dividing by the ratio turns into a
        // price per ton. Other lines are taken as already per ton.
        const double perTon = lines.value(r, "Cjtype").toString() == QStringLiteral("数量")
            ? price / lines.value(r, "hxl").toDouble()
            : price;
        EXPECT_GT(perTon, 3000);
        EXPECT_LT(perTon, 6500);
    }
    EXPECT_GT(weighed, 0);

    // Products sold by the piece, and products sold by the ton with some lines priced per piece.
    const char *const basisCounts =
        "SELECT COUNT(*) FROM (SELECT GoodsCode FROM T_BillDetail GROUP BY GoodsCode"
        " HAVING SUM(CASE WHEN Cjtype = '数量' THEN 1 ELSE 0 END) > 0 AND SUM(CASE WHEN Cjtype = '数量' THEN 0 ELSE 1 END) %1) p";
    // The first count is products whose lines are all priced per piece, the second is products
    // with both per-piece and other lines. Each must be non-zero.
    EXPECT_GT(db.scalar(QString::fromUtf8(basisCounts).arg(QStringLiteral("= 0"))).toInt(), 0);
    EXPECT_GT(db.scalar(QString::fromUtf8(basisCounts).arg(QStringLiteral("> 0"))).toInt(), 0);

    // Every salesperson on a bill is in the dictionary.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM T_Bill WHERE UserName IS NOT NULL AND UserName <> ''"
                        " AND UserName NOT IN (SELECT Name FROM T_Other WHERE Type = 'worker')").toInt(), 0);
    // Guards against the previous check passing only because no bill names a salesperson.
    EXPECT_GT(db.scalar("SELECT COUNT(*) FROM T_Bill WHERE UserName <> ''").toInt(), 0);
}

TEST_F(DatabaseTest, DemoCompanyLooksLikeSteel)
{
    DemoCompany(db()).fill(QDate(2026, 12, 11));
    expectSteel(db());
}

TEST_F(DatabaseTest, DemoDataLooksLikeSteel)
{
    DemoData::Settings settings;
    settings.products = 300;
    settings.partners = 20;
    settings.warehouses = 3;
    settings.bills = 300;
    settings.linesPerBill = 8;
    settings.days = 60;
    settings.lastDay = QDate(2026, 12, 11);
    ASSERT_TRUE(DemoData(db()).generate(settings));
    expectSteel(db());
}

} // namespace
