// What the fuzz targets share: a check that stops the run at the first broken rule (so
// libFuzzer and the corpus replay both report it as a crash with its input), exact-size
// copies that let the sanitizer see any read past the end, and a byte source and sink for the
// conversion's streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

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

// How a ChoppedSource hands out the fuzz input, so that block ends fall anywhere: in whole
// blocks, one byte at a time, or in pieces of 1 to 256 bytes as the data's own bytes say.
enum class Chop { WholeBlocks, ByteByByte, ByTheData };

struct ChoppedSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
    Chop chop;
    std::size_t reads;
};

inline std::size_t readChopped(void* handle, unsigned char* dst, std::size_t cap, bool*) {
    ChoppedSource* s = static_cast<ChoppedSource*>(handle);
    std::size_t n = s->size - s->pos;
    if (s->chop == Chop::ByteByByte) {
        n = n < 1 ? n : 1;
    } else if (s->chop == Chop::ByTheData && s->size > 0) {
        // 1 to 256 bytes, as the data's own bytes say.
        const std::size_t chunk = std::size_t{s->data[s->reads++ % s->size]} + 1;
        n = n < chunk ? n : chunk;
    }
    n = n < cap ? n : cap;
    if (n > 0) {
        std::memcpy(dst, s->data + s->pos, n);
    }
    s->pos += n;
    return n;
}

// A byte sink that appends to a std::string.
inline bool collect(void* handle, const unsigned char* src, std::size_t len) {
    static_cast<std::string*>(handle)->append(reinterpret_cast<const char*>(src), len);
    return true;
}
