#pragma once

#include "core/dashboard/DashboardFigures.h"

#include <QPalette>
#include <QRectF>
#include <QString>

class QPainter;

namespace kesvar::render {

// The dashboard as one landscape A4 page: title and conditions, the cards in a row, the four
// charts two by two. Charts are Qt charts, so painting needs a QApplication.
class DashboardPage
{
public:
    explicit DashboardPage(const DashboardSnapshot &snapshot, const QPalette &palette = QPalette())
        : m_snapshot(snapshot), m_palette(palette) {}

    // Paints into `page` (device coordinates of the painter).
    void paint(QPainter &painter, const QRectF &page) const;

    // Writes the page as a PDF whose text layer reads as printed; false when the file cannot be
    // written (an earlier file of that name is then left as it was).
    bool writePdf(const QString &filePath) const;

private:
    void paintCard(QPainter &painter, const QRectF &box, int row) const;

    const DashboardSnapshot &m_snapshot;
    QPalette m_palette;
};

} // namespace kesvar::render
