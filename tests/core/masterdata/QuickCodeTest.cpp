#include "core/masterdata/QuickCode.h"

#include <gtest/gtest.h>

using namespace kesvar;

TEST(QuickCode, InitialsOfChineseCharactersAndEverythingElseKeptWhole)
{
    struct Case { const char *name; const char *code; };
    const Case cases[] = {
        {"钢材abc", "GCabc"},
        {"选", "X"},
        {"Q235B螺纹钢", "Q235BLWG"},
        {"啊座", "AZ"},                // first and last level-1 characters
        {"长", "C"},                  // the table wins where both know a character (ICU: zhang)
        // outside GB2312 level 1: the initial still, from the transliteration
        {"亍钢", "CG"},
        {"钼板", "MB"},
        {"铌铁", "NT"},
        {"Q345钒氮钢", "Q345FDG"},
        {"鑫鍀", "XD"},                // 鍀 is not in GB2312 at all
        {"〇号", "LH"},
        {"圆、钢", "Y、G"},           // GB2312 symbol
        {"€钢", "€G"},                // not in GB2312 at all
        {"Ａ钢", "ＡG"},              // full-width letter
        {"\xF0\xA0\x80\x80钢", "HG"}, // outside the basic plane
        {"人々", "R々"},               // an iteration mark has no reading of its own: kept
        {"", ""},
        {" 1_%'", " 1_%'"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(QuickCode(QString::fromUtf8(c.name)), QString::fromUtf8(c.code)) << c.name;
}

TEST(QuickCode, PinyinInitialFollowsTheCodeRanges)
{
    struct Case { unsigned code; char letter; };
    const Case cases[] = {
        {0xB0A1, 'A'}, {0xB0C4, 'A'}, {0xB0C5, 'B'}, {0xB6E9, 'D'}, {0xB6EA, 'E'}, {0xB7A1, 'E'}, {0xB7A2, 'F'},
        {0xBBF6, 'H'}, {0xBBF7, 'J'}, {0xC5B6, 'O'}, {0xC5BD, 'O'}, {0xCDD9, 'T'}, {0xCDDA, 'W'}, {0xD1A1, 'X'},
        {0xD7F9, 'Z'}, {0xD7FA, 0}, {0xD8A1, 0}, {0xB0A0, 0}, {0xA1A2, 0}, {0x0041, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PinyinInitial(c.code), c.letter) << std::hex << c.code;
}

TEST(QuickCode, ChineseCharactersAreFoundAnywhereInAText)
{
    struct Case { const char *text; bool chinese; };
    const Case cases[] = {
        {"GCabc", false}, {"", false}, {"Y、G", false}, {"ＡG", false}, {"钼B", true}, {"Q235钢", true},
        {"\xF0\xA0\x80\x80", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HasChineseCharacter(QString::fromUtf8(c.text)), c.chinese) << c.text;
}
