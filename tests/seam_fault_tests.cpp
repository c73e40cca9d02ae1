// convertFile with each call it makes of the file-system seam failing in turn, that call alone or
// every call from it on: the list is never harmed, the table's name holds the old table or the
// whole new one, and nothing else is left unless a temporary file's removal itself failed.
#include "convert/convert.h"
#include "tests/faulty_fs.h"
#include "tests/testutil.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Builds a list as text: one header line, then numbered lines from 1 to count, each ended by CR
// LF. rows(3) gives four lines, the last being "3 title of a track".
std::string rows(int count) {
    std::string list = "[A/B]\r\n";
    for (int i = 1; i <= count; ++i) {
        list += std::to_string(i) + " title of a track\r\n";
    }
    return list;
}

TEST(SeamFaults, EachFailingCallLeavesTheListTheOldOrTheWholeNewTableAndNothingElse) {
    const struct {
        const char* name;
        std::string list;
        bool oldTable;
    } cases[] = {
        {"a new table", rows(3), false},
        {"an old table replaced", rows(3), true},
        {"a list of several blocks", rows(20000), true},
    };
    const std::string old = "old table\r\n";
    for (const auto& c : cases) {
        ScratchFolder dir;
        const std::string in = dir.at("list.txt");
        const std::string out = dir.at("list_csv.csv");
        ASSERT_TRUE(writeBytes(in, c.list));
        // This first run must succeed, because its table is what later successes are compared with
        // and its call count bounds the loop over failAt.
        faultPlan = FaultPlan{};
        ASSERT_EQ(convertFile(in.c_str(), out.c_str(), ","), ConvertResult::Ok) << c.name;
        const std::string table = readBytes(out);
        // Taken before the plan is replaced below. With 8 calls, failAt runs from 0 to 7 in both
        // modes, so the case makes 16 further conversions.
        const long calls = faultPlan.calls;
        ASSERT_GT(calls, 5) << c.name;
        for (const bool onlyOnce : {true, false}) {
            for (long failAt = 0; failAt < calls; ++failAt) {
                SCOPED_TRACE(std::string(c.name) + (onlyOnce ? ", once" : ", from then on") +
                             ", call " + std::to_string(failAt));
                // The clean run or the previous round may have left a table here, so each round
                // starts from none or from the old one.
                std::remove(out.c_str());
                if (c.oldTable) {
                    ASSERT_TRUE(writeBytes(out, old));
                }
                faultPlan = FaultPlan{failAt, onlyOnce, 0, false};
                const ConvertResult got = convertFile(in.c_str(), out.c_str(), ",");
                // Only failAt changes, so removalFailed still tells what happened during the
                // conversion.
                faultPlan.failAt = -1;
                EXPECT_EQ(readBytes(in), c.list);
                bool there = false;
                const std::string now = readBytes(out, &there);
                // A failing call need not fail the conversion, but Ok is accepted only with the
                // complete table in place.
                if (got == ConvertResult::Ok) {
                    EXPECT_TRUE(now == table) << now.size() << " bytes";
                } else if (c.oldTable) {
                    EXPECT_EQ(now, old);
                } else {
                    EXPECT_FALSE(there);
                }
                std::vector<std::string> left = entriesOf(dir.path);
                std::vector<std::string> want = {"list.txt"};
                if (there) {
                    want.push_back("list_csv.csv");
                }
                // A failed removal must leave exactly one extra entry. It is deleted here by its
                // prefix and the folder read again, so the comparison below holds for both
                // outcomes and the next round starts without it.
                if (faultPlan.removalFailed) {
                    EXPECT_EQ(left.size(), want.size() + 1);
                    for (const std::string& name : left) {
                        if (name.rfind("vandrel-", 0) == 0) {
                            std::remove(dir.at(name).c_str());
                        }
                    }
                    left = entriesOf(dir.path);
                }
                EXPECT_EQ(left, want);
            }
        }
    }
}

}  // namespace
