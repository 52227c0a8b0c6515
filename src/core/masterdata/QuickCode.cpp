#include "core/masterdata/QuickCode.h"

#include "core/app/LogCategories.h"

#include <QByteArray>
#include <QMutex>
#include <QStringView>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <iconv.h>
#include <memory>

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

namespace kesvar {

namespace {

struct InitialRange
{
    char letter;
    unsigned from;
    unsigned to;
};

// The level-1 characters are ordered by pinyin, so each initial covers one range of codes.
constexpr InitialRange kRanges[] = {
    {'A', 0xB0A1, 0xB0C4}, {'B', 0xB0C5, 0xB2C0}, {'C', 0xB2C1, 0xB4ED}, {'D', 0xB4EE, 0xB6E9},
    {'E', 0xB6EA, 0xB7A1}, {'F', 0xB7A2, 0xB8C0}, {'G', 0xB8C1, 0xB9FD}, {'H', 0xB9FE, 0xBBF6},
    {'J', 0xBBF7, 0xBFA5}, {'K', 0xBFA6, 0xC0AB}, {'L', 0xC0AC, 0xC2E7}, {'M', 0xC2E8, 0xC4C2},
    {'N', 0xC4C3, 0xC5B5}, {'O', 0xC5B6, 0xC5BD}, {'P', 0xC5BE, 0xC6D9}, {'Q', 0xC6DA, 0xC8BA},
    {'R', 0xC8BB, 0xC8F5}, {'S', 0xC8F6, 0xCBF9}, {'T', 0xCBFA, 0xCDD9}, {'W', 0xCDDA, 0xCEF3},
    {'X', 0xCEF4, 0xD1B8}, {'Y', 0xD1B9, 0xD4D0}, {'Z', 0xD4D1, 0xD7F9},
};

struct IconvCloser
{
    void operator()(void *handle) const { iconv_close(static_cast<iconv_t>(handle)); }
};

// The GB2312 bytes of one character, empty when GB2312 has no such character.
QByteArray toGb2312(iconv_t converter, const QString &character)
{
    QByteArray utf8 = character.toUtf8();
    char in[8] = {};
    char out[8] = {};
    if (utf8.size() > int(sizeof in))
        return {};
    memcpy(in, utf8.constData(), size_t(utf8.size()));
    char *inPtr = in;
    char *outPtr = out;
    size_t inLeft = size_t(utf8.size());
    size_t outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
        return {};
    return QByteArray(out, int(sizeof out - outLeft));
}

bool isChinese(char32_t codePoint)
{
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(UChar32(codePoint), &status) == USCRIPT_HAN && U_SUCCESS(status);
}

// ICU's Han-Latin transliteration, built once (it loads a large rule table) and shared under a lock,
// as one transliterator must not be used by two threads at a time.
class HanLatin
{
public:
    static HanLatin &instance()
    {
        static HanLatin transliteration;
        return transliteration;
    }

    // The upper-case initial of the character's pinyin, 0 when ICU cannot read it.
    char initialOf(const QString &character)
    {
        const QMutexLocker lock(&m_mutex);
        if (!m_transliterator)
            return 0;
        icu::UnicodeString text(reinterpret_cast<const UChar *>(character.utf16()), int32_t(character.size()));
        m_transliterator->transliterate(text);
        const UChar32 first = text.length() > 0 ? text.char32At(0) : 0;
        return first < 0x80 && std::isalpha(int(first)) ? char(std::toupper(int(first))) : 0;
    }

private:
    HanLatin()
    {
        UErrorCode status = U_ZERO_ERROR;
        // Latin-ASCII drops the tone marks, so the first letter is a plain one
        m_transliterator.reset(icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
        if (U_FAILURE(status)) {
            qCWarning(lcMasterData) << "no Han-Latin transliteration, Chinese characters outside GB2312 level 1 stay"
                                       " in quick codes:" << u_errorName(status);
            m_transliterator.reset();
        }
    }

    QMutex m_mutex;
    std::unique_ptr<icu::Transliterator> m_transliterator;
};

} // namespace

char PinyinInitial(unsigned code)
{
    for (const InitialRange &range : kRanges)
        if (code >= range.from && code <= range.to)
            return range.letter;
    return 0;
}

QString QuickCode(const QString &name)
{
    const iconv_t raw = iconv_open("GB2312", "UTF-8");
    if (raw == iconv_t(-1))
        return name;
    const std::unique_ptr<void, IconvCloser> converter(raw);

    QString code;
    // Walk by whole characters (a surrogate pair is one character), never by bytes.
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype length = name.at(i).isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QString character = name.mid(i, length);
        i += length;
        if (character.at(0).unicode() < 0x80) {
            code += character;
            continue;
        }
        const QByteArray bytes = toGb2312(raw, character);
        char letter = bytes.size() == 2 ? PinyinInitial((unsigned(uchar(bytes.at(0))) << 8) | uchar(bytes.at(1))) : 0;
        if (!letter && isChinese(character.toUcs4().constFirst()))
            letter = HanLatin::instance().initialOf(character);
        code += letter ? QString(QLatin1Char(letter)) : character;
    }
    return code;
}

bool HasChineseCharacter(const QString &text)
{
    const QList<uint> codePoints = text.toUcs4();
    return std::any_of(codePoints.begin(), codePoints.end(), [](uint c) { return isChinese(char32_t(c)); });
}

} // namespace kesvar
