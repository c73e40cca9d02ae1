#include "convert/lines.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned char kCtrlZ = 0x1A;

std::size_t readMemory(void* handle, unsigned char* dst, std::size_t cap, bool*) {
    MemoryBytes* m = static_cast<MemoryBytes*>(handle);
    std::size_t n = m->size - m->pos;
    if (n > cap) {
        n = cap;
    }
    if (n > 0) {
        std::memcpy(dst, m->data + m->pos, n);
    }
    m->pos += n;
    return n;
}

constexpr std::uint64_t kOnes = 0x0101010101010101u;

// The high bit of each byte of the eight at p that may be below 0x20: none is set when no byte
// is, and the flag of the first byte (in memory order) that is, is set; flags after it may be
// false ones (a borrow carries into the next byte up).
inline std::uint64_t controlFlags(const unsigned char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return (word - 0x20 * kOnes) & ~word & 0x80 * kOnes;
}

#if defined(_MSC_VER) || (defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
// In a little-endian word the first byte in memory is the lowest, so the first flag is exact.
inline std::size_t firstFlagged(std::uint64_t flags) {
    return lowestSetBit(flags) / 8;
}
#else
// Elsewhere the flagged bytes are looked at one by one from the first.
inline std::size_t firstFlagged(std::uint64_t) {
    return 0;
}
#endif

// Judges the byte below 0x20 (or, on a big-endian machine, the flagged word's first byte) at
// p[i]: true when it ends the read.
inline bool judge(const unsigned char* p, std::size_t i, std::size_t n, LineScan* scan) {
    const unsigned char c = p[i];
    if (c == '\n' || c == '\r' || c == kCtrlZ) {
        scan->stop = i;
        if (scan->nul > i) {
            scan->nul = i;
        }
        return true;
    }
    if (c == '\0' && scan->nul == n) {
        scan->nul = i;
    }
    return false;
}

// Gives true when at least one byte is waiting in the block.
bool refill(LineReader* in) {
    if (in->pos < in->len) {
        return true;
    }
    if (in->ended) {
        return false;
    }
    in->pos = 0;
    in->len = in->source.read(in->source.handle, in->block, kBlockSize, &in->failed);
    if (in->len == 0 || in->failed) {
        in->len = 0;
        in->ended = true;
        return false;
    }
    return true;
}

}  // namespace

// All four bytes a scan looks for lie below 0x20, so the bytes are passed over while none of
// them is below 0x20, and each byte below 0x20 is then judged on its own.
LineScan scanLineByWords(const unsigned char* p, std::size_t n) {
    LineScan scan{n, n};
    std::size_t i = 0;
    while (i < n) {
        std::uint64_t flags = 0;
        while (i + 16 <= n && (controlFlags(p + i) | controlFlags(p + i + 8)) == 0) {
            i += 16;
        }
        while (i + 8 <= n && (flags = controlFlags(p + i)) == 0) {
            i += 8;
        }
        if (flags != 0) {
            i += firstFlagged(flags);  // the bytes before it are 0x20 or above
        } else if (i == n) {
            break;
        }
        if (judge(p, i, n, &scan)) {
            return scan;
        }
        ++i;
    }
    return scan;
}

#ifdef VANDREL_SCAN_SSE2
LineScan scanLineBySse2(const unsigned char* p, std::size_t n) {
    LineScan scan{n, n};
    const __m128i below = _mm_set1_epi8(0x1F);
    std::size_t i = 0;
    while (i + 16 <= n) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // A byte is below 0x20 exactly when its unsigned maximum with 0x1F is 0x1F.
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(bytes, below), below)));
        while (mask != 0) {
            if (judge(p, i + lowestSetBit(mask), n, &scan)) {
                return scan;
            }
            mask &= mask - 1;
        }
        i += 16;
    }
    for (; i < n; ++i) {
        if (p[i] < 0x20 && judge(p, i, n, &scan)) {
            return scan;
        }
    }
    return scan;
}
#endif

ByteSource memorySource(MemoryBytes* bytes) {
    return ByteSource{readMemory, bytes};
}

void lineReaderInit(LineReader* in, ByteSource source) {
    in->source = source;
    in->pos = 0;
    in->len = 0;
    in->ended = false;
    in->failed = false;
}

bool lineReaderNextSlow(LineReader* in, Line* line) {
    // A line that runs past the block's end is gathered in the straddling buffer.
    std::size_t n = 0;  // bytes gathered in the straddling buffer
    std::size_t nul = kPieceMax;
    const char* bytes = nullptr;
    bool endedLine = false;
    while (refill(in)) {
        const unsigned char* start = in->block + in->pos;
        const std::size_t room = kPieceMax - n;
        const std::size_t avail = in->len - in->pos < room ? in->len - in->pos : room;
        const LineScan scan = scanLine(start, avail);
        if (nul == kPieceMax && scan.nul < scan.stop) {
            nul = n + scan.nul;
        }
        if (n == 0 && (scan.stop < avail || avail == room)) {
            bytes = reinterpret_cast<const char*>(start);  // the whole read lies in the block
        } else {
            std::memcpy(in->straddling + n, start, scan.stop);
            bytes = in->straddling;
        }
        n += scan.stop;
        in->pos += scan.stop;
        if (scan.stop == avail) {
            if (avail == room) {
                break;  // the limit: the rest of the line arrives as a line of its own
            }
            continue;  // the block is used up
        }
        const unsigned char c = start[scan.stop];
        if (c == kCtrlZ) {
            in->ended = true;  // everything after Ctrl-Z is not input
            in->pos = in->len;
            break;
        }
        ++in->pos;
        endedLine = true;
        if (c == '\r' && in->pos == in->len && bytes != in->straddling) {
            // The block ends with the CR: keep the line before the next block overwrites it.
            std::memcpy(in->straddling, bytes, n);
            bytes = in->straddling;
        }
        // A CR takes a directly following LF along, also across a refill.
        if (c == '\r' && refill(in) && in->block[in->pos] == '\n') {
            ++in->pos;
        }
        break;
    }
    if (in->failed || (n == 0 && !endedLine)) {
        return false;
    }
    line->bytes = bytes != nullptr ? bytes : in->straddling;
    line->length = n;
    line->textLength = nul < n ? nul : n;
    line->endedLine = endedLine;
    return true;
}

void lineWriterInit(LineWriter* out, ByteSink sink) {
    out->sink = sink;
    out->len = 0;
    out->failed = false;
}

namespace {

void drain(LineWriter* out) {
    if (out->len > 0 && !out->failed && !out->sink.write(out->sink.handle, out->block, out->len)) {
        out->failed = true;
    }
    out->len = 0;
}

void append(LineWriter* out, const char* s, std::size_t n) {
    while (n > 0) {
        if (out->len == kBlockSize) {
            drain(out);
        }
        std::size_t k = kBlockSize - out->len;
        if (k > n) {
            k = n;
        }
        std::memcpy(out->block + out->len, s, k);
        out->len += k;
        s += k;
        n -= k;
    }
}

}  // namespace

void lineWriterWrite(LineWriter* out, const char* s, std::size_t n) {
    static const char kCrLf[2] = {'\r', '\n'};
    while (n > 0) {
        const char* lf = static_cast<const char*>(std::memchr(s, '\n', n));
        const std::size_t k = lf ? static_cast<std::size_t>(lf - s) : n;
        append(out, s, k);
        if (!lf) {
            return;
        }
        append(out, kCrLf, 2);
        s += k + 1;
        n -= k + 1;
    }
}

void lineWriterDrain(LineWriter* out) {
    drain(out);
}

bool lineWriterFlush(LineWriter* out) {
    drain(out);
    return !out->failed;
}
