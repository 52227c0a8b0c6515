/*
 * Filters typed keys to digits, the point and an optional minus, shows stored figures
 * right-aligned, and turns a parse failure into a ValidationError carrying the column name.
 */
#include "gui/masterdata/NumberEdit.h"

#include "core/data/DbError.h"
#include "core/masterdata/FieldValues.h"
#include "core/masterdata/ValidationError.h"

#include <QKeyEvent>

namespace kesvar::gui {

NumberEdit::NumberEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void NumberEdit::setNumber(const std::optional<double> &value)
{
    // Up to 15 significant digits with no trailing zeros, so 1234.5 shows as 1234.5.
    setText(value ? QString::number(*value, 'g', 15) : QString());
}

std::optional<double> NumberEdit::number(const QString &label, const QString &column) const
{
    try {
        return FieldValues::parseNumber(text(), label);
    } catch (const RuleError &e) {
        throw ValidationError(e.message(), column);
    }
}

void NumberEdit::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // Keys whose text is empty or starts with a non-printing character, such as Backspace or the
    // arrows, pass through unfiltered.
    const bool printable = !text.isEmpty() && text.at(0).isPrint();
    const QChar c = text.size() == 1 ? text.at(0) : QChar();
    const bool accepted = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')
                          || (m_negativeAllowed && c == QLatin1Char('-'));
    if (printable && !accepted)
        return; // swallowed
    QLineEdit::keyPressEvent(event);
}

} // namespace kesvar::gui
