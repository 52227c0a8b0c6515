/*
 * Reads fixture files and in-memory bytes through SpreadsheetReader into a Worksheet of cell
 * texts. It checks that xlsx, xls and CSV in two encodings give the same texts, that a workbook
 * written by XlsxWriter reads back, and that bad input throws SpreadsheetError with the matching
 * SpreadsheetMessages text. CellText's number text, format kinds and serial days are checked last.
 */
#include "core/spreadsheet/CellText.h"
#include "core/spreadsheet/SpreadsheetReader.h"
#include "core/spreadsheet/XlsxWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kesvar;

namespace {

// Joins the fixtures folder under KESVAR_TEST_SOURCE_DIR with the file name.
QString fixture(const char *name)
{
    return QStringLiteral(KESVAR_TEST_SOURCE_DIR "/core/spreadsheet/fixtures/") + QLatin1String(name);
}

// A fixture that cannot be opened gives an empty array, which is why a caller asserts the bytes
// are not empty.
QByteArray fixtureBytes(const char *name)
{
    QFile file(fixture(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The message a file gives, or empty when it reads.
QString errorOf(const QByteArray &content, const QString &fileName)
{
    // Only SpreadsheetError is caught; any other exception propagates and fails the test.
    try {
        SpreadsheetReader::read(content, fileName);
    } catch (const SpreadsheetError &e) {
        return e.message();
    }
    return {};
}

} // namespace

// The same sheet saved by other programs in every format reads as the same texts: a number, a
// figure with thousands separators, a day, an empty cell between filled ones, Chinese text.
TEST(SpreadsheetReader, ReadsTheSameTextsFromEveryFormat)
{
    struct Case
    {
        const char *file;
        QString remarkOfFirstRow;
        int columns;
    };
    // The xlsx has a seventh column holding the booleans checked in the next test. The UTF-8 CSV
    // keeps a quoted comma inside the first remark.
    const QList<Case> cases = {
        {"sample.xlsx", "普通", 7},
        {"sample.xls", "普通", 6},
        {"sample-utf8.csv", "普通,含逗号", 6},
        {"sample-gb18030.csv", "普通", 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const Worksheet sheet = SpreadsheetReader::read(fixture(c.file));
        // Rows count from 1 and row 1 is the header, so rowCount 4 means the header plus three
        // data rows.
        EXPECT_EQ(sheet.rowCount(), 4);
        EXPECT_EQ(sheet.columnCount(), c.columns);
        EXPECT_EQ(sheet.headers().mid(0, 6),
                  QStringList({"货品编号", "货品名称", "单价", "金额", "日期", "备注"}));
        EXPECT_EQ(sheet.row(2).mid(0, 6),
                  QStringList({"G001", "螺纹钢Φ20", "4000", "1234.5", "2026-03-15", c.remarkOfFirstRow}));
        // A code keeps its leading zeros, an empty cell between filled ones stays empty, and
        // numbers come back without grouping or rounding.
        EXPECT_EQ(sheet.row(3).mid(0, 6),
                  QStringList({"00123", "", "0.1", "1234567.891", "2025-12-31", "中间的名称为空"}));
        EXPECT_EQ(sheet.row(4).mid(0, 6), QStringList({"G003", "角钢∠50×5", "12.75", "-3", "2000-02-29", ""}));
        // A cell outside the sheet reads as a null QString instead of throwing.
        EXPECT_EQ(sheet.cell(9, 9), QString());
    }
}

TEST(SpreadsheetReader, XlsxOpensOnItsActiveSheetAndShowsBooleans)
{
    const Worksheet sheet = SpreadsheetReader::read(fixture("sample.xlsx"));
    EXPECT_EQ(sheet.cell(2, 7), QStringLiteral("TRUE"));
    EXPECT_EQ(sheet.cell(3, 7), QStringLiteral("FALSE"));
}

TEST(SpreadsheetReader, ReadsBackOurOwnWorkbookWithInlineStrings)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("导出.xlsx"));
    SheetContent content;
    content.columns = {{"名称", "", -1, 80}, {"重量", "", 3, 80}};
    content.rowCount = 2;
    content.row = [](int r) { return r == 0 ? QVariantList{"圆钢", 1.5} : QVariantList{QVariant(), 2}; };
    ASSERT_TRUE(XlsxWriter::write(path, content));

    const Worksheet sheet = SpreadsheetReader::read(path);
    // The count of 3 includes the title row the writer puts first. The null becomes an empty cell,
    // and the integer 2 reads back as "2".
    EXPECT_EQ(sheet.rowCount(), 3);
    EXPECT_EQ(sheet.row(1), QStringList({"名称", "重量"}));
    EXPECT_EQ(sheet.row(2), QStringList({"圆钢", "1.5"}));
    EXPECT_EQ(sheet.row(3), QStringList({"", "2"}));
}

TEST(SpreadsheetReader, RefusesWhatIsNoReadableSpreadsheetWithAClearMessage)
{
    const QByteArray xlsx = fixtureBytes("sample.xlsx");
    ASSERT_FALSE(xlsx.isEmpty());
    // A header padded with zeros to 8 + 504 = 512 bytes and nothing after it must count as a
    // damaged file. The same header followed by a stream name in two-byte characters must count as
    // encrypted.
    QByteArray oleHeaderOnly("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    oleHeaderOnly.append(504, '\0');
    QByteArray encryptedPackage = oleHeaderOnly;
    encryptedPackage.append(QByteArray("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32));

    struct Case
    {
        const char *what;
        QByteArray content;
        QString fileName;
        QString message;
    };
    // Each case pairs bytes and a file name with the exact message; every message is built from
    // the file name passed in.
    const QList<Case> cases = {
        {"truncated xlsx", fixtureBytes("truncated.xlsx"), "t.xlsx", SpreadsheetMessages::damaged("t.xlsx")},
        {"cut in the middle of the central directory", xlsx.left(xlsx.size() - 30), "c.xlsx",
         SpreadsheetMessages::damaged("c.xlsx")},
        {"empty file", QByteArray(), "e.xlsx", SpreadsheetMessages::empty("e.xlsx")},
        {"text that is no spreadsheet", "hello", "a.pdf", SpreadsheetMessages::notASpreadsheet("a.pdf")},
        {"a zip without workbook", QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'), "z.xlsx",
         SpreadsheetMessages::notASpreadsheet("z.xlsx")},
        {"damaged compound file", oleHeaderOnly, "d.xls", SpreadsheetMessages::damaged("d.xls")},
        {"password-protected workbook", encryptedPackage, "p.xlsx", SpreadsheetMessages::encrypted("p.xlsx")},
        {"csv that is neither UTF-8 nor GB18030", QByteArray("\x81\x20\xFF,\x80", 5), "b.csv",
         SpreadsheetMessages::notASpreadsheet("b.csv")},
        {"csv with nothing in it", "\r\n\r\n", "n.csv", SpreadsheetMessages::empty("n.csv")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.content, c.fileName), c.message);
    }
    // A path that does not exist throws as well, rather than giving an empty sheet.
    EXPECT_THROW(SpreadsheetReader::read(QStringLiteral("/nonexistent/没有.xlsx")), SpreadsheetError);
}

TEST(SpreadsheetReader, CsvKeepsQuotedSeparatorsQuotesAndLineBreaks)
{
    // Four physical lines make three rows because the newline inside quotes belongs to the field,
    // and a doubled quote becomes one quote.
    const Worksheet sheet = SpreadsheetReader::read(
        QByteArray("a,b,c\n\"x,1\",\"say \"\"hi\"\"\",\"two\nlines\"\n,,last"), QStringLiteral("q.csv"));
    EXPECT_EQ(sheet.rowCount(), 3);
    EXPECT_EQ(sheet.row(2), QStringList({"x,1", "say \"hi\"", "two\nlines"}));
    EXPECT_EQ(sheet.row(3), QStringList({"", "", "last"}));
}

TEST(CellText, FiguresAndDaysAsAPersonReadsThem)
{
    using CellText::NumberKind;
    // number gives all round-trip digits, so 0.1 + 0.2 becomes 0.30000000000000004, where
    // DisplayFormat shows 0.3. 1e20 has no exponent, and negative zero has no sign.
    EXPECT_EQ(CellText::number(0.1 + 0.2), QStringLiteral("0.30000000000000004"));
    EXPECT_EQ(CellText::number(1e20), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(CellText::number(-0.0), QStringLiteral("0"));
    EXPECT_EQ(CellText::number(0.000125), QStringLiteral("0.000125"));

    struct FormatCase
    {
        int id;
        QString code;
        NumberKind kind;
    };
    // With an empty code the built-in id decides the kind; from id 164 on, the code text decides.
    // A locale prefix in brackets still yields Date. Quoted text such as "day" after a colour tag
    // does not make a date, and "[h]" counts as a time.
    const QList<FormatCase> formats = {
        {0, "", NumberKind::Plain},          {14, "", NumberKind::Date},
        {22, "", NumberKind::DateTime},      {20, "", NumberKind::Time},
        {31, "", NumberKind::Date},          {164, "General", NumberKind::Plain},
        {165, "#,##0.00", NumberKind::Plain}, {166, "0.00E+00", NumberKind::Plain},
        {167, "[$-804]yyyy\"年\"m\"月\"d\"日\"", NumberKind::Date},
        {168, "[Red]0.00;\"day\"", NumberKind::Plain}, {169, "yyyy-mm-dd hh:mm", NumberKind::DateTime},
        {170, "[h]:mm", NumberKind::Time},
    };
    for (const FormatCase &f : formats)
        EXPECT_EQ(CellText::kindOfFormat(f.id, f.code), f.kind) << f.code.toStdString();

    // The 1900 system counts from serial 1 and the 1904 system from 0. A fraction of .5 adds
    // 12:00:00, a time just under a whole day shows as 00:00:00, and a negative serial comes back
    // as the plain number.
    EXPECT_EQ(CellText::serialDay(46096, NumberKind::Date, false), QStringLiteral("2026-03-15"));
    EXPECT_EQ(CellText::serialDay(1, NumberKind::Date, false), QStringLiteral("1900-01-01"));
    EXPECT_EQ(CellText::serialDay(61, NumberKind::Date, false), QStringLiteral("1900-03-01"));
    EXPECT_EQ(CellText::serialDay(0, NumberKind::Date, true), QStringLiteral("1904-01-01"));
    EXPECT_EQ(CellText::serialDay(46096.5, NumberKind::DateTime, false), QStringLiteral("2026-03-15 12:00:00"));
    EXPECT_EQ(CellText::serialDay(0.99999999, NumberKind::Time, false), QStringLiteral("00:00:00"));
    EXPECT_EQ(CellText::serialDay(-5, NumberKind::Date, false), QStringLiteral("-5"));
}
