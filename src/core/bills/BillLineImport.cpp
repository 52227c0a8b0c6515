/*
 * Reads sheet rows into bill lines. A row needs a product code, a known product and parseable
 * figures; only then is it built through BillLineFactory and overlaid with the sheet's texts and
 * figures. Rejected rows go to problems with their sheet row number, and report turns the result
 * into the message for the user.
 */
#include "core/bills/BillLineImport.h"

#include "core/bills/BillEntry.h"
#include "core/bills/BillLineFactory.h"
#include "core/bills/BillProduct.h"
#include "core/bills/BillTypes.h"
#include "core/spreadsheet/Worksheet.h"

#include <cmath>
#include <optional>

namespace kesvar::BillLineImport {

namespace {

// Code is 1, so each enumerator is the sheet's 1-based column number; Ignored stands for column
// 11, which is never read.
enum Column { Code = 1, Name, Spec, Material, Origin, Basis, Unit, Price, Count, Weight, Ignored, Remark };

// A figure typed plainly; empty text is "no figure", other text that is no number an error.
std::optional<double> figure(const QString &text, bool &ok)
{
    const QString trimmed = text.trimmed();
    ok = true;
    if (trimmed.isEmpty())
        return std::nullopt;
    const double value = trimmed.toDouble(&ok);
    // A text that parses to an infinite or NaN value counts as not a number.
    ok = ok && std::isfinite(value);
    if (!ok)
        return std::nullopt;
    return value;
}

QString notANumber(const QString &title, const QString &text)
{
    return QStringLiteral("%1“%2”不是数字").arg(title, text.trimmed());
}

// The sheet's text where it has one, else what the product gave the line.
void take(QString &field, const QString &text)
{
    if (!text.trimmed().isEmpty())
        field = text.trimmed();
}

} // namespace

ImportedLines read(const Database &db, const Worksheet &sheet, const QString &billType, const QString &partner)
{
    ImportedLines result;
    const BillTypeInfo *type = BillTypes::find(billType);
    // Row 1 holds titles, so reading starts at row 2; rows with an empty code are only counted as
    // skipped and are never reported.
    for (int r = 2; r <= sheet.rowCount(); ++r) {
        const QString code = sheet.cell(r, Code).trimmed();
        if (code.isEmpty()) {
            ++result.skipped;
            continue;
        }
        const std::optional<BillProduct> product = BillProducts::find(db, code);
        if (!product) {
            result.problems.append({r, BillEntry::unknownProductMessage(code)});
            continue;
        }
        // All three figures are checked first, so one problem entry names every bad cell in the
        // row.
        bool priceOk = false, countOk = false, weightOk = false;
        const std::optional<double> price = figure(sheet.cell(r, Price), priceOk);
        const std::optional<double> count = figure(sheet.cell(r, Count), countOk);
        const std::optional<double> weight = figure(sheet.cell(r, Weight), weightOk);
        QStringList wrong;
        if (!priceOk)
            wrong << notANumber(QStringLiteral("单价"), sheet.cell(r, Price));
        if (!countOk)
            wrong << notANumber(QStringLiteral("数量"), sheet.cell(r, Count));
        if (!weightOk)
            wrong << notANumber(QStringLiteral("重量"), sheet.cell(r, Weight));
        if (!wrong.isEmpty()) {
            result.problems.append({r, wrong.join(QStringLiteral("，"))});
            continue;
        }

        // Any basis other than "数量" prices by weight; an empty one is shown as what it means.
        QString basis = sheet.cell(r, Basis).trimmed();
        if (basis.isEmpty())
            basis = BillLine::ByWeight;
        // A non-empty basis is always passed, so the remembered price is proposed only if it was
        // remembered under that basis.
        BillLine line = BillLineFactory::newLine(db, *product, billType, partner, basis);
        take(line.goodsName, sheet.cell(r, Name));
        take(line.goodsUnit, sheet.cell(r, Spec));
        take(line.goodsCz, sheet.cell(r, Material));
        take(line.goodsCd, sheet.cell(r, Origin));
        take(line.units, sheet.cell(r, Unit));
        if (price) {
            line.setPrice(*price);
            // An unknown bill type counts as one that does not take its cost from stock.
            if (!type || !type->costFromStock())
                line.cbprice = *price;
        }
        // The figures are set as typed, with no ratio coupling; the ratio is then forced to 1,
        // whatever the product holds.
        line.setNumber(count.value_or(0));
        line.setWeight(weight.value_or(0));
        line.hxl = 1;
        line.memo = sheet.cell(r, Remark);
        result.lines.append(line);
    }
    return result;
}

QString report(const ImportedLines &imported)
{
    if (imported.problems.isEmpty())
        return imported.lines.isEmpty() ? QStringLiteral("文件中没有可以导入的明细行。") : QString();
    QStringList text;
    text << QStringLiteral("已导入 %1 条明细，以下 %2 行没有导入：")
                .arg(imported.lines.size())
                .arg(imported.problems.size());
    for (const RowProblem &p : imported.problems)
        text << QStringLiteral("第 %1 行：%2").arg(p.row).arg(p.reason);
    return text.join(QLatin1Char('\n'));
}

} // namespace kesvar::BillLineImport
