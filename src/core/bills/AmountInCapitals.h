#pragma once

#include <QString>

namespace kesvar {

// The amount written in Chinese capital numerals by the banks' rules for financial documents, e.g.
// 1234.5 -> "人民币壹仟贰佰叁拾肆元伍角", 100000000 -> "人民币壹亿元整", 0.58 -> "人民币伍角捌分",
// 0 -> "人民币零元整". The amount is first rounded to cents; a total below zero gets a leading "-".
// 万 is written only when its four digits are not all 0, 元 and 亿 whenever a digit at or above them
// is not 0; an amount below 1 starts with its first non-zero digit. A run of zeros between digits
// gives one "零", except where the run ends at 元 or 万. Above 亿 the units go on with 万 and 亿 in
// turn (壹万亿元整). A value that is not a finite number gives an empty text.
QString AmountInCapitals(double amount);

} // namespace kesvar
