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
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool makeFolder(const std::string& path) {
#ifdef _WIN32
    return CreateDirectoryW(widePath(path).c_str(), nullptr) != 0;
#else
    return mkdir(path.c_str(), 0777) == 0;
#endif
}

// The bytes of path, read through the wide functions on Windows; *ok tells whether it opened.
std::string bytesOf(const std::string& path, bool* ok = nullptr) {
#ifdef _WIN32
    return readBytesW(widePath(path), ok);
#else
    return readBytes(path, ok);
#endif
}

enum class LinkKind { Hard, Symbolic };

// Makes link another name of target; false when the system cannot make such a link.
bool makeLink(LinkKind kind, const std::string& target, const std::string& name) {
#ifdef _WIN32
    if (kind == LinkKind::Hard) {
        return CreateHardLinkW(widePath(name).c_str(), widePath(target).c_str(), nullptr) != 0;
    }
    return CreateSymbolicLinkW(widePath(name).c_str(), widePath(target).c_str(), 0) != 0;
#else
    return kind == LinkKind::Hard ? link(target.c_str(), name.c_str()) == 0
                                  : symlink(target.c_str(), name.c_str()) == 0;
#endif
}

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

TEST_F(ConvertFile, LoneCrLineEndsConvertEveryTrack) {
    ASSERT_TRUE(writeBytes(in, "[A/B]\r1 x\r2 y\r"));
    EXPECT_EQ(convertFile(in.c_str(), out.c_str(), "\t"), ConvertResult::Ok);
    EXPECT_EQ(readBytes(out), "x\tB\tA\t\t-none-\r\ny\tB\tA\t\t-none-\r\n");
}

TEST_F(ConvertFile, EmptyInputsLeaveAnEmptyTable) {
    for (const char* content : {"",
                                "\x1A"
                                "[A/B]\r\n1 x\r\n"}) {
        ASSERT_TRUE(writeBytes(in, content));
        ASSERT_TRUE(writeBytes(out, "old"));
        EXPECT_EQ(convertFile(in.c_str(), out.c_str(), ","), ConvertResult::EmptyInput);
        bool exists = false;
        EXPECT_EQ(readBytes(out, &exists), "");
        EXPECT_TRUE(exists);
    }
    ASSERT_TRUE(writeBytes(in, "[A/B]\r\n"));
    EXPECT_EQ(convertFile(in.c_str(), out.c_str(), ","), ConvertResult::Ok);
    EXPECT_EQ(readBytes(out), "");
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
    ASSERT_NE(CreateDirectoryA(sub.c_str(), nullptr), 0);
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
        return bytesOf(joinPath(folder, "a.txt")) == content ? folder : std::string();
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
// refused with the input intact, also where the output path is too long for the narrow file
// functions: folders whose output path is 260 bytes, just over and well over.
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
            // A path too long for the narrow functions cannot be opened at all.
            EXPECT_TRUE(got == ConvertResult::OutputOpenFailed ||
                        (folderLength >= 260 && got == ConvertResult::InputOpenFailed))
                << kindName << ", folder of " << folder.size() << " bytes";
            EXPECT_EQ(bytesOf(input), content)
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

// Within one batch a table is written at most once, however its path is spelt; a later table
// of another identity is still written.
TEST_F(ConvertFile, ATableWrittenInTheBatchIsNotWrittenAgain) {
    const std::string second = joinPath(dir, "second.txt");
    ASSERT_TRUE(writeBytes(in, "[A/B]\r\n1 x\r\n"));
    ASSERT_TRUE(writeBytes(second, "[C/D]\r\n1 y\r\n"));
    FileId ids[3];
    WrittenTables written{ids, 0, 3};
    ASSERT_EQ(convertFile(in.c_str(), out.c_str(), ",", &written), ConvertResult::Ok);
    ASSERT_EQ(written.count, 1u);
    const std::string otherName = joinPath(dir, "other_csv.csv");
    ASSERT_TRUE(makeLink(LinkKind::Hard, out, otherName));
    const std::string spellings[] = {
        out,
        joinPath(joinPath(dir, "."), "list_csv.csv"),
        otherName,
#ifdef _WIN32
        joinPath(dir, "LIST_CSV.CSV"),
#endif
    };
    for (const std::string& spelling : spellings) {
        EXPECT_EQ(convertFile(second.c_str(), spelling.c_str(), ",", &written),
                  ConvertResult::AlreadyWritten)
            << spelling;
        EXPECT_EQ(readBytes(out), "x,B,A,,-none-\r\n") << spelling;
        EXPECT_EQ(readBytes(second), "[C/D]\r\n1 y\r\n") << spelling;
        EXPECT_EQ(written.count, 1u);
    }
    // A table is recorded whatever the conversion gave after it was opened.
    const std::string empty = joinPath(dir, "empty.txt");
    const std::string emptyTable = joinPath(dir, "empty_csv.csv");
    ASSERT_TRUE(writeBytes(empty, ""));
    EXPECT_EQ(convertFile(empty.c_str(), emptyTable.c_str(), ",", &written),
              ConvertResult::EmptyInput);
    EXPECT_EQ(written.count, 2u);
    EXPECT_EQ(convertFile(second.c_str(), emptyTable.c_str(), ",", &written),
              ConvertResult::AlreadyWritten);
    EXPECT_EQ(readBytes(emptyTable), "");
    // Refusals before the table is opened for writing record nothing.
    EXPECT_EQ(convertFile(in.c_str(), in.c_str(), ",", &written), ConvertResult::OutputOpenFailed);
    EXPECT_EQ(convertFile(joinPath(dir, "missing.txt").c_str(), otherName.c_str(), ",", &written),
              ConvertResult::InputOpenFailed);
    EXPECT_EQ(written.count, 2u);
    // Another table in the same batch is written.
    const std::string third = joinPath(dir, "second_csv.csv");
    EXPECT_EQ(convertFile(second.c_str(), third.c_str(), ",", &written), ConvertResult::Ok);
    EXPECT_EQ(readBytes(third), "y,D,C,,-none-\r\n");
    EXPECT_EQ(written.count, 3u);
    // With no room left to record it, a table is not written at all: a new one is not created,
    // an old one keeps its bytes.
    const std::string fourth = joinPath(dir, "fourth_csv.csv");
    EXPECT_EQ(convertFile(second.c_str(), fourth.c_str(), ",", &written),
              ConvertResult::OutputOpenFailed);
    EXPECT_FALSE(fileExists(fourth));
    ASSERT_TRUE(writeBytes(fourth, "old"));
    EXPECT_EQ(convertFile(second.c_str(), fourth.c_str(), ",", &written),
              ConvertResult::OutputOpenFailed);
    EXPECT_EQ(readBytes(fourth), "old");
    EXPECT_EQ(written.count, 3u);
}

// Opening the output never empties it before it is known to be another file: refused outputs
// keep their bytes, and one that did not exist before is not left behind.
TEST_F(ConvertFile, RefusedOutputsAreLeftAsTheyWere) {
    ASSERT_TRUE(writeBytes(in, "[A/B]\r\n1 x\r\n"));
    FileId ids[1];
    WrittenTables written{ids, 0, 0};
    EXPECT_EQ(convertFile(in.c_str(), out.c_str(), ",", &written), ConvertResult::OutputOpenFailed);
    EXPECT_FALSE(fileExists(out));
    EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"list.txt"});
}

TEST_F(ConvertFile, AFullDeviceIsAWriteFailure) {
    ASSERT_TRUE(writeBytes(in, "[A/B]\r\n1 x\r\n"));
#ifdef _WIN32
    // Under Wine the build gives a symlink to /dev/full; Windows itself has no full device.
    const char* full = std::getenv("VANDREL_FULL_DEVICE");
    if (full == nullptr) {
        GTEST_SKIP() << "no full device on this system";
    }
#else
    const char* full = "/dev/full";
#endif
    EXPECT_EQ(convertFile(in.c_str(), full, ","), ConvertResult::WriteFailed);
}

}  // namespace
