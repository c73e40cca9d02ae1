// A batch through the counting seam: what it asks of each file by name, counted. Every stamp
// here is alike some file of the batch, so only identities tell the files apart, and each is
// asked at most once in the batch; the lists' stamps are read once, when a table's name first
// leads to a file.
#include "batch/batch.h"
#include "tests/faulty_fs.h"
#include "tests/testutil.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// How many of the questions numbered from up to to were of the kind given about path.
std::size_t askedAbout(const std::string& path,
                       bool identity,
                       std::size_t from = 0,
                       std::size_t to = SIZE_MAX) {
    std::size_t count = 0;
    for (std::size_t i = from; i < faultPlan.asked.size() && i < to; ++i) {
        const AskedAt& a = faultPlan.asked[i];
        if (a.path == path && a.identity == identity) {
            ++count;
        }
    }
    return count;
}

TEST(BatchSeam, EachIdentityIsAskedAtMostOnceInABatch) {
    ScratchFolder dir;
    // Lists of one size, old files at three tables' names, two of the lists' size and one of a
    // table's, all written within a moment of each other.
    const std::string list = "[A/B]\r\n1 x\r\n";
    const std::string table = "x,B,A,,-none-\r\n";
    const std::string oldLikeAList(list.size(), 'o');
    const std::string oldLikeATable(table.size(), 'o');
    const struct {
        const char* list;
        const char* table;
        const std::string* old;  // at the table's name, or none
    } conversions[] = {
        {"a.txt", "a_csv.csv", nullptr},
        {"b.txt", "b_csv.csv", &oldLikeAList},
        {"c.txt", "c_csv.csv", &oldLikeAList},
        {"d.txt", "d_csv.csv", &oldLikeATable},
    };
    BatchFiles files{};
    ASSERT_TRUE(batchOpen(&files, 4, 1024));
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(writeBytes(dir.at(conversions[i].list), list));
        if (conversions[i].old != nullptr) {
            ASSERT_TRUE(writeBytes(dir.at(conversions[i].table), *conversions[i].old));
        }
        ASSERT_TRUE(batchNoteInput(&files, i, dir.at(conversions[i].list).c_str()));
    }
    faultPlan = FaultPlan{};
    std::vector<std::size_t> began;
    for (std::size_t i = 0; i < 4; ++i) {
        began.push_back(faultPlan.asked.size());
        EXPECT_EQ(batchConvert(&files, i, dir.at(conversions[i].table).c_str(), ",", nullptr),
                  ConvertResult::Ok)
            << conversions[i].list;
        EXPECT_EQ(readBytes(dir.at(conversions[i].table)), table) << conversions[i].table;
    }
    began.push_back(faultPlan.asked.size());
    batchClose(&files);

    EXPECT_EQ(began[1], 0u) << "nothing is asked of a name with nothing there";
    for (const auto& c : conversions) {
        const std::string path = dir.at(c.list);
        EXPECT_EQ(askedAbout(path, false), 1u) << "the stamp of " << c.list;
        EXPECT_EQ(askedAbout(path, true), 1u) << "the identity of " << c.list;
    }
    for (std::size_t i = 1; i < 4; ++i) {
        const std::string path = dir.at(conversions[i].table);
        EXPECT_EQ(askedAbout(path, true, began[i], began[i + 1]), 1u)
            << "the identity of the old " << conversions[i].table;
    }
    // The old table of the lists' size is told from the batch's tables by their stamps alone;
    // the one of a table's size needs the identities of the three tables placed before it.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(askedAbout(dir.at(conversions[i].table), true, began[3], began[4]), 1u)
            << "the identity of the table " << conversions[i].table;
    }
    // No file's identity was asked twice anywhere in the batch.
    for (std::size_t i = 0; i < faultPlan.asked.size(); ++i) {
        for (std::size_t j = i + 1; j < faultPlan.asked.size(); ++j) {
            const AskedAt& a = faultPlan.asked[i];
            const AskedAt& b = faultPlan.asked[j];
            EXPECT_FALSE(a.identity && b.identity && a.path == b.path && sameFileId(a.id, b.id))
                << a.path << " asked at " << i << " and " << j;
        }
    }
}

}  // namespace
