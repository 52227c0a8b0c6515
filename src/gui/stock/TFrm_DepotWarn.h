#pragma once

#include "gui/stock/StockWindow.h"

namespace kesvar::gui {

// 库存报警: current stock beside each product's limits; rows at or beyond a limit are coloured.
class TFrm_DepotWarn : public StockWindow
{
    Q_OBJECT
public:
    explicit TFrm_DepotWarn(Session &session, QWidget *parent = nullptr);

    QComboBox *warehouseBox() const { return m_depot; }

    static const QColor LowColour;  // red
    static const QColor HighColour; // sky blue

protected:
    Query query() override;
    void clearConditions() override;
    QString printedConditions() const override;

private:
    QComboBox *m_depot;
};

} // namespace kesvar::gui
