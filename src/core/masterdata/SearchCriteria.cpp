/*
 * Builds a parameterised WHERE clause. Each method appends one parenthesised condition to
 * m_conditions and pushes its bound values onto m_params in the order of its '?' markers, so
 * params() lines up with the markers of whereClause(), which joins the conditions with AND.
 */
#include "core/masterdata/SearchCriteria.h"

#include "core/data/SqlDialect.h"

namespace kesvar {

void SearchCriteria::contains(const QString &column, const QString &text)
{
    if (text.isEmpty())
        return;
    // One '?' per condition, filled with the containsPattern form of the text; the dialect
    // supplies the operator and whatever follows the marker.
    add(QStringLiteral("%1 %2 ?%3").arg(column, m_dialect.likeOperator(), m_dialect.likeEscape()),
        containsPattern(text));
}

void SearchCriteria::equals(const QString &column, const QString &text)
{
    if (text.isEmpty())
        return;
    // A pattern without wildcards: the whole text, compared as the store compares names.
    add(QStringLiteral("%1 %2 ?%3").arg(column, m_dialect.likeOperator(), m_dialect.likeEscape()),
        escapeLike(text));
}

void SearchCriteria::containsAny(const QStringList &columns, const QString &text)
{
    if (text.isEmpty())
        return;
    // Each column gets its own marker and its own copy of the pattern, pushed in the same order,
    // so the values line up with the markers.
    QStringList alternatives;
    for (const QString &column : columns) {
        alternatives << QStringLiteral("%1 %2 ?%3").arg(column, m_dialect.likeOperator(), m_dialect.likeEscape());
        m_params << containsPattern(text);
    }
    // The alternatives share one condition, so add() puts the whole OR group in one pair of
    // parentheses. For {"code", "name"} and "ab" this gives "(code … ? … OR name … ? …)" with two
    // values.
    add(alternatives.join(QStringLiteral(" OR ")));
}

void SearchCriteria::equalsAny(const QStringList &columns, const QString &text)
{
    if (text.isEmpty())
        return;
    QStringList alternatives;
    for (const QString &column : columns) {
        alternatives << QStringLiteral("%1 %2 ?%3").arg(column, m_dialect.likeOperator(), m_dialect.likeEscape());
        m_params << escapeLike(text);
    }
    add(alternatives.join(QStringLiteral(" OR ")));
}

void SearchCriteria::disabled(const QString &flagColumn, bool disabled)
{
    // COALESCE turns a NULL flag into FALSE, so disabled(false) also matches rows whose flag was
    // never written.
    add(QStringLiteral("COALESCE(%1, FALSE) = ?").arg(flagColumn), disabled);
}

void SearchCriteria::add(const QString &condition)
{
    // The parentheses keep an OR inside one condition from binding across the AND that whereClause
    // puts between conditions.
    m_conditions << QLatin1Char('(') + condition + QLatin1Char(')');
}

void SearchCriteria::add(const QString &condition, const QVariant &value)
{
    add(condition);
    m_params << value;
}

QString SearchCriteria::whereClause() const
{
    return m_conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + m_conditions.join(QStringLiteral(" AND "));
}

} // namespace kesvar
