#pragma once

#include <QDialog>

class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace kesvar {
struct Session;
}

namespace kesvar::gui {

// "操作员管理": the operators and the roles on two pages. Operators are added, edited and deleted
// here; roles are seed data, so their page only edits a role's authority template.
class TFrm_UserList : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_UserList(Session &session, QWidget *parent = nullptr);

    // Fill the pages again from the database.
    void loadOperators();
    void loadRoles();

    void Btn_AddClick();
    void Btn_EditClick();
    void Btn_DeleteClick();

private:
    bool onRolePage() const;
    void pageChanged();
    // The remembered id of the selected line of `list`, 0 when nothing is selected.
    static int selectedId(const QTreeWidget *list);

    Session &m_session;
    QTabWidget *m_pages;
    QTreeWidget *m_operators;
    QTreeWidget *m_roles;
    QPushButton *Btn_Delete;
    QPushButton *Btn_Add;
    QPushButton *Btn_Edit;
    QPushButton *Btn_Exit;
};

} // namespace kesvar::gui
