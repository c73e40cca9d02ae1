// Track lists saved as UTF-8 (with or without the mark) or UTF-16 (with its mark, either byte
// order): recognised from the whole list, converted as their code page 932 bytes, refused when a
// character has no such form or bytes after a mark are no character; every other list read as
// Shift-JIS, as before.
#include "convert/convert.h"
#include "convert/lines_internal.h"
#include "convert/listform.h"
#include "tests/shiftjis_text.h"
#include "tests/testutil.h"
#include "text/cp932.h"

#include <cstdint>
#include <cstring>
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
TEST(ListForms, AsciiIsItsOwnCodePage932Form) {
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
    c.refusal = TextRefusal{0, 0, nullptr};
    c.result = convertFile(in.c_str(), out.c_str(), separator, &c.refusal);
    c.table = readBytes(out);
    return c;
}

bool appendTo(void* handle, const unsigned char* src, std::size_t len) {
    static_cast<std::string*>(handle)->append(reinterpret_cast<const char*>(src), len);
    return true;
}

// The list's bytes converted as they stand, as every list was before other forms were read.
Converted convertAsShiftJis(const std::string& list, const char* separator = ",") {
    MemoryBytes bytes{reinterpret_cast<const unsigned char*>(list.data()), list.size(), 0};
    Converted c{};
    c.result = convertStreams(memorySource(&bytes), ByteSink{appendTo, &c.table}, separator);
    return c;
}

ListScan scanBytes(const std::string& list) {
    MemoryBytes bytes{reinterpret_cast<const unsigned char*>(list.data()), list.size(), 0};
    return scanListForm(memorySource(&bytes));
}

// The forms an editor saves a list in, each made from the list's UTF-8 text.
struct Form {
    const char* name;
    std::string (*save)(const std::string& utf8);
};
const Form kUnicodeForms[] = {
    {"UTF-8", [](const std::string& t) { return t; }},
    {"UTF-8 with the mark", [](const std::string& t) { return kMark + t; }},
    {"UTF-16 LE", [](const std::string& t) { return utf16FromUtf8(t, false); }},
    {"UTF-16 BE", [](const std::string& t) { return utf16FromUtf8(t, true); }},
};

std::string sampleBytes(const std::string& name) {
    bool ok = false;
    const std::string bytes = readBytes(joinPath(VANDREL_SAMPLES_DIR, name), &ok);
    EXPECT_TRUE(ok) << name;
    return bytes;
}

struct TwinCase {
    std::string name;
    std::string text;  // the list's text, in UTF-8
    const char* separator;
    std::string table;  // what it gives: the shipped table, or that of its Shift-JIS twin
};

// 1 雨 padded to the title field's width, the gap, 3:12: the list of a CD single.
const std::string kSingle =
    u8"[\u661F\u91CE\u7F8E\u54B2/\u6771\u4EAC]\r\n1 \u96E8" + std::string(46, ' ') + " 3:12\r\n";

// Every sample and a few short lists, saved in each Unicode form, give the table their
// Shift-JIS twin gives.
TEST(ListForms, EveryFormGivesTheTableOfItsShiftJisTwin) {
    std::vector<TwinCase> cases;
    const struct {
        const char* list;
        const char* expected;
        const char* separator;
    } samples[] = {
        {"sample_album.txt", "sample_album_csv.csv", ","},
        {"sample_omnibus.txt", "sample_omnibus_csv.csv", ","},
        {"sample_tab.txt", "sample_tab_csv.csv", "\t"},
    };
    for (const auto& s : samples) {
        cases.push_back({s.list, utf8FromShiftJis(sampleBytes(s.list)), s.separator,
                         sampleBytes(joinPath("expected", s.expected))});
    }
    // 曲名, then 作詞：山田 花子 after the gap: a title and a note.
    const std::string note = u8" 3:00 \u4F5C\u8A5E\uFF1A\u5C71\u7530 \u82B1\u5B50";
    const std::string track = u8"1 \u66F2\u540D" + std::string(44, ' ') + note;
    const TwinCase shortLists[] = {
        {"a CD single", kSingle, ",", ""},
        {"LF", u8"[\u3042/b]\n" + track + "\n2 x\n", ",", ""},
        {"lone CR", u8"[\u3042/b]\r" + track + "\r", "\t", ""},
        {"a NUL inside a line", u8"\u3042\n1 a" + std::string(1, '\0') + "b\n2 c\n", ",", ""},
        {"Ctrl-Z ends the list", u8"[\u3042/b]\r\n1 x\r\n\x1A\r\n2 y\r\n", ",", ""},
        {"full-width tilde, an NEC-selected IBM character, half-width katakana",
         u8"\u3042\n1 \uFF5E\u2170\uFF71\n", ",", ""},
    };
    cases.insert(cases.end(), std::begin(shortLists), std::end(shortLists));
    // The single's bytes without a mark are code page 932 text too (as Shift-JIS, 髮ｨ…).
    EXPECT_TRUE(isCp932Text(kSingle));
    ScratchFolder dir;
    for (TwinCase& c : cases) {
        if (c.table.empty()) {
            const std::string twin = shiftJisFromUtf8(c.text);
            ASSERT_FALSE(twin.empty()) << c.name;
            const Converted want = convertAsShiftJis(twin, c.separator);
            ASSERT_EQ(want.result, ConvertResult::Ok) << c.name;
            c.table = want.table;
        }
        ASSERT_FALSE(c.table.empty()) << c.name;
        for (const Form& form : kUnicodeForms) {
            const Converted got = convertBytes(dir, form.save(c.text), c.separator);
            EXPECT_EQ(got.result, ConvertResult::Ok) << c.name << ", " << form.name;
            EXPECT_EQ(got.table, c.table)
                << c.name << ", " << form.name << "\n got: " << showBytes(got.table)
                << "\nwant: " << showBytes(c.table);
        }
    }
    // Spelt out once: the single as its twin's table has it.
    EXPECT_EQ(convertBytes(dir, kSingle).table,
              "\x89\x4A,\x93\x8C\x8B\x9E,\x90\xAF\x96\xEC\x94\xFC\x8D\xE7,,-none-\r\n");
}

// あいう: a header that is UTF-8 and, as bytes, not code page 932 text.
const std::string kAiu = "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86";
const std::string kAiuSjis = "\x82\xA0\x82\xA2\x82\xA4";

struct SameTableCase {
    const char* name;
    std::string list;  // what is dropped
    std::string sjis;  // the Shift-JIS list that must give the same result and table
};

// UTF-8 byte by byte: what is well-formed and what is not, marks, Ctrl-Z and block ends.
TEST(ListForms, Utf8ReadAsItsShiftJisBytesOrAsBefore) {
    const std::string titleUtf8 = "\xE6\x9B\xB2\xE5\x90\x8D";
    const std::string titleSjis = "\x8B\xC8\x96\xBC";
    // 縺ゅ≠ in Shift-JIS is E3 81 82 E3 81 82, which is also well-formed UTF-8 (ああ): read as
    // UTF-8, as Notepad opens it.
    const std::string bothSjis = "\xE3\x81\x82\xE3\x81\x82";
    const std::string bothAsUtf8 = "\x82\xA0\x82\xA0";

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
        {"a character across the block boundary", longUtf8, longSjis},
        // Not well-formed UTF-8: read as Shift-JIS, byte for byte, as before.
        {"overlong", kAiu + "\n1 \xC0\xAF\n", kAiu + "\n1 \xC0\xAF\n"},
        {"overlong 3-byte", kAiu + "\n1 \xE0\x80\xAF\n", kAiu + "\n1 \xE0\x80\xAF\n"},
        {"surrogate", kAiu + "\n1 \xED\xA0\x80\n", kAiu + "\n1 \xED\xA0\x80\n"},
        {"beyond U+10FFFF", kAiu + "\n1 \xF4\x90\x80\x80\n", kAiu + "\n1 \xF4\x90\x80\x80\n"},
        {"cut at the end", kAiu + "\n1 x\xE3\x81", kAiu + "\n1 x\xE3\x81"},
        {"FF FE's first byte alone",
         "\xFF"
         "a\r\n1 x\r\n",
         "\xFF"
         "a\r\n1 x\r\n"},
        {"FE without FF",
         "\xFE"
         "\xFE"
         "a\r\n1 x\r\n",
         "\xFE"
         "\xFE"
         "a\r\n1 x\r\n"},
        {"a UTF-16 mark not at the start", "a\xFF\xFE\r\n1 x\r\n", "a\xFF\xFE\r\n1 x\r\n"},
        // Well-formed UTF-8 whose bytes are also code page 932 text: UTF-8 now.
        {"Shift-JIS whose bytes are UTF-8 too", "[" + bothSjis + "/b]\r\n1 " + bothSjis + "\r\n",
         "[" + bothAsUtf8 + "/b]\r\n1 " + bothAsUtf8 + "\r\n"},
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
}

// The line reader asks for whatever room its block has left, down to a single byte; a list of
// two-byte characters long enough to fill the block several times meets every such room at
// some shift of its lines, and must still arrive whole, in every form.
TEST(ListForms, LongListsArriveWholeWhateverRoomTheReaderLeaves) {
    const struct {
        ListForm form;
        bool bigEndian;
    } forms[] = {{ListForm::Utf8, false}, {ListForm::Utf16Le, false}, {ListForm::Utf16Be, true}};
    for (std::size_t shift = 0; shift < 48; shift += 3) {
        std::string utf8 = "[" + std::string(shift, 'a') + "/b]\n";
        std::string sjis = utf8;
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
        const Converted want = convertAsShiftJis(sjis);
        for (const auto& f : forms) {
            const std::string list =
                f.form == ListForm::Utf8 ? kMark + utf8 : utf16FromUtf8(utf8, f.bigEndian);
            MemoryBytes bytes{reinterpret_cast<const unsigned char*>(list.data()), list.size(), 0};
            UnicodeReader reader;
            std::string table;
            const ConvertResult result =
                convertStreams(shiftJisFromUnicode(&reader, memorySource(&bytes), f.form),
                               ByteSink{appendTo, &table}, ",");
            ASSERT_EQ(result, want.result) << shift;
            ASSERT_EQ(table.size(), want.table.size()) << shift;
            ASSERT_EQ(table, want.table) << shift;
        }
    }
}

// A fragment of Japanese Shift-JIS text that begins with a kana, a JIS level 1 kanji or a
// full-width symbol begins with a byte in 81-9F, a UTF-8 continuation byte: after ASCII (a line
// start, a bracket, a space) it can begin no UTF-8 character, so no such list is taken for UTF-8.
// Lists of such fragments, of the lengths track lists have, from the code page 932 table.
TEST(ListForms, JapaneseShiftJisListsAreNeverReadAsUtf8) {
    std::vector<std::string> pools[3];  // kana and symbols, level 1 kanji, level 2 kanji
    for (std::uint32_t cp = 0x3000; cp < 0xA000; ++cp) {
        const int form = cp932Form(cp);
        if (form <= 0xFF) {
            continue;
        }
        const std::size_t pool = cp < 0x3100 ? 0 : form < 0x9F00 ? 1 : 2;
        pools[pool].push_back(std::string{static_cast<char>(form >> 8), static_cast<char>(form)});
    }
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::size_t n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::size_t>(seed >> 8) % n;
    };
    // Kana and kanji mixed as titles mix them; a level 2 kanji anywhere but first.
    const auto fragment = [&](std::size_t chars) {
        const std::vector<std::string>& firstPool = pools[next(2)];
        std::string text = firstPool[next(firstPool.size())];
        for (std::size_t k = 1; k < chars; ++k) {
            const std::size_t w = next(100);
            const std::vector<std::string>& pool = pools[w < 50 ? 0 : w < 90 ? 1 : 2];
            text += pool[next(pool.size())];
        }
        return text;
    };
    ASSERT_GT(pools[0].size(), 100u);
    ASSERT_GT(pools[1].size(), pools[0].size());
    ASSERT_GT(pools[2].size(), 100u);
    std::size_t utf8 = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string list = "[" + fragment(1 + next(8)) + "/" + fragment(1 + next(6)) + "]\r\n";
        for (std::size_t track = 1 + next(3); track > 0; --track) {
            list += std::to_string(track) + " " + fragment(1 + next(12)) + "\r\n";
        }
        utf8 += scanBytes(list).form != ListForm::ShiftJis ? 1u : 0u;
    }
    EXPECT_EQ(utf8, 0u);
}

// The known limit: a Shift-JIS list of half-width katakana alone whose bytes all pair up as
// UTF-8 (a lead C2-DF, then A1-BF) is well-formed UTF-8 and is read as UTF-8. Most such pairs are
// characters without a code page 932 form and the list is refused with its line; some (ﾐｽ is
// D0 BD, Cyrillic н) have one and give a wrong table. Saved as UTF-8, or with any full-width
// character in it, the list gives its table.
TEST(ListForms, HalfWidthKatakanaThatPairsUpAsUtf8IsTheKnownLimit) {
    ScratchFolder dir;
    // ｱﾙﾊﾞﾑ (B1, a continuation byte, begins no character): Shift-JIS, as every such list
    // almost always is.
    const std::string album = "[\xB1\xD9\xCA\xDE\xD1/\xC3\xBD\xC4]\r\n1 \xC0\xB2\xC4\xD9\r\n";
    EXPECT_EQ(scanBytes(album).form, ListForm::ShiftJis);
    EXPECT_EQ(convertBytes(dir, album).table, convertAsShiftJis(album).table);
    // ﾊｲ/ﾏｲ and ﾐｽ: every byte pairs up. ﾊｲ is U+02B2, which code page 932 lacks.
    const std::string paired = "[\xCA\xB2/\xCF\xB2]\r\n1 \xD0\xBD\r\n";
    const Converted refused = convertBytes(dir, paired);
    EXPECT_EQ(refused.result, ConvertResult::NotShiftJisText);
    EXPECT_EQ(refused.refusal.line, 1u);
    EXPECT_EQ(refused.refusal.codePoint, 0x2B2u);
    // ﾐｽ alone as the title, ASCII shared texts: read as UTF-8, н (84 7E) written.
    const Converted wrong = convertBytes(dir, "[a/b]\r\n1 \xD0\xBD\r\n");
    EXPECT_EQ(wrong.result, ConvertResult::Ok);
    EXPECT_EQ(wrong.table, "\x84\x7E,b,a,,-none-\r\n");
    // The remedies: a full-width character anywhere (ー, 81 5B), or the list saved as UTF-8.
    const std::string fullWidth = "[a/b\x81\x5B]\r\n1 \xD0\xBD\r\n";
    EXPECT_EQ(convertBytes(dir, fullWidth).table, "\xD0\xBD,b\x81\x5B,a,,-none-\r\n");
    EXPECT_EQ(convertBytes(dir, "[a/b]\r\n1 " + utf8FromShiftJis("\xD0\xBD") + "\r\n").table,
              "\xD0\xBD,b,a,,-none-\r\n");
}

struct RefusalCase {
    const char* name;
    std::string list;
    ConvertResult result;
    std::uint32_t line;
    std::uint32_t codePoint;  // NotShiftJisText only
};

std::string le(const std::string& utf8) {
    return utf16FromUtf8(utf8, false);
}
std::string be(const std::string& utf8) {
    return utf16FromUtf8(utf8, true);
}

TEST(ListForms, RefusedWithTheLineAndWhatCannotBeRead) {
    std::string longList = "[" + kAiu + "/b]\r\n";
    std::uint32_t lines = 1;
    while (longList.size() <= kBlockSize) {
        longList += "2 x\r\n";
        ++lines;
    }
    constexpr ConvertResult kNoForm = ConvertResult::NotShiftJisText;
    constexpr ConvertResult kBytes = ConvertResult::NotUnicodeText;
    const std::string lowAlone = utf16Unit(0xDC00, false);
    const std::string highAlone = utf16Unit(0xD83D, true);
    const RefusalCase cases[] = {
        // UTF-8 without a mark: a character Shift-JIS lacks, wherever it is.
        {"Cafe without a mark", "[Caf\xC3\xA9 Bleu/b]\r\n1 x\r\n", kNoForm, 1, 0xE9},
        {"Motorhead on line 3", "[a/b]\r\n1 x\r\n2 Mot\xC3\xB6rhead\r\n", kNoForm, 3, 0xF6},
        {"wave dash", kAiu + "\n1 \xE3\x80\x9C\n", kNoForm, 2, 0x301C},
        {"minus sign", kAiu + "\n1 \xE2\x88\x92\n", kNoForm, 2, 0x2212},
        {"Hangul", kAiu + "\n\xEA\xB0\x80\n", kNoForm, 2, 0xAC00},
        {"a 4-byte character", kAiu + "\n\n1 \xF0\x9F\x98\x80\n", kNoForm, 3, 0x1F600},
        {"zero-width space, lone CR", kAiu + "\r1 a\xE2\x80\x8B\r", kNoForm, 2, 0x200B},
        {"a mark inside a list without one", kAiu + "\r\n\r\n1 a" + kMark + "\r\n", kNoForm, 3,
         0xFEFF},
        {"only the first is named", kAiu + "\n\xC3\xB6\n\xC3\xA9\n", kNoForm, 2, 0xF6},
        {"right past the first block", longList + "2 \xC3\xA9\r\n", kNoForm, lines + 1, 0xE9},
        // UTF-8 with the mark.
        {"a second mark", kMark + kAiu + "\r\n" + kMark + "1 a\r\n", kNoForm, 2, 0xFEFF},
        {"after the mark, an overlong form", kMark + "a\nb\n\xC0\xAF\n", kBytes, 3, 0},
        {"after the mark, a surrogate", kMark + "a\r\n\xED\xA0\x80\r\n", kBytes, 2, 0},
        {"after the mark, a character cut by a line end", kMark + "a\n\xE3\x81\nb\n", kBytes, 2, 0},
        {"after the mark, a character cut by the end", kMark + "a\n\xE3\x81", kBytes, 2, 0},
        {"after the mark, bytes that are no character before one without a form",
         kMark + "\xFF\n\xC3\xA9", kBytes, 1, 0},
        // UTF-16, either byte order.
        {"UTF-16 LE, e acute", le(u8"[a/b]\r\n1 x\r\n2 caf\u00E9\r\n"), kNoForm, 3, 0xE9},
        {"UTF-16 BE, e acute after LF", be(u8"a\n\n1 caf\u00E9\n"), kNoForm, 3, 0xE9},
        {"UTF-16 LE, a pair beyond the BMP", le(u8"a\r1 \U0001F600\r"), kNoForm, 2, 0x1F600},
        {"UTF-16 BE, a second mark", be(u8"a\r\n\uFEFF"), kNoForm, 2, 0xFEFF},
        {"UTF-16 LE, a low surrogate alone", le("a\r\n1 x") + lowAlone + le("\r\n").substr(2),
         kBytes, 2, 0},
        {"UTF-16 BE, a high surrogate before a line end",
         be("a\r\n1 x") + highAlone + be("\r\n2 y").substr(2), kBytes, 2, 0},
        {"UTF-16 BE, a high surrogate at the end", be("a\n") + highAlone, kBytes, 2, 0},
        {"UTF-16 LE, an odd final byte", le("a\r\n1 x\r\n2 y") + "z", kBytes, 3, 0},
        {"UTF-16 LE, a mark and one byte",
         "\xFF\xFE"
         "a",
         kBytes, 1, 0},
    };
    ScratchFolder dir;
    const std::string out = dir.at("list_csv.csv");
    for (const RefusalCase& c : cases) {
        const Converted got = convertBytes(dir, c.list);
        EXPECT_EQ(got.result, c.result) << c.name;
        EXPECT_EQ(got.refusal.line, c.line) << c.name;
        if (c.result == kNoForm) {
            EXPECT_EQ(got.refusal.codePoint, c.codePoint) << c.name;
        }
        const bool utf16 = c.list.size() >= 2 && (c.list.compare(0, 2, "\xFF\xFE") == 0 ||
                                                  c.list.compare(0, 2, "\xFE\xFF") == 0);
        ASSERT_NE(got.refusal.form, nullptr) << c.name;
        EXPECT_STREQ(got.refusal.form, utf16 ? "UTF-16" : "UTF-8") << c.name;
        EXPECT_FALSE(fileExists(out)) << c.name << ": a refused list creates no table";
    }
    // A table already there is left exactly as it was.
    const std::string old = "old,table\r\n";
    ASSERT_TRUE(writeBytes(out, old));
    const std::string in = dir.at("list.txt");
    for (const std::string& list : {std::string("[a/b]\r\n1 caf\xC3\xA9\n"), le("a\r\n") + "z"}) {
        ASSERT_TRUE(writeBytes(in, list));
        EXPECT_NE(convertFile(in.c_str(), out.c_str(), ","), ConvertResult::Ok);
        EXPECT_EQ(readBytes(out), old);
    }
}

}  // namespace
