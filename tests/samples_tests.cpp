// The bundled sample track lists convert to the tag tables shipped beside them, byte for byte.
#include "convert/convert.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>
#include <string>

#ifndef VANDREL_SAMPLES_DIR
#error "VANDREL_SAMPLES_DIR must name the samples folder"
#endif

namespace {

struct Sample {
    const char* list;       // file in the samples folder
    const char* expected;   // file in samples/expected
    const char* separator;  // the separator the sample is meant for
};

const Sample kSamples[] = {
    {"sample_album.txt", "sample_album_csv.csv", ","},
    {"sample_omnibus.txt", "sample_omnibus_csv.csv", ","},
    {"sample_tab.txt", "sample_tab_csv.csv", "\t"},
};

std::string samplePath(const std::string& name) {
    return joinPath(VANDREL_SAMPLES_DIR, name);
}

// A checkout that rewrote line ends would make every comparison below meaningless.
TEST(Samples, AreStoredWithCrLfLineEnds) {
    for (const Sample& s : kSamples) {
        for (const std::string& path :
             {samplePath(s.list), samplePath(joinPath("expected", s.expected))}) {
            bool ok = false;
            const std::string bytes = readBytes(path, &ok);
            ASSERT_TRUE(ok) << path;
            ASSERT_FALSE(bytes.empty()) << path;
            std::size_t lf = 0;
            std::size_t crlf = 0;
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                if (bytes[i] == '\n') {
                    ++lf;
                    if (i > 0 && bytes[i - 1] == '\r') {
                        ++crlf;
                    }
                }
            }
            EXPECT_GT(lf, 0u) << path;
            EXPECT_EQ(lf, crlf) << path;
            EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n") << path;
        }
    }
}

TEST(Samples, ConvertToTheShippedTables) {
    const std::string dir = makeScratchFolder();
    ASSERT_FALSE(dir.empty());
    for (const Sample& s : kSamples) {
        const std::string in = samplePath(s.list);
        const std::string before = readBytes(in);
        const std::string out = joinPath(dir, s.expected);
        ASSERT_EQ(convertFile(in.c_str(), out.c_str(), s.separator), ConvertResult::Ok) << in;
        bool ok = false;
        const std::string expected = readBytes(samplePath(joinPath("expected", s.expected)), &ok);
        ASSERT_TRUE(ok) << s.expected;
        const std::string got = readBytes(out);
        EXPECT_EQ(got, expected) << s.list << "\n got: " << showBytes(got)
                                 << "\nwant: " << showBytes(expected);
        EXPECT_EQ(readBytes(in), before) << in;
    }
    removeTree(dir);
}

}  // namespace
