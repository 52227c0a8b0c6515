#pragma once

#include <QString>

// How a cell's stored value becomes the text a person sees in it. Shared by the readers of the
// different file formats so that a figure or a day reads the same from any of them.
namespace kesvar::CellText {

// A figure in its shortest exact form: '.' as decimal point, no thousands separators, no exponent.
QString number(double value);

// What a number format shows of a figure: a plain number, a day, a day with its time, or a time.
enum class NumberKind { Plain, Date, DateTime, Time };

// The kind of a number format, from its built-in id or its format code ("yyyy-mm-dd", "h:mm").
NumberKind kindOfFormat(int formatId, const QString &formatCode);

// A serial day number as the format shows it: "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" or "HH:mm:ss".
// Workbooks count days from 1899-12-30 (1900 system, with its fictitious 1900-02-29) or from
// 1904-01-01. A serial outside the calendar the spreadsheet programs accept stays a plain number.
QString serialDay(double serial, NumberKind kind, bool from1904);

} // namespace kesvar::CellText
