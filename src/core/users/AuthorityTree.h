#pragma once

#include "core/data/RowSet.h"

#include <QList>
#include <QString>

namespace kesvar {

// The check state of an authority node as T_UserAuthority / T_PartAuthority keep it in `Tag`.
enum class CheckState { Unchecked = 1, Checked = 2, Partly = 3 };

struct AuthorityNode
{
    QString code;
    QString functionName;
    CheckState state = CheckState::Unchecked;
    bool authority = false; // the stored flag; a partly checked group keeps its own
    int parent = -1;        // index of the group node, -1 for a top-level node
};

// An operator's or a role's authority rows as the editor's three-state check tree: one node per
// row in Code order, a two-digit code at the top level, a four-digit code under the latest
// top-level node. Checking a node sets its children and recomputes its group, as a check tree does.
class AuthorityTree
{
public:
    // The running sum of the digits of `pattern` from the left: the number of digits added when the
    // sum first equals the length of `code`, or -1 when it never does.
    static int codeLevel(const QString &pattern, const QString &code);
    static const QString CodePattern; // fifteen segments of two characters

    // Rows with the columns Code, FunctionName, Authority, Tag, in Code order. Rows whose code is
    // deeper than two levels, and items before any group, are left out.
    static AuthorityTree fromRows(const RowSet &rows);

    const QList<AuthorityNode> &nodes() const { return m_nodes; }
    int indexOf(const QString &code) const;

    // Checks or unchecks a node with its children, then sets its group's state from the children.
    void setChecked(int index, bool checked);
    // The state as a check tree shows it for a node set from outside (the window's own tree).
    void setState(int index, CheckState state);

private:
    void updateGroup(int group);

    QList<AuthorityNode> m_nodes;
};

} // namespace kesvar
