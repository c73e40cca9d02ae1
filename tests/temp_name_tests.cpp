// The one rule for a temporary table's name: taken names are passed over for fresh ones, however
// many leftovers there are, and every name is a Vandrel temporary file's, never a table's.
#include "platform/temp_name.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

struct Tries {
    int takenBefore = 0;  // how many names are taken before one is free
    int calls = 0;
    std::set<std::string> names;
};
Tries tries;
FsNativeChar* nameAt = nullptr;

std::string nameTried() {
    std::string name;
    for (const FsNativeChar* c = nameAt; *c != 0; ++c) {
        name += static_cast<char>(*c);
    }
    return name;
}

TempTry takenUntilFree(FsTemp*) {
    tries.names.insert(nameTried());
    return tries.calls++ < tries.takenBefore ? TempTry::Taken : TempTry::Made;
}

TempTry fails(FsTemp*) {
    ++tries.calls;
    return TempTry::Failed;
}

TEST(TempName, TakenNamesArePassedOverForFreshOnesPastAnyFixedFewAttempts) {
    FsTemp temp{};
    nameAt = temp.path + 4;
    for (const int taken : {0, 1, 64, 5000}) {
        tries = Tries{taken, 0, {}};
        EXPECT_TRUE(createUnderFreshName(&temp, nameAt, 4321, takenUntilFree)) << taken;
        EXPECT_EQ(tries.calls, taken + 1);
        EXPECT_EQ(tries.names.size(), static_cast<std::size_t>(taken + 1)) << "each try a new name";
    }
    for (const std::string& name : tries.names) {
        ASSERT_EQ(name.rfind("vandrel-4321-", 0), 0u) << name;
        ASSERT_EQ(name.substr(name.size() - 4), ".tmp") << name;
        ASSERT_LT(name.size(), kTempNameSize);
    }
    // A failure other than a taken name ends the search at once.
    tries = Tries{};
    EXPECT_FALSE(createUnderFreshName(&temp, nameAt, 4321, fails));
    EXPECT_EQ(tries.calls, 1);
}

}  // namespace
