#pragma once

#include "core/dashboard/DashboardFigures.h"
#include "render/ChartSpec.h"

#include <QList>
#include <QString>

namespace kesvar::render {

// What the dashboard shows and how, shared by its window and its printed page: the four charts
// and the texts of the cards.
namespace DashboardLayout {

// The title "经营概况" and the line under it: "仓库：全部仓库　日期：2026-12-11".
QString title();
QString conditions(const DashboardFilter &filter);

// The charts, each over the row set of its DashboardFigures call.
enum class Chart { MonthlyBusiness, WarehouseStock, TopProducts, MonthlyMargin };
QList<Chart> charts();
ChartSpec spec(Chart chart);
const RowSet &rowsOf(const DashboardSnapshot &snapshot, Chart chart);

// A card's figure as shown: amounts and weights with two decimals and grouped thousands, counts
// whole.
QString valueText(const QString &key, const QVariant &value);
// The comparison under a card: "上月同期 12,345.00（+8.2%）"; empty for a card without one.
QString previousText(const QString &key, const QVariant &value, const QVariant &previous);

} // namespace DashboardLayout
} // namespace kesvar::render
