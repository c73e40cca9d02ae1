// The POSIX seam with every call counted: from a chosen call on (that one alone, or each from
// then on) a call fails as the system's would, for the tests that make each file call of a
// conversion fail in turn; and each question asked by a name noted, for the tests that count
// them. Linked only into those tests; the real seam runs under other names.
#pragma once

#include "platform/fs.h"

#include <string>
#include <vector>

// One question asked by a name: a stamp, or an identity with the one told (0, 0 when none was).
struct AskedAt {
    std::string path;
    bool identity;
    FileId id;
};

struct FaultPlan {
    long failAt = -1;                 // the call, from 0, that fails first; -1 for none
    bool onlyOnce = true;             // that call alone, or every call from it on
    long calls = 0;                   // the calls made so far
    bool removalFailed = false;       // a temporary file's removal was one that failed
    std::vector<AskedAt> asked = {};  // fsQueryStampAt and fsQueryIdAt, in turn
};

extern FaultPlan faultPlan;
