#pragma once

#include <QFrame>
#include <QVariant>

class QLabel;

namespace kesvar::gui {

// One number card of the dashboard: caption, figure and the comparison with last month's same
// days. A click asks for the window behind the figure.
class DashboardCard : public QFrame
{
    Q_OBJECT
public:
    explicit DashboardCard(const QString &key, QWidget *parent = nullptr);

    QString key() const { return m_key; }
    void show(const QString &caption, const QVariant &value, const QVariant &previous);
    QString valueText() const;

signals:
    void clicked(const QString &key);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_key;
    QLabel *m_caption;
    QLabel *m_value;
    QLabel *m_previous;
};

} // namespace kesvar::gui
