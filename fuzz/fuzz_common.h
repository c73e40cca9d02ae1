// What the fuzz targets share: a check that stops the run at the first broken rule (so
// libFuzzer and the corpus replay both report it as a crash with its input), and exact-size
// copies that let the sanitizer see any read past the end.
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>

inline void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// A copy of exactly length bytes and a NUL, so the sanitizer sees any read past the NUL.
inline std::unique_ptr<char[]> exactCopy(const char* bytes, std::size_t length) {
    std::unique_ptr<char[]> copy(new char[length + 1]);
    if (length > 0) {
        std::memcpy(copy.get(), bytes, length);
    }
    copy[length] = '\0';
    return copy;
}
