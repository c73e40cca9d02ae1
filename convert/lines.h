// Lines in and out in the Windows text manner, the same on every platform: on input a CR LF
// pair or a lone CR ends a line like LF and the byte 0x1A ends the input; on output each row
// ends in CR LF. The bytes themselves pass unchanged. Both sides work on large blocks over a
// byte source or sink, so files, memory and test doubles are read and written by the same code.
#pragma once

#include <cstddef>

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

struct LineReader {
    ByteSource source;
    std::size_t pos;  // the next line begins here
    std::size_t len;  // bytes read into the block
    bool ended;       // end of the data, a read error or a 0x1A met: nothing more is read
    bool failed;      // the source reported a read error
    // A block and room for the rest of a line that runs past its end, so that every line lies
    // whole in the block; it is moved to the front only when too little room is left behind it.
    unsigned char block[kBlockSize + kPieceMax + 1];
};

// One read of a line: at most kPieceMax bytes, without the line end that stopped it.
struct Line {
    const char* bytes;       // valid until the next read
    std::size_t length;      // bytes read, NUL bytes among them
    std::size_t textLength;  // bytes before the first NUL (all of them when there is none)
    bool endedLine;          // an LF or CR stopped the read (not the limit, Ctrl-Z or the end)
};

void lineReaderInit(LineReader* in, ByteSource source);

// Reads one line the way fgets does with kLineLimit: up to its line end or kPieceMax bytes,
// whichever comes first. False when no byte was left and at a Ctrl-Z that begins the read. After
// a read error (in->failed set) the lines ended before it still arrive; the line it cut off
// does not.
bool lineReaderNext(LineReader* in, Line* line);

struct LineWriter {
    ByteSink sink;
    std::size_t len;
    bool failed;  // a write failed; later output is dropped
    unsigned char block[kBlockSize];
};

void lineWriterInit(LineWriter* out, ByteSink sink);

// Hands every buffered byte to the sink; gives false if any write of this writer has failed.
bool lineWriterFlush(LineWriter* out);
