#include "platform/temp_name.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace {

// Past this many taken names in a row the folder is not full of leftovers but a file system that
// calls every name taken; leftovers, each one file, never come near it.
constexpr std::uint32_t kTakenNamesMax = 1u << 16;

std::uint64_t nextNumber = 0;

}  // namespace

bool createUnderFreshName(FsTemp* temp,
                          FsNativeChar* name,
                          unsigned long process,
                          TempTry (*create)(FsTemp* temp)) {
    if (nextNumber == 0) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        nextNumber = static_cast<std::uint64_t>(
                         std::chrono::duration_cast<std::chrono::microseconds>(now).count()) |
                     1;
    }
    for (std::uint32_t taken = 0; taken < kTakenNamesMax; ++taken) {
        char ascii[kTempNameSize];
        const int n = std::snprintf(ascii, sizeof ascii, "vandrel-%lu-%llx.tmp", process,
                                    static_cast<unsigned long long>(nextNumber++));
        // Each ASCII byte is one unit of the native form.
        for (int i = 0; i <= n; ++i) {
            name[i] = static_cast<FsNativeChar>(ascii[i]);
        }
        const TempTry tried = create(temp);
        if (tried != TempTry::Taken) {
            return tried == TempTry::Made;
        }
    }
    return false;
}
