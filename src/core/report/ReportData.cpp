/*
 * Stores named row sets for a report under upper-cased keys, so binding, checking and looking up a
 * dataset all ignore letter case; binding a name again replaces its rows.
 */
#include "core/report/ReportData.h"

namespace kesvar::report {

void ReportData::bind(const QString &name, RowSet rows)
{
    m_datasets.insert(name.toUpper(), std::move(rows));
}

bool ReportData::contains(const QString &name) const
{
    return m_datasets.contains(name.toUpper());
}

const RowSet *ReportData::dataset(const QString &name) const
{
    const auto it = m_datasets.constFind(name.toUpper());
    return it == m_datasets.constEnd() ? nullptr : &it.value();
}

} // namespace kesvar::report
