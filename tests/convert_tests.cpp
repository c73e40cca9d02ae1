// The track-list rules, end to end through convertTrackList over memory streams.
#include "convert/convert.h"
#include "convert/convert_internal.h"
#include "convert/lines_internal.h"
#include "tests/testutil.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

bool appendTo(void* handle, const unsigned char* src, std::size_t len) {
    static_cast<std::string*>(handle)->append(reinterpret_cast<const char*>(src), len);
    return true;
}

// The tag table convertTrackList writes for input; *rc gets its result.
std::string convert(const std::string& input, const char* sep = ",", int* rc = nullptr) {
    MemoryBytes bytes{reinterpret_cast<const unsigned char*>(input.data()), input.size(), 0};
    static LineReader in;
    static LineWriter out;
    std::string table;
    lineReaderInit(&in, memorySource(&bytes));
    lineWriterInit(&out, ByteSink{appendTo, &table});
    const int result = convertTrackList(&in, &out, sep);
    EXPECT_TRUE(lineWriterFlush(&out));
    EXPECT_FALSE(in.failed);
    if (rc != nullptr) {
        *rc = result;
    }
    return table;
}

std::string spaces(std::size_t n) {
    return std::string(n, ' ');
}

// The row for title under the header «[H/T]».
std::string row(const std::string& title,
                const std::string& note = std::string(),
                bool hasNote = false) {
    std::string r = title + ",T,H,,-none-";
    if (hasNote) {
        r += "," + note;
    }
    return r + "\r\n";
}

TEST(TrackList, WorkedExample) {
    const std::string input =
        "[Blue Sky/Rain Band]\r\n"
        "1 Morning Song" +
        spaces(36) +
        " 3:45 vocal\x81\x46"
        "Anna Smith\r\n"
        "2 Evening\r\n"
        "x Not a track\r\n";
    EXPECT_EQ(convert(input),
              "Morning Song,Rain Band,Blue Sky,,-none-,Smith\r\n"
              "Evening,Rain Band,Blue Sky,,-none-\r\n");
    EXPECT_EQ(convert(input, "\t"),
              "Morning Song\tRain Band\tBlue Sky\t\t-none-\tSmith\r\n"
              "Evening\tRain Band\tBlue Sky\t\t-none-\r\n");
}

TEST(TrackList, NoFirstLineMeansEmpty) {
    int rc = -1;
    EXPECT_EQ(convert("", ",", &rc), "");
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(convert("\x1A[A/B]\r\n1 x\r\n", ",", &rc), "");
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(convert("[A/B]", ",", &rc), "");  // a header alone converts to nothing
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(convert("\n", ",", &rc), "");
    EXPECT_EQ(rc, 0);
}

TEST(TrackList, HeaderSplitsAtTheLastSlash) {
    struct Case {
        std::string header;
        std::string head;
        std::string tail;
    };
    const Case cases[] = {
        {"[Blue Sky/Rain Band]", "Blue Sky", "Rain Band"},
        {"[a/b/c]", "a/b", "c"},
        {"Blue Sky/Rain Band", "Blue Sky", "Rain Band"},
        {"[A / B]", "A ", " B"},
        {"[/]", "", ""},
        {"[A/B] ", "A", "B] "},
        {"[AB]", "AB", ""},
        {"", "", ""},
        {"1 Looks like a track/x", "1 Looks like a track", "x"},
        {std::string("[A/B\0C]", 7), "A", "B"},  // a NUL ends the line
        {"[" + std::string(200, 'h') + "/t]", std::string(128, 'h'), "t"},
        {"[h/" + std::string(100, 't') + "]", "h", std::string(64, 't')},
        // The "]" after a two-byte character whose trail byte is 0x5D is not a bracket.
        {"A/B\x95]", "A", "B\x95]"},
        {"[A/B\x95]]", "A", "B\x95]"},
        // A cut never leaves half a character: 127 bytes and the lead byte of a character.
        {std::string(127, 'h') + "\x83\x81/t", std::string(127, 'h'), "t"},
        {"h/" + std::string(63, 't') + "\x95\x5C", "h", std::string(63, 't')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convert(c.header + "\r\n1 x\r\n"), "x," + c.tail + "," + c.head + ",,-none-\r\n")
            << showBytes(c.header);
    }
}

TEST(TrackList, WhichLinesAreTracks) {
    struct Case {
        std::string line;
        std::string rows;  // empty: the line is skipped
    };
    const Case cases[] = {
        {"0 Title", ""},
        {"-1 Title", ""},
        {"3abc Title", row("Title")},
        {"+5 Title", row("Title")},
        {" Title", ""},
        {"7 ", ""},
        {"7", ""},
        {"", ""},
        {"\x82\x50 Title", ""},  // a full-width digit is no number
        {"1  Title", row(" Title")},
        {"11\tword second", row("second")},   // a tab does not separate
        {"\t 5 Title", ""},                   // the token is the tab alone
        {"\t5 Title", row("Title")},          // leading white space of the token
        {"4294967297 Title", row("Title")},   // wraps around to 1
        {"2147483648 Title", ""},             // wraps around to a negative value
        {"-4294967295 Title", row("Title")},  // wraps, then negated: 1
        {"1 a,b", row("a,b")},                // no quoting: the comma splits the column
        // Runs of digits shorter than, as long as and longer than eight bytes.
        {"0000000 Title", ""},
        {"0000001 Title", row("Title")},
        {"-0000001 Title", ""},
        {"9999999x Title", row("Title")},
        {"00000000 Title", ""},
        {"00000001 Title", row("Title")},
        {"000000000000 Title", ""},
        {"-0 Title", ""},
        // A first digit other than 0: values that fit, and ones that wrap round in 32 bits.
        {"1234567 Title", row("Title")},
        {"12345678 Title", row("Title")},
        {"3000000000 Title", ""},  // wraps around to a negative value
        {"4294967296 Title", ""},  // wraps around to 0
        {"9x Title", row("Title")},
        {"5 ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convert("[H/T]\r\n" + c.line + "\r\n"), c.rows) << showBytes(c.line);
    }
}

TEST(TrackList, TitleField) {
    const std::string pad44 = spaces(44);
    struct Case {
        std::string text;  // the title text, after the number and its space
        std::string title;
    };
    const Case cases[] = {
        {"0123456789", "0123456789"},
        {std::string(48, 'a'), std::string(48, 'a')},
        {std::string(60, 'a'), std::string(48, 'a')},
        {"Song" + pad44 + "Xtail", "Song" + pad44},  // byte 48 is no space
        {"Song" + pad44 + " tail", "Song"},          // the padding goes
        {"Song" + spaces(10), "Song" + spaces(10)},  // short: spaces stay
        {"Song" + pad44, "Song" + pad44},            // exactly 48: spaces stay
        {spaces(49) + "tail", ""},                   // an empty title is still written
        // A field that ends in the lead byte of a character loses that byte.
        {std::string(47, 'a') + "\x83\x81"
                                "b",
         std::string(47, 'a')},
        {std::string(47, 'a') + "\x81", std::string(47, 'a')},
        // メ (83 81) fills bytes 46-47 exactly: its trail byte 0x81 is in the lead range but
        // is the second half of a whole character, so it stays.
        {std::string(46, 'a') + "\x83\x81"
                                " tail",
         std::string(46, 'a') + "\x83\x81"},
        {std::string(46, 'a') + "\x83\x81"
                                "xtail",
         std::string(46, 'a') + "\x83\x81"},
        {std::string(46, 'a') + "\x83\x81", std::string(46, 'a') + "\x83\x81"},
        {"\x83\x5C\x95\x5C" + spaces(44) + " t", "\x83\x5C\x95\x5C"},  // ソ表
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convert("[H/T]\r\n1 " + c.text + "\r\n"), row(c.title)) << showBytes(c.text);
    }
}

TEST(TrackList, Notes) {
    const std::string field = "Song" + spaces(44) + " ";  // title field and gap: 49 bytes
    const std::string colon = "\x81\x46";
    struct Case {
        std::string tail;  // what follows the field and the gap
        bool hasNote;
        std::string note;
    };
    const Case cases[] = {
        {"word" + colon + "name second", true, "second"},
        {colon + "a x" + colon + "b y", true, "y"},           // the last note wins
        {colon + "a " + colon + "b c", true, colon + "b c"},  // the taken text is not examined
        {colon + " name", true, "name"},
        {colon + "name", false, ""},              // no space after the colon
        {colon + "name ", false, ""},             // the space is the last byte
        {"\x83\x81" + colon + "x y", false, ""},  // 83 81: its trail pairs with the colon
        {"\x81\x81" + colon + "x y", true, "y"},
        {"\x81\x40"
         "x" +
             colon +
             "a\x81\x40"
             "b c",
         true, "c"},  // a full-width space does not end the skip
        {colon + "x " + std::string(70, 'n'), true, std::string(64, 'n')},
        {colon + "x " + std::string(63, 'n') + "\x95\x5C", true, std::string(63, 'n')},
        {"plain text", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convert("[H/T]\r\n1 " + field + c.tail + "\r\n"), row("Song", c.note, c.hasNote))
            << showBytes(c.tail);
    }
    // The search starts at byte 49 of the title text: a colon in the field is not a note.
    EXPECT_EQ(convert("[H/T]\r\n1 a" + colon + "b c\r\n"), row("a" + colon + "b c"));
}

// Tails on either side of a colon near their end, each text in a buffer of its exact size: the
// search takes the text after the first space behind the colon, up to the text's end, and reads
// nothing past that end.
TEST(TrackList, NoteSearchAtTheTextsEnd) {
    for (std::size_t len = kNoteStart + 1; len <= kNoteStart + 2 * kNoteMax; ++len) {
        for (std::size_t colon = kNoteStart - 1; colon + 1 < len; ++colon) {
            for (std::size_t gap : {0u, 1u, 3u, 17u}) {
                std::string text(len, 'x');
                text[colon] = '\x81';
                text[colon + 1] = '\x46';
                const std::size_t space = colon + 2 + gap;
                if (space < len) {
                    text[space] = ' ';
                }
                // The colon counts from kNoteStart on; a space that is the last byte gives none.
                const bool found = colon >= kNoteStart && space + 1 < len;
                const std::size_t noteLen = found ? std::min(len - space - 1, kNoteMax) : 0;
                const std::unique_ptr<char[]> exact(new char[len]);
                std::memcpy(exact.get(), text.data(), len);
                std::size_t start = 0;
                EXPECT_EQ(findNote(exact.get(), len, &start),
                          found ? static_cast<long>(noteLen) : -1L)
                    << showBytes(text);
                if (found) {
                    EXPECT_EQ(start, space + 1) << showBytes(text);
                }
            }
        }
    }
}

TEST(TrackList, NothingOfAnEarlierLineIsRead) {
    const std::string longLine = "1 Song" + spaces(44) +
                                 " x\x81\x46"
                                 "a note\r\n";
    EXPECT_EQ(convert("[H/T]\r\n" + longLine + "2 Short\r\n"),
              row("Song", "note", true) + row("Short"));
}

TEST(TrackList, LongPhysicalLinesArriveInPieces) {
    // 2,500 bytes: a piece of 1,999 bytes, then one of 501 that is a line of its own.
    const std::string first = "1 " + std::string(1997, 'a');
    const std::string second = "2 " + std::string(499, 'b');
    EXPECT_EQ(convert("[H/T]\r\n" + first + second + "\r\n"),
              row(std::string(48, 'a')) + row(std::string(48, 'b')));
}

}  // namespace
