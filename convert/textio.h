// Text streams in the Windows manner, the same on every platform: on input a CR LF pair or a lone
// CR arrives as one LF and the byte 0x1A ends the input; on output each LF is written as CR LF.
// The bytes themselves pass unchanged. Each stream sits on a byte source or sink, so files,
// memory and test doubles are read and written by the same code.
#pragma once

#include <cstddef>
#include <cstdio>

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

constexpr std::size_t kStreamBufferSize = 32 * 1024;

struct TextIn {
    ByteSource source;
    std::size_t pos;
    std::size_t len;
    bool ended;   // end of the data or a 0x1A met: nothing more is read
    bool failed;  // the source reported a read error
    unsigned char buf[kStreamBufferSize];
};

struct TextOut {
    ByteSink sink;
    std::size_t len;
    bool failed;  // a write failed; later output is dropped
    unsigned char buf[kStreamBufferSize];
};

// A source that reads an open stdio file (opened in binary mode).
ByteSource fileSource(std::FILE* f);
// A sink that writes an open stdio file (opened in binary mode).
ByteSink fileSink(std::FILE* f);

// Memory the memory source reads from; pos starts at 0.
struct MemoryBytes {
    const unsigned char* data;
    std::size_t size;
    std::size_t pos;
};
ByteSource memorySource(MemoryBytes* bytes);

void textInInit(TextIn* in, ByteSource source);

// Reads one line the way fgets does: at most limit-1 bytes, stopping after the line's LF, then a
// NUL. Gives the number of bytes stored (a line may hold NUL bytes of its own); 0 when no byte was
// left or a read error occurred (then in->failed is set). limit must be at least 2.
std::size_t textInReadLine(TextIn* in, char* line, std::size_t limit);

void textOutInit(TextOut* out, ByteSink sink);

// Appends n bytes, each LF as CR LF. After a failure the bytes are dropped.
void textOutWrite(TextOut* out, const char* s, std::size_t n);

// Hands every buffered byte to the sink; gives false if any write of this stream has failed.
bool textOutFlush(TextOut* out);
