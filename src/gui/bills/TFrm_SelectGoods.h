#pragma once

#include "core/bills/BillProduct.h"
#include "core/data/RowSet.h"

#include "gui/bills/PickerDialog.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTimer;

namespace kesvar {
struct Session;
}

namespace kesvar::gui {

class DataGrid;

// 钢材资料选择: search the products, collect a selection, hand it to the bill ("添加到单据" accepts).
// It opens with the cursor in the code box. Typing in the name, code or quick-code box searches at
// once; Enter in a box moves to the products found, Enter there hands the highlighted one (with any
// collected by Insert before) to the bill, typing there goes back to the box, and Esc closes.
class TFrm_SelectGoods : public PickerDialog
{
    Q_OBJECT
public:
    explicit TFrm_SelectGoods(Session &session, QWidget *parent = nullptr);

    // The products collected, in the order they were added (after "添加到单据").
    QList<BillProduct> selectedProducts() const;
    DataGrid *availableGrid() const { return m_available; }
    DataGrid *selectionGrid() const { return m_selection; }
    QLineEdit *nameBox() const { return m_name; }
    QLineEdit *codeBox() const { return m_code; }
    QLineEdit *quickCodeBox() const { return m_quickCode; }

    // Starts with what the clerk typed in the bill: in the code box when codes contain it, else in
    // the quick-code box when quick codes do, else in the name box; searched, with the cursor after it.
    void startWith(const QString &typed);

    std::function<void(const QString &message)> inform;

public slots:
    void search() override;
    void refresh() override;
    void clearCriteria() override;
    void addCurrentToSelection();
    void removeFromSelection();
    void addToBill();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showSelection();
    bool isChosen(int availableRow) const;

    QLineEdit *m_code, *m_quickCode, *m_name, *m_spec;
    QComboBox *m_grade, *m_material, *m_origin;
    QCheckBox *m_disabled;
    QTimer *m_typing;
    QLineEdit *m_lastBox; // the search box typed in last
    DataGrid *m_available;
    DataGrid *m_selection;
    RowSet m_chosen; // rows of the available list that were added
};

} // namespace kesvar::gui
