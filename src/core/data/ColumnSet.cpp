/*
 * Implements ColumnSet's lookups. A Column holds only its set's address and an index, so spec()
 * reads through the set, and add() hands back the new last index.
 */
#include "core/data/ColumnSet.h"

namespace kesvar {

const ColumnSpec &Column::spec() const
{
    return m_owner->spec(m_index);
}

QStringList ColumnSet::keys() const
{
    QStringList keys;
    keys.reserve(m_specs.size());
    for (const ColumnSpec &spec : m_specs)
        keys << spec.key;
    return keys;
}

// A linear search; with duplicate keys the first one wins, and a default Column with no owner
// means none.
Column ColumnSet::find(const QString &key) const
{
    for (int i = 0; i < m_specs.size(); ++i)
        if (m_specs.at(i).key == key)
            return Column(this, i);
    return {};
}

QList<Column> ColumnSet::gridOrder() const
{
    // A stored grid order replaces the full order, leaving out any column it omits.
    if (!m_gridOrder.isEmpty())
        return m_gridOrder;
    QList<Column> all;
    all.reserve(m_specs.size());
    for (int i = 0; i < m_specs.size(); ++i)
        all << Column(this, i);
    return all;
}

Column ColumnSet::add(ColumnSpec spec)
{
    m_specs.append(std::move(spec));
    return Column(this, int(m_specs.size()) - 1);
}

} // namespace kesvar
