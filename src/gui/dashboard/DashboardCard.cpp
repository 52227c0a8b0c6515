/*
 * A clickable frame showing a caption, a large bold figure and a comparison line, with both figure
 * texts formatted by render::DashboardLayout according to the card key. The key is fixed when the
 * card is built; it is part of the object name and is sent with clicked.
 */
#include "gui/dashboard/DashboardCard.h"

#include "render/DashboardLayout.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace kesvar::gui {

DashboardCard::DashboardCard(const QString &key, QWidget *parent)
    : QFrame(parent)
    , m_key(key)
    , m_caption(new QLabel(this))
    , m_value(new QLabel(this))
    , m_previous(new QLabel(this))
{
    setObjectName(QStringLiteral("Card_") + key);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setCursor(Qt::PointingHandCursor);
    QFont big = m_value->font();
    // The figure is drawn at 1.6 times the labels' font size, for example 14.4 pt from 9 pt.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    m_value->setFont(big);
    // The placeholder-text role draws the comparison line dimmer than the figure.
    m_previous->setForegroundRole(QPalette::PlaceholderText);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_value);
    layout->addWidget(m_previous);
}

void DashboardCard::show(const QString &caption, const QVariant &value, const QVariant &previous)
{
    m_caption->setText(caption);
    // Both texts are formatted from the key, so the same value can read differently on different
    // cards; previousText also receives the current value to compare it with.
    m_value->setText(render::DashboardLayout::valueText(m_key, value));
    m_previous->setText(render::DashboardLayout::previousText(m_key, value, previous));
}

QString DashboardCard::valueText() const
{
    return m_value->text();
}

void DashboardCard::mouseReleaseEvent(QMouseEvent *event)
{
    // clicked is emitted only when the left button is released inside the card, so dragging off
    // the card cancels it; the base handler still runs.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(m_key);
    QFrame::mouseReleaseEvent(event);
}

} // namespace kesvar::gui
