// Lines in and out in the Windows text manner, the same on every platform: on input a CR LF
// pair or a lone CR ends a line like LF and the byte 0x1A ends the input; on output each row
// ends in CR LF. The bytes themselves pass unchanged. Both sides work on large blocks over a
// byte source or sink, so files, memory and test doubles are read and written by the same code.
#pragma once

#include "convert/bits.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define VANDREL_SCAN_SSE2 1
#endif

constexpr std::size_t kLineLimit = 2000;           // buffer per line read, NUL included
constexpr std::size_t kPieceMax = kLineLimit - 1;  // at most this many bytes arrive per read
constexpr std::size_t kBlockSize = 128 * 1024;     // bytes asked of a source or handed to a sink

// Reads up to cap bytes into dst and gives the count; 0 means the end of the data. A failure
// sets *failed and gives 0.
using ReadBytesFn = std::size_t (*)(void* handle,
                                    unsigned char* dst,
                                    std::size_t cap,
                                    bool* failed);
// Writes all len bytes of src; gives false on failure.
using WriteBytesFn = bool (*)(void* handle, const unsigned char* src, std::size_t len);

struct ByteSource {
    ReadBytesFn read;
    void* handle;
};

struct ByteSink {
    WriteBytesFn write;
    void* handle;
};

// Memory the memory source reads from; pos starts at 0.
struct MemoryBytes {
    const unsigned char* data;
    std::size_t size;
    std::size_t pos;
};
ByteSource memorySource(MemoryBytes* bytes);

struct LineReader {
    ByteSource source;
    std::size_t pos;
    std::size_t len;
    bool ended;   // end of the data or a 0x1A met: nothing more is read
    bool failed;  // the source reported a read error
    unsigned char block[kBlockSize];
    char straddling[kPieceMax];  // a line that runs across two blocks is gathered here
};

// One read of a line: at most kPieceMax bytes, without the line end that stopped it.
struct Line {
    const char* bytes;       // valid until the next read
    std::size_t length;      // bytes read, NUL bytes among them
    std::size_t textLength;  // bytes before the first NUL (all of them when there is none)
    bool endedLine;          // an LF or CR stopped the read (not the limit, Ctrl-Z or the end)
};

void lineReaderInit(LineReader* in, ByteSource source);

// Where a scan over a line's bytes stopped.
struct LineScan {
    std::size_t stop;  // index of the first LF, CR or Ctrl-Z, or n when there is none
    std::size_t nul;   // index of the first NUL before stop, or stop when there is none
};

// Scans p[0..n) for the bytes that end a read (LF, CR, Ctrl-Z) and for the first NUL: eight
// bytes at a time in plain integers, on every machine.
LineScan scanLineByWords(const unsigned char* p, std::size_t n);

#ifdef VANDREL_SCAN_SSE2
// The same scan, sixteen bytes at a time with SSE2.
LineScan scanLineBySse2(const unsigned char* p, std::size_t n);
#endif

// The fastest of the scans this machine has.
inline LineScan scanLine(const unsigned char* p, std::size_t n) {
#ifdef VANDREL_SCAN_SSE2
    return scanLineBySse2(p, n);
#else
    return scanLineByWords(p, n);
#endif
}

// The reads lineReaderNext leaves to the slow path: a line that runs past the block's end, a
// Ctrl-Z, the limit, the end of the data or a read error.
bool lineReaderNextSlow(LineReader* in, Line* line);

// Reads one line the way fgets does with kLineLimit: up to its line end or kPieceMax bytes,
// whichever comes first. False when no byte was left, at a Ctrl-Z that begins the read, and on
// a read error (then in->failed is set, and what was read of that line is dropped).
inline bool lineReaderNext(LineReader* in, Line* line) {
    // Most lines lie whole in the block, ended by an LF, or by a CR whose next byte is in the
    // block too: they are handed over where they lie.
    const std::size_t left = in->len - in->pos;
    const unsigned char* start = in->block + in->pos;
#ifdef VANDREL_SCAN_SSE2
    // Most lines hold no byte below 0x20 before their end, so the first such byte is the LF or
    // CR that ends them; any other (NUL, Ctrl-Z), and a line near the block's end or the limit,
    // is left to the full scan below.
    {
        const std::size_t n = left < kPieceMax ? left : kPieceMax;
        const __m128i below = _mm_set1_epi8(0x1F);
        // A byte is below 0x20 exactly when its unsigned maximum with 0x1F is 0x1F; the
        // minimum of two vectors has such a byte where either has one, so thirty-two bytes
        // cost one test.
        const auto controls = [below](__m128i bytes) {
            return static_cast<unsigned>(
                _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(bytes, below), below)));
        };
        std::size_t i = 0;
        unsigned mask = 0;
        for (; i + 32 <= n; i += 32) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + i + 16));
            if (controls(_mm_min_epu8(a, b)) != 0) {
                mask = controls(a) | controls(b) << 16;
                break;
            }
        }
        if (mask == 0 && i + 16 <= n) {
            mask = controls(_mm_loadu_si128(reinterpret_cast<const __m128i*>(start + i)));
        }
        if (mask != 0) {
            const std::size_t stop = i + lowestSetBit(mask);
            const unsigned char c = start[stop];
            if ((c == '\n' || c == '\r') && stop + 1 < left) {
                in->pos += stop + 1;
                if (c == '\r' && in->block[in->pos] == '\n') {
                    ++in->pos;
                }
                line->bytes = reinterpret_cast<const char*>(start);
                line->length = stop;
                line->textLength = stop;
                line->endedLine = true;
                return true;
            }
        }
    }
#endif
    const LineScan scan = scanLine(start, left < kPieceMax ? left : kPieceMax);
    if (scan.stop + 1 < left && start[scan.stop] != 0x1A && scan.stop < kPieceMax) {
        in->pos += scan.stop + 1;
        if (start[scan.stop] == '\r' && in->block[in->pos] == '\n') {
            ++in->pos;
        }
        line->bytes = reinterpret_cast<const char*>(start);
        line->length = scan.stop;
        line->textLength = scan.nul;
        line->endedLine = true;
        return true;
    }
    return lineReaderNextSlow(in, line);
}

struct LineWriter {
    ByteSink sink;
    std::size_t len;
    bool failed;  // a write failed; later output is dropped
    unsigned char block[kBlockSize];
};

void lineWriterInit(LineWriter* out, ByteSink sink);

// Appends n bytes, each LF as CR LF. After a failure the bytes are dropped.
void lineWriterWrite(LineWriter* out, const char* s, std::size_t n);

// Hands the block to the sink and empties it.
void lineWriterDrain(LineWriter* out);

// Space for n bytes (at most kBlockSize) at the end of the block, which is handed to the sink
// first when it has less room; lineWriterCommit then takes the bytes written there, as they are.
inline char* lineWriterRoom(LineWriter* out, std::size_t n) {
    if (kBlockSize - out->len < n) {
        lineWriterDrain(out);
    }
    return reinterpret_cast<char*>(out->block + out->len);
}

inline void lineWriterCommit(LineWriter* out, std::size_t n) {
    out->len += n;
}

// Hands every buffered byte to the sink; gives false if any write of this writer has failed.
bool lineWriterFlush(LineWriter* out);
