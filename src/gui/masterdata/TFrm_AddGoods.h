#pragma once

#include "core/masterdata/Products.h"
#include "gui/masterdata/MasterEditor.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

namespace kesvar {
struct Session;
}

namespace kesvar::gui {

class DataGrid;
class NumberEdit;

// The product editor: one product with its opening stock per warehouse (grid key "DepotStart").
// The opening-stock grid follows the product in the boxes: loaded with a product (opening in edit
// mode, Prior, Next, Cancel), and every warehouse with empty cells for a new one (New, and after an
// add), so one product's opening stock is never saved again under the next.
class TFrm_AddGoods : public MasterEditor
{
    Q_OBJECT
public:
    TFrm_AddGoods(Session &session, RecordCursor &cursor, bool addMode, QWidget *parent = nullptr);

    QLineEdit *Edit_GoodsCode = nullptr;
    QLineEdit *Edit_BarCode = nullptr;
    QComboBox *Combo_goodstype = nullptr;
    QLineEdit *Edit_GoodsName = nullptr;
    QLineEdit *Edit_GoodsUnit = nullptr;
    QComboBox *Combo_GoodsCz = nullptr;
    QComboBox *Combo_GoodsCd = nullptr;
    NumberEdit *Edit_Dprice = nullptr;
    QDateEdit *DE_DDate = nullptr;
    NumberEdit *Edit_Gprice = nullptr;
    QDateEdit *DE_Gdate = nullptr;
    NumberEdit *Edit_UpNum = nullptr;
    NumberEdit *Edit_DownNum = nullptr;
    QComboBox *Combo_Unit = nullptr;
    NumberEdit *Edit_Hxl = nullptr;
    QLineEdit *Edit_GoodWz = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QCheckBox *CB_Copy = nullptr;
    DataGrid *DBGridEh1 = nullptr;

protected:
    void resetToDefaults() override;
    void prepareNew() override;
    void loadRow(const RowSet &rows, int row) override;
    void save(bool asNew) override;
    void afterAdd() override;

private:
    QWidget *buildBody();
    void fillSuggestions();
    void showProduct(const Product &product);
    Product collect() const;
    QList<OpeningStock> collectOpening() const;
    void loadOpeningStock();

    Session &m_session;
};

} // namespace kesvar::gui
