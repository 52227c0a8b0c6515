#pragma once

#include <QString>

namespace kesvar {

// The pinyin initial of a GB2312 level-1 character given by its two-byte code read big-endian
// (0xB0A1..0xD7F9), as an upper-case letter; 0 for any other code.
char PinyinInitial(unsigned code);

// The quick-search code of a name: each Chinese character becomes the upper-case initial of its
// pinyin, every other character (ASCII, symbols, punctuation) is kept as it is. "钢材abc" gives
// "GCabc", "钼板" "MB". GB2312 level-1 characters take their letter from PinyinInitial, so codes
// stored earlier stay valid; every other Chinese character from ICU's Han-Latin transliteration
// (a character it cannot read is kept).
QString QuickCode(const QString &name);

// Whether `text` holds a Chinese character, i.e. a quick code built before every Chinese character
// had its initial.
bool HasChineseCharacter(const QString &text);

} // namespace kesvar
