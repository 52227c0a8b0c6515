#pragma once

#include "core/data/RowSet.h"
#include "render/ChartSpec.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPalette>

class QChart;

namespace kesvar::render {

// Turns rows into a Qt chart, coloured and lettered like the program: the palette's base and text
// colours, the CJK font of its reports and windows. Creating a chart needs a QApplication.
class ChartBuilder
{
public:
    ChartBuilder(const QPalette &palette, const QFont &font) : m_palette(palette), m_font(font) {}

    // A new chart (owned by the caller) of the rows `rowOrder` of `rows`, in that order, as `spec`
    // says.
    QChart *build(const RowSet &rows, const ChartSpec &spec, const QList<int> &rowOrder) const;
    QChart *build(const RowSet &rows, const ChartSpec &spec) const { return build(rows, spec, allRows(rows)); }

    // The rows a chart shows, in order: `rowOrder` cut to the ChartSpec's maximum. Index i of a series'
    // values belongs to row rowsShown(...)[i].
    static QList<int> rowsShown(const ChartSpec &spec, const QList<int> &rowOrder);
    static QList<int> allRows(const RowSet &rows);

    // The colour of a chart's i-th series (in the order of its ChartSpec), bars and lines alike:
    // each series of a chart its own, far apart from the others, readable on a light base.
    static QColor seriesColour(int i);

    // The font charts and the dashboard page letter with: a CJK sans-serif at `pointSize`.
    static QFont chartFont(double pointSize = 9);

private:
    QPalette m_palette;
    QFont m_font;
};

} // namespace kesvar::render
