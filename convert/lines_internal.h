// The line streams' parts that only the conversion and the tests use.
#pragma once

#include "convert/lines.h"

#include <cstddef>
#include <cstdint>

// Where a scan over a line's bytes stopped.
struct LineScan {
    std::size_t stop;  // index of the first LF, CR or Ctrl-Z, or n when there is none
    std::size_t nul;   // index of the first NUL before stop, or stop when there is none
};

// Scans p[0..n) for the first byte that ends a read (LF, CR, Ctrl-Z) and the first NUL before
// it. Reads no byte at or after p + n.
LineScan scanLine(const unsigned char* p, std::size_t n);

// The line ends the reader reads by: LF, CR, and an LF right after a CR as part of that CR's.
inline bool isLineEnd(unsigned char c) {
    return c == '\n' || c == '\r';
}
inline bool joinsLineEnd(unsigned char previous, unsigned char c) {
    return previous == '\r' && c == '\n';
}

// Counts lines by those line ends, for a count of lines that must match the lines read: start
// from LineCount{1, 0} and feed every character (a code point) in turn. The count stops at
// 0xFFFFFFFF.
struct LineCount {
    std::uint32_t line;      // the line the next character is on, from 1
    unsigned char previous;  // the last character fed, or 0x80 for one beyond ASCII
};
inline void countLine(LineCount* count, std::uint32_t c) {
    // No character beyond ASCII is or joins a line end.
    const unsigned char b = c < 0x80 ? static_cast<unsigned char>(c) : 0x80;
    if (isLineEnd(b) && !joinsLineEnd(count->previous, b) && count->line < 0xFFFFFFFFu) {
        ++count->line;
    }
    count->previous = b;
}

// Hands the writer's block to the sink and empties it.
void lineWriterDrain(LineWriter* out);

// Space for n bytes (at most kBlockSize) at the end of the writer's block, which is handed to
// the sink first when it has less room; lineWriterCommit then takes the bytes written there.
inline char* lineWriterRoom(LineWriter* out, std::size_t n) {
    if (kBlockSize - out->len < n) {
        lineWriterDrain(out);
    }
    return reinterpret_cast<char*>(out->block + out->len);
}

inline void lineWriterCommit(LineWriter* out, std::size_t n) {
    out->len += n;
}

// Memory the memory source reads from; pos starts at 0.
struct MemoryBytes {
    const unsigned char* data;
    std::size_t size;
    std::size_t pos;
};
ByteSource memorySource(MemoryBytes* bytes);
