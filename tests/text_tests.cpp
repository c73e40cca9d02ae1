#include "tests/shiftjis_text.h"
#include "tests/testutil.h"
#include "text/cp932.h"
#include "text/sjis.h"
#include "text/utf16.h"
#include "text/utf8.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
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

// A heap copy of exactly the bytes of s, so that the sanitizer sees a read past them.
std::unique_ptr<unsigned char[]> exactBytes(const std::string& s) {
    std::unique_ptr<unsigned char[]> copy(new unsigned char[s.size() > 0 ? s.size() : 1]);
    std::memcpy(copy.get(), s.data(), s.size());
    return copy;
}

// Each character decoded whole: its length, 0 for the start of one the bytes cut short, -1 for
// bytes that begin none, wherever in the character they break the rule.
TEST(Utf8Char, DecodesWholeCharactersAndTellsCutFromBroken) {
    const struct {
        std::string bytes;
        int length;
        std::uint32_t codePoint;
    } cases[] = {
        {"a", 1, 'a'},
        {"\x7F", 1, 0x7F},
        {"\xC2\x80", 2, 0x80},
        {"\xC3\xA9x", 2, 0xE9},
        {"\xE3\x81\x82", 3, 0x3042},
        {"\xE0\xA0\x80", 3, 0x800},
        {"\xED\x9F\xBF", 3, 0xD7FF},
        {"\xEF\xBF\xBF", 3, 0xFFFF},
        {"\xF0\x90\x80\x80", 4, 0x10000},
        {"\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        {"\xC3", 0, 0},
        {"\xE3\x81", 0, 0},
        {"\xF0\x9F\x8E", 0, 0},
        {"\x80", -1, 0},      // a continuation byte alone
        {"\xC0\xAF", -1, 0},  // overlong
        {"\xC1\xBF", -1, 0},
        {"\xE0\x9F\xBF", -1, 0},  // overlong in three bytes
        {"\xF0\x8F\xBF\xBF", -1, 0},
        {"\xED\xA0\x80", -1, 0},      // a surrogate
        {"\xF4\x90\x80\x80", -1, 0},  // beyond U+10FFFF
        {"\xF5\x80\x80\x80", -1, 0},
        {"\xFF", -1, 0},
        {"\xE3"
         "a",
         -1, 0},  // broken at the second byte
        {"\xE3\x81"
         "a",
         -1, 0},  // or at the third
        {"\xF0\x9F\x8E"
         "a",
         -1, 0},  // or at the fourth
        {"\xE3\x81\n", -1, 0},
    };
    for (const auto& c : cases) {
        const auto bytes = exactBytes(c.bytes);
        std::uint32_t cp = 0;
        EXPECT_EQ(utf8Char(bytes.get(), c.bytes.size(), &cp), c.length) << showBytes(c.bytes);
        if (c.length > 0) {
            EXPECT_EQ(cp, c.codePoint) << showBytes(c.bytes);
        }
    }
}

TEST(Utf16Char, DecodesUnitsAndPairsInEitherByteOrder) {
    const struct {
        std::string units;  // big-endian
        int length;
        std::uint32_t codePoint;
    } cases[] = {
        {std::string("\0a", 2), 2, 'a'},
        {"\x30\x42", 2, 0x3042},
        {"\xFE\xFF", 2, 0xFEFF},
        {"\xD7\xFF", 2, 0xD7FF},
        {std::string("\xE0\0", 2), 2, 0xE000},
        {"\xD8\x3C\xDF\xB5", 4, 0x1F3B5},
        {"\xDB\xFF\xDF\xFF", 4, 0x10FFFF},
        {"\x30", 0, 0},      // half a unit
        {"\xD8\x3C", 0, 0},  // a high surrogate waiting for its low one
        {"\xD8\x3C\xDF", 0, 0},
        {std::string("\xDC\0", 2), -1, 0},       // a low surrogate alone
        {std::string("\xD8\x3C\0a", 4), -1, 0},  // a high one before a character
        {"\xD8\x3C\xD8\x3C", -1, 0},             // or before another high one
    };
    for (const auto& c : cases) {
        for (const bool bigEndian : {true, false}) {
            std::string units = c.units;
            for (std::size_t i = 0; !bigEndian && i + 1 < units.size(); i += 2) {
                std::swap(units[i], units[i + 1]);
            }
            const auto bytes = exactBytes(units);
            std::uint32_t cp = 0;
            EXPECT_EQ(utf16Char(bytes.get(), units.size(), bigEndian, &cp), c.length)
                << showBytes(units) << (bigEndian ? " BE" : " LE");
            if (c.length > 0) {
                EXPECT_EQ(cp, c.codePoint) << showBytes(units);
            }
        }
    }
}

struct RunCase {
    const char* name;
    std::string text;  // UTF-8
    std::uint32_t controls;
    std::size_t room;
    std::string taken;    // the start of text the run takes
    std::string written;  // code page 932
    Cp932Stop stop;
    std::uint32_t codePoint;
};

Cp932Run runOf(const std::string& text,
               int form,
               std::uint32_t controls,
               unsigned char* dst,
               std::size_t room) {
    const auto bytes = exactBytes(text);
    return form == 0 ? cp932FromUtf8(bytes.get(), text.size(), controls, dst, room)
                     : cp932FromUtf16(bytes.get(), text.size(), form == 2, controls, dst, room);
}

void expectRun(const RunCase& c, const std::string& text, std::size_t taken, int form) {
    std::string dst(c.room, '\0');
    const Cp932Run run =
        runOf(text, form, c.controls, reinterpret_cast<unsigned char*>(&dst[0]), c.room);
    const char* const forms[] = {"UTF-8", "UTF-16 LE", "UTF-16 BE"};
    EXPECT_EQ(run.read, taken) << c.name << ", " << forms[form];
    EXPECT_EQ(dst.substr(0, run.written), c.written)
        << c.name << ", " << forms[form] << ": " << showBytes(dst.substr(0, run.written));
    EXPECT_EQ(run.stop, c.stop) << c.name << ", " << forms[form];
    if (c.stop == Cp932Stop::Control || c.stop == Cp932Stop::NoForm) {
        EXPECT_EQ(run.codePoint, c.codePoint) << c.name << ", " << forms[form];
    }
}

// A run writes each character's form, ASCII as it stands, up to its first stop; the same text
// gives the same run in UTF-8 and in UTF-16 of either byte order.
TEST(Cp932Runs, WriteTheFormsUpToTheFirstStopInEveryForm) {
    const std::uint32_t lf = cp932StopAfter('\n');
    const std::uint32_t ctrlZ = cp932StopAfter(0x1A);
    const std::string ascii = "Track 01 - Opening Theme";  // longer than a word or two
    const std::string controls(
        "12\t45\x7F"
        "7\0"
        "8\r9",
        11);
    const RunCase cases[] = {
        {"empty", "", lf, 8, "", "", Cp932Stop::End, 0},
        {"ASCII", ascii, lf, 64, ascii, ascii, Cp932Stop::End, 0},
        {"ASCII until the room is full", ascii, lf, 11, ascii.substr(0, 11), ascii.substr(0, 11),
         Cp932Stop::Room, 0},
        {"no room at all", "a", lf, 0, "", "", Cp932Stop::Room, 0},
        {"after a line end asked for", "ab\ncd", lf, 8, "ab\n", "ab\n", Cp932Stop::Control, '\n'},
        {"a line end not asked for", "ab\ncd", ctrlZ, 8, "ab\ncd", "ab\ncd", Cp932Stop::End, 0},
        {"a Ctrl-Z", "x\x1Ay\n", ctrlZ | lf, 8, "x\x1A", "x\x1A", Cp932Stop::Control, 0x1A},
        {"controls inside a word", controls, lf, 16, controls, controls, Cp932Stop::End, 0},
        {"a two-byte form that does not fit", u8"\u3042\u3044", lf, 3, u8"\u3042", "\x82\xA0",
         Cp932Stop::Room, 0},
        {"after ASCII, no room for a kana", u8"a\u3042", lf, 2, "a", "a", Cp932Stop::Room, 0},
        // In UTF-16, units whose high byte is no 0 (0x30, 0x03) in the word of an ASCII run.
        {"a kana and a Greek letter among ASCII", u8"ab\u3042cd\u0391efghij", lf, 32,
         u8"ab\u3042cd\u0391efghij",
         "ab\x82\xA0"
         "cd\x83\x9F"
         "efghij",
         Cp932Stop::End, 0},
        {"half-width katakana, one byte", u8"\uFF71\uFF9E", lf, 8, u8"\uFF71\uFF9E", "\xB1\xDE",
         Cp932Stop::End, 0},
        {"words, kanji, words", u8"abcdefgh\u8868\u793Aijklmnopq\n", lf, 64,
         u8"abcdefgh\u8868\u793Aijklmnopq\n", "abcdefgh\x95\x5C\x8E\xA6ijklmnopq\n",
         Cp932Stop::Control, '\n'},
        {"a character without a form", u8"a\u00E9 b", lf, 8, u8"a\u00E9", "a", Cp932Stop::NoForm,
         0xE9},
        {"beyond the BMP", u8"\U0001F3B5", lf, 8, u8"\U0001F3B5", "", Cp932Stop::NoForm, 0x1F3B5},
        {"no form after a full line", u8"abcdefghijk\u301C", lf, 64, u8"abcdefghijk\u301C",
         "abcdefghijk", Cp932Stop::NoForm, 0x301C},
    };
    for (const RunCase& c : cases) {
        expectRun(c, c.text, c.taken.size(), 0);
        for (const bool bigEndian : {false, true}) {
            const std::string text = utf16FromUtf8(c.text, bigEndian).substr(2);
            const std::size_t taken = utf16FromUtf8(c.taken, bigEndian).size() - 2;
            expectRun(c, text, taken, bigEndian ? 2 : 1);
        }
    }
}

// Where the bytes are no text of the form, or cut short, a run stops before them.
TEST(Cp932Runs, StopBeforeBytesThatAreNoCharacter) {
    const std::uint32_t lf = cp932StopAfter('\n');
    const RunCase utf8Cases[] = {
        {"cut by the end", "ab\xE3\x81", lf, 8, "ab", "ab", Cp932Stop::End, 0},
        {"cut by a line end", "ab\xE3\x81\n", lf, 8, "ab", "ab", Cp932Stop::NotUnicode, 0},
        {"overlong", "ab\xC0\xAF", lf, 8, "ab", "ab", Cp932Stop::NotUnicode, 0},
        {"a continuation byte after a word", "abcdefgh\x80", lf, 16, "abcdefgh", "abcdefgh",
         Cp932Stop::NotUnicode, 0},
        {"a surrogate after a kana", "\xE3\x81\x82\xED\xA0\x80", lf, 8, "\xE3\x81\x82", "\x82\xA0",
         Cp932Stop::NotUnicode, 0},
    };
    for (const RunCase& c : utf8Cases) {
        expectRun(c, c.text, c.taken.size(), 0);
    }
    const std::string a = std::string("\0a", 2);
    const RunCase utf16Cases[] = {
        {"an odd byte at the end", a + "\x30", lf, 8, a, "a", Cp932Stop::End, 0},
        {"a high surrogate at the end", a + "\xD8\x3C", lf, 8, a, "a", Cp932Stop::End, 0},
        {"a low surrogate alone", a + std::string("\xDC\0", 2) + a, lf, 8, a, "a",
         Cp932Stop::NotUnicode, 0},
        {"a high surrogate before a line end", a + "\xD8\x3C" + std::string("\0\n", 2), lf, 8, a,
         "a", Cp932Stop::NotUnicode, 0},
    };
    for (const RunCase& c : utf16Cases) {
        expectRun(c, c.text, c.taken.size(), 2);
        std::string le = c.text;
        for (std::size_t i = 0; i + 1 < le.size(); i += 2) {
            std::swap(le[i], le[i + 1]);
        }
        expectRun(c, le, c.taken.size(), 1);
    }
}

}  // namespace
