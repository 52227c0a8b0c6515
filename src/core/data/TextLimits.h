#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace kesvar::TextLimits {

// Characters as the engines count them: one for a character outside the basic plane (an emoji,
// a rare CJK character), although it takes two UTF-16 units.
int charCount(const QString &text);

// The most characters a text column of the schema description takes, lowered to the width of a
// column the value is later copied into; 0 when the column takes any length. PostgreSQL refuses
// anything longer and SQLite would keep it, so the check is made here, the same for both.
int maxChars(const QString &table, const QString &column);

// The first `maxChars` characters of `text` (a character outside the basic plane is never split).
QString cut(const QString &text, int maxChars);

// "<label>不能超过N个字符!", with the label of the box the text is typed into.
QString tooLongMessage(const QString &table, const QString &column, int maxChars);

// Checks the texts about to be written into `table`, given as a statement's columns and its bound
// values in the same order (values that are not text are passed over). The first text too long for
// its column is refused with tooLongMessage() as a ValidationError naming that column, before
// anything reaches the engine.
void require(const QString &table, const QStringList &columns, const QVariantList &values);
void require(const QString &table, const QString &column, const QString &value);

} // namespace kesvar::TextLimits
