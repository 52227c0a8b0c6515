#include "core/bills/AmountInCapitals.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <limits>

using kesvar::AmountInCapitals;

namespace {

TEST(AmountInCapitals, WritesAmountsAsTheBanksRequire)
{
    struct Case { double amount; const char *text; };
    const Case cases[] = {
        {1234.5, "人民币壹仟贰佰叁拾肆元伍角"},
        {100, "人民币壹佰元整"},
        {1005, "人民币壹仟零伍元整"},
        {10.05, "人民币壹拾元零伍分"},
        {3.07, "人民币叁元零柒分"},
        {20.3, "人民币贰拾元叁角"},
        {10001, "人民币壹万零壹元整"},
        {100000, "人民币壹拾万元整"},
        {101010.1, "人民币壹拾万壹仟零壹拾元壹角"},
        {999999999999.99, "人民币玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        {-5, "-人民币伍元整"},
        // a section unit only where its section holds a digit; 元 whenever there is an integer part
        {100000000, "人民币壹亿元整"},
        {200000000000, "人民币贰仟亿元整"},
        {1000010000, "人民币壹拾亿零壹万元整"},
        {100000001, "人民币壹亿零壹元整"},
        {100005000, "人民币壹亿伍仟元整"},
        {10010000.5, "人民币壹仟零壹万元伍角"},
        // below 1: from the first non-zero digit; nothing at all is 零元整
        {0.5, "人民币伍角"},
        {0.07, "人民币柒分"},
        {0.58, "人民币伍角捌分"},
        {0, "人民币零元整"},
        {-0.3, "-人民币叁角"},
        // rounding to cents happens first, halves away from zero on the decimal value
        {2.675, "人民币贰元陆角捌分"},
        {0.004, "人民币零元整"},
        {0.005, "人民币壹分"},
        {9.999, "人民币壹拾元整"},
        {-0.001, "人民币零元整"},
        {-1234.5, "-人民币壹仟贰佰叁拾肆元伍角"},
        // beyond the table: 万 and 亿 continue in turn
        {1e12, "人民币壹万亿元整"},
        {12345678901234.0, "人民币壹拾贰万叁仟肆佰伍拾陆亿柒仟捌佰玖拾万壹仟贰佰叁拾肆元整"},
        {1000100000000.0, "人民币壹万零壹亿元整"},
        {1e16, "人民币壹亿亿元整"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AmountInCapitals(c.amount), QString::fromUtf8(c.text)) << c.amount;
}

TEST(AmountInCapitals, NotANumberGivesNothing)
{
    EXPECT_TRUE(AmountInCapitals(std::numeric_limits<double>::quiet_NaN()).isEmpty());
    EXPECT_TRUE(AmountInCapitals(std::numeric_limits<double>::infinity()).isEmpty());
}

// A second, plain writing of the same rules for whole cents below 10^12: every digit with its unit
// and every zero as 零, then the textbook clean-up of the zeros and empty sections.
QString capitalsByCleanup(qint64 cents)
{
    static const QString digits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    static const QStringList units = {QStringLiteral("元"), QStringLiteral("拾"), QStringLiteral("佰"),
                                      QStringLiteral("仟"), QStringLiteral("万"), QStringLiteral("拾"),
                                      QStringLiteral("佰"), QStringLiteral("仟"), QStringLiteral("亿"),
                                      QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟")};
    const qint64 yuan = cents / 100;
    const int jiao = int(cents / 10 % 10), fen = int(cents % 10);
    QString integer;
    const QString whole = QString::number(yuan);
    for (int i = 0; i < whole.size(); ++i) {
        const int position = int(whole.size()) - 1 - i;
        const int d = whole.at(i).digitValue();
        const bool section = position % 4 == 0;
        integer += d != 0 ? digits.at(d) + units.at(position) : section ? units.at(position) : QStringLiteral("零");
    }
    integer.replace(QRegularExpression(QStringLiteral("零+")), QStringLiteral("零"));
    integer.replace(QRegularExpression(QStringLiteral("零(亿|万|元)")), QStringLiteral("\\1"));
    integer.replace(QStringLiteral("亿万"), QStringLiteral("亿"));

    QString text;
    if (yuan == 0 && jiao == 0 && fen == 0)
        return QStringLiteral("人民币零元整");
    if (yuan != 0)
        text = integer;
    if (jiao != 0)
        text += digits.at(jiao) + QStringLiteral("角");
    else if (fen != 0 && yuan != 0)
        text += QStringLiteral("零");
    if (fen != 0)
        text += digits.at(fen) + QStringLiteral("分");
    return QStringLiteral("人民币") + text + (jiao == 0 && fen == 0 ? QStringLiteral("整") : QString());
}

TEST(AmountInCapitals, AgreesWithAPlainCleanupOverRandomAmounts)
{
    QRandomGenerator random(20261213);
    for (int i = 0; i < 2000; ++i) {
        // every length of amount, with plenty of zeros so that empty sections and runs of zeros occur
        const int length = 1 + int(random.bounded(14));
        qint64 cents = 0;
        for (int d = 0; d < length; ++d)
            cents = cents * 10 + (random.bounded(3) == 0 ? 0 : int(random.bounded(10)));
        const double amount = double(cents) / 100;
        EXPECT_EQ(AmountInCapitals(amount), capitalsByCleanup(cents)) << cents;
        EXPECT_EQ(AmountInCapitals(-amount), (cents == 0 ? QString() : QStringLiteral("-")) + capitalsByCleanup(cents))
            << -cents;
    }
}

} // namespace
