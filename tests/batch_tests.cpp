// The files of a batch: what an existing file at a table's name is to it, and the conversions
// of a batch that leave every file of the batch whole.
#include "batch/batch.h"
#include "tests/testutil.h"

#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// The symbolic links, in the layout tests/link_fixture.cmake makes: f/a_csv.csv leads to
// f/a.txt, pair/a_csv.csv to pair/b.txt beside pair/a.txt, and the folder alias to pair. Made
// here on POSIX; under Wine, which cannot make them, ctest's fixture made them beforehand
// (VANDREL_LINK_FIXTURE). "" when there are none.
std::string symbolicLinks([[maybe_unused]] const std::string& scratch) {
#ifdef _WIN32
    const char* fixture = std::getenv("VANDREL_LINK_FIXTURE");
    return fixture != nullptr ? std::string(fixture) : std::string();
#else
    const std::string root = joinPath(scratch, "links");
    const std::string f = joinPath(root, "f");
    const std::string pair = joinPath(root, "pair");
    const bool made = makeFolder(root) && makeFolder(f) && makeFolder(pair) &&
                      writeBytes(joinPath(f, "a.txt"), "[A/B]\r\n1 x\r\n") &&
                      makeLink(LinkKind::Symbolic, "a.txt", joinPath(f, "a_csv.csv")) &&
                      writeBytes(joinPath(pair, "a.txt"), "[A/a]\r\n1 x\r\n") &&
                      writeBytes(joinPath(pair, "b.txt"), "[B/b]\r\n1 y\r\n") &&
                      makeLink(LinkKind::Symbolic, "b.txt", joinPath(pair, "a_csv.csv")) &&
                      makeLink(LinkKind::Symbolic, "pair", joinPath(root, "alias"));
    return made ? root : std::string();
#endif
}

FsStamp stampOf(const std::string& path) {
    FsFileInfo info{};
    EXPECT_EQ(fsQueryStampAt(path.c_str(), &info), FsProbe::Found) << path;
    return info.stamp;
}

// What the batch makes of the file at path as the table's name of input, as convertFile asks
// it; *identified tells whether the file's identity had to be read.
FileOfBatch classify(BatchFiles* files,
                     std::size_t input,
                     const std::string& path,
                     bool* identified) {
    FsFileInfo info{};
    if (fsQueryStampAt(path.c_str(), &info) != FsProbe::Found) {
        ADD_FAILURE() << "nothing at " << path;
        return FileOfBatch::CannotTell;
    }
    const FileId unasked{UINT64_MAX, UINT64_MAX};
    info.id = unasked;
    const FileOfBatch got = batchClassify(files, input, path.c_str(), &info);
    *identified = !sameFileId(info.id, unasked);
    return got;
}

const char* nameOf(FileOfBatch kind) {
    switch (kind) {
        case FileOfBatch::Other:
            return "Other";
        case FileOfBatch::TheInput:
            return "TheInput";
        case FileOfBatch::AnotherInput:
            return "AnotherInput";
        case FileOfBatch::Table:
            return "Table";
        case FileOfBatch::CannotTell:
            return "CannotTell";
    }
    return "?";
}

struct BatchTest : ::testing::Test {
    ScratchFolder scratch;
    BatchFiles files = {};
    void TearDown() override {
        batchClose(&files);
    }
};

TEST_F(BatchTest, ExistingFilesAtATablesNameAreToldApart) {
    const std::string s = scratch.path;
    const std::string links = symbolicLinks(s);
    // Files of equal size written together have stamps alike: only identities tell them.
    ASSERT_TRUE(writeBytes(scratch.at("x.txt"), "[X/Y]\r\n1 first track\r\n"));
    ASSERT_TRUE(writeBytes(scratch.at("other.txt"), "[X/Y]\r\n1 first track\r\n"));
    ASSERT_TRUE(makeLink(LinkKind::Hard, scratch.at("x.txt"), scratch.at("hard_csv.csv")));
    ASSERT_TRUE(writeBytes(scratch.at("x_csv.csv"), "a list named like a table\r\n"));
    ASSERT_TRUE(writeBytes(scratch.at("y.txt"), "[Y/Z]\r\n"));
    ASSERT_TRUE(writeBytes(scratch.at("t_csv.csv"), "t,B,A,,-none-\r\n"));
    ASSERT_TRUE(writeBytes(scratch.at("twin_csv.csv"), "t,B,A,,-none-\r\n"));
    ASSERT_TRUE(writeBytes(scratch.at("unrelated.txt"), "12345"));
    ASSERT_TRUE(makeFolder(scratch.at("sub")));

    const bool symbolic = !links.empty();
    const std::string pairA = joinPath(joinPath(links, "pair"), "a.txt");
    const std::string inputs[] = {
        scratch.at("x.txt"),                               // 0
        scratch.at("x_csv.csv"),                           // 1: dropped beside x.txt
        joinPath(joinPath(s, "."), "y.txt"),               // 2
        joinPath(joinPath(scratch.at("sub"), ".."), "z"),  // 3: missing
        scratch.at("gone.txt"),                            // 4: missing
        symbolic ? pairA : scratch.at("none1"),            // 5
        symbolic ? joinPath(joinPath(links, "pair"), "b.txt") : scratch.at("none2"),  // 6
        symbolic ? joinPath(joinPath(links, "f"), "a.txt") : scratch.at("none3"),     // 7
    };
    ASSERT_TRUE(batchOpen(&files, 16, 4096));
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        ASSERT_TRUE(batchNoteInput(&files, i, inputs[i].c_str()));
    }
    ASSERT_TRUE(
        batchNoteTable(&files, scratch.at("t_csv.csv").c_str(), stampOf(scratch.at("t_csv.csv"))));

    const struct {
        const char* what;
        std::string path;  // the existing file at the table's name
        std::size_t input;
        FileOfBatch expected;
        bool identified;  // whether its identity was needed
        bool needsSymbolic;
    } cases[] = {
        {"x_csv.csv beside x.txt, both dropped", scratch.at("x_csv.csv"), 0,
         FileOfBatch::AnotherInput, true, false},
        {"a hard link to the input", scratch.at("hard_csv.csv"), 0, FileOfBatch::TheInput, true,
         false},
        {"a hard link to another input", scratch.at("hard_csv.csv"), 1, FileOfBatch::AnotherInput,
         true, false},
        {"an input dropped as dir/./y.txt", scratch.at("y.txt"), 0, FileOfBatch::AnotherInput, true,
         false},
        {"a table of the batch", scratch.at("t_csv.csv"), 0, FileOfBatch::Table, true, false},
        {"a copy of a table of the batch", scratch.at("twin_csv.csv"), 0, FileOfBatch::Other, true,
         false},
        {"a copy of an input", scratch.at("other.txt"), 0, FileOfBatch::Other, true, false},
        {"a file unlike every file of the batch", scratch.at("unrelated.txt"), 0,
         FileOfBatch::Other, false, false},
        {"a symbolic link to the input", joinPath(joinPath(links, "f"), "a_csv.csv"), 7,
         FileOfBatch::TheInput, true, true},
        {"a symbolic link to another input", joinPath(joinPath(links, "pair"), "a_csv.csv"), 5,
         FileOfBatch::AnotherInput, true, true},
        {"a symbolic link to the input beside another",
         joinPath(joinPath(links, "pair"), "a_csv.csv"), 6, FileOfBatch::TheInput, true, true},
        {"an input reached through a linked folder", joinPath(joinPath(links, "alias"), "b.txt"), 5,
         FileOfBatch::AnotherInput, true, true},
    };
    bool skipped = false;
    for (const auto& c : cases) {
        if (c.needsSymbolic && !symbolic) {
            skipped = true;
            continue;
        }
        bool identified = false;
        EXPECT_STREQ(nameOf(classify(&files, c.input, c.path, &identified)), nameOf(c.expected))
            << c.what;
        EXPECT_EQ(identified, c.identified) << c.what;
    }
    if (skipped) {
        GTEST_SKIP() << "the symbolic links come from the link fixture, which ctest makes: run "
                        "scripts/lib/wine-ctest.sh <build> -R batch_tests, or make them with "
                        "tests/link_fixture.cmake and name their folder in VANDREL_LINK_FIXTURE";
    }
}

// The inputs' stamps are read when a table's name first leads to a file, not when noted: a list
// that appears after its noting is still one of the batch's.
TEST_F(BatchTest, InputsAreAskedOnlyOnceANameLeadsToAFile) {
    ASSERT_TRUE(batchOpen(&files, 2, 512));
    ASSERT_TRUE(batchNoteInput(&files, 0, scratch.at("a.txt").c_str()));
    ASSERT_TRUE(batchNoteInput(&files, 1, scratch.at("late.txt").c_str()));
    ASSERT_TRUE(writeBytes(scratch.at("late.txt"), "[L/L]\r\n"));
    ASSERT_TRUE(makeLink(LinkKind::Hard, scratch.at("late.txt"), scratch.at("a_csv.csv")));
    bool identified = false;
    EXPECT_EQ(classify(&files, 0, scratch.at("a_csv.csv"), &identified), FileOfBatch::AnotherInput);
}

// After a note that does not fit (a path past the bytes given, a file past the count, a number
// out of order) every existing file is CannotTell, never taken for another file the table may
// replace, and no input is converted, least of all with another input's path in its place. A
// size past what memory can hold is refused before anything is allocated.
TEST_F(BatchTest, WhatDoesNotFitIsNeverGuessed) {
    ASSERT_TRUE(writeBytes(scratch.at("unrelated.txt"), "12345"));
    ASSERT_TRUE(writeBytes(scratch.at("a.txt"), "[A/B]\r\n1 x\r\n"));
    ASSERT_TRUE(writeBytes(scratch.at("b.txt"), "[C/D]\r\n1 y\r\n"));
    const std::string a = scratch.at("a.txt");
    const std::string b = scratch.at("b.txt");
    // The path that does not fit is the first one, a's: b's, shorter, would still have fitted.
    const std::string longA = scratch.at(std::string(64, 'a') + ".txt");
    ASSERT_TRUE(writeBytes(longA, "[A/B]\r\n1 x\r\n"));
    const struct {
        const char* what;
        std::size_t fileCount;
        std::size_t pathBytes;
        std::vector<std::pair<std::size_t, std::string>> notes;  // number and path, in turn
        std::size_t notedBeforeTheLoss;
    } cases[] = {
        {"a path past the bytes given", 2, b.size() + 1, {{0, longA}, {1, b}}, 0},
        {"a file past the count given", 1, 1024, {{0, a}, {1, b}}, 1},
        {"a number noted twice", 2, 1024, {{0, a}, {0, b}, {1, b}}, 1},
        {"a number below the last", 3, 1024, {{1, a}, {0, b}, {2, b}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(batchOpen(&files, c.fileCount, c.pathBytes));
        for (std::size_t n = 0; n < c.notes.size(); ++n) {
            EXPECT_EQ(batchNoteInput(&files, c.notes[n].first, c.notes[n].second.c_str()),
                      n < c.notedBeforeTheLoss)
                << n;
        }
        bool identified = false;
        EXPECT_EQ(classify(&files, 0, scratch.at("unrelated.txt"), &identified),
                  FileOfBatch::CannotTell);
        for (std::size_t input = 0; input < 3; ++input) {
            EXPECT_EQ(batchConvert(&files, input, scratch.at("t_csv.csv").c_str(), ",", nullptr),
                      ConvertResult::InputOpenFailed)
                << input;
        }
        EXPECT_FALSE(fileExists(scratch.at("t_csv.csv")));
        batchClose(&files);
    }
    // The block holds the entries, the paths and one byte more; each size whose sum would wrap
    // is refused. (2 * 16 entries take 1536 bytes on 64-bit hosts.)
    const std::size_t entries = 2 * 16 * sizeof(BatchFile);
    const struct {
        std::size_t fileCount;
        std::size_t pathBytes;
    } tooLarge[] = {
        {SIZE_MAX / 8, 16},
        {16, SIZE_MAX - 8},
        {16, SIZE_MAX - entries},
        {0, SIZE_MAX},
    };
    for (const auto& t : tooLarge) {
        EXPECT_FALSE(batchOpen(&files, t.fileCount, t.pathBytes))
            << t.fileCount << " files, " << t.pathBytes << " bytes of paths";
        EXPECT_EQ(files.block, nullptr);
    }
}

// Inputs keep their caller's numbers: one passed over (a name the caller could not read) is no
// file of the batch and converts nothing, and each noted one converts its own list, never the
// next one's.
TEST_F(BatchTest, EachInputConvertsUnderTheNumberItWasNotedBy) {
    ASSERT_TRUE(writeBytes(scratch.at("a.txt"), "[A/B]\r\n1 x\r\n"));
    ASSERT_TRUE(writeBytes(scratch.at("b.txt"), "[C/D]\r\n1 y\r\n"));
    ASSERT_TRUE(batchOpen(&files, 4, 1024));
    ASSERT_TRUE(batchNoteInput(&files, 1, scratch.at("a.txt").c_str()));
    ASSERT_TRUE(batchNoteInput(&files, 3, scratch.at("b.txt").c_str()));
    for (const std::size_t passedOver : {0u, 2u}) {
        EXPECT_EQ(
            batchConvert(&files, passedOver, scratch.at("none_csv.csv").c_str(), ",", nullptr),
            ConvertResult::InputOpenFailed);
    }
    EXPECT_EQ(batchConvert(&files, 3, scratch.at("b_csv.csv").c_str(), ",", nullptr),
              ConvertResult::Ok);
    EXPECT_EQ(batchConvert(&files, 1, scratch.at("a_csv.csv").c_str(), ",", nullptr),
              ConvertResult::Ok);
    EXPECT_EQ(readBytes(scratch.at("a_csv.csv")), "x,B,A,,-none-\r\n");
    EXPECT_EQ(readBytes(scratch.at("b_csv.csv")), "y,D,C,,-none-\r\n");
    // A table's name that leads to a noted input is still told, whatever the numbers around it.
    EXPECT_EQ(batchConvert(&files, 3, scratch.at("a.txt").c_str(), ",", nullptr),
              ConvertResult::IsBatchInput);
    EXPECT_EQ(entriesOf(scratch.path),
              (std::vector<std::string>{"a.txt", "a_csv.csv", "b.txt", "b_csv.csv"}));
}

// A batch in one folder: twins that give one table name, a list named like another's table, a
// missing list; then a second batch over the tables of the first, which are no files of it.
TEST_F(BatchTest, ABatchWritesEachTableOnceAndNeverOverItsOwnFiles) {
    ASSERT_TRUE(writeBytes(scratch.at("a.txt"), "[A/B]\r\n1 x\r\n"));
    ASSERT_TRUE(writeBytes(scratch.at("a.lst"), "[C/D]\r\n1 y\r\n"));
    ASSERT_TRUE(writeBytes(scratch.at("x.txt"), "[E/F]\r\n1 z\r\n"));
    ASSERT_TRUE(writeBytes(scratch.at("x_csv.csv"), "[G/H]\r\n1 w\r\n"));
    // Each list gets the same result in both batches.
    const struct {
        const char* list;
        ConvertResult result;
    } lists[] = {
        {"a.txt", ConvertResult::Ok},
        {"a.lst", ConvertResult::AlreadyWritten},
        {"x.txt", ConvertResult::IsBatchInput},
        {"x_csv.csv", ConvertResult::Ok},
        {"gone.txt", ConvertResult::InputOpenFailed},
    };
    const std::string tableOf[] = {scratch.at("a_csv.csv"), scratch.at("a_csv.csv"),
                                   scratch.at("x_csv.csv"), scratch.at("x_csv_csv.csv"),
                                   scratch.at("gone_csv.csv")};
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "over the tables of the first batch" : "into an empty folder");
        ASSERT_TRUE(batchOpen(&files, 5, 1024));
        for (std::size_t i = 0; i < std::size(lists); ++i) {
            ASSERT_TRUE(batchNoteInput(&files, i, scratch.at(lists[i].list).c_str()));
        }
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(batchConvert(&files, i, tableOf[i].c_str(), ",", nullptr), lists[i].result)
                << lists[i].list;
        }
        batchClose(&files);
        EXPECT_EQ(readBytes(scratch.at("a_csv.csv")), "x,B,A,,-none-\r\n");
        EXPECT_EQ(readBytes(scratch.at("x_csv.csv")), "[G/H]\r\n1 w\r\n");
        EXPECT_EQ(readBytes(scratch.at("x_csv_csv.csv")), "w,H,G,,-none-\r\n");
        EXPECT_EQ(entriesOf(scratch.path),
                  (std::vector<std::string>{"a.lst", "a.txt", "a_csv.csv", "x.txt", "x_csv.csv",
                                            "x_csv_csv.csv"}));
    }
}

}  // namespace
