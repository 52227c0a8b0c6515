/*
 * Checks that the PDFs the tool prints carry a text layer that reads back exactly. The test builds
 * a home holding one warehouse, three products, a supplier and a purchase bill of three lines. It
 * then prints the bill, the product list and the partner list to PDF files. Each file goes through
 * pdftotext, and every expected string must appear in the extracted text. No character from the
 * CJK radical blocks may appear anywhere in it.
 */
#include "CliTestSupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

using kesvar::test::runCli;

namespace {

// What search, copy-and-paste and archive indexers read from a PDF: its text as poppler extracts it.
QString extractedText(const QString &pdf)
{
    // The wait is at most 60 seconds. A timeout, a failed start or a non-zero exit all give an
    // empty string, which the caller treats as failure.
    QProcess pdftotext;
    // "-enc UTF-8" fixes the output encoding, and "-" as the output file sends the text to
    // standard output.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                  QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return {};
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

} // namespace

// Every string printed must read back verbatim: bill numbers and codes with digits after letters,
// ideographs that the CJK fonts share with radicals (人, 民, 一, 金, 高), amounts with and without
// thousands separators, the amount in capitals, and a material too long for its cell.
TEST(CliPdfTextLayer, PrintedStringsReadBackVerbatim)
{
    // A missing pdftotext fails the test rather than skipping it.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        << "pdftotext (poppler-utils) is needed; scripts/install-deps.sh installs it";
    QTemporaryDir dir;
    const QString home = dir.filePath("home");
    ASSERT_EQ(runCli(home, {"init"}).exitCode, 0);
    ASSERT_EQ(runCli(home, {"warehouse", "add", "一号库"}).exitCode, 0);
    const QByteArray products[] = {
        R"({"GoodsCode": "P1", "GoodsName": "圆钢", "GoodsUnit": "Φ20×6m", "Units": "支", "Gprice": 12.5, "Dprice": 3900})",
        R"({"GoodsCode": "LW-18", "GoodsName": "螺纹钢", "GoodsUnit": "Φ18×12m", "Units": "支", "Dprice": 3720,
            "goodscz": "热轧带肋钢筋"})",
        R"({"GoodsCode": "HG-200", "GoodsName": "H型钢", "GoodsUnit": "200×200×8×12", "Units": "支", "Dprice": 4200,
            "goodscz": "低合金高强度钢"})",
    };
    for (const QByteArray &product : products)
        ASSERT_EQ(runCli(home, {"product", "add", "-"}, product).exitCode, 0) << product.toStdString();
    ASSERT_EQ(runCli(home, {"partner", "add", "-"},
                     R"({"CustCode": "G001", "CustName": "人民建材有限公司", "Tel": "0571-86012345",
                         "Address": "浙江省杭州市滨江区", "Contact": "钱伟", "gys": true})")
                  .exitCode,
              0);
    // The first line is priced by quantity and the other two by weight. save prints the new bill's
    // code, which here ends in 0001 as the first bill of that day.
    const auto saved = runCli(home, {"bill", "save", "-"}, R"({"BillType": "采购入库", "AddDate": "2026-03-05",
        "CustName": "人民建材有限公司", "DepotName": "一号库", "UserName": "李娜",
        "lines": [{"GoodsCode": "P1", "Cjtype": "数量", "Number": 10, "Price": 12.5},
                  {"GoodsCode": "LW-18", "Cjtype": "重量", "Number": 1208, "weight": 29, "Price": 3760},
                  {"GoodsCode": "HG-200", "Cjtype": "重量", "Number": 6, "weight": 3.585, "Price": 4200}]})");
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    ASSERT_EQ(saved.out.trimmed(), "CR-2026-03-05-0001");

    // print holds the arguments that follow "print", and its first element also names the PDF
    // file. strings lists the texts that must appear.
    struct Document { QStringList print; QStringList strings; };
    const Document documents[] = {
        {{"bill", "CR-2026-03-05-0001"},
         {"CR-2026-03-05-0001", "人民建材有限公司", "一号库", "李娜", "2026-03-05", "P1", "LW-18", "HG-200", "圆钢",
          "螺纹钢", "H型钢", "Φ18×12m", "200×200×8×12", "热轧带肋钢筋", "低合金高强度钢", "3760", "125.00", "109040.00",
          "15057.00", "1,224.00", "124,222.00", "人民币壹拾贰万肆仟贰佰贰拾贰元整", "采购入库单"}},
        {{"products"}, {"P1", "LW-18", "HG-200", "圆钢", "螺纹钢", "H型钢", "Φ20×6m", "200×200×8×12", "3720", "12.5",
                        "最新吨价", "最新根价"}},
        {{"partners"}, {"人民建材有限公司", "0571-86012345", "浙江省杭州市滨江区", "钱伟"}},
    };
    int checked = 0;
    for (const Document &d : documents) {
        const QString pdf = dir.filePath(d.print.first() + ".pdf");
        const auto printed = runCli(home, QStringList{"print"} + d.print + QStringList{"--pdf", pdf});
        ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
        const QString text = extractedText(pdf);
        ASSERT_FALSE(text.isEmpty()) << pdf.toStdString();
        for (const QString &s : d.strings) {
            EXPECT_TRUE(text.contains(s)) << d.print.first().toStdString() << ": " << s.toStdString() << "\nin:\n"
                                          << text.toStdString();
            ++checked;
        }
        // Nothing reads back as a radical (U+2E80 to U+2FDF) instead of the ideograph printed.
        for (const QChar c : text)
            EXPECT_FALSE(c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF) << QString(c).toStdString();
    }
    // The count goes into the gtest XML report as a test property.
    RecordProperty("strings_checked", checked);
}
