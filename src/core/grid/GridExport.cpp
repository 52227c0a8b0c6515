/*
 * Prepares what a grid shows for writing to a workbook. sheet() maps each grid column to a dataset
 * column once, then hands the writer a per-row callback that reads cells through that map and the
 * row order, turning dates and yes/no values into display text. Footer sums come from columnSum
 * over all rows. write() joins sheet() to XlsxWriter::write. listRows loads product or partner
 * rows with their stored grid's shown columns, falling back to columnsOf.
 */
#include "core/grid/GridExport.h"

#include "core/data/Database.h"
#include "core/data/DbError.h"
#include "core/grid/GridFormat.h"
#include "core/grid/GridMetadata.h"
#include "core/masterdata/MasterListColumns.h"

namespace kesvar::GridExport {

void checkExportable(bool datasetLoaded, int rowCount)
{
    if (!datasetLoaded)
        throw RuleError(QStringLiteral("数据没有显示不能导出成Excel文件!"));
    if (rowCount <= 0)
        throw RuleError(QStringLiteral("没有数据,不能导出成Excel文件!"));
}

QString completeFileName(const QString &typed)
{
    QString name = typed.trimmed();
    // The check is case-sensitive and matches anywhere: "a.xls" and "a.xlsx" stay as typed, while
    // "a.XLS" becomes "a.XLS.xlsx".
    if (!name.contains(QLatin1String(".xls")))
        name += QStringLiteral(".xlsx");
    return name;
}

QString openFileQuestion(const QString &fileName)
{
    return QStringLiteral("文件\"") + fileName + QStringLiteral("\"已建立，是否打开文件？");
}

double columnSum(const RowSet &rows, int column)
{
    double sum = 0;
    // A negative column, meaning the field is absent, sums to 0.
    if (column < 0)
        return sum;
    for (int r = 0; r < rows.rowCount(); ++r)
        sum += GridFormat::toNumber(rows.value(r, column));
    return sum;
}

SheetContent sheet(const RowSet &rows, const QList<GridColumn> &columns, const SoftInfo &options,
                   const QList<int> &order, const QString &dateFormat)
{
    QList<int> decimals;
    for (const GridColumn &c : columns)
        decimals.append(GridFormat::decimalsFor(c.dotSize, options));
    return sheet(rows, columns, decimals, order, dateFormat);
}

SheetContent sheet(const RowSet &rows, const QList<GridColumn> &columns, const QList<int> &decimals,
                   const QList<int> &order, const QString &dateFormat)
{
    SheetContent content;
    QList<int> source; // dataset column of each sheet column, -1 when the dataset lacks the field
    bool anySum = false;
    for (int i = 0; i < columns.size(); ++i) {
        const GridColumn &c = columns.at(i);
        SheetColumn sc;
        sc.title = c.ownTitle();
        sc.groupTitle = c.groupTitle();
        sc.decimals = decimals.value(i, GridFormat::NoDecimals);
        sc.widthPixels = c.width;
        content.columns.append(sc);
        // Looked up once here, not for each row; -1 when the rows lack the field.
        source.append(rows.columnIndex(c.field));
        anySum = anySum || c.sumField;
    }
    content.rowCount = rows.rowCount();
    // `rows` is captured by reference, so the RowSet passed in must still exist whenever
    // content.row is called. The column map, order and date format are copied into the callback.
    content.row = [&rows, source, order, dateFormat](int r) {
        // When not empty, `order` must hold at least rowCount entries, because sheet row r reads
        // order.at(r).
        const int dataRow = order.isEmpty() ? r : order.at(r);
        QVariantList cells;
        cells.reserve(source.size());
        for (int column : source) {
            QVariant value = column < 0 ? QVariant() : rows.value(dataRow, column);
            // Dates and yes/no values are written as the grid shows them.
            if (value.typeId() == QMetaType::Bool || GridFormat::dayOf(value).isValid())
                value = GridFormat::displayText(value, GridFormat::NoDecimals, dateFormat);
            cells.append(value);
        }
        return cells;
    };
    if (anySum) {
        // The footer covers all rows, whatever their order, and leaves cells empty for columns
        // that do not sum.
        for (int i = 0; i < columns.size(); ++i)
            content.footer.append(columns.at(i).sumField ? QVariant(columnSum(rows, source.at(i))) : QVariant());
    }
    return content;
}

bool write(const QString &filePath, const RowSet &rows, const QList<GridColumn> &columns, const SoftInfo &options,
           const XlsxWriter::Progress &progress)
{
    return XlsxWriter::write(filePath, sheet(rows, columns, options), progress);
}

ListExport listRows(Database &db, ListKind kind, bool disabled)
{
    const bool products = kind == ListKind::Products;
    ListExport list;
    // A null flag counts as false, so those rows are in use; passing `disabled` true selects the
    // disabled rows instead.
    list.rows = db.select(products ? QStringLiteral("SELECT * FROM T_Goods WHERE COALESCE(flag, FALSE) = ? ORDER BY GoodsID DESC")
                                   : QStringLiteral("SELECT * FROM T_Custom WHERE COALESCE(flag, FALSE) = ? ORDER BY CustCode"),
                          {disabled});
    list.columns = GridMetadata(db).shownColumns(products ? declared<ProductListColumns>().gridKey()
                                                          : declared<PartnerListColumns>().gridKey());
    // When no grid rows are stored as shown, every table column is exported, titled by its name.
    if (list.columns.isEmpty())
        list.columns = columnsOf(list.rows);
    return list;
}

QList<GridColumn> columnsOf(const RowSet &rows)
{
    QList<GridColumn> columns;
    for (const QString &name : rows.columns()) {
        GridColumn c;
        c.field = name;
        c.title = name;
        columns.append(c);
    }
    return columns;
}

} // namespace kesvar::GridExport
