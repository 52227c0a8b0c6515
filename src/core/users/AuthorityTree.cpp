/*
 * Builds the editor's check tree from stored authority rows and keeps group states consistent with
 * their children. fromRows uses codeLevel to sort rows into groups and items, setChecked pushes a
 * state down to the children and then up through updateGroup, and setState changes one node alone.
 */
#include "core/users/AuthorityTree.h"

namespace kesvar {

const QString AuthorityTree::CodePattern = QStringLiteral("222222222222222");

int AuthorityTree::codeLevel(const QString &pattern, const QString &code)
{
    // With pattern "222…", "10" reaches sum 2 at the first digit (level 1) and "1001" sum 4 at the
    // second (level 2); "100" jumps from 2 to 4 and gives -1, as does an empty code.
    int sum = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        sum += pattern.at(i).digitValue();
        if (sum == code.size())
            return i + 1;
        if (sum > code.size())
            break;
    }
    return -1;
}

AuthorityTree AuthorityTree::fromRows(const RowSet &rows)
{
    AuthorityTree tree;
    const int code = rows.columnIndex(QStringLiteral("Code"));
    const int name = rows.columnIndex(QStringLiteral("FunctionName"));
    const int authority = rows.columnIndex(QStringLiteral("Authority"));
    const int tag = rows.columnIndex(QStringLiteral("Tag"));
    int group = -1;
    for (int r = 0; r < rows.rowCount(); ++r) {
        AuthorityNode node;
        node.code = rows.value(r, code).toString().trimmed();
        node.functionName = rows.value(r, name).toString();
        node.authority = rows.value(r, authority).toBool();
        const int stored = rows.value(r, tag).toInt();
        // Tag 2 is checked, 3 partly checked; any other value, a missing one included, is
        // unchecked.
        node.state = stored == 2 ? CheckState::Checked : stored == 3 ? CheckState::Partly : CheckState::Unchecked;
        const int level = codeLevel(CodePattern, node.code);
        if (level == 1) {
            // The group's index is the list size before it is appended. An item attaches to the
            // latest group whatever its code prefix.
            group = int(tree.m_nodes.size());
        } else if (level == 2 && group >= 0) {
            node.parent = group;
        } else {
            continue;
        }
        tree.m_nodes.append(node);
    }
    return tree;
}

int AuthorityTree::indexOf(const QString &code) const
{
    for (int i = 0; i < m_nodes.size(); ++i)
        if (m_nodes.at(i).code == code)
            return i;
    return -1;
}

void AuthorityTree::setChecked(int index, bool checked)
{
    if (index < 0 || index >= m_nodes.size())
        return;
    const CheckState state = checked ? CheckState::Checked : CheckState::Unchecked;
    m_nodes[index].state = state;
    for (AuthorityNode &node : m_nodes)
        if (node.parent == index)
            node.state = state;
    if (m_nodes.at(index).parent >= 0)
        updateGroup(m_nodes.at(index).parent);
}

void AuthorityTree::setState(int index, CheckState state)
{
    if (index >= 0 && index < m_nodes.size())
        m_nodes[index].state = state;
}

void AuthorityTree::updateGroup(int group)
{
    bool anyChecked = false;
    bool anyUnchecked = false;
    for (const AuthorityNode &node : m_nodes) {
        if (node.parent != group)
            continue;
        // A partly checked child counts as both checked and unchecked, so it makes the group
        // partly checked.
        anyChecked |= node.state != CheckState::Unchecked;
        anyUnchecked |= node.state != CheckState::Checked;
    }
    // A group without children keeps its state.
    if (anyChecked && anyUnchecked)
        m_nodes[group].state = CheckState::Partly;
    else if (anyChecked)
        m_nodes[group].state = CheckState::Checked;
    else if (anyUnchecked)
        m_nodes[group].state = CheckState::Unchecked;
}

} // namespace kesvar
