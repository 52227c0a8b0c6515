#include "render/ChartBuilder.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLineSeries>
#include <QPen>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <iterator>
#include <limits>

namespace kesvar::render {

namespace {

// The range of one value axis over what it shows, always including 0 so that bars stand on it.
struct Range
{
    double low = 0;
    double high = 0;

    void take(double value)
    {
        low = std::min(low, value);
        high = std::max(high, value);
    }
};

QValueAxis *valueAxis(const QString &title, const Range &range, const QFont &font, const QBrush &text)
{
    auto *axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setTitleFont(font);
    axis->setTitleBrush(text);
    axis->setLabelsFont(font);
    axis->setLabelsBrush(text);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setRange(range.low, range.high > range.low ? range.high : range.low + 1);
    axis->applyNiceNumbers();
    return axis;
}

// A category label of at most MaxLabel characters, a longer one cut with an ellipsis: product
// names run to thirty characters and would leave no room for the bars.
QString shortLabel(const QString &text)
{
    constexpr int MaxLabel = 12;
    return text.size() <= MaxLabel ? text : text.left(MaxLabel - 1) + QChar(0x2026);
}

} // namespace

QColor ChartBuilder::seriesColour(int i)
{
    // Blue, orange, green, red, purple, brown: neighbours differ in hue, so a line drawn over bars
    // never takes a bar's colour (the chart's theme colours bars and lines each from its own count).
    static const QColor colours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e), QColor(0x2c, 0xa0, 0x2c),
                                     QColor(0xd6, 0x27, 0x28), QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b)};
    constexpr int count = int(std::size(colours));
    return colours[((i % count) + count) % count];
}

QFont ChartBuilder::chartFont(double pointSize)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"),
                      QStringLiteral("Microsoft YaHei"), QStringLiteral("SimSun")});
    font.setPointSizeF(pointSize);
    // As in the reports: no glyph alternates a PDF's text layer could not name.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QList<int> ChartBuilder::allRows(const RowSet &rows)
{
    QList<int> all;
    for (int r = 0; r < rows.rowCount(); ++r)
        all << r;
    return all;
}

QList<int> ChartBuilder::rowsShown(const ChartSpec &spec, const QList<int> &rowOrder)
{
    QList<int> shown = rowOrder;
    if (spec.maxCategories > 0 && shown.size() > spec.maxCategories)
        shown.resize(spec.maxCategories);
    return shown;
}

QChart *ChartBuilder::build(const RowSet &rows, const ChartSpec &spec, const QList<int> &rowOrder) const
{
    const QList<int> shown = rowsShown(spec, rowOrder);
    const QBrush text = m_palette.brush(QPalette::Text);
    QFont titleFont = m_font;
    titleFont.setBold(true);
    titleFont.setPointSizeF(m_font.pointSizeF() + 2);

    auto *chart = new QChart;
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundBrush(m_palette.brush(QPalette::Base));
    chart->setTitle(spec.title);
    chart->setTitleFont(titleFont);
    chart->setTitleBrush(text);
    chart->legend()->setFont(m_font);
    chart->legend()->setLabelBrush(text);
    chart->legend()->setAlignment(Qt::AlignBottom);

    // A category axis keeps one of equal labels (two products of one name), which would shift every
    // later bar: a repeated label is numbered, after a long one was shortened.
    QStringList categories;
    const int label = rows.columnIndex(spec.categoryColumn);
    for (int r : shown) {
        const QString text = shortLabel(label < 0 ? QString() : rows.value(r, label).toString());
        QString unique = text;
        for (int n = 2; categories.contains(unique); ++n)
            unique = QStringLiteral("%1 (%2)").arg(text).arg(n);
        categories << unique;
    }

    Range left, right;
    QAbstractBarSeries *bars = nullptr;
    QList<QLineSeries *> lines;
    QList<bool> linesRight;
    for (int index = 0; index < int(spec.series.size()); ++index) {
        const ChartSeries &s = spec.series.at(index);
        const QColor colour = seriesColour(index);
        const int column = rows.columnIndex(s.column);
        QList<double> values;
        for (int r : shown)
            values << (column < 0 ? 0.0 : rows.value(r, column).toDouble());
        Range &range = s.secondAxis ? right : left;
        for (double v : values)
            range.take(v);
        if (s.kind == ChartSeries::Kind::Bars) {
            if (!bars)
                bars = spec.stacked ? static_cast<QAbstractBarSeries *>(new QStackedBarSeries)
                                    : static_cast<QAbstractBarSeries *>(new QBarSeries);
            auto *set = new QBarSet(s.title);
            set->setLabelFont(m_font);
            set->setColor(colour);
            set->setBorderColor(colour);
            for (double v : values)
                set->append(v);
            bars->append(set);
        } else {
            auto *line = new QLineSeries;
            line->setName(s.title);
            line->setPointsVisible(true);
            QPen pen(colour);
            pen.setWidth(2);
            line->setPen(pen);
            for (int i = 0; i < int(values.size()); ++i)
                line->append(i, values.at(i));
            lines << line;
            linesRight << s.secondAxis;
        }
    }
    if (spec.stacked && bars) {
        // a stack reaches the sum of its positive parts, and of its negative ones below 0
        Range stacks;
        for (int i = 0; i < int(shown.size()); ++i) {
            double up = 0, down = 0;
            for (QBarSet *set : bars->barSets())
                (set->at(i) >= 0 ? up : down) += set->at(i);
            stacks.take(up);
            stacks.take(down);
        }
        left.take(stacks.low);
        left.take(stacks.high);
    }

    auto *categoryAxis = new QBarCategoryAxis;
    categoryAxis->append(categories);
    categoryAxis->setLabelsFont(m_font);
    categoryAxis->setLabelsBrush(text);
    // A year of months or a list of products does not fit side by side. The axis would cut every
    // label to its category's width ("2026-…"), and hides a slanted one that reaches past the plot's
    // edge (the first and the last month); upright, a shortened label fits whole.
    if (categories.size() > 6) {
        categoryAxis->setLabelsAngle(-90);
        categoryAxis->setTruncateLabels(false);
    }
    chart->addAxis(categoryAxis, Qt::AlignBottom);
    QValueAxis *leftAxis = valueAxis(spec.valueAxisTitle, left, m_font, text);
    chart->addAxis(leftAxis, Qt::AlignLeft);
    QValueAxis *rightAxis = nullptr;
    if (linesRight.contains(true)) {
        rightAxis = valueAxis(spec.secondAxisTitle, right, m_font, text);
        chart->addAxis(rightAxis, Qt::AlignRight);
    }
    if (bars) {
        chart->addSeries(bars);
        bars->attachAxis(categoryAxis);
        bars->attachAxis(leftAxis);
    }
    for (int i = 0; i < int(lines.size()); ++i) {
        chart->addSeries(lines.at(i));
        lines.at(i)->attachAxis(categoryAxis);
        lines.at(i)->attachAxis(linesRight.at(i) ? rightAxis : leftAxis);
    }
    return chart;
}

} // namespace kesvar::render
