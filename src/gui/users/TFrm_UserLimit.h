#pragma once

#include "core/users/AuthorityTree.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace kesvar {
struct Session;
}

namespace kesvar::gui {

// The operator or role editor: name, initial password and role of an operator (or a role's name),
// its description, and its authority as a three-state check tree.
class TFrm_UserLimit : public QDialog
{
    Q_OBJECT
public:
    enum class Kind { User, Part };

    // `id` is the UserID or PartID edited; 0 with Kind::User adds a new operator.
    TFrm_UserLimit(Session &session, Kind kind, int id, QWidget *parent = nullptr);

    // The tree's check states as the core keeps them.
    AuthorityTree treeStates() const;

    void btSaveClick();

signals:
    // An operator was added or saved: the list reloads.
    void saved();

private:
    void fillTree(const AuthorityTree &tree);
    void roleChosen(const QString &role);
    void warn(const QString &message, QWidget *focus);

    Session &m_session;
    Kind m_kind;
    int m_id;
    AuthorityTree m_shown; // codes and names of the nodes in the tree
    QLineEdit *Edit_Name;
    QLineEdit *Edit_Pass;
    QComboBox *Combo_User;
    QPlainTextEdit *Memo_User;
    QTreeWidget *RzCheckTree1;
    QPushButton *btSave;
    QPushButton *btClose;
};

} // namespace kesvar::gui
