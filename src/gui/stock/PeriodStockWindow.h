#pragma once

#include "gui/stock/StockWindow.h"

class QLineEdit;

namespace kesvar::gui {

// The ledger and the summary: a period (first day of the month to today), warehouse, steel grade
// and product code, and a print through the report's template with these conditions in its title.
class PeriodStockWindow : public StockWindow
{
    Q_OBJECT
public:
    StockFilter conditions() const;
    QDateEdit *fromBox() const { return m_from; }
    QDateEdit *toBox() const { return m_to; }
    QComboBox *warehouseBox() const { return m_depot; }
    QLineEdit *codeBox() const { return m_code; }

protected:
    PeriodStockWindow(Session &session, QWidget *parent);
    void buildPeriod(const Setup &setup);
    void clearConditions() override;

    // The conditions of the rows shown (the print's title says what was asked for).
    const StockFilter &shownConditions() const { return m_shown; }
    void remember(const StockFilter &filter) { m_shown = filter; }

private:
    QDateEdit *m_from;
    QDateEdit *m_to;
    QComboBox *m_depot;
    QComboBox *m_grade;
    QLineEdit *m_code;
    StockFilter m_shown;
};

} // namespace kesvar::gui
