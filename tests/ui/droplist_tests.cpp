// The drop's list of names read from its block, against the shell's own reader (DragQueryFileW)
// on the same drops: wide and narrow names in any script, names that are no text, paths at and
// past the longest one taken, a drop of the most files a batch takes, and blocks that hold no
// whole list.

#include "tests/testutil.h"
#include "tests/ui/driver.h"
#include "tests/ui/drops.h"
#include "tests/ui/expect.h"
#include "tests/ui/texts.h"
#include "ui/droplist.h"

#include <cstring>
#include <gtest/gtest.h>
#include <shlobj.h>
#include <string>
#include <vector>

namespace {

std::wstring shellWide(HDROP drop, UINT index) {
    wchar_t name[kDroppedWideSize] = {};
    DragQueryFileW(drop, index, name, kDroppedWideSize);
    return name;
}

bool unlocked(HGLOBAL block) {
    return (GlobalFlags(block) & GMEM_LOCKCOUNT) == 0;
}

const char* nameOf(ExactText read) {
    switch (read) {
        case ExactText::Ok:
            return "Ok";
        case ExactText::TooLong:
            return "TooLong";
        case ExactText::Unreadable:
            return "Unreadable";
    }
    return "?";
}

struct Read {
    ExactText result;
    std::string path;
    std::wstring wide;
};

// Every name of the drop through openDropList and readDropName.
std::vector<Read> readAll(HGLOBAL drop) {
    std::vector<Read> all;
    static DropList list;  // too large for a test's stack
    EXPECT_TRUE(openDropList(static_cast<HDROP>(drop), &list));
    for (UINT i = 0; i < list.count; ++i) {
        char path[kDroppedPathSize] = {};
        wchar_t wide[kDroppedWideSize] = {};
        const ExactText result = readDropName(list, i, path, wide);
        all.push_back(Read{result, path, wide});
    }
    // Read by index in any order, each name is the same.
    for (UINT i = list.count; i-- > 0;) {
        char path[kDroppedPathSize] = {};
        wchar_t wide[kDroppedWideSize] = {};
        EXPECT_EQ(readDropName(list, i, path, wide), all[i].result);
        EXPECT_EQ(wide, all[i].wide);
        EXPECT_EQ(path, all[i].path);
    }
    closeDropList(&list);
    EXPECT_TRUE(unlocked(drop));
    return all;
}

template <typename Name>
struct NameCase {
    Name name;
    ExactText result;
};

// Each name of one drop made of the cases' names, against the shell's reading of the same drop:
// the wide form as DragQueryFileW gives it within the path buffer, and the UTF-8 path, when
// taken, as that wide form spells it.
template <typename Name, std::size_t n>
void expectAsTheShellReads(const NameCase<Name> (&cases)[n],
                           HGLOBAL (*makeDropOf)(const std::vector<Name>&)) {
    std::vector<Name> names;
    for (const auto& c : cases) {
        names.push_back(c.name);
    }
    HGLOBAL drop = makeDropOf(names);
    const std::vector<Read> all = readAll(drop);
    ASSERT_EQ(all.size(), DragQueryFileW(static_cast<HDROP>(drop), 0xFFFFFFFF, nullptr, 0));
    ASSERT_EQ(all.size(), n);
    for (std::size_t i = 0; i < n; ++i) {
        const UINT index = static_cast<UINT>(i);
        SCOPED_TRACE(i);
        EXPECT_STREQ(nameOf(all[i].result), nameOf(cases[i].result));
        EXPECT_EQ(all[i].wide, shellWide(static_cast<HDROP>(drop), index));
        if (cases[i].result == ExactText::Ok) {
            EXPECT_EQ(showBytes(all[i].path),
                      showBytes(utf8Path(shellWide(static_cast<HDROP>(drop), index))));
        } else {
            EXPECT_EQ(all[i].path, "") << "a refused name gives no path";
        }
    }
    GlobalFree(drop);
}

TEST(DropList, WideNamesReadAsTheShellReadsThem) {
    const std::wstring longest = L"C:\\" + std::wstring(kDroppedPathMax - 9, L'w') + L"\\a.txt";
    ASSERT_EQ(longest.size(), kDroppedPathMax);
    const NameCase<std::wstring> cases[] = {
        {L"C:\\lists\\a.txt", ExactText::Ok},
        // Trail bytes 0x5C (ソ, 表) in folder and file names.
        {L"C:\\\u30BD\u8868\\\u80FD\u5341.txt", ExactText::Ok},
        // Names code page 932 cannot spell, taken as they are (best fit would make them e, \, a
        // wave dash's twin: other files' names).
        {L"C:\\out\u00E9\\a.txt", ExactText::Ok},
        {L"C:\\a\u00A5b.txt", ExactText::Ok},
        {L"C:\\\u301C.txt", ExactText::Ok},
        {L"C:\\\uD55C\uAD6D\\\u97F3\u4E50.txt", ExactText::Ok},  // Hangul, simplified Chinese
        {L"C:\\\U0001F3B5.txt", ExactText::Ok},                  // a pair of surrogates
        // Lone surrogates are no text: no UTF-8 spells them.
        {L"C:\\\xD800x.txt", ExactText::Unreadable},
        {L"C:\\x\xDC00.txt", ExactText::Unreadable},
        {L"C:\\x\xDBFF", ExactText::Unreadable},
        {longest, ExactText::Ok},
        {longest + L"x", ExactText::TooLong},
        {longest + std::wstring(2000, L'y'), ExactText::TooLong},
        // Many bytes in code page 932 or UTF-8, but few units.
        {L"C:\\" + std::wstring(300, L'\u8868') + L".txt", ExactText::Ok},
        {L"C:\\" + repeated<std::wstring>(L"\U0001F3B5", 256), ExactText::Ok},
        {L"C:\\" + repeated<std::wstring>(L"\U0001F3B5", 257), ExactText::TooLong},
        {L"C:\\" + std::wstring(kDroppedPathMax - 3, L'\u8868'), ExactText::Ok},
    };
    expectAsTheShellReads(cases, makeWideDrop);
}

TEST(DropList, NarrowNamesReadAsTheShellReadsThem) {
    const std::string longest = "C:\\" + std::string(kDroppedPathMax - 9, 'n') + "\\a.txt";
    ASSERT_EQ(longest.size(), kDroppedPathMax);
    const NameCase<std::string> cases[] = {
        {"C:\\lists\\a.txt", ExactText::Ok},
        {"C:\\" + texts::kSo + texts::kHyo + "\\a.txt", ExactText::Ok},
        // Bytes code page 932 does not assign, and a lead byte without its trail byte: their
        // wide forms spell other bytes, which would open another file or none.
        {"C:\\\x85\x40.txt", ExactText::Unreadable},
        {"C:\\a\x81", ExactText::Unreadable},
        {longest, ExactText::Ok},
        {longest + "x", ExactText::TooLong},
        {"C:\\" + std::string(1200, 'y'), ExactText::TooLong},
        // The limit counts characters, not bytes: 515 of them in 1,027 bytes, then one more.
        {"C:\\" + repeated<std::string>(texts::kHyo, kDroppedPathMax - 3), ExactText::Ok},
        {"C:\\" + repeated<std::string>(texts::kHyo, kDroppedPathMax - 2), ExactText::TooLong},
        {"C:\\" + repeated<std::string>(texts::kHyo, kDroppedPathMax), ExactText::TooLong},
    };
    expectAsTheShellReads(cases, makeDrop);
}

TEST(DropList, TheMostFilesABatchTakesComeInTheShellsOrder) {
    std::vector<std::wstring> names;
    for (int i = 0; i < 8192; ++i) {
        names.push_back(L"C:\\lists\\\u8868" + std::to_wstring(i) + L".txt");
    }
    HGLOBAL drop = makeWideDrop(names);
    const std::vector<Read> all = readAll(drop);
    ASSERT_EQ(all.size(), names.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        ASSERT_EQ(all[i].wide, names[i]) << i;
        ASSERT_EQ(all[i].result, ExactText::Ok) << i;
    }
    // The shell's reader walks from the start for each index; a few of them suffice.
    for (UINT i : {0u, 1u, 4095u, 8191u}) {
        EXPECT_EQ(showBytes(all[i].path),
                  showBytes(utf8Path(shellWide(static_cast<HDROP>(drop), i))));
    }
    GlobalFree(drop);

    // One more is counted, for the refusal that names the limit.
    names.push_back(L"C:\\lists\\one-more.txt");
    HGLOBAL larger = makeWideDrop(names);
    static DropList list;
    EXPECT_TRUE(openDropList(static_cast<HDROP>(larger), &list));
    EXPECT_EQ(list.count, 8193u);
    closeDropList(&list);
    EXPECT_TRUE(unlocked(larger));
    GlobalFree(larger);
}

// A block of the given bytes; whatever GlobalAlloc adds beyond them is filled with fill.
HGLOBAL blockOf(const std::string& bytes, char fill) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    auto* at = static_cast<char*>(GlobalLock(block));
    std::memset(at, fill, GlobalSize(block));
    std::memcpy(at, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

std::string header(DWORD pFiles, BOOL wide) {
    DROPFILES h = {};
    h.pFiles = pFiles;
    h.fWide = wide;
    return std::string(reinterpret_cast<const char*>(&h), sizeof h);
}

TEST(DropList, ABlockWithoutAWholeListGivesNoNames) {
    const DWORD start = sizeof(DROPFILES);
    const std::string wideA("a\0b\0\0\0", 6);  // L"ab", then no name to end the list
    const struct {
        const char* name;
        std::string bytes;
        char fill;
    } cases[] = {
        {"shorter than its header", header(start, FALSE).substr(0, 12), '\0'},
        {"names start inside the header", header(8, FALSE) + std::string("a.txt\0\0", 7), '\0'},
        {"names start past the end", header(4096, FALSE), '\0'},
        {"a name never ends", header(start, FALSE) + "C:\\a.txt", 'x'},
        {"the list never ends", header(start, FALSE) + std::string("C:\\a.txt\0", 9), 'x'},
        {"a wide name never ends", header(start, TRUE) + "C\0:\0\\\0", 'x'},
        {"the wide list never ends", header(start, TRUE) + wideA, 'x'},
        {"a wide list cut in the middle of a unit", header(start, TRUE) + wideA + "\0", 'x'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HGLOBAL block = blockOf(c.bytes, c.fill);
        static DropList list;
        EXPECT_FALSE(openDropList(static_cast<HDROP>(block), &list));
        EXPECT_EQ(list.count, 0u);
        EXPECT_TRUE(unlocked(block));
        GlobalFree(block);
    }
}

TEST(DropList, ListsThatNeedNoAlignmentOrHoldNoNameAreRead) {
    // Names placed at an odd offset, after bytes the header does not describe.
    const std::string name("C\0:\0\\\0a\0.\0t\0x\0t\0\0\0\0\0", 20);
    HGLOBAL odd = blockOf(header(sizeof(DROPFILES) + 3, TRUE) + "pad" + name, '\0');
    const std::vector<Read> all = readAll(odd);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].wide, L"C:\\a.txt");
    EXPECT_EQ(all[0].path, "C:\\a.txt");
    EXPECT_EQ(all[0].wide, shellWide(static_cast<HDROP>(odd), 0));
    GlobalFree(odd);

    HGLOBAL empty = blockOf(header(sizeof(DROPFILES), FALSE) + std::string(1, '\0'), 'x');
    EXPECT_TRUE(readAll(empty).empty());
    GlobalFree(empty);
}

// Through the real window: a block without a whole list converts nothing, shows nothing and is
// released.
TEST(DropList, ADropWithoutAWholeListIsReleasedUntouched) {
    Files f;
    const std::string list = f.write("a.txt", trackList("A"));
    const std::string out = f.path("out");
    HGLOBAL block = blockOf(header(sizeof(DROPFILES), FALSE) + list, 'x');
    const DropRun r = dropBlockOnce(out, block);
    EXPECT_TRUE(r.session.boxes.empty());
    EXPECT_TRUE(r.released);
    EXPECT_EQ(r.status, "");
    EXPECT_TRUE(entriesOf(out).empty());
}

}  // namespace
