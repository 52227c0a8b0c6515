#pragma once

#include "core/dashboard/DashboardFigures.h"
#include "gui/dashboard/DashboardDetail.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QToolBar;

namespace kesvar {
struct Session;
}

namespace kesvar::gui {

class ChangeFollower;
class ChartView;
class DashboardCard;

// 经营概况: the number cards and the four charts of the business as of a day, for all warehouses
// or one. A child window with its tab; it loads when opened, when the conditions change, on
// "刷新" and when this program commits a change to what it shows. A click on a card or a bar asks
// for the window behind the figure.
class TFrm_Dashboard : public QWidget
{
    Q_OBJECT
public:
    explicit TFrm_Dashboard(Session &session, QWidget *parent = nullptr);
    ~TFrm_Dashboard() override;

    QDateEdit *dateBox() const { return m_date; }
    QComboBox *warehouseBox() const { return m_warehouse; }
    DashboardFilter filter() const;
    const DashboardSnapshot &snapshot() const { return m_snapshot; }
    DashboardCard *card(const QString &key) const { return m_cards.value(key); }
    ChartView *chartView(render::DashboardLayout::Chart chart) const;

public slots:
    void reload();
    void print();
    // Asks for a file and writes the page there (PDF, or a PNG image by its filter).
    void exportPage();

signals:
    void detailRequested(const kesvar::gui::DashboardDetail &detail);
    void statusMessage(const QString &text);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showSnapshot();

    Session &m_session;
    QToolBar *m_toolBar;
    QDateEdit *m_date;
    QComboBox *m_warehouse;
    QGridLayout *m_cardLayout;
    QHash<QString, DashboardCard *> m_cards;
    QList<ChartView *> m_charts; // in the order of DashboardLayout::charts()
    ChangeFollower *m_follower;
    DashboardSnapshot m_snapshot;
};

} // namespace kesvar::gui
