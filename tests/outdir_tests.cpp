#include "outdir/outdir.h"
#include "tests/shiftjis_text.h"
#include "tests/testutil.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Two-byte characters whose trail byte is the backslash 0x5C, and one whose trail byte lies in
// the lead-byte range.
const std::string kSo = "\x83\x5C";   // ソ
const std::string kHyo = "\x95\x5C";  // 表
const std::string kNo = "\x94\x5C";   // 能
const std::string kJu = "\x8F\x5C";   // 十
const std::string kA = "\x88\x9F";    // 亜

// Every table of cases below is written in Shift-JIS, the bytes the program has always been
// judged by, and each case runs as its UTF-8 form, which is what the program carries: a path
// Shift-JIS spells gets the same result either way (utf8FromShiftJis).

// Output buffers get this many bytes of a known pattern behind them, which no call may touch.
constexpr std::size_t kGuardSize = 32;
constexpr char kGuardByte = '\xEE';

std::vector<char> guardedBuffer(std::size_t size) {
    return std::vector<char>(size + kGuardSize, kGuardByte);
}

bool guardIntact(const std::vector<char>& buffer, std::size_t size) {
    return std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(size), buffer.end(),
                       [](char c) { return c == kGuardByte; });
}

std::string baseName(const std::string& path) {
    std::vector<char> base = guardedBuffer(kBaseNameSize);
    baseNameOf(path.c_str(), *reinterpret_cast<char(*)[kBaseNameSize]>(base.data()));
    EXPECT_TRUE(guardIntact(base, kBaseNameSize)) << "written past the base name buffer";
    return std::string(base.data());
}

std::string outputPath(const std::string& folder, const std::string& input) {
    std::vector<char> out = guardedBuffer(kOutputPathSize);
    outputPathFor(folder.c_str(), input.c_str(),
                  *reinterpret_cast<char(*)[kOutputPathSize]>(out.data()));
    EXPECT_TRUE(guardIntact(out, kOutputPathSize)) << "written past the output path buffer";
    return std::string(out.data());
}

std::string stripped(const std::string& path) {
    std::vector<char> buffer(path.begin(), path.end());
    buffer.push_back('\0');
    stripTrailingSeparators(buffer.data());
    return std::string(buffer.data());
}

// A scratch folder per test, removed with everything in it afterwards.
struct ScratchTest : ::testing::Test {
    ScratchFolder scratch;
    const std::string& root = scratch.path;

    void SetUp() override {
        ASSERT_TRUE(isFolderOnDisk(root)) << root;
    }
};

using MakeFolderChain = ScratchTest;

// Runs relative names inside the scratch folder and always goes back afterwards.
struct MakeFolderChainRelative : ScratchTest {
    std::unique_ptr<CurrentDirectoryScope> inside;

    void SetUp() override {
        ScratchTest::SetUp();
        inside = std::make_unique<CurrentDirectoryScope>(root);
        ASSERT_TRUE(inside->entered);
    }
    void TearDown() override {
        inside.reset();
    }
};

// A path of exactly `length` bytes below root, made of components short enough for any file
// system, ending in a component of "d" bytes.
std::string pathOfLength(const std::string& root, std::size_t length) {
    std::string path = root;
    while (path.size() + 1 + 40 < length) {
        path += kSep;
        path += std::string(39, 'p');
    }
    path += kSep;
    path += std::string(length - path.size(), 'd');
    return path;
}

}  // namespace

TEST(StripTrailingSeparators, RemovesSeparatorsByBytesButNotTrailBytes) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"", ""},
        {"C:\\", "C:"},
        {"C:\\data\\\\", "C:\\data"},
        {"D:\\out/\\/", "D:\\out"},
        {"C:\\data", "C:\\data"},
        {"/", ""},
        {"\\\\", ""},
        {"\\/\\/\\", ""},
        {"out/", "out"},
        // A trail byte 0x5C at the end is half of a character, not a separator.
        {"D:\\" + kSo, "D:\\" + kSo},
        {"D:\\" + kSo + "\\", "D:\\" + kSo},
        {"D:\\" + kSo + kHyo + "\\\\/", "D:\\" + kSo + kHyo},
        {kHyo, kHyo},
        // After a trail byte in the lead-byte range the separator stays: that byte is taken
        // for a lead byte.
        {"D:\\" + kA + "\\", "D:\\" + kA + "\\"},
        {"D:\\" + kA + "\\\\", "D:\\" + kA + "\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showBytes(stripped(utf8FromShiftJis(c.in))), showBytes(utf8FromShiftJis(c.out)))
            << "input " << showBytes(c.in);
    }
}

TEST(StripTrailingSeparators, NamesInAnyScript) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"D:\\Beyonc\u00E9\\", "D:\\Beyonc\u00E9"},
        {"D:\\\uC74C\uC545/\\", "D:\\\uC74C\uC545"},  // Hangul
        {"D:\\\U0001F3B5\\\\", "D:\\\U0001F3B5"},     // beyond the BMP
        {"D:\\\u00A5\\", "D:\\\u00A5"},               // the yen sign Shift-JIS lacks
        {"D:\\\u7EC3\u4E60\\", "D:\\\u7EC3\u4E60"},   // simplified Chinese
        {"D:\\x\xC3\\", "D:\\x\xC3"},                 // a byte that is no UTF-8
        {"\u00E9", "\u00E9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(showBytes(stripped(c.in)), showBytes(c.out)) << "input " << showBytes(c.in);
    }
}

TEST(BaseNameOf, TakesLastComponentWithoutExtension) {
    struct Case {
        std::string path;
        std::string base;
    };
    const Case cases[] = {
        {"E:\\lists\\a.b.txt", "a.b"},
        {"E:\\lists\\disc", "disc"},
        {"E:\\lists\\.txt", ""},
        {"E:\\lists\\disc_csv.csv", "disc_csv"},
        {"E:\\lists.d\\disc", "disc"},
        {"dir/sub\\name.ext", "name"},
        {"/home/u/list.txt", "list"},
        {"a.txt", "a"},
        {"C:a.txt", "a"},
        {"?:a.txt", "a"},
        {":a.txt", ":a"},
        {"E:\\dir\\", ""},
        {"", ""},
        {".", ""},
        {"..", "."},
        // Trail bytes 0x5C belong to their characters.
        {"E:\\" + kSo + kHyo + ".txt", kSo + kHyo},
        {"E:\\x\\" + kNo, kNo},
        {"E:\\" + kJu + "\\" + kNo + "." + kJu, kNo},
        {"E:\\" + kA + "\\b", "b"},
        // The drive prefix is two characters, whatever the first one is.
        {"\xB1:a.txt", "a"},
        {kA + ":a.txt", kA + ":a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showBytes(baseName(utf8FromShiftJis(c.path))),
                  showBytes(utf8FromShiftJis(c.base)))
            << "path " << showBytes(c.path);
    }
}

TEST(BaseNameOf, NamesInAnyScript) {
    const struct {
        const char* path;
        const char* base;
    } cases[] = {
        {"D:\\Music\\Beyonc\u00E9\\Lemonade.txt", "Lemonade"},
        {"D:\\Music\\Mot\u00F6rhead.txt", "Mot\u00F6rhead"},
        {"D:\\\uC74C\uC545\\\uB178\uB798.txt", "\uB178\uB798"},
        {"D:\\x\\\u7EC3\u4E60.\u00E9", "\u7EC3\u4E60"},
        {"D:\\x\\\U0001F3B5.txt", "\U0001F3B5"},
        {"D:\\x\\\u00A5100.txt", "\u00A5100"},
        {"\u00E9:a.txt", "\u00E9:a"},  // two bytes wide: no drive
        // Bytes that are no UTF-8 are characters of their own, cut by nothing.
        {"D:\\x\\a\xC3.txt", "a\xC3"},
        {"D:\\x\\a\xE3\x81", "a\xE3\x81"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(showBytes(baseName(c.path)), showBytes(c.base)) << "path " << showBytes(c.path);
    }
}

TEST(BaseNameOf, CutsToWholeCharactersOf255Bytes) {
    std::string run128;
    for (int i = 0; i < 128; ++i) {
        run128 += kHyo;
    }
    struct Case {
        std::string path;
        std::string base;
    };
    const Case cases[] = {
        {"E:\\" + std::string(300, 'a') + ".txt", std::string(255, 'a')},
        {"E:\\" + std::string(255, 'a'), std::string(255, 'a')},
        {"E:\\" + std::string(255, 'a') + kHyo, std::string(255, 'a')},
        {"E:\\" + std::string(253, 'a') + kHyo + ".txt", std::string(253, 'a') + kHyo},
        // A lead byte that would be the 255th byte is left out.
        {"E:\\" + std::string(254, 'a') + kHyo + ".txt", std::string(254, 'a')},
        {"E:\\" + run128, run128.substr(0, 254)},
        {"E:\\a" + run128, "a" + run128.substr(0, 254)},
        // The longest dropped path, one component.
        {"E:\\" + std::string(512, 'z'), std::string(255, 'z')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showBytes(baseName(utf8FromShiftJis(c.path))),
                  showBytes(utf8FromShiftJis(c.base)))
            << "path " << showBytes(c.path);
    }
}

// A character Shift-JIS lacks is as wide as a two-byte one, so no base name is wider than 255
// UTF-16 units, the longest name Windows gives a file.
TEST(BaseNameOf, CutsCharactersShiftJisLacksAsTwoBytesWide) {
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            out += s;
        }
        return out;
    };
    const std::string e = "\u00E9";
    const std::string note = "\U0001F3B5";
    const std::string hangul = "\uC74C";
    const std::string kana = "\uFF71";  // half-width: one byte in Shift-JIS, three in UTF-8
    struct Case {
        std::string path;
        std::string base;
    };
    const Case cases[] = {
        {"E:\\" + times(e, 128) + ".txt", times(e, 127)},
        {"E:\\a" + times(e, 128), "a" + times(e, 127)},
        {"E:\\" + std::string(253, 'a') + e + e, std::string(253, 'a') + e},
        {"E:\\" + std::string(254, 'a') + e, std::string(254, 'a')},
        {"E:\\" + times(note, 200), times(note, 127)},
        {"E:\\" + times(hangul, 127) + "a" + hangul, times(hangul, 127) + "a"},
        // The most bytes a base name can take.
        {"E:\\" + times(kana, 300), times(kana, 255)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showBytes(baseName(c.path)), showBytes(c.base)) << "path " << showBytes(c.path);
    }
}

TEST(OutputPathFor, JoinsFolderBaseNameAndSuffix) {
    struct Case {
        std::string folder;
        std::string input;
        std::string out;
    };
    const Case cases[] = {
        {"D:\\tags", "E:\\lists\\a.b.txt", "D:\\tags\\a.b_csv.csv"},
        {"D:\\tags", "E:\\lists\\disc", "D:\\tags\\disc_csv.csv"},
        {"D:\\tags", "E:\\lists\\.txt", "D:\\tags\\_csv.csv"},
        {"D:\\tags", "E:\\lists\\disc_csv.csv", "D:\\tags\\disc_csv_csv.csv"},
        {"", "E:\\lists\\a.txt", "\\a_csv.csv"},
        {"C:", "a.txt", "C:\\a_csv.csv"},
        {"/tmp/out", "/home/u/a.txt", "/tmp/out\\a_csv.csv"},
        {"D:\\" + kSo + kHyo, "E:\\" + kNo + "\\" + kJu + ".txt",
         "D:\\" + kSo + kHyo + "\\" + kJu + "_csv.csv"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showBytes(outputPath(utf8FromShiftJis(c.folder), utf8FromShiftJis(c.input))),
                  showBytes(utf8FromShiftJis(c.out)))
            << "folder " << showBytes(c.folder) << " input " << showBytes(c.input);
    }
    // Twins that differ in one character Shift-JIS lacks get tables of their own.
    EXPECT_EQ(outputPath("D:\\Bj\u00F6rk", "E:\\Bj\u00F6rk.txt"),
              "D:\\Bj\u00F6rk\\Bj\u00F6rk_csv.csv");
    EXPECT_EQ(outputPath("D:\\Bj\u00F6rk", "E:\\Bjork.txt"), "D:\\Bj\u00F6rk\\Bjork_csv.csv");
}

TEST(OutputPathFor, LongestFolderAndBaseNameFitWhole) {
    // 515 characters of three bytes each, and 255 half-width ones of three bytes each.
    std::string folder = "D:\\";
    while (folder.size() + 3 <= kFolderPathSize - 1) {
        folder += "\u8868";
    }
    std::string name;
    for (std::size_t i = 0; i < kBaseNameMax + 10; ++i) {
        name += "\uFF71";
    }
    const std::string expected = folder + "\\" + name.substr(0, 3 * kBaseNameMax) + "_csv.csv";
    EXPECT_EQ(outputPath(folder, "E:\\" + name + ".txt"), expected);
}

TEST_F(MakeFolderChain, CreatesEveryMissingParent) {
    const std::string a = joinPath(root, "a");
    const std::string b = joinPath(a, "b");
    const std::string c = joinPath(b, "c");
    EXPECT_EQ(makeFolderChain(c.c_str()), 0);
    EXPECT_EQ(entriesOf(root), std::vector<std::string>{"a"});
    EXPECT_EQ(entriesOf(a), std::vector<std::string>{"b"});
    EXPECT_EQ(entriesOf(b), std::vector<std::string>{"c"});
    EXPECT_TRUE(isFolderOnDisk(c));
    EXPECT_TRUE(entriesOf(c).empty());
}

// A folder that exists gives 0 and keeps what it holds; a path that is a file, or goes on below
// one, gives 1 and keeps the file: with plain names and with names in any script (Shift-JIS
// trail bytes 0x5C, characters code page 932 lacks).
TEST_F(MakeFolderChain, AFolderOrFileThatExistsIsKept) {
    const struct {
        std::string folder;  // below root; "" for root itself
        std::string file;
        std::string below;
    } cases[] = {
        {"", "list.txt", "sub"},
        {utf8FromShiftJis(kJu + kSo) + "\u00E9", utf8FromShiftJis(kHyo) + "\uC74C.txt",
         utf8FromShiftJis(kNo)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(showBytes(c.file));
        const std::string folder = c.folder.empty() ? root : joinPath(root, c.folder);
        ASSERT_TRUE(c.folder.empty() || makeFolder(folder));
        const std::string kept = joinPath(folder, "keep.txt");
        ASSERT_TRUE(writeBytes(kept, "kept"));
        EXPECT_EQ(makeFolderChain(folder.c_str()), 0);
        EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"keep.txt"});
        EXPECT_EQ(readBytes(kept), "kept");

        const std::string file = joinPath(folder, c.file);
        ASSERT_TRUE(writeBytes(file, "track list"));
        EXPECT_EQ(makeFolderChain(file.c_str()), 1);
        EXPECT_EQ(makeFolderChain(joinPath(file, c.below).c_str()), 1);
        EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{"keep.txt", c.file}));
        EXPECT_EQ(readBytes(file), "track list");
    }
}

// Past 260 characters, and with names in any script, on Windows as elsewhere.
TEST_F(MakeFolderChain, LongFoldersInAnyScriptAreCreated) {
    std::string path = root;
    while (path.size() < 300) {
        path += kSep;
        path += "Beyonc\u00E9 \uC74C\uC545 \u7EC3\u4E60 \U0001F3B5 \u00A5";
    }
    EXPECT_EQ(makeFolderChain(path.c_str()), 0);
    EXPECT_TRUE(isFolderOnDisk(path));

    const std::string longest = pathOfLength(root, kFolderPathSize - 1);
    ASSERT_EQ(longest.size(), kFolderPathSize - 1);
    EXPECT_EQ(makeFolderChain(longest.c_str()), 0);
    EXPECT_TRUE(isFolderOnDisk(longest));
}

TEST_F(MakeFolderChain, PathLongerThanItsCopyIsRefusedUntouched) {
    const std::string path = pathOfLength(root, kFolderPathSize);
    ASSERT_EQ(path.size(), kFolderPathSize);
    EXPECT_EQ(makeFolderChain(path.c_str()), 1);
    EXPECT_TRUE(entriesOf(root).empty());
}

TEST_F(MakeFolderChainRelative, ThreeCharactersOrFewerCreateNothing) {
    const char* const shortNames[] = {"out", "C:", "C:\\", "", "a", "ab/"};
    for (const char* name : shortNames) {
        EXPECT_EQ(makeFolderChain(name), 0) << showBytes(name);
    }
    const std::string wide = utf8FromShiftJis(kSo + kHyo + kNo);
    EXPECT_EQ(makeFolderChain(wide.c_str()), 0);
    EXPECT_EQ(makeFolderChain("\u00E9\u00F6\U0001F3B5"), 0);
    EXPECT_TRUE(entriesOf(root).empty());

    // One character more and the folder is made.
    EXPECT_EQ(makeFolderChain("outs"), 0);
    EXPECT_EQ(entriesOf(root), std::vector<std::string>{"outs"});
}

// Only the spaces around the whole text go: those inside it, around a separator or a name, are
// part of the names, and the full-width space and tabs are characters like any.
TEST(FolderText, OuterSpacesOfTheWholeTextGo) {
    const struct {
        const char* text;
        const char* stripped;
    } cases[] = {
        {" Z:\\tags\\lead", "Z:\\tags\\lead"},
        {"C:\\tags\\trail   ", "C:\\tags\\trail"},
        {"  C:\\a b\\c  ", "C:\\a b\\c"},
        {"C:\\tags \\ out", "C:\\tags \\ out"},
        {"C:\\out\\ ", "C:\\out\\"},
        {"   ", ""},
        {"", ""},
        {"\t C:\\x \t", "\t C:\\x \t"},
        {"\x81\x40"
         "C:\\x\x81\x40",
         "\x81\x40"
         "C:\\x\x81\x40"},           // the full-width space
        {" \x95\x5C ", "\x95\x5C"},  // 表
    };
    for (const auto& c : cases) {
        std::string text = utf8FromShiftJis(c.text);
        stripOuterSpaces(&text[0]);
        EXPECT_EQ(showBytes(text.c_str()), showBytes(utf8FromShiftJis(c.stripped)))
            << showBytes(c.text);
    }
}

// Names Windows would change (a trailing space or dot) anywhere in the text; "." and "..", and
// a two-byte character whose trail byte is 0x5C before a separator, are no such names.
TEST(FolderText, NamesEndingInASpaceOrADotAreFound) {
    const struct {
        const char* text;
        bool changed;
    } cases[] = {
        {"C:\\tags\\out", false},
        {"C:\\tags\\out. .", true},
        {"C:\\tags\\out2   ", true},
        {"C:\\tags.\\out", true},
        {"C:\\tags /out", true},
        {"C:\\tags\\...", true},
        {"C:\\tags\\.\\out\\..\\x", false},
        {".", false},
        {"..", false},
        {"", false},
        {"\\\\server\\share\\a.b", false},
        {"C:\\out\x95\x5C", false},  // 表: its 0x5C is no separator
        {"C:\\out\x95\x5C.", true},
        {"C:\\a\x81\x40", false},  // the full-width space is a character like any
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hasNameWindowsWouldChange(utf8FromShiftJis(c.text).c_str()), c.changed)
            << showBytes(c.text);
    }
    EXPECT_TRUE(hasNameWindowsWouldChange("C:\\Caf\u00E9.\\x"));
    EXPECT_FALSE(hasNameWindowsWouldChange("C:\\Caf\u00E9\\\U0001F3B5"));
}

// The names plain paths take for a device, whatever follows their first dot and in any case,
// and names that only look like them; each as a table's name, as the last name of a folder text
// and as one in its middle. The superscripts have no code page 932 form: the table is UTF-8.
TEST(FolderText, NamesThatPlainPathsTakeForDevicesAreFound) {
    const struct {
        std::string name;
        bool device;
    } cases[] = {
        {"CON", true},
        {"con", true},
        {"Prn", true},
        {"aux", true},
        {"NUL", true},
        {"CONIN$", true},
        {"conout$", true},
        {"COM0", true},
        {"com9", true},
        {"LPT1", true},
        {"lPt0", true},
        {u8"COM\u00B9", true},
        {u8"lpt\u00B2", true},
        {u8"COM\u00B3.txt", true},
        {"aux.txt", true},
        {"con.csv_csv.csv", true},  // the table of con.csv.txt
        {"NUL.tar.gz", true},
        {"COM1 .log", true},
        {"aux  ", true},
        {"CON.", true},
        {"aux_csv.csv", false},  // the table of aux.txt
        {"COM1_csv.csv", false},
        {"COM10", false},
        {"COM", false},
        {"LPT", false},
        {"CONIN", false},
        {"CONIN$$", false},
        {"auxx", false},
        {"xaux", false},
        {" aux", false},
        {".aux", false},
        {"aux-1.txt", false},
        {u8"COM\u2074", false},           // superscript four
        {u8"COM\uFF11", false},           // full-width one
        {u8"\uFF23\uFF2F\uFF2E", false},  // full-width CON
        {u8"aux\u8868", false},
        {u8"\u8868.aux", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(showBytes(c.name));
        EXPECT_EQ(isDeviceName(c.name.c_str()), c.device);
        for (const std::string& folder :
             {"C:\\tags\\" + c.name, "C:/tags/" + c.name + "/x", "\\\\server\\" + c.name + "\\x"}) {
            char found[kFolderPathSize];
            std::memset(found, 'z', sizeof found);
            EXPECT_EQ(findDeviceName(folder.c_str(), found), c.device) << showBytes(folder);
            EXPECT_EQ(showBytes(found), showBytes(c.device ? c.name : "")) << showBytes(folder);
        }
    }
    // The first such name of the text is the one named; a text without names has none.
    char found[kFolderPathSize];
    EXPECT_TRUE(findDeviceName("C:\\aux\\COM1", found));
    EXPECT_STREQ(found, "aux");
    EXPECT_TRUE(findDeviceName("nul", found));
    EXPECT_STREQ(found, "nul");
    for (const char* none : {"", "C:", "C:\\", "\\\\", "out"}) {
        EXPECT_FALSE(findDeviceName(none, found)) << none;
        EXPECT_STREQ(found, "");
    }
}

#ifdef _WIN32

namespace {

// A drive letter that names no drive here, or 0 when every letter is taken.
char unmappedDrive() {
    const DWORD drives = GetLogicalDrives();
    for (char letter = 'Q'; letter != 'P'; letter = letter == 'Z' ? 'A' : letter + 1) {
        if ((drives & (1u << (letter - 'A'))) == 0) {
            return letter;
        }
    }
    return 0;
}

}  // namespace

TEST_F(MakeFolderChain, TrailBackslashesAreNoSeparators) {
    const std::string top = root + "\\" + utf8FromShiftJis(kSo + kHyo);
    const std::string middle = top + "\\" + utf8FromShiftJis(kNo);
    const std::string leaf = middle + "\\x";
    EXPECT_EQ(makeFolderChain(leaf.c_str()), 0);
    EXPECT_EQ(entriesOf(root), std::vector<std::string>{utf8FromShiftJis(kSo + kHyo)});
    EXPECT_EQ(entriesOf(top), std::vector<std::string>{utf8FromShiftJis(kNo)});
    EXPECT_EQ(entriesOf(middle), std::vector<std::string>{"x"});
    EXPECT_TRUE(isFolderOnDisk(leaf));

    // The name on disk holds the real characters, not bytes that merely survived the trip.
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((widePath(root) + L"\\*").c_str(), &found);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::vector<std::wstring> names;
    do {
        names.push_back(found.cFileName);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    EXPECT_NE(std::find(names.begin(), names.end(), std::wstring(L"\u30BD\u8868")), names.end());
}

TEST_F(MakeFolderChain, WalksBothSeparators) {
    const std::string leaf = root + "\\a/b\\c";
    EXPECT_EQ(makeFolderChain(leaf.c_str()), 0);
    EXPECT_EQ(entriesOf(root), std::vector<std::string>{"a"});
    EXPECT_EQ(entriesOf(root + "\\a"), std::vector<std::string>{"b"});
    EXPECT_EQ(entriesOf(root + "\\a\\b"), std::vector<std::string>{"c"});
}

TEST(MakeFolderChainDrive, MissingDriveGivesOneAndBareDriveZero) {
    const char letter = unmappedDrive();
    ASSERT_NE(letter, 0) << "every drive letter is mapped";
    const std::string drive = std::string(1, letter) + ":";
    EXPECT_EQ(makeFolderChain((drive + "\\data").c_str()), 1);
    EXPECT_EQ(makeFolderChain((drive + "\\data\\" + utf8FromShiftJis(kSo) + "\\x").c_str()), 1);
    EXPECT_EQ(makeFolderChain(drive.c_str()), 0);
    EXPECT_EQ(makeFolderChain((drive + "\\").c_str()), 0);
    EXPECT_EQ(GetFileAttributesW(widePath(drive + "\\data").c_str()), INVALID_FILE_ATTRIBUTES);
}

#endif
