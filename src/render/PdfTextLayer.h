#pragma once

#include <QByteArray>
#include <QFont>

namespace kesvar::render {

// Makes the text layer of a PDF written by Qt read as what is printed.
//
// Qt names each embedded glyph (the ToUnicode map that search, copy and indexers read) by the
// lowest code point that the font maps to it. The CJK fonts map the Kangxi and supplementary
// radicals to the very glyphs of the ideographs they look like, so "人民币" printed reads back as
// U+2F08 U+2EA0 U+5E01; the space glyph reads back as a tab. repaired() renames such glyphs after
// the ideograph (or the blank) they print, leaving everything else of the file as written.
namespace PdfTextLayer {

// The character a glyph that `font` maps from `codePoint` prints: the ideograph sharing the glyph
// of a radical (or another CJK sign below the ideographs), a blank for a control character, else
// `codePoint` itself.
char32_t printedCharacter(char32_t codePoint, const QFont &font);

// The PDF with its ToUnicode maps renamed and its cross-reference table moved to match. A file
// not laid out as Qt writes it is returned unchanged.
QByteArray repaired(const QByteArray &pdf, const QFont &font);

} // namespace PdfTextLayer
} // namespace kesvar::render
