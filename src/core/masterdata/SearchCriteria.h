#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kesvar {

class SqlDialect;

// The WHERE clause of a search, built from the boxes the user filled: the one builder of the master
// lists, the pickers, the search windows and the command line. Every text is a bound value;
// comparisons ignore letter case, and a typed '%' or '_' matches only itself.
class SearchCriteria
{
public:
    explicit SearchCriteria(const SqlDialect &dialect) : m_dialect(dialect) {}

    // Column contains the text anywhere; nothing when the text is empty.
    void contains(const QString &column, const QString &text);
    // Column equals the whole text; nothing when the text is empty.
    void equals(const QString &column, const QString &text);
    // One of the columns contains, or equals, the text (a clerk's text that may be a code or a name).
    void containsAny(const QStringList &columns, const QString &text);
    void equalsAny(const QStringList &columns, const QString &text);
    // Disabled rows only, or enabled ones. A flag never written (NULL) counts as enabled everywhere.
    void disabled(const QString &flagColumn, bool disabled);
    // A condition without values, such as "gys = TRUE".
    void add(const QString &condition);
    void add(const QString &condition, const QVariant &value);

    QString whereClause() const;
    const QVariantList &params() const { return m_params; }

private:
    const SqlDialect &m_dialect;
    QStringList m_conditions;
    QVariantList m_params;
};

} // namespace kesvar
