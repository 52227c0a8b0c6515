#pragma once

#include "core/data/Error.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kesvar {

// A file could not be read as a spreadsheet: missing, not a spreadsheet, encrypted, damaged or empty.
// Carries the message the windows show and the command line prints.
class SpreadsheetError : public Error
{
public:
    using Error::Error;
};

// The cells of one worksheet as a person sees them: every cell as its displayed text, numbers in
// their shortest exact form without thousands separators, days as yyyy-MM-dd. Rows and columns
// count from 1 as in the spreadsheet; the used range starts at A1 and ends at the last row and
// column that hold a non-empty cell.
class Worksheet
{
public:
    int rowCount() const { return int(m_rows.size()); }
    int columnCount() const { return m_columnCount; }

    // Empty outside the used range.
    QString cell(int row, int column) const;
    // Row 1, columns 1 to columnCount().
    QStringList headers() const;
    // Columns 1 to columnCount() of one row.
    QStringList row(int row) const;

    // Building: cells may arrive in any order; empty text leaves the used range as it is.
    void setCell(int row, int column, const QString &text);

private:
    QList<QStringList> m_rows;
    int m_columnCount = 0;
};

} // namespace kesvar
