#include "core/grid/GridDefaults.h"

#include "core/accounts/AccountColumns.h"
#include "core/data/DbError.h"
#include "core/stats/StatsColumns.h"
#include "core/stock/StockReportColumns.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kesvar {

QList<GridColumn> GridLayout::columns() const
{
    QList<GridColumn> columns;
    columns.reserve(entries.size());
    for (const Entry &entry : entries)
        columns << entry.column;
    return columns;
}

namespace {

// The grids that are no report's: their layouts are files, one per grid key.
const QString kLayoutFolder = QStringLiteral(":/core/resources/fieldshow");

// The declared reports and lists that a stored grid shows.
QList<const ColumnSet *> declaredGrids()
{
    QList<const ColumnSet *> grids{&declared<StockQueryColumns>(), &declared<AlarmColumns>(), &declared<LedgerColumns>(),
                                   &declared<StockSummaryColumns>(), &declared<BusinessDetailColumns>(),
                                   &declared<SalesRankingColumns>(), &declared<BalanceColumns>(),
                                   &declared<StatementColumns>(), &declared<AgeingColumns>(), &declared<PaymentColumns>()};
    for (const SummarySubject subject : {SummarySubject::Partner, SummarySubject::Product, SummarySubject::Salesperson})
        for (const StatsMode mode : {StatsMode::Purchase, StatsMode::Sales, StatsMode::All})
            grids << &businessSummaryColumns(subject, mode);
    return grids;
}

GridLayout readLayoutFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("grid layout missing: %1").arg(path));
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        throw DbError(QStringLiteral("grid layout %1: %2").arg(path, error.errorString()));
    const QJsonObject object = doc.object();
    GridLayout layout;
    layout.key = object.value(QStringLiteral("key")).toString();
    int position = 0;
    for (const QJsonValue &value : object.value(QStringLiteral("columns")).toArray()) {
        const QJsonObject c = value.toObject();
        GridColumn column;
        column.field = c.value(QStringLiteral("Field")).toString();
        column.title = c.value(QStringLiteral("Name")).toString();
        column.showId = position++;
        column.width = c.value(QStringLiteral("Width")).toInt(80);
        column.shown = c.value(QStringLiteral("show")).toBool(true);
        column.sumField = c.value(QStringLiteral("SumField")).toInt() == 1;
        column.dotSize = c.value(QStringLiteral("DotSize")).toInt();
        column.showButton = c.value(QStringLiteral("ShowButton")).toInt() == 1;
        column.combo = c.value(QStringLiteral("combo")).toInt() == 1;
        column.comTable = c.value(QStringLiteral("com_table")).toString();
        const int showUp = c.value(QStringLiteral("ShowUp")).toInt();
        column.sortMark = showUp == 1 ? SortMark::Up : showUp == 2 ? SortMark::Down : SortMark::None;
        layout.entries.append({column, c.value(QStringLiteral("FormerName")).toString()});
    }
    return layout;
}

} // namespace

namespace GridDefaults {

GridColumn column(const ColumnSpec &spec, int position)
{
    GridColumn c;
    c.field = spec.key;
    c.title = spec.title;
    c.showId = position;
    c.width = spec.width;
    c.shown = !spec.hidden;
    c.sumField = spec.sum;
    c.dotSize = int(spec.decimals);
    return c;
}

GridLayout layout(const ColumnSet &declaration)
{
    GridLayout layout;
    layout.key = declaration.gridKey();
    for (const Column &c : declaration.gridOrder())
        layout.entries.append({column(c.spec(), int(layout.entries.size())), c.spec().formerTitle});
    return layout;
}

QList<GridColumn> shownColumns(const ColumnSet &declaration)
{
    QList<GridColumn> shown;
    for (const GridColumn &c : layout(declaration).columns())
        if (c.shown)
            shown << c;
    return shown;
}

QList<GridLayout> all()
{
    QList<GridLayout> layouts;
    for (const ColumnSet *declaration : declaredGrids())
        layouts << layout(*declaration);
    const QStringList files = QDir(kLayoutFolder).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        layouts << readLayoutFile(kLayoutFolder + QLatin1Char('/') + file);
    return layouts;
}

} // namespace GridDefaults
} // namespace kesvar
