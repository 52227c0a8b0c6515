/*
 * Rewrites the ToUnicode maps of a PDF written by QPdfWriter so that each glyph is named after the
 * character it prints. printedCharacter resolves a code point through a table built once per font
 * family list by matching the glyph indexes of the CJK signs against those of the ideographs.
 * repaired reads the cross-reference table, has editObject collect edits for every uncompressed
 * ToUnicode stream (readEntries parses the entries, renamedCmap rewrites them), then splices those
 * edits in and recomputes the offsets in the table and after startxref. Whenever the layout
 * differs from what is expected, the input is returned unchanged.
 */
#include "render/PdfTextLayer.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QRawFont>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace kesvar::render::PdfTextLayer {

namespace {

// Radicals, CJK symbols and the like: the code points that come before the ideographs and may share
// their glyphs.
constexpr char32_t SharedSignsFirst = 0x2E80;
constexpr char32_t SharedSignsLast = 0x33FF;
// The CJK Unified Ideographs block.
constexpr char32_t IdeographsFirst = 0x4E00;
constexpr char32_t IdeographsLast = 0x9FFF;

using Equivalents = QHash<char32_t, char32_t>;

// Both ranges lie below U+10000, so each code point is a single UTF-16 unit and position i in the
// string is code point first + i; the ideographs give 20992 characters.
QString codePointRange(char32_t first, char32_t last)
{
    QString text;
    text.reserve(int(last - first + 1));
    for (char32_t c = first; c <= last; ++c)
        text.append(QChar(char16_t(c)));
    return text;
}

// Maps each sign to the lowest ideograph drawn with the same glyph; an invalid raw font gives an
// empty map, which leaves every code point as it is.
Equivalents buildEquivalents(const QFont &font)
{
    Equivalents equivalents;
    // The font Qt picks for Simplified Chinese text, which is where the shared glyphs are found.
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
    if (!raw.isValid())
        return equivalents;
    const QList<quint32> ideographGlyphs = raw.glyphIndexesForString(codePointRange(IdeographsFirst, IdeographsLast));
    QHash<quint32, char32_t> ideographOfGlyph;
    // Glyph 0 is the missing glyph that every uncovered code point gets, so it is skipped; the
    // first insertion wins, keeping the lowest ideograph for each glyph.
    for (qsizetype i = 0; i < ideographGlyphs.size(); ++i)
        if (ideographGlyphs.at(i) != 0 && !ideographOfGlyph.contains(ideographGlyphs.at(i)))
            ideographOfGlyph.insert(ideographGlyphs.at(i), IdeographsFirst + char32_t(i));
    const QList<quint32> signGlyphs = raw.glyphIndexesForString(codePointRange(SharedSignsFirst, SharedSignsLast));
    for (qsizetype i = 0; i < signGlyphs.size(); ++i) {
        const auto ideograph = ideographOfGlyph.constFind(signGlyphs.at(i));
        // E.g. when U+2F08 and U+4EBA come back with the same glyph index, U+2F08 maps to U+4EBA.
        if (signGlyphs.at(i) != 0 && ideograph != ideographOfGlyph.constEnd())
            equivalents.insert(SharedSignsFirst + char32_t(i), *ideograph);
    }
    return equivalents;
}

const Equivalents &equivalentsFor(const QFont &font)
{
    // The cache and mutex are shared by every caller, so the lookup and any insertion happen under
    // the lock.
    static QMutex mutex;
    static QHash<QString, Equivalents> cache;
    const QMutexLocker lock(&mutex);
    // Fonts with the same family list share one table, whatever their size or weight.
    const QString key = font.families().join(QLatin1Char(','));
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.insert(key, buildEquivalents(font));
    return *found;
}

// --- The ToUnicode map ---------------------------------------------------------------------

struct GlyphName
{
    uint glyph;
    // The width of the glyph code as read, so rewritten entries keep two- or four-digit codes as
    // they were.
    int glyphDigits;
    QByteArray unicode; // hex, as written
};

QByteArray hex(uint value, int digits)
{
    // E.g. hex(0x4EBA, 4) gives "4EBA" and hex(3, 4) gives "0003"; a longer value is not cut.
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0');
}

// The entries of the bfrange and bfchar sections; nothing when the text holds something else.
std::optional<QList<GlyphName>> readEntries(const QByteArray &cmap, qsizetype first, qsizetype last)
{
    // Group 1 is a hex string, groups 2 and 3 a section's count and keyword; the final \S+ catches
    // every other token so that it can fail the parse.
    static const QRegularExpression token(QStringLiteral("<([0-9A-Fa-f]+)>|\\[|\\]|(\\d+)\\s+(beginbfrange|beginbfchar)|"
                                                         "endbfrange|endbfchar|\\S+"));
    QList<GlyphName> names;
    // Latin-1 keeps one character per byte of the map.
    const QString text = QString::fromLatin1(cmap.mid(first, last - first));
    QStringList hexes; // of the entry being read
    bool inArray = false;
    bool inRange = false;
    QList<QByteArray> arrayValues;
    for (auto it = token.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString t = m.captured(0);
        // A section header switches between pairs and triples; the count itself is not checked.
        if (!m.captured(3).isEmpty()) {
            inRange = m.captured(3) == QLatin1String("beginbfrange");
            continue;
        }
        if (t == QLatin1String("endbfrange") || t == QLatin1String("endbfchar"))
            continue;
        if (t == QLatin1String("[")) {
            inArray = true;
            arrayValues.clear();
            continue;
        }
        // The array form of a range: <lo> <hi> [<u1> <u2> ...] names each glyph from lo to hi in
        // turn, and the array must hold exactly hi - lo + 1 values.
        if (t == QLatin1String("]")) {
            if (!inArray || hexes.size() != 2)
                return std::nullopt;
            const uint lo = hexes.at(0).toUInt(nullptr, 16);
            const uint hi = hexes.at(1).toUInt(nullptr, 16);
            if (hi < lo || qsizetype(hi - lo + 1) != arrayValues.size())
                return std::nullopt;
            for (uint g = lo; g <= hi; ++g)
                names.append({g, int(hexes.at(0).size()), arrayValues.at(g - lo)});
            hexes.clear();
            inArray = false;
            continue;
        }
        // Any token other than a hex string fails the whole map, so only maps holding nothing but
        // entries are rewritten.
        if (m.captured(1).isEmpty())
            return std::nullopt;
        if (inArray) {
            arrayValues.append(m.captured(1).toLatin1());
            continue;
        }
        hexes.append(m.captured(1));
        // In a bfchar section every two hex strings make a glyph and its text.
        if (!inRange && hexes.size() == 2) {
            names.append({hexes.at(0).toUInt(nullptr, 16), int(hexes.at(0).size()), hexes.at(1).toLatin1()});
            hexes.clear();
        } else if (inRange && hexes.size() == 3) {
            const uint lo = hexes.at(0).toUInt(nullptr, 16);
            const uint hi = hexes.at(1).toUInt(nullptr, 16);
            const QByteArray start = hexes.at(2).toLatin1();
            if (hi < lo)
                return std::nullopt;
            for (uint g = lo; g <= hi; ++g) {
                // Only a single UTF-16 unit counts up through a range.
                const QByteArray unicode = start.size() == 4 ? hex(start.toUInt(nullptr, 16) + (g - lo), 4) : start;
                names.append({g, int(hexes.at(0).size()), unicode});
            }
            hexes.clear();
        }
    }
    // A hex string left over or an unclosed array means an entry was cut short.
    if (!hexes.isEmpty() || inArray)
        return std::nullopt;
    return names;
}

// The map with its glyphs renamed after what they print, or nothing when no name changes.
std::optional<QByteArray> renamedCmap(const QByteArray &cmap, const QFont &font)
{
    // Where a section keyword is absent it counts as the map's end, so the earlier of the two
    // present ones is taken.
    const qsizetype firstSection = std::min(cmap.indexOf("beginbfrange") < 0 ? cmap.size() : cmap.indexOf("beginbfrange"),
                                            cmap.indexOf("beginbfchar") < 0 ? cmap.size() : cmap.indexOf("beginbfchar"));
    const qsizetype lastSection = std::max(cmap.lastIndexOf("endbfrange"), cmap.lastIndexOf("endbfchar"));
    // A map without sections has nothing to rename.
    if (firstSection >= cmap.size() || lastSection < 0)
        return std::nullopt;
    // Going back to the start of the line puts the "N beginbf..." count inside the replaced span;
    // with no newline before it, lastIndexOf gives -1 and the span starts at 0.
    const qsizetype first = cmap.lastIndexOf('\n', firstSection) + 1; // the line with the section's count
    // The span ends past the newline after the last end keyword, or at the map's end.
    const qsizetype last = cmap.indexOf('\n', lastSection) < 0 ? cmap.size() : cmap.indexOf('\n', lastSection) + 1;
    std::optional<QList<GlyphName>> names = readEntries(cmap, first, last);
    if (!names)
        return std::nullopt;

    bool changed = false;
    for (GlyphName &name : *names) {
        // Only single-unit destinations for real glyphs are renamed; other entries are written
        // back as read.
        if (name.unicode.size() != 4 || name.glyph == 0)
            continue;
        const char32_t written = name.unicode.toUInt(nullptr, 16);
        // E.g. 2F08 becomes 4EBA, and a tab (0009) becomes 0020.
        const char32_t printed = printedCharacter(written, font);
        if (printed != written) {
            name.unicode = hex(printed, 4);
            changed = true;
        }
    }
    // Returning nothing tells editObject to leave the object's bytes as they are.
    if (!changed)
        return std::nullopt;

    // The PDF format allows at most 100 entries per section.
    QByteArray sections;
    // Every entry, ranges included, is written back as a bfchar pair in sections of at most 100,
    // e.g. 250 entries give sections of 100, 100 and 50.
    for (qsizetype at = 0; at < names->size(); at += 100) {
        const qsizetype count = std::min<qsizetype>(100, names->size() - at);
        sections += QByteArray::number(count) + " beginbfchar\n";
        for (qsizetype i = at; i < at + count; ++i) {
            const GlyphName &n = names->at(i);
            sections += '<' + hex(n.glyph, n.glyphDigits) + "> <" + n.unicode + ">\n";
        }
        sections += "endbfchar\n";
    }
    // The text before the first section and after the last one is kept byte for byte.
    return cmap.left(first) + sections + cmap.mid(last);
}

// --- The file around it ----------------------------------------------------------------------

struct Edit
{
    // Byte offset into the original PDF, with the number of bytes replaced there.
    qsizetype at;
    qsizetype length;
    QByteArray replacement;
};

// Skips spaces, CR and LF, then reads decimal digits; `end` is set just past them and is left
// untouched when no digit follows.
std::optional<qsizetype> numberAfter(const QByteArray &pdf, qsizetype at, qsizetype *end = nullptr)
{
    while (at < pdf.size() && (pdf.at(at) == ' ' || pdf.at(at) == '\r' || pdf.at(at) == '\n'))
        ++at;
    const qsizetype digits = at;
    while (at < pdf.size() && pdf.at(at) >= '0' && pdf.at(at) <= '9')
        ++at;
    if (at == digits)
        return std::nullopt;
    if (end)
        *end = at;
    return pdf.mid(digits, at - digits).toLongLong();
}

// The edits that rename the glyphs of one object, when it is an uncompressed ToUnicode map.
void editObject(const QByteArray &pdf, qsizetype objectAt, const QFont &font, QList<Edit> &edits)
{
    // A stream object with a flat dictionary: "<< /Length N >>" followed by "stream".
    const qsizetype dictEnd = pdf.indexOf(">>", objectAt);
    // The dictionary must end at the first ">>" with nothing but blanks between it and "stream",
    // which excludes nested dictionaries.
    const qsizetype streamWord = pdf.indexOf("stream", objectAt);
    if (dictEnd < 0 || streamWord < dictEnd || !pdf.mid(dictEnd + 2, streamWord - dictEnd - 2).trimmed().isEmpty())
        return;
    const QByteArray dict = pdf.mid(objectAt, dictEnd - objectAt);
    const qsizetype lengthKey = dict.indexOf("/Length ");
    // A filter means the stream is compressed and cannot be read as text.
    if (dict.contains("/Filter") || lengthKey < 0)
        return;
    qsizetype lengthEnd = 0;
    const std::optional<qsizetype> length = numberAfter(pdf, objectAt + lengthKey + 8, &lengthEnd);
    // "N 0 R" is an indirect reference; its length cannot be changed here.
    if (pdf.mid(lengthEnd, 4) == " 0 R") // a length kept in another object
        return;
    // After "stream" comes CRLF or LF, and the data starts after it; the declared length must fit
    // within the file.
    qsizetype content = streamWord + 6;
    if (content < pdf.size() && pdf.at(content) == '\r')
        ++content;
    if (!length || content >= pdf.size() || pdf.at(content) != '\n' || content + 1 + *length > pdf.size())
        return;
    ++content;
    const QByteArray cmap = pdf.mid(content, *length);
    // A map is taken to be a ToUnicode map by its begincmap keyword and its UCS ordering.
    if (!cmap.contains("begincmap") || !cmap.contains("/Ordering (UCS)"))
        return;
    const std::optional<QByteArray> renamed = renamedCmap(cmap, font);
    if (!renamed)
        return;
    // Two edits: the /Length digits get the new size and the stream's data gets the renamed map.
    const qsizetype lengthDigits = objectAt + lengthKey + 8;
    edits.append({lengthDigits, lengthEnd - lengthDigits, QByteArray::number(renamed->size())});
    edits.append({content, *length, *renamed});
}

} // namespace

// Codes 1 to 31 read back as a blank, 0 and code points outside the sign range as themselves, and
// signs with no shared glyph as themselves.
char32_t printedCharacter(char32_t codePoint, const QFont &font)
{
    if (codePoint > 0 && codePoint < 0x20)
        return U' ';
    if (codePoint < SharedSignsFirst || codePoint > SharedSignsLast)
        return codePoint;
    return equivalentsFor(font).value(codePoint, codePoint);
}

QByteArray repaired(const QByteArray &pdf, const QFont &font)
{
    // The last startxref is taken, the one that points at the table in use.
    const qsizetype startXrefWord = pdf.lastIndexOf("startxref");
    if (startXrefWord < 0)
        return pdf;
    qsizetype startXrefEnd = 0;
    const std::optional<qsizetype> xrefAt = numberAfter(pdf, startXrefWord + 9, &startXrefEnd);
    // The table must start with "xref" and a plain LF exactly at the offset given.
    if (!xrefAt || *xrefAt >= pdf.size() || pdf.mid(*xrefAt, 5) != "xref\n")
        return pdf;
    // One subsection "0 N" of N fixed-width lines, as Qt writes it.
    qsizetype entriesAt = 0;
    const std::optional<qsizetype> firstObject = numberAfter(pdf, *xrefAt + 5);
    // Reading from 7 bytes in skips "xref\n" and the one-digit first object number 0.
    const std::optional<qsizetype> count = numberAfter(pdf, *xrefAt + 7, &entriesAt);
    if (firstObject != 0 || !count || entriesAt >= pdf.size() || pdf.at(entriesAt) != '\n')
        return pdf;
    ++entriesAt;
    // Each entry is 20 bytes, "oooooooooo ggggg n" plus two end-of-line bytes; e.g. 12 entries
    // take 240 bytes and must end before startxref.
    constexpr int EntrySize = 20;
    if (entriesAt + *count * EntrySize > startXrefWord)
        return pdf;

    QList<qsizetype> offsets;
    QList<Edit> edits;
    for (qsizetype i = 0; i < *count; ++i) {
        const QByteArray entry = pdf.mid(entriesAt + i * EntrySize, EntrySize);
        // Offset in bytes 0 to 9, a space at 10, the generation in 11 to 15, a space at 16 and the
        // type at 17.
        if (entry.size() != EntrySize || entry.at(10) != ' ' || entry.at(16) != ' ')
            return pdf;
        offsets.append(entry.left(10).toLongLong());
        // Free entries keep their offset but hold no object to edit.
        if (entry.at(17) != 'n')
            continue;
        const QByteArray header = QByteArray::number(i) + " 0 obj";
        // Object i must begin with "i 0 obj" exactly at its offset, or nothing is edited.
        if (pdf.mid(offsets.last(), header.size()) != header)
            return pdf;
        editObject(pdf, offsets.last(), font, edits);
    }
    if (edits.isEmpty())
        return pdf;

    // Sorting by position lets the splice below copy the file once from start to end.
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.at < b.at; });
    // An offset moves by the growth of every edit before it: edits at 500 growing by 3 and at 900
    // growing by 40 move 700 to 703 and 1000 to 1043.
    auto moved = [&edits](qsizetype offset) {
        qsizetype shift = 0;
        for (const Edit &e : edits)
            if (e.at < offset)
                shift += e.replacement.size() - e.length;
        return offset + shift;
    };
    QByteArray out;
    out.reserve(pdf.size() + 4096);
    qsizetype copied = 0;
    for (const Edit &e : edits) {
        // Copies the untouched bytes up to the edit, then the replacement, and resumes after the
        // replaced span.
        out += pdf.mid(copied, e.at - copied);
        out += e.replacement;
        copied = e.at + e.length;
    }
    // Copies up to the first table entry, which is rebuilt below.
    out += pdf.mid(copied, entriesAt - copied);
    for (qsizetype i = 0; i < *count; ++i) {
        QByteArray entry = pdf.mid(entriesAt + i * EntrySize, EntrySize);
        if (entry.at(17) == 'n')
            entry.replace(0, 10, QByteArray::number(moved(offsets.at(i))).rightJustified(10, '0'));
        out += entry;
    }
    // The start of the digits after startxref, which numberAfter left at startXrefEnd.
    const qsizetype xrefNumberAt = startXrefEnd - QByteArray::number(*xrefAt).size();
    // The trailer between the table and those digits is copied unchanged.
    out += pdf.mid(entriesAt + *count * EntrySize, xrefNumberAt - (entriesAt + *count * EntrySize));
    out += QByteArray::number(moved(*xrefAt));
    out += pdf.mid(startXrefEnd);
    return out;
}

} // namespace kesvar::render::PdfTextLayer
