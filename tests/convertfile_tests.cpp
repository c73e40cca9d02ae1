// convertFile on real files: results, what is left on disk, and the input never harmed.
#include "convert/convert.h"
#include "tests/testutil.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

struct ConvertFile : ::testing::Test {
    std::string dir = makeScratchFolder();
    std::string in = joinPath(dir, "list.txt");
    std::string out = joinPath(dir, "list_csv.csv");

    void TearDown() override {
        removeTree(dir);
    }
};

TEST_F(ConvertFile, ConvertsAndReplacesAnEarlierTable) {
    ASSERT_TRUE(writeBytes(in, "[A/B]\r\n1 x\r\n"));
    ASSERT_TRUE(writeBytes(out, std::string(5000, 'o')));
    EXPECT_EQ(convertFile(in.c_str(), out.c_str(), ","), ConvertResult::Ok);
    EXPECT_EQ(readBytes(out), "x,B,A,,-none-\r\n");
    EXPECT_EQ(readBytes(in), "[A/B]\r\n1 x\r\n");
}

// Names in any script, twins that differ in one such character, and a path past 260 characters:
// each list is read and each table written by its own name, on every platform.
TEST_F(ConvertFile, NamesInAnyScriptAndLongPaths) {
    std::string deep = dir;
    while (deep.size() < 300) {
        deep += kSep;
        deep += "Sigur R\u00F3s \uC74C\uC545 \u7EC3\u4E60 \U0001F3B5";
        ASSERT_TRUE(makeFolder(deep)) << deep;
    }
    const struct {
        std::string name;
        std::string list;
        std::string table;
    } files[] = {
        {"Bj\u00F6rk", "[A/B]\r\n1 \x82\xA0\r\n", "\x82\xA0,B,A,,-none-\r\n"},
        {"Bjork", "[C/D]\r\n1 y\r\n", "y,D,C,,-none-\r\n"},
        {"\u00A5\U0001F3B5", "[E/F]\r\n1 z\r\n", "z,F,E,,-none-\r\n"},
    };
    for (const auto& f : files) {
        ASSERT_TRUE(writeBytes(joinPath(deep, f.name + ".txt"), f.list));
    }
    for (const auto& f : files) {
        const std::string table = joinPath(deep, f.name + "_csv.csv");
        EXPECT_EQ(convertFile(joinPath(deep, f.name + ".txt").c_str(), table.c_str(), ","),
                  ConvertResult::Ok)
            << f.name;
        EXPECT_EQ(readBytes(table), f.table) << f.name;
    }
    EXPECT_EQ(entriesOf(deep).size(), 6u);
}

TEST_F(ConvertFile, LoneCrLineEndsConvertEveryTrack) {
    ASSERT_TRUE(writeBytes(in, "[A/B]\r1 x\r2 y\r"));
    EXPECT_EQ(convertFile(in.c_str(), out.c_str(), "\t"), ConvertResult::Ok);
    EXPECT_EQ(readBytes(out), "x\tB\tA\t\t-none-\r\ny\tB\tA\t\t-none-\r\n");
}

TEST_F(ConvertFile, InputsThatCannotBeReadCreateNothing) {
    EXPECT_EQ(convertFile(joinPath(dir, "missing.txt").c_str(), out.c_str(), ","),
              ConvertResult::InputOpenFailed);
    EXPECT_FALSE(fileExists(out));
    // A folder is no track list, whatever the platform's fopen thinks of it.
    EXPECT_EQ(convertFile(dir.c_str(), out.c_str(), ","), ConvertResult::InputOpenFailed);
    EXPECT_FALSE(fileExists(out));
}

TEST_F(ConvertFile, AnOutputThatCannotBeOpened) {
    ASSERT_TRUE(writeBytes(in, "[A/B]\r\n1 x\r\n"));
    const std::string noFolder = joinPath(joinPath(dir, "no such folder"), "t.csv");
    EXPECT_EQ(convertFile(in.c_str(), noFolder.c_str(), ","), ConvertResult::OutputOpenFailed);
    EXPECT_EQ(convertFile(in.c_str(), dir.c_str(), ","), ConvertResult::OutputOpenFailed);
}

TEST_F(ConvertFile, NeverWritesOverItsOwnInput) {
    const std::string content = "[A/B]\r\n1 x\r\n2 y\r\n";
    ASSERT_TRUE(writeBytes(in, content));
    const std::string sameFile[] = {
        in, joinPath(joinPath(dir, "."), "list.txt"),
        joinPath(joinPath(joinPath(dir, "sub"), ".."), "list.txt"),
#ifdef _WIN32
        joinPath(dir, "LIST.TXT"),  // the file system ignores case
#endif
    };
    const std::string sub = joinPath(dir, "sub");
#ifdef _WIN32
    ASSERT_NE(CreateDirectoryW(widePath(sub).c_str(), nullptr), 0);
#else
    ASSERT_EQ(mkdir(sub.c_str(), 0777), 0);
#endif
    for (const std::string& output : sameFile) {
        EXPECT_EQ(convertFile(in.c_str(), output.c_str(), ","), ConvertResult::OutputOpenFailed)
            << output;
        EXPECT_EQ(readBytes(in), content) << output;
    }
}

// Gives a folder whose path is folderLength bytes long (a short one for 0) holding the input
// a.txt with content and a link a_csv.csv of the given kind to it, under root; "" when the system
// cannot make such a link. Under Wine, which cannot make symbolic links, the build made them
// beforehand under VANDREL_LINK_FIXTURE, in the same layout.
std::string linkedPair(const std::string& root,
                       std::size_t folderLength,
                       LinkKind kind,
                       const std::string& content) {
    std::string folder = joinPath(root, "f");
#ifdef _WIN32
    const char* fixture = std::getenv("VANDREL_LINK_FIXTURE");
    if (kind == LinkKind::Symbolic && fixture != nullptr) {
        folder = joinPath(fixture, "f");
        folder.append(folderLength > folder.size() ? folderLength - folder.size() : 0, 'x');
        return readBytes(joinPath(folder, "a.txt")) == content ? folder : std::string();
    }
#endif
    folder.append(folderLength > folder.size() ? folderLength - folder.size() : 0, 'x');
    const std::string input = joinPath(folder, "a.txt");
    if (!makeFolder(folder)) {
        return std::string();
    }
#ifdef _WIN32
    const bool wrote = writeBytesW(widePath(input), content);
    // A system that cannot make the link may still say it did.
    const bool linked = wrote && makeLink(kind, input, joinPath(folder, "a_csv.csv")) &&
                        GetFileAttributesW(widePath(joinPath(folder, "a_csv.csv")).c_str()) !=
                            INVALID_FILE_ATTRIBUTES;
#else
    const bool linked =
        writeBytes(input, content) && makeLink(kind, input, joinPath(folder, "a_csv.csv"));
#endif
    return linked ? folder : std::string();
}

// An output that is another name of the input (a hard link or a symbolic link beside it) is
// refused with the input intact, also where the output path reaches MAX_PATH: folders whose
// output path is 260 bytes, just over and well over.
TEST_F(ConvertFile, NeverWritesOverItsInputThroughALink) {
    const std::string content = "[A/B]\r\n1 x\r\n";
    bool noSymbolicLinks = false;
    for (const std::size_t folderLength :
         {std::size_t{0}, std::size_t{250}, std::size_t{251}, std::size_t{260}}) {
        for (const LinkKind kind : {LinkKind::Hard, LinkKind::Symbolic}) {
            const char* kindName = kind == LinkKind::Hard ? "hard link" : "symbolic link";
            const std::string folder = linkedPair(dir, folderLength, kind, content);
#ifdef _WIN32
            if (folder.empty() && kind == LinkKind::Symbolic &&
                std::getenv("VANDREL_LINK_FIXTURE") == nullptr) {
                noSymbolicLinks = true;
                continue;
            }
#endif
            if (folder.empty()) {
                ADD_FAILURE() << "cannot make a " << kindName << " in a folder of " << folderLength
                              << " bytes";
                continue;
            }
            const std::string input = joinPath(folder, "a.txt");
            const std::string output = joinPath(folder, "a_csv.csv");
            const ConvertResult got = convertFile(input.c_str(), output.c_str(), ",");
            EXPECT_EQ(got, ConvertResult::OutputOpenFailed)
                << kindName << ", folder of " << folder.size() << " bytes";
            EXPECT_EQ(readBytes(input), content)
                << kindName << ", folder of " << folder.size() << " bytes";
            if (folder.compare(0, dir.size(), dir) == 0) {
                removeTree(folder);
            }
        }
    }
    if (noSymbolicLinks) {
        GTEST_SKIP() << "hard links checked; the symbolic links come from the link fixture, "
                        "which ctest makes: run scripts/lib/wine-ctest.sh <build> -R "
                        "convert_tests, or make them with tests/link_fixture.cmake and name "
                        "their folder in VANDREL_LINK_FIXTURE";
    }
}

// A caller of convertFile's steps, as a batch is, that answers each file found at the table's
// name with one result and remembers what it was asked; placed and stamp tell what the last
// conversion put in place.
struct TestCaller {
    ConvertResult answer = ConvertResult::Ok;
    std::vector<FileId> asked;
    bool placed = false;
    FsStamp stamp{};

    ConvertResult convert(const std::string& in, const std::string& out) {
        PendingTable table;
        ConvertResult result = ConvertResult::Ok;
        if (!writeTableBeside(in.c_str(), out.c_str(), ",", &table, nullptr) ||
            !placeTableNew(&table)) {
            result = table.result;
        } else {
            EXPECT_TRUE(fsQueryIdAt(out.c_str(), &table.found));
            asked.push_back(table.found.id);
            result = answer == ConvertResult::Ok ? replaceTable(&table) : dropTable(&table, answer);
        }
        placed = table.placed;
        stamp = table.stamp;
        return result;
    }
};

FsFileInfo infoOf(const std::string& path) {
    FsFileInfo info{};
    EXPECT_TRUE(fsQueryIdAt(path.c_str(), &info)) << path;
    return info;
}

// An empty list (nothing before the first Ctrl-Z, in any form) says nothing of its tracks: it
// fails, an old table keeps its bytes, and where none was the empty table is made.
TEST_F(ConvertFile, EmptyListsKeepAnOldTableAndMakeOneOnlyWhereNoneWas) {
    const std::string empties[] = {
        "",
        "\x1A[A/B]\r\n1 x\r\n",
        "\xEF\xBB\xBF",
        "\xEF\xBB\xBF\x1A[A/B]\r\n",
        "\xFF\xFE",
        std::string("\xFF\xFE\x1A\0[\0A\0]\0", 10),
        "\xFE\xFF",
        std::string("\xFE\xFF\0\x1A\0[\0A\0]", 10),
    };
    TestCaller test;
    test.placed = true;
    const std::string old = "old,table\r\n" + std::string(3000, 'o');
    for (const std::string& content : empties) {
        SCOPED_TRACE(showBytes(content));
        ASSERT_TRUE(writeBytes(in, content));
        ASSERT_TRUE(writeBytes(out, old));
        EXPECT_EQ(test.convert(in, out), ConvertResult::EmptyInput);
        EXPECT_EQ(readBytes(out), old);
        EXPECT_FALSE(test.placed);
        EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"list.txt", "list_csv.csv"}));
        ASSERT_TRUE(std::remove(out.c_str()) == 0);
        EXPECT_EQ(test.convert(in, out), ConvertResult::EmptyInput);
        bool exists = false;
        EXPECT_EQ(readBytes(out, &exists), "");
        EXPECT_TRUE(exists) << "where no table was, the empty one is made";
        EXPECT_TRUE(test.placed);
    }
    // A header line alone is a list: its table, empty, replaces the old one.
    ASSERT_TRUE(writeBytes(out, old));
    ASSERT_TRUE(writeBytes(in, "[A/B]\r\n"));
    EXPECT_EQ(convertFile(in.c_str(), out.c_str(), ","), ConvertResult::Ok);
    EXPECT_EQ(readBytes(out), "");
}

// The caller is asked only about a name that leads to a file; its refusal leaves both files
// and the folder as they were; the stamp of a table put in place is handed back.
TEST_F(ConvertFile, TheCallerDecidesOnlyWhereTheNameLeadsToAFile) {
    ASSERT_TRUE(writeBytes(in, "[A/B]\r\n1 x\r\n"));
    TestCaller test;
    ASSERT_EQ(test.convert(in, out), ConvertResult::Ok);
    EXPECT_TRUE(test.asked.empty()) << "no identity is needed for a name with nothing there";
    EXPECT_EQ(test.stamp.size, infoOf(out).stamp.size);
    EXPECT_TRUE(stampsMayMatch(test.stamp, infoOf(out).stamp));
    const FileId first = infoOf(out).id;

    for (const ConvertResult refusal :
         {ConvertResult::AlreadyWritten, ConvertResult::IsBatchInput}) {
        test.answer = refusal;
        test.asked.clear();
        ASSERT_TRUE(writeBytes(out, "old table"));
        const FileId old = infoOf(out).id;
        EXPECT_EQ(test.convert(in, out), refusal);
        ASSERT_EQ(test.asked.size(), 1u);
        EXPECT_TRUE(sameFileId(test.asked[0], old));
        EXPECT_EQ(readBytes(out), "old table");
        EXPECT_EQ(readBytes(in), "[A/B]\r\n1 x\r\n");
        EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"list.txt", "list_csv.csv"}));
    }
    test.answer = ConvertResult::Ok;
    ASSERT_EQ(test.convert(in, out), ConvertResult::Ok);
    EXPECT_EQ(readBytes(out), "x,B,A,,-none-\r\n");
    EXPECT_FALSE(sameFileId(infoOf(out).id, first)) << "a new file took the name";
    // The input itself is the caller's to tell (a batch's, or convertFile's alone): the steps
    // never replace it on their own.
    test.answer = ConvertResult::OutputOpenFailed;
    test.asked.clear();
    EXPECT_EQ(test.convert(in, in), ConvertResult::OutputOpenFailed);
    ASSERT_EQ(test.asked.size(), 1u);
    EXPECT_TRUE(sameFileId(test.asked[0], infoOf(in).id));
    EXPECT_EQ(readBytes(in), "[A/B]\r\n1 x\r\n");
}

// A table name that is another name of some other file (not the input) gets the table; the
// other file keeps its bytes.
TEST_F(ConvertFile, ATableReplacesALinkNeverTheFileItLeadsTo) {
    ASSERT_TRUE(writeBytes(in, "[A/B]\r\n1 x\r\n"));
    const std::string other = joinPath(dir, "other.txt");
    for (const LinkKind kind : {LinkKind::Hard, LinkKind::Symbolic}) {
        SCOPED_TRACE(kind == LinkKind::Hard ? "hard link" : "symbolic link");
        ASSERT_TRUE(writeBytes(other, "someone else's file"));
#ifdef _WIN32
        if (kind == LinkKind::Symbolic) {
            continue;  // Wine cannot make symbolic links; the end-to-end tests use a fixture
        }
#endif
        ASSERT_TRUE(makeLink(kind, other, out));
        EXPECT_EQ(convertFile(in.c_str(), out.c_str(), ","), ConvertResult::Ok);
        EXPECT_EQ(readBytes(out), "x,B,A,,-none-\r\n");
        EXPECT_EQ(readBytes(other), "someone else's file");
        ASSERT_TRUE(std::remove(out.c_str()) == 0);
    }
}

#ifndef _WIN32
// A link to nothing at the table's name counts as nothing: the table, even an empty one, takes
// the name in the link's place.
TEST_F(ConvertFile, ALinkToNothingGivesWayToTheTable) {
    const struct {
        const char* list;
        ConvertResult result;
        const char* table;
    } cases[] = {
        {"[A/B]\r\n1 x\r\n", ConvertResult::Ok, "x,B,A,,-none-\r\n"},
        {"", ConvertResult::EmptyInput, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        ASSERT_TRUE(writeBytes(in, c.list));
        ASSERT_TRUE(makeLink(LinkKind::Symbolic, joinPath(dir, "nowhere"), out));
        EXPECT_EQ(convertFile(in.c_str(), out.c_str(), ","), c.result);
        struct stat st;
        ASSERT_EQ(lstat(out.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(readBytes(out), c.table);
        EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"list.txt", "list_csv.csv"}));
        ASSERT_TRUE(std::remove(out.c_str()) == 0);
    }
}
#endif

// A read that fails part-way, a table that cannot be written: the old table keeps its bytes,
// and no temporary file is left.
TEST_F(ConvertFile, AFailedConversionLeavesTheOldTableAndNoTemporaryFile) {
    std::string rows = "[A/B]\r\n";
    for (int i = 1; i <= 20000; ++i) {
        rows += std::to_string(i) + " title of a track\r\n";
    }
    ASSERT_TRUE(writeBytes(in, rows));
#ifdef _WIN32
    // A small file system, mounted by the build where the machine allows it.
    const char* small = std::getenv("VANDREL_SMALL_VOLUME");
    if (small == nullptr || !fileExists(joinPath(small, "mounted"))) {
        GTEST_SKIP() << "no small file system could be mounted for this run (it needs root): "
                        "the full-disk case is not tested";
    }
    const std::string folder = small;
#else
    const std::string folder = dir;
#endif
    const std::string table = joinPath(folder, "big_csv.csv");
    const std::string old(16 * 1024, 'o');
    ASSERT_TRUE(writeBytes(table, old));
    const std::vector<std::string> before = entriesOf(folder);
#ifdef _WIN32
    const ConvertResult got = convertFile(in.c_str(), table.c_str(), ",");
#else
    // No file of this process may grow past 64 KiB: the table's writes fail after the first.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const ConvertResult got = convertFile(in.c_str(), table.c_str(), ",");
    setrlimit(RLIMIT_FSIZE, &saved);
#endif
    EXPECT_EQ(got, ConvertResult::WriteFailed);
    EXPECT_EQ(readBytes(table), old);
    EXPECT_EQ(entriesOf(folder), before);
    EXPECT_EQ(readBytes(in), rows);
    std::remove(table.c_str());
}

// A table's name of more than 255 UTF-16 units is refused before anything is written, beside
// an old table and in an empty folder alike; 255 units are a name like any.
TEST_F(ConvertFile, ATableNameLongerThanANameMayBeIsRefused) {
    ASSERT_TRUE(writeBytes(in, "[A/B]\r\n1 x\r\n"));
    ASSERT_TRUE(writeBytes(out, "old"));
    const struct {
        std::string name;
        ConvertResult result;
    } cases[] = {
        {std::string(255, 'n'), ConvertResult::Ok},
        {std::string(247, 'n') + "_csv.csv", ConvertResult::Ok},
        {std::string(248, 'n') + "_csv.csv", ConvertResult::TableNameTooLong},
        {std::string(263, 'n'), ConvertResult::TableNameTooLong},
        // Beyond the BMP each character takes two units: 128 of them are 256.
        {repeated(std::string("\U0001F3B5"), 128), ConvertResult::TableNameTooLong},
    };
    for (const auto& c : cases) {
        const std::string table = joinPath(dir, c.name);
        EXPECT_EQ(convertFile(in.c_str(), table.c_str(), ","), c.result) << c.name.size();
        if (c.result == ConvertResult::Ok) {
            EXPECT_EQ(readBytes(table), "x,B,A,,-none-\r\n");
            removeTree(table);
        }
        EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"list.txt", "list_csv.csv"}));
    }
    EXPECT_EQ(readBytes(out), "old");
}

// An old table no one may replace (immutable, from ctest's fixture) is told apart from one held
// or read-only, and not waited for: it keeps every byte, and nothing is left beside it.
TEST_F(ConvertFile, ATableTheUserMayNotReplaceIsToldAndKeptWhole) {
    const std::string fixture = immutableTableFixture();
    if (fixture.empty()) {
        GTEST_SKIP() << kNoImmutableTable;
    }
    const std::string tables = joinPath(fixture, "tables");
    const std::string locked = joinPath(tables, "locked_csv.csv");
    const std::string old = "old,table,no one may replace\r\n";
    ASSERT_EQ(readBytes(locked), old);
    ASSERT_TRUE(writeBytes(in, "[A/B]\r\n1 x\r\n"));
    EXPECT_EQ(convertFile(in.c_str(), locked.c_str(), ","), ConvertResult::TableNotAllowed);
    EXPECT_EQ(readBytes(locked), old);
    EXPECT_EQ(entriesOf(tables), std::vector<std::string>{"locked_csv.csv"});
}

#ifdef _WIN32
// Opens path as a spreadsheet holds a table: reading, without FILE_SHARE_DELETE.
HANDLE holdOpen(const std::string& path) {
    return CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

DWORD WINAPI releaseSoon(void* holder) {
    Sleep(100);
    CloseHandle(static_cast<HANDLE>(holder));
    return 0;
}

// A whole table that an old one held open or marked read-only keeps out: the result says which,
// the old table keeps every byte and nothing is left beside it. A holder that lets go within
// the moment the rename is tried again for is waited for.
TEST_F(ConvertFile, AHeldOrReadOnlyTableIsKeptWholeAndToldApart) {
    ASSERT_TRUE(writeBytes(in, "[A/B]\r\n1 x\r\n"));
    ASSERT_TRUE(writeBytes(out, "old table"));
    const std::vector<std::string> names = {"list.txt", "list_csv.csv"};
    HANDLE holder = holdOpen(out);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_EQ(convertFile(in.c_str(), out.c_str(), ","), ConvertResult::TableInUse);
    CloseHandle(holder);
    EXPECT_EQ(readBytes(out), "old table");
    EXPECT_EQ(entriesOf(dir), names);

    ASSERT_NE(SetFileAttributesW(widePath(out).c_str(), FILE_ATTRIBUTE_READONLY), 0);
    EXPECT_EQ(convertFile(in.c_str(), out.c_str(), ","), ConvertResult::TableReadOnly);
    SetFileAttributesW(widePath(out).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(readBytes(out), "old table");
    EXPECT_EQ(entriesOf(dir), names);

    holder = holdOpen(out);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    HANDLE releaser = CreateThread(nullptr, 0, releaseSoon, holder, 0, nullptr);
    ASSERT_NE(releaser, nullptr);
    EXPECT_EQ(convertFile(in.c_str(), out.c_str(), ","), ConvertResult::Ok);
    WaitForSingleObject(releaser, INFINITE);
    CloseHandle(releaser);
    EXPECT_EQ(readBytes(out), "x,B,A,,-none-\r\n");
    EXPECT_EQ(entriesOf(dir), names);
}

// A conversion in a process of its own (convert_child.exe beside this one), of a list on disk.
struct ChildConversion {
    PROCESS_INFORMATION process = {};

    bool start(const std::string& list, const std::string& table) {
        wchar_t exe[MAX_PATH];
        const DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::wstring child(exe, length);
        child = child.substr(0, child.rfind(L'\\') + 1) + L"convert_child.exe";
        std::wstring command =
            L"\"" + child + L"\" \"" + widePath(list) + L"\" \"" + widePath(table) + L"\"";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        return CreateProcessW(child.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &process) != 0;
    }
    bool running() const {
        return WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT;
    }
    // The child's result once it has ended, or -1.
    int finish() {
        DWORD code = 0;
        const bool ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0 &&
                           GetExitCodeProcess(process.hProcess, &code) != 0;
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return ended ? static_cast<int>(code) : -1;
    }
    void kill() {
        TerminateProcess(process.hProcess, 99);
        finish();
    }
};

// The temporary files in folder, or those of one process when pid is given.
std::size_t temporaryFiles(const std::string& folder, DWORD pid = 0) {
    const std::string mine = "vandrel-" + std::to_string(pid) + "-";
    std::size_t found = 0;
    for (const std::string& name : entriesOf(folder)) {
        const bool temporary = name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0;
        if (temporary && (pid == 0 || name.compare(0, mine.size(), mine) == 0)) {
            ++found;
        }
    }
    return found;
}

// Two processes convert a large list into one folder at once, this one converts a small one in
// between, and one of them is ended while it writes its table: the other tables are whole, the
// ended one's old table keeps every byte, and nothing else is left, at once and without any
// later cleaning.
TEST_F(ConvertFile, AKilledConversionLeavesNothingAndDisturbsNoOther) {
    const std::string first = joinPath(dir, "first_csv.csv");
    const std::string killed = joinPath(dir, "killed_csv.csv");
    const std::string old = "old table\r\n";
    ASSERT_TRUE(writeBytes(first, old));
    ASSERT_TRUE(writeBytes(killed, old));
    // Large enough that writing its table takes a good part of a second.
    const int tracks = 2000000;
    const std::string large = joinPath(dir, "large.txt");
    ASSERT_TRUE(writeBytes(large, "[A/B]\r\n" + repeated(std::string("1 title of a track\r\n"),
                                                         static_cast<std::size_t>(tracks))));
    ChildConversion writing;
    ChildConversion ended;
    ASSERT_TRUE(writing.start(large, first));
    ASSERT_TRUE(ended.start(large, killed));

    ASSERT_TRUE(writeBytes(in, "[C/D]\r\n1 y\r\n"));
    EXPECT_EQ(convertFile(in.c_str(), out.c_str(), ","), ConvertResult::Ok);
    EXPECT_EQ(readBytes(out), "y,D,C,,-none-\r\n");

    // Ended once its own temporary table is there, part written.
    while (ended.running() && temporaryFiles(dir, ended.process.dwProcessId) == 0) {
        Sleep(1);
    }
    ASSERT_TRUE(ended.running()) << "the conversion to end was over before it could be ended";
    const DWORD endedId = ended.process.dwProcessId;
    ended.kill();
    EXPECT_EQ(temporaryFiles(dir, endedId), 0u) << "the ended conversion's file is gone at once";
    EXPECT_EQ(readBytes(killed), old);

    EXPECT_EQ(writing.finish(), static_cast<int>(ConvertResult::Ok));
    const std::string table =
        repeated(std::string("title of a track,B,A,,-none-\r\n"), static_cast<std::size_t>(tracks));
    EXPECT_EQ(readBytes(first) == table, true) << readBytes(first).size() << " bytes";
    EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"first_csv.csv", "killed_csv.csv",
                                                        "large.txt", "list.txt", "list_csv.csv"}));
}

// A conversion in a process of its own waits for a table another program holds: ended while it
// waits, it leaves nothing but the old table, byte for byte; when the holder lets go within the
// moment it waits for, the new table takes the name and nothing else is left.
TEST_F(ConvertFile, AConversionWaitingForAHeldTableLeavesNothingWhenEnded) {
    ASSERT_TRUE(writeBytes(in, "[A/B]\r\n1 x\r\n"));
    const std::string old = "old table\r\n" + std::string(3000, 'o');
    const std::vector<std::string> names = {"list.txt", "list_csv.csv"};
    for (const bool letGo : {false, true}) {
        SCOPED_TRACE(letGo ? "the holder lets go" : "the conversion is ended");
        ASSERT_TRUE(writeBytes(out, old));
        HANDLE holder = holdOpen(out);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        ChildConversion child;
        ASSERT_TRUE(child.start(in, out));
        // Its whole table is written at once; from then on it only waits, half a second at most.
        const DWORD childId = child.process.dwProcessId;
        while (child.running() && temporaryFiles(dir, childId) == 0) {
            Sleep(1);
        }
        Sleep(100);
        const bool waiting = child.running();
        if (letGo) {
            CloseHandle(holder);
            EXPECT_EQ(child.finish(), static_cast<int>(ConvertResult::Ok));
            EXPECT_EQ(readBytes(out), "x,B,A,,-none-\r\n");
        } else {
            child.kill();
            EXPECT_EQ(temporaryFiles(dir, childId), 0u) << "the ended conversion's file is gone";
            CloseHandle(holder);
            EXPECT_EQ(readBytes(out) == old, true) << readBytes(out).size() << " bytes";
        }
        EXPECT_TRUE(waiting) << "the conversion was over before it could be ended or let go";
        EXPECT_EQ(entriesOf(dir), names);
    }
}
#endif

#ifndef _WIN32
// A table without its owner's write bit is kept as it is, as Windows keeps a read-only one,
// though rename would go over it.
TEST_F(ConvertFile, AReadOnlyTableIsKeptWhole) {
    ASSERT_TRUE(writeBytes(in, "[A/B]\r\n1 x\r\n"));
    ASSERT_TRUE(writeBytes(out, "old table"));
    ASSERT_EQ(chmod(out.c_str(), 0444), 0);
    EXPECT_EQ(convertFile(in.c_str(), out.c_str(), ","), ConvertResult::TableReadOnly);
    EXPECT_EQ(readBytes(out), "old table");
    EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"list.txt", "list_csv.csv"}));
}
#endif

#ifndef _WIN32
// Where the file system's own limit is shorter than 255 units (255 bytes here), it says so, and
// the name is refused as too long before anything is written: 100 kana are 108 units of name
// but 308 bytes.
TEST_F(ConvertFile, ATableNameTheFileSystemCallsTooLongIsRefused) {
    ASSERT_TRUE(writeBytes(in, "[A/B]\r\n1 x\r\n"));
    const std::string table = joinPath(dir, repeated(std::string("\u3042"), 100) + "_csv.csv");
    EXPECT_EQ(convertFile(in.c_str(), table.c_str(), ","), ConvertResult::TableNameTooLong);
    EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"list.txt"});
}

// What is no file on disk is refused before a byte of it is read, and nothing is written: a
// FIFO with no writer (opening it for reading would wait for one), a device that never ends,
// and links to both. The alarm ends the run, failing it, should an open or a read wait.
TEST_F(ConvertFile, WhatIsNoFileIsRefusedWithoutWaiting) {
    const std::string fifo = joinPath(dir, "fifo.txt");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    ASSERT_TRUE(makeLink(LinkKind::Symbolic, fifo, joinPath(dir, "fifo-link.txt")));
    ASSERT_TRUE(makeLink(LinkKind::Symbolic, "/dev/zero", joinPath(dir, "zero.txt")));
    ASSERT_TRUE(writeBytes(out, "old"));
    alarm(30);
    for (const char* name : {"fifo.txt", "fifo-link.txt", "zero.txt"}) {
        const std::string path = joinPath(dir, name);
        EXPECT_EQ(convertFile(path.c_str(), out.c_str(), ","), ConvertResult::NotAFile) << name;
    }
    EXPECT_EQ(convertFile("/dev/zero", out.c_str(), ","), ConvertResult::NotAFile);
    alarm(0);
    EXPECT_EQ(readBytes(out), "old");
    EXPECT_EQ(entriesOf(dir),
              (std::vector<std::string>{"fifo-link.txt", "fifo.txt", "list_csv.csv", "zero.txt"}));
}

// A device is no table: its name is refused and nothing is written to it or beside it.
TEST_F(ConvertFile, ADeviceIsNoTable) {
    ASSERT_TRUE(writeBytes(in, "[A/B]\r\n1 x\r\n"));
    for (const char* device : {"/dev/null", "/dev/full"}) {
        EXPECT_EQ(convertFile(in.c_str(), device, ","), ConvertResult::OutputOpenFailed) << device;
    }
}
#endif

}  // namespace
