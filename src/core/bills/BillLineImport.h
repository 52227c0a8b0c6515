#pragma once

#include "core/bills/BillLine.h"

#include <QList>
#include <QString>

namespace kesvar {

class Database;
class Worksheet;

// A sheet row that was not imported, with the reason to show the user.
struct RowProblem
{
    int row = 0; // as the spreadsheet numbers it
    QString reason;
};

struct ImportedLines
{
    QList<BillLine> lines;
    QList<RowProblem> problems;
    int skipped = 0; // rows with an empty first cell
};

// Bill lines from a delivery list: row 1 holds titles; every later row whose first cell is not
// empty becomes one line, read from its columns
//   1 product code, 2 name, 3 specification, 4 material, 5 origin, 6 pricing basis ("数量" prices
//   by count, anything else by weight), 7 unit, 8 price, 9 count, 10 weight, 11 not read, 12 remark.
// Each line is completed from its product as a picked line is (texts the sheet leaves empty, the
// proposed price when the price cell is empty, the cost price: the stock average for a sales
// delivery), and gets the ratio 1. A row naming no known product, or whose price, count or weight
// is not a plain number, is not imported and is listed with its reason; the other rows still are.
namespace BillLineImport {

ImportedLines read(const Database &db, const Worksheet &sheet, const QString &billType, const QString &partner);

// "已导入 N 条明细，以下 M 行没有导入：" and one line per problem; empty when nothing needs telling.
QString report(const ImportedLines &imported);

} // namespace BillLineImport
} // namespace kesvar
