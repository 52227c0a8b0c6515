#pragma once

#include <QList>
#include <QString>

namespace kesvar::render {

// One figure of a chart: a column of the rows, drawn as bars or as a line, on the value axis at
// the left or on the second one at the right (tonnage beside amounts).
struct ChartSeries
{
    enum class Kind { Bars, Line };

    QString column;
    QString title;
    Kind kind = Kind::Bars;
    bool secondAxis = false;
};

// How rows become a chart: one category per row (its label from `categoryColumn`, a long one cut
// to twelve characters), in the order of the rows, with one value per row for each series.
struct ChartSpec
{
    QString title;
    QString categoryColumn;
    QList<ChartSeries> series;
    bool stacked = false;        // bars of one category on top of each other
    QString valueAxisTitle;
    QString secondAxisTitle;
    int maxCategories = 0;       // 0: every row; else the first rows only
};

} // namespace kesvar::render
