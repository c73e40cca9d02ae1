// Track lists saved as UTF-8: recognised from the whole list, converted as their code page 932
// bytes, refused when a character has no such form; every other list read as before.
#include "convert/convert.h"
#include "convert/lines_internal.h"
#include "convert/utf8.h"
#include "tests/shiftjis_text.h"
#include "tests/testutil.h"
#include "text/cp932.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifndef VANDREL_SAMPLES_DIR
#error "VANDREL_SAMPLES_DIR must name the samples folder"
#endif

namespace {

const std::string kMark = "\xEF\xBB\xBF";

// The readers pass ASCII through without asking the table: that holds only while every ASCII
// byte is a character alone and the code page 932 form of its own code point.
TEST(Utf8Lists, AsciiIsItsOwnCodePage932Form) {
    for (std::uint32_t b = 0; b < 0x80; ++b) {
        EXPECT_EQ(cp932Form(b), static_cast<int>(b)) << b;
        EXPECT_TRUE(isCp932Single(static_cast<unsigned char>(b))) << b;
    }
}

struct Converted {
    ConvertResult result;
    std::string table;
    TextRefusal refusal;
};

Converted convertBytes(const ScratchFolder& dir,
                       const std::string& list,
                       const char* separator = ",") {
    const std::string in = dir.at("list.txt");
    const std::string out = dir.at("list_csv.csv");
    removeTree(out);
    EXPECT_TRUE(writeBytes(in, list));
    Converted c{};
    c.refusal = TextRefusal{0, 0};
    c.result = convertFile(in.c_str(), out.c_str(), separator, nullptr, &c.refusal);
    c.table = readBytes(out);
    return c;
}

bool appendTo(void* handle, const unsigned char* src, std::size_t len) {
    static_cast<std::string*>(handle)->append(reinterpret_cast<const char*>(src), len);
    return true;
}

// The list's bytes converted as they stand, as every list was before UTF-8 was read.
Converted convertAsShiftJis(const std::string& list, const char* separator = ",") {
    MemoryBytes bytes{reinterpret_cast<const unsigned char*>(list.data()), list.size(), 0};
    Converted c{};
    c.result = convertStreams(memorySource(&bytes), ByteSink{appendTo, &c.table}, separator);
    return c;
}

struct Sample {
    const char* list;
    const char* expected;
    const char* separator;
};

TEST(Utf8Lists, SamplesSavedAsUtf8GiveTheShippedTables) {
    const Sample samples[] = {
        {"sample_album.txt", "sample_album_csv.csv", ","},
        {"sample_omnibus.txt", "sample_omnibus_csv.csv", ","},
        {"sample_tab.txt", "sample_tab_csv.csv", "\t"},
    };
    ScratchFolder dir;
    for (const Sample& s : samples) {
        bool ok = false;
        const std::string sjis = readBytes(joinPath(VANDREL_SAMPLES_DIR, s.list), &ok);
        ASSERT_TRUE(ok) << s.list;
        const std::string expected =
            readBytes(joinPath(joinPath(VANDREL_SAMPLES_DIR, "expected"), s.expected), &ok);
        ASSERT_TRUE(ok) << s.expected;
        const std::string utf8 = utf8FromShiftJis(sjis);
        ASSERT_FALSE(utf8.empty()) << s.list;
        ASSERT_NE(utf8, sjis) << s.list;
        for (const std::string& list : {utf8, kMark + utf8}) {
            const Converted c = convertBytes(dir, list, s.separator);
            EXPECT_EQ(c.result, ConvertResult::Ok) << s.list;
            EXPECT_EQ(c.table, expected) << s.list << (list == utf8 ? "" : " with the mark")
                                         << "\n got: " << showBytes(c.table);
        }
    }
}

// あいう: a header that is UTF-8 and, as bytes, not code page 932 text.
const std::string kAiu = "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86";
const std::string kAiuSjis = "\x82\xA0\x82\xA2\x82\xA4";

struct SameTableCase {
    const char* name;
    std::string list;  // what is dropped
    std::string sjis;  // the Shift-JIS list that must give the same result and table
};

TEST(Utf8Lists, ReadAsTheirShiftJisBytesOrAsBefore) {
    // 1 曲名 + spaces to byte 48 of the title, the gap, then 作詞：山田 花子
    const std::string titleUtf8 = "\xE6\x9B\xB2\xE5\x90\x8D";
    const std::string titleSjis = "\x8B\xC8\x96\xBC";
    const std::string noteUtf8 =
        "\xE4\xBD\x9C\xE8\xA9\x9E\xEF\xBC\x9A\xE5\xB1\xB1\xE7\x94\xB0 "
        "\xE8\x8A\xB1\xE5\xAD\x90";
    const std::string noteSjis = "\x8D\xEC\x8E\x8C\x81\x46\x8E\x52\x93\x63 \x89\xD4\x8E\x71";
    const std::string pad(44, ' ');
    const std::string trackUtf8 = "1 " + titleUtf8 + pad + " 3:00 " + noteUtf8;
    const std::string trackSjis = "1 " + titleSjis + pad + " 3:00 " + noteSjis;
    // 縺ゅ≠ in Shift-JIS is E3 81 82 E3 81 82, which is also well-formed UTF-8 (ああ).
    const std::string bothSjis = "\xE3\x81\x82\xE3\x81\x82";

    // A list whose 3-byte character starts at the last byte of the first 128 KiB block.
    std::string longUtf8 = "[" + kAiu + "/b]\r\n";
    std::string longSjis = "[" + kAiuSjis + "/b]\r\n";
    while (longUtf8.size() < kBlockSize - 40) {
        longUtf8 += "2 x\r\n";
        longSjis += "2 x\r\n";
    }
    const std::string filler(kBlockSize - 1 - longUtf8.size() - 2, 'y');
    longUtf8 += "3 " + filler + titleUtf8 + "\r\n";
    longSjis += "3 " + filler + titleSjis + "\r\n";

    const SameTableCase cases[] = {
        {"mark alone", kMark, ""},
        {"mark then Ctrl-Z", kMark + "\x1A" + "[a/b]\r\n1 x\r\n", ""},
        {"Ctrl-Z ends a UTF-8 list, what follows is not read",
         kAiu + "\r\n1 " + titleUtf8 + "\r\n\x1A\xC3\xA9\xFF",
         kAiuSjis + "\r\n1 " + titleSjis + "\r\n"},
        {"CR LF", "[" + kAiu + "/b]\r\n" + trackUtf8 + "\r\n",
         "[" + kAiuSjis + "/b]\r\n" + trackSjis + "\r\n"},
        {"LF", "[" + kAiu + "/b]\n" + trackUtf8 + "\n2 x\n",
         "[" + kAiuSjis + "/b]\n" + trackSjis + "\n2 x\n"},
        {"lone CR", "[" + kAiu + "/b]\r" + trackUtf8 + "\r",
         "[" + kAiuSjis + "/b]\r" + trackSjis + "\r"},
        {"mark, then a NUL inside a line", kMark + kAiu + "\n1 a" + std::string(1, '\0') + "b\n",
         kAiuSjis + "\n1 a" + std::string(1, '\0') + "b\n"},
        {"full-width tilde and an NEC-selected IBM character take Windows' codes",
         kAiu + "\n1 \xEF\xBD\x9E\xE2\x85\xB0\n", kAiuSjis + "\n1 \x81\x60\xFA\x40\n"},
        {"half-width katakana", kAiu + "\n1 \xEF\xBD\xB1\n", kAiuSjis + "\n1 \xB1\n"},
        {"a character across the block boundary", longUtf8, longSjis},
        // Not well-formed UTF-8: read as Shift-JIS, byte for byte, as before.
        {"overlong", kAiu + "\n1 \xC0\xAF\n", kAiu + "\n1 \xC0\xAF\n"},
        {"overlong 3-byte", kAiu + "\n1 \xE0\x80\xAF\n", kAiu + "\n1 \xE0\x80\xAF\n"},
        {"surrogate", kAiu + "\n1 \xED\xA0\x80\n", kAiu + "\n1 \xED\xA0\x80\n"},
        {"beyond U+10FFFF", kAiu + "\n1 \xF4\x90\x80\x80\n", kAiu + "\n1 \xF4\x90\x80\x80\n"},
        {"cut at the end", kAiu + "\n1 x\xE3\x81", kAiu + "\n1 x\xE3\x81"},
        // Well-formed UTF-8, but valid code page 932 text: Shift-JIS.
        {"Shift-JIS whose bytes are UTF-8 too", "[" + bothSjis + "/b]\r\n1 " + bothSjis + "\r\n",
         "[" + bothSjis + "/b]\r\n1 " + bothSjis + "\r\n"},
        {"ASCII only", "[a/b]\r\n1 x\r\n", "[a/b]\r\n1 x\r\n"},
    };
    ScratchFolder dir;
    for (const SameTableCase& c : cases) {
        const Converted want = convertAsShiftJis(c.sjis);
        const Converted got = convertBytes(dir, c.list);
        EXPECT_EQ(got.result, want.result) << c.name;
        EXPECT_EQ(got.table, want.table)
            << c.name << "\n got: " << showBytes(got.table) << "\nwant: " << showBytes(want.table);
    }
    // Spelt out once: the title, the shared texts and the note found after the full-width colon.
    EXPECT_EQ(convertBytes(dir, "[" + kAiu + "/b]\n" + trackUtf8 + "\n").table,
              titleSjis + ",b," + kAiuSjis + ",,-none-,\x89\xD4\x8E\x71\r\n");
}

// The line reader asks for whatever room its block has left, down to a single byte; a list of
// two-byte characters long enough to fill the block several times meets every such room at
// some shift of its lines, and must still arrive whole.
TEST(Utf8Lists, LongListsArriveWholeWhateverRoomTheReaderLeaves) {
    for (std::size_t shift = 0; shift < 48; ++shift) {
        std::string utf8 = kMark + "[" + std::string(shift, 'a') + "/b]\n";
        std::string sjis = "[" + std::string(shift, 'a') + "/b]\n";
        for (std::size_t n = 0; sjis.size() < 3 * kBlockSize; ++n) {
            const std::size_t chars = 1 + n % 23;
            utf8 += "1 ";
            sjis += "1 ";
            for (std::size_t c = 0; c < chars; ++c) {
                utf8 += "\xE6\x9B\xB2";  // 曲
                sjis += "\x8B\xC8";
            }
            utf8 += "\n";
            sjis += "\n";
        }
        MemoryBytes bytes{reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(), 0};
        Utf8Reader reader;
        std::string table;
        const ConvertResult result = convertStreams(shiftJisFromUtf8(&reader, memorySource(&bytes)),
                                                    ByteSink{appendTo, &table}, ",");
        const Converted want = convertAsShiftJis(sjis);
        ASSERT_EQ(result, want.result) << shift;
        ASSERT_EQ(table.size(), want.table.size()) << shift;
        ASSERT_EQ(table, want.table) << shift;
    }
}

// Short Japanese Shift-JIS texts are now and then well-formed UTF-8 too (縺ゅ≠ is ああ); only the
// code page 932 rule keeps them Shift-JIS. Texts of one to six characters drawn from kana, kanji,
// half-width katakana, symbols and ASCII, and lists made of such lines: none is read as UTF-8,
// and enough of them are well-formed UTF-8 for that to mean something.
TEST(Utf8Lists, ShiftJisTextsAreNeverReadAsUtf8) {
    // Five pools, drawn from in the proportions of the weights: kana, kanji, half-width
    // katakana, ASCII, and the other symbols (the user-defined area left out).
    std::vector<std::string> pools[5];
    for (std::uint32_t cp = 0x20; cp < 0x10000; ++cp) {
        const int form = cp932Form(cp);
        if (form <= 0 || (cp >= 0xE000 && cp <= 0xF8FF)) {
            continue;
        }
        const std::size_t pool = cp >= 0x3041 && cp <= 0x30F6   ? 0
                                 : cp >= 0x4E00 && cp <= 0x9FFF ? 1
                                 : cp >= 0xFF61 && cp <= 0xFF9F ? 2
                                 : cp < 0x7F                    ? 3
                                                                : 4;
        pools[pool].push_back(
            form > 0xFF ? std::string{static_cast<char>(form >> 8), static_cast<char>(form & 0xFF)}
                        : std::string(1, static_cast<char>(form)));
    }
    const std::size_t weights[5] = {35, 35, 10, 15, 5};
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::size_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::size_t>(seed >> 8) % n;
    };
    const auto draw = [&] {
        std::size_t w = next(100);
        std::size_t pool = 0;
        while (w >= weights[pool]) {
            w -= weights[pool++];
        }
        return pools[pool][next(pools[pool].size())];
    };
    std::size_t wellFormed = 0;
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        for (std::size_t k = next(6) + 1; k > 0; --k) {
            text += draw();
        }
        if (i % 2 == 1) {
            text = "[" + text + "/b]\r\n1 " + text + "\r\n";
        }
        MemoryBytes bytes{reinterpret_cast<const unsigned char*>(text.data()), text.size(), 0};
        const ListEncoding e = scanListEncoding(memorySource(&bytes));
        Utf8Decoder d{};
        bool utf8 = true;
        bool multibyte = false;
        for (const char c : text) {
            const unsigned char b = static_cast<unsigned char>(c);
            utf8 = utf8 && utf8Step(&d, b) >= 0;
            multibyte = multibyte || b >= 0x80;
        }
        wellFormed += utf8 && d.need == 0 && multibyte ? 1 : 0;
        ASSERT_FALSE(e.utf8) << showBytes(text);
    }
    EXPECT_GT(wellFormed, 1000u);
}

struct RefusalCase {
    const char* name;
    std::string list;
    std::uint32_t line;
    std::uint32_t codePoint;
};

TEST(Utf8Lists, RefusedWithTheLineAndCharacterShiftJisLacks) {
    std::string longList = "[" + kAiu + "/b]\r\n";
    std::uint32_t lines = 1;
    while (longList.size() <= kBlockSize) {
        longList += "2 x\r\n";
        ++lines;
    }
    const RefusalCase cases[] = {
        {"e acute", "[" + kAiu + "/b]\r\n1 x\r\n2 caf\xC3\xA9\r\n", 3, 0xE9},
        {"wave dash", kAiu + "\n1 \xE3\x80\x9C\n", 2, 0x301C},
        {"minus sign", kAiu + "\n1 \xE2\x88\x92\n", 2, 0x2212},
        {"Hangul", kAiu + "\n\xEA\xB0\x80\n", 2, 0xAC00},
        {"a 4-byte character", kAiu + "\n\n1 \xF0\x9F\x98\x80\n", 3, 0x1F600},
        {"zero-width space", kAiu + "\r1 a\xE2\x80\x8B\r", 2, 0x200B},
        {"a second mark", kMark + kAiu + "\r\n" + kMark + "1 a\r\n", 2, 0xFEFF},
        {"a mark inside a list without one", kAiu + "\r\n\r\n1 a" + kMark + "\r\n", 3, 0xFEFF},
        {"only the first is named", kAiu + "\n\xC3\xB6\n\xC3\xA9\n", 2, 0xF6},
        {"after the mark, bytes that are not UTF-8", kMark + "a\nb\n\xC0\xAF\n", 3, 0xFFFD},
        {"after the mark, a character cut by the end", kMark + "a\n\xE3\x81", 2, 0xFFFD},
        {"right past the first block", longList + "2 \xC3\xA9\r\n", lines + 1, 0xE9},
    };
    ScratchFolder dir;
    const std::string out = dir.at("list_csv.csv");
    for (const RefusalCase& c : cases) {
        const Converted got = convertBytes(dir, c.list);
        EXPECT_EQ(got.result, ConvertResult::NotShiftJisText) << c.name;
        EXPECT_EQ(got.refusal.line, c.line) << c.name;
        EXPECT_EQ(got.refusal.codePoint, c.codePoint) << c.name;
        EXPECT_FALSE(fileExists(out)) << c.name << ": a refused list creates no table";
    }
    // A table already there is left exactly as it was.
    const std::string old = "old,table\r\n";
    ASSERT_TRUE(writeBytes(out, old));
    const std::string in = dir.at("list.txt");
    ASSERT_TRUE(writeBytes(in, kAiu + "\n1 caf\xC3\xA9\n"));
    EXPECT_EQ(convertFile(in.c_str(), out.c_str(), ","), ConvertResult::NotShiftJisText);
    EXPECT_EQ(readBytes(out), old);
}

}  // namespace
