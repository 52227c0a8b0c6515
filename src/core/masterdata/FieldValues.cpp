/*
 * Turns typed text into optional numbers and bound values, and converts date columns read from the
 * store into QDate.
 */
#include "core/masterdata/FieldValues.h"

#include "core/data/DbError.h"

#include <QDate>
#include <cmath>

namespace kesvar::FieldValues {

std::optional<double> parseNumber(const QString &text, const QString &label)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // isfinite keeps out any infinite or NaN value the conversion returns.
    if (!ok || !std::isfinite(value))
        throw RuleError(QStringLiteral("%1必须是数字!").arg(label));
    return value;
}

QVariant boundNumber(const std::optional<double> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::Double));
}

void readDates(RowSet &rows, const QStringList &dateColumns)
{
    QList<int> dates;
    // Indexes are looked up once, and a named column absent from the rows is skipped.
    for (const QString &name : dateColumns)
        if (const int c = rows.columnIndex(name); c >= 0)
            dates << c;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList &row = rows.mutableRow(r);
        for (int c : dates)
            if (!row.at(c).isNull())
                row[c] = row.at(c).toDate();
    }
}

} // namespace kesvar::FieldValues
