// convertFile on real files: results, what is left on disk, and the input never harmed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "convert/convert.h"
#include "tests/testutil.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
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
