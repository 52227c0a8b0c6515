/*
 * Declares the partner list window. Its search widgets are public members that the constructor
 * fills, and its protected overrides supply MasterListWindow with the partner rows, search,
 * disable, removal and editor hooks. m_openInstance registers the object so that openInstance()
 * can return it.
 */
#pragma once

#include "gui/app/OpenInstance.h"
#include "gui/masterdata/MasterListWindow.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace kesvar::gui {

// The partner list "往来单位资料" (grid key "Custom"). Only the code is searched by containment;
// the other boxes must hold the whole text.
class TFrm_Custom : public MasterListWindow
{
    Q_OBJECT
public:
    TFrm_Custom(Session &session, const ExternalActions &actions = {}, QWidget *parent = nullptr);

    static TFrm_Custom *openInstance() { return OpenInstance<TFrm_Custom>::current(); }

    QLineEdit *Edit_Code = nullptr;
    QLineEdit *Edit_BarCode = nullptr;
    QLineEdit *Edit_Name = nullptr;
    QLineEdit *Edit_Contact = nullptr;
    QLineEdit *Edit_Tel = nullptr;
    QRadioButton *RB_Gys = nullptr;
    QRadioButton *RB_Kh = nullptr;
    QRadioButton *RB_All = nullptr;
    QCheckBox *CB_Flag = nullptr;

protected:
    DataKind listedKind() const override { return DataKind::Partner; }
    RowSet defaultRows() override;
    RecordCursor::Query searchQuery() override;
    void clearSearchBoxes() override;
    void setDisabled(const QString &code, bool disabled) override;
    void removeRecord(const QString &code) override;
    std::unique_ptr<MasterEditor> createEditor(bool addMode) override;
    // Returns true here, while TFrm_Goods keeps the base's answer.
    bool editsWhenEmpty() const override { return true; }

private:
    // Built from this and destroyed together with the window.
    OpenInstance<TFrm_Custom> m_openInstance{this};
};

} // namespace kesvar::gui
