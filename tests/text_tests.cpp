#include "tests/testutil.h"
#include "text/sjis.h"
#include "text/utf8.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(ByteRanges, LeadAndTrailBoundaries) {
    struct Case {
        unsigned b;
        bool lead;
        bool trail;
    };
    const Case cases[] = {
        {0x00, false, false}, {0x3F, false, false}, {0x40, false, true},  {0x5C, false, true},
        {0x7E, false, true},  {0x7F, false, false}, {0x80, false, true},  {0x81, true, true},
        {0x9F, true, true},   {0xA0, false, true},  {0xDF, false, true},  {0xE0, true, true},
        {0xFC, true, true},   {0xFD, false, false}, {0xFF, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isLeadByte(static_cast<unsigned char>(c.b)), c.lead) << std::hex << c.b;
        EXPECT_EQ(isTrailByte(static_cast<unsigned char>(c.b)), c.trail) << std::hex << c.b;
    }
}

TEST(NextChar, StepsByWholeCharacters) {
    struct Case {
        const char* s;
        std::ptrdiff_t step;
    };
    const Case cases[] = {
        {"a", 1},        {"\x83\x5C", 2},  // ソ: its trail byte is a backslash
        {"\x95\x5D", 2},                   // a trail byte that is a closing bracket
        {"\x81\x7F", 1},                   // 0x7F is no trail byte
        {"\x81\x0A", 1},                   // nor is LF
        {"\x81", 1},                       // a lone lead byte before the NUL
        {"\xA0\x40", 1},                   // 0xA0 is no lead byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextChar(c.s) - c.s, c.step) << showBytes(c.s);
    }
}

TEST(CutAtLineEnd, CutsAtTheFirstCrOrLfOnly) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"abc\r\ndef", "abc"},      {"abc\ndef\r", "abc"}, {"abc", "abc"}, {"", ""},
        {"\x81\r", "\x81"},          // a lead byte does not swallow the CR after it
        {"\x83\x5C\n", "\x83\x5C"},  // ソ then LF
        {"\x81\x7F\n", "\x81\x7F"},
    };
    for (const Case& c : cases) {
        char buf[32];
        std::strcpy(buf, c.in);
        cutAtLineEnd(buf);
        EXPECT_STREQ(buf, c.out) << showBytes(c.in);
    }
}

TEST(CharCount, CountsTwoByteCharactersOnce) {
    struct Case {
        const char* s;
        std::size_t count;
    };
    const Case cases[] = {
        {"", 0},
        {"C:\\", 3},
        {"\x83\x5C\x95\x5C", 2},  // ソ表
        {"ab\x81", 2},            // a lone lead byte at the end is not counted
        {"\x81\x0A"
         "a",
         2},  // no trail-byte test: the LF goes with the lead byte
        {"\x81", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(charCount(c.s), c.count) << showBytes(c.s);
    }
}

TEST(WholeCharsLength, NeverLeavesHalfACharacter) {
    struct Case {
        const char* in;
        std::size_t max;
        const char* out;
    };
    const Case cases[] = {
        {"abcdef", 4, "abcd"},
        {"abc", 4, "abc"},
        {"ab\x83\x81"
         "c",
         3, "ab"},  // メ would straddle the limit
        {"ab\x83\x81"
         "c",
         4, "ab\x83\x81"},
        {"a\x83\x81\x83\x81", 4, "a\x83\x81"},  // the second メ's lead byte sits at the limit
        {"abc\x81", 4, "abc"},                  // a lead byte at the last byte goes, even alone
        {"ab\x81", 4, "ab\x81"},                // a lone lead byte that fits stays
        {"\x81\x81\x81\x81", 3, "\x81\x81"},
        {"", 0, ""},
        {"a", 0, ""},
    };
    for (const Case& c : cases) {
        const std::size_t kept = wholeCharsLength(c.in, std::strlen(c.in), c.max);
        EXPECT_EQ(std::string(c.in, kept), std::string(c.out))
            << showBytes(c.in) << " max " << c.max;
    }
}

TEST(CharStartsAt, TellsATrailByteFromACharacter) {
    const char* s = "a\x95\x5D]";  // a, a character with trail byte 0x5D, then a real ]
    EXPECT_TRUE(charStartsAt(s, 0));
    EXPECT_TRUE(charStartsAt(s, 1));
    EXPECT_FALSE(charStartsAt(s, 2));
    EXPECT_TRUE(charStartsAt(s, 3));
    EXPECT_TRUE(charStartsAt(s, 4));  // the terminating NUL
    EXPECT_FALSE(charStartsAt("\x81\x81\x81\x81\x81", 3));
}

TEST(LooseCharLength, LeadByteTakesAnyNextByteButTheNul) {
    EXPECT_EQ(looseCharLength(""), 0u);
    EXPECT_EQ(looseCharLength("a"), 1u);
    EXPECT_EQ(looseCharLength("\x81\x0A"), 2u);
    EXPECT_EQ(looseCharLength("\x81"), 1u);
}

// The walk the path rules take over UTF-8: each character whole, each byte that begins none a
// character of its own, and each as wide as its Shift-JIS bytes (two for one Shift-JIS lacks).
TEST(PathChars, WalkWholeCharactersAndMeasureTheirShiftJisWidth) {
    const struct {
        const char* s;
        std::size_t length;
        std::uint32_t codePoint;
        std::size_t width;
        bool endsInLead;
    } cases[] = {
        {"a", 1, 'a', 1, false},
        {"\u00E9x", 2, 0xE9, 2, false},        // Shift-JIS lacks it
        {"\u00A5", 2, 0xA5, 2, false},         // so this yen sign too
        {"\uFF71", 3, 0xFF71, 1, false},       // half-width katakana: one byte
        {"\u8868", 3, 0x8868, 2, false},       // 表, 95 5C
        {"\u4E9C", 3, 0x4E9C, 2, true},        // 亜, 88 9F: its trail byte is a lead byte
        {"\uC74C", 3, 0xC74C, 2, false},       // Hangul
        {"\U0001F3B5", 4, 0x1F3B5, 2, false},  // beyond the BMP
        {"\xC3", 1, kNotUtf8, 2, false},       // cut by the NUL
        {"\xC3(", 1, kNotUtf8, 2, false},      // followed by no continuation byte
        {"\xE3\x81", 1, kNotUtf8, 2, false},
        {"\xED\xA0\x80", 1, kNotUtf8, 2, false},  // a surrogate
        {"\xC0\xAF", 1, kNotUtf8, 2, false},      // overlong
        {"\x80", 1, kNotUtf8, 2, false},
    };
    for (const auto& c : cases) {
        const PathChar got = pathCharAt(c.s);
        EXPECT_EQ(got.length, c.length) << showBytes(c.s);
        EXPECT_EQ(got.codePoint, c.codePoint) << showBytes(c.s);
        EXPECT_EQ(shiftJisWidth(got.codePoint), c.width) << showBytes(c.s);
        EXPECT_EQ(endsInLeadByte(got.codePoint), c.endsInLead) << showBytes(c.s);
    }
    EXPECT_EQ(pathCharCount(""), 0u);
    EXPECT_EQ(pathCharCount("a\u00E9\U0001F3B5\xC3"), 4u);
}

TEST(PathChars, WidthLengthKeepsWholeCharacters) {
    const struct {
        const char* s;
        std::size_t maxWidth;
        std::size_t length;
    } cases[] = {
        {"abc", 2, 2},         {"a\u00E9", 2, 1},       // é is two wide
        {"a\u00E9", 3, 3},     {"\uFF71\uFF71", 1, 3},  // one byte wide, three bytes long
        {"\U0001F3B5a", 3, 5}, {"\U0001F3B5a", 1, 0},  {"", 5, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(widthLength(c.s, std::strlen(c.s), c.maxWidth), c.length)
            << showBytes(c.s) << " max " << c.maxWidth;
    }
    EXPECT_EQ(widthLength("abcdef", 3, 10), 3u);  // nothing past len is read
}

}  // namespace
