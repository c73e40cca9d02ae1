#include "outdir/outdir.h"
#include "tests/testutil.h"

#include <algorithm>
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
        // A lone lead byte before the NUL is a character of the name; a stray lead byte takes
        // the next byte along, so the dot after it is no extension.
        {"E:\\x\\ab\x83", "ab\x83"},
        {"E:\\x\\a.b\x83", "a"},
        {"E:\\x\\a\x83.txt", "a\x83.txt"},
        {"E:\\x\\a\x83\\b", "a\x83\\b"},
    };
    for (const Case& c : cases) {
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
        {"E:\\" + std::string(254, 'a') + "\x83", std::string(254, 'a')},
        {"E:\\" + run128, run128.substr(0, 254)},
        {"E:\\a" + run128, "a" + run128.substr(0, 254)},
        // The longest dropped path, one component.
        {"E:\\" + std::string(512, 'z'), std::string(255, 'z')},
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
        EXPECT_EQ(showBytes(outputPath(c.folder, c.input)), showBytes(c.out))
            << "folder " << showBytes(c.folder) << " input " << showBytes(c.input);
    }
}

TEST(OutputPathFor, LongestFolderAndBaseNameFitWhole) {
    const std::string folder = "D:\\" + std::string(kFolderTextMax - 3, 'f');
    const std::string input = "E:\\" + std::string(500, 'n') + ".txt";
    const std::string expected = folder + "\\" + std::string(kBaseNameMax, 'n') + "_csv.csv";
    EXPECT_EQ(outputPath(folder, input), expected);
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

TEST_F(MakeFolderChain, ExistingFolderGivesZeroAndKeepsItsContent) {
    const std::string file = joinPath(root, "keep.txt");
    ASSERT_TRUE(writeBytes(file, "kept"));
    EXPECT_EQ(makeFolderChain(root.c_str()), 0);
    EXPECT_EQ(entriesOf(root), std::vector<std::string>{"keep.txt"});
    EXPECT_EQ(readBytes(file), "kept");
}

TEST_F(MakeFolderChain, PathThroughAFileGivesOneAndKeepsTheFile) {
    const std::string file = joinPath(root, "list.txt");
    ASSERT_TRUE(writeBytes(file, "track list"));
    EXPECT_EQ(makeFolderChain(file.c_str()), 1);
    EXPECT_EQ(makeFolderChain(joinPath(file, "sub").c_str()), 1);
    EXPECT_EQ(entriesOf(root), std::vector<std::string>{"list.txt"});
    EXPECT_EQ(readBytes(file), "track list");
}

TEST_F(MakeFolderChain, FolderTextOf260BytesIsCreated) {
    const std::string path = pathOfLength(root, kFolderTextMax);
    ASSERT_EQ(path.size(), kFolderTextMax);
    const int result = makeFolderChain(path.c_str());
#ifdef _WIN32
    // Windows itself may refuse a folder this long; the answer must match what is on disk.
    EXPECT_EQ(result, isFolderOnDisk(path) ? 0 : 1);
#else
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(isFolderOnDisk(path));
#endif
}

TEST_F(MakeFolderChain, PathLongerThanItsCopyIsRefusedUntouched) {
    const std::string path = pathOfLength(root, kFolderTextSize);
    ASSERT_EQ(path.size(), kFolderTextSize);
    EXPECT_EQ(makeFolderChain(path.c_str()), 1);
    EXPECT_TRUE(entriesOf(root).empty());
}

TEST_F(MakeFolderChainRelative, ThreeCharactersOrFewerCreateNothing) {
    const char* const shortNames[] = {"out", "C:", "C:\\", "", "a", "ab/"};
    for (const char* name : shortNames) {
        EXPECT_EQ(makeFolderChain(name), 0) << showBytes(name);
    }
    const std::string wide = kSo + kHyo + kNo;
    EXPECT_EQ(makeFolderChain(wide.c_str()), 0);
    EXPECT_TRUE(entriesOf(root).empty());

    // One character more and the folder is made.
    EXPECT_EQ(makeFolderChain("outs"), 0);
    EXPECT_EQ(entriesOf(root), std::vector<std::string>{"outs"});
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
        EXPECT_EQ(hasNameWindowsWouldChange(c.text), c.changed) << showBytes(c.text);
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
    const std::string top = root + "\\" + kSo + kHyo;
    const std::string middle = top + "\\" + kNo;
    const std::string leaf = middle + "\\x";
    EXPECT_EQ(makeFolderChain(leaf.c_str()), 0);
    EXPECT_EQ(entriesOf(root), std::vector<std::string>{kSo + kHyo});
    EXPECT_EQ(entriesOf(top), std::vector<std::string>{kNo});
    EXPECT_EQ(entriesOf(middle), std::vector<std::string>{"x"});
    EXPECT_TRUE(isFolderOnDisk(leaf));

    // The name on disk holds the real characters, not bytes that merely survived the trip.
    wchar_t wideRoot[MAX_PATH];
    ASSERT_GT(MultiByteToWideChar(CP_ACP, 0, root.c_str(), -1, wideRoot, MAX_PATH), 0);
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((std::wstring(wideRoot) + L"\\*").c_str(), &found);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    std::vector<std::wstring> names;
    do {
        names.push_back(found.cFileName);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    EXPECT_NE(std::find(names.begin(), names.end(), std::wstring(L"\u30BD\u8868")), names.end());
}

TEST_F(MakeFolderChain, ShiftJisFolderOrFileThatExists) {
    const std::string folder = root + "\\" + kJu + kSo;
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    EXPECT_EQ(makeFolderChain(folder.c_str()), 0);

    const std::string file = root + "\\" + kHyo + ".txt";
    ASSERT_TRUE(writeBytes(file, "track list"));
    EXPECT_EQ(makeFolderChain(file.c_str()), 1);
    EXPECT_EQ(makeFolderChain((file + "\\" + kNo).c_str()), 1);
    EXPECT_EQ(entriesOf(root), (std::vector<std::string>{kJu + kSo, kHyo + ".txt"}));
    EXPECT_EQ(readBytes(file), "track list");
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
    EXPECT_EQ(makeFolderChain((drive + "\\data\\" + kSo + "\\x").c_str()), 1);
    EXPECT_EQ(makeFolderChain(drive.c_str()), 0);
    EXPECT_EQ(makeFolderChain((drive + "\\").c_str()), 0);
    EXPECT_EQ(GetFileAttributesA((drive + "\\data").c_str()), INVALID_FILE_ATTRIBUTES);
}

#endif
