#include "convert/textio.h"

#include <cstring>

namespace {

constexpr unsigned char kCtrlZ = 0x1A;

std::size_t readFile(void* handle, unsigned char* dst, std::size_t cap, bool* failed) {
    std::FILE* f = static_cast<std::FILE*>(handle);
    const std::size_t got = std::fread(dst, 1, cap, f);
    if (got == 0 && std::ferror(f)) {
        *failed = true;
    }
    return got;
}

bool writeFile(void* handle, const unsigned char* src, std::size_t len) {
    return std::fwrite(src, 1, len, static_cast<std::FILE*>(handle)) == len;
}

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

// Length of the run of bytes before the first LF, CR or Ctrl-Z (n when there is none).
std::size_t lineDataLength(const unsigned char* p, std::size_t n) {
    // Every stop byte is below 0x20, so one compare rules out nearly every byte.
    std::size_t k = 0;
    for (; k < n; ++k) {
        const unsigned char c = p[k];
        if (c < 0x20 && (c == '\n' || c == '\r' || c == kCtrlZ)) {
            break;
        }
    }
    return k;
}

// Gives true when at least one byte is waiting in the buffer.
bool refill(TextIn* in) {
    if (in->pos < in->len) {
        return true;
    }
    if (in->ended) {
        return false;
    }
    in->pos = 0;
    in->len = in->source.read(in->source.handle, in->buf, kStreamBufferSize, &in->failed);
    if (in->len == 0 || in->failed) {
        in->len = 0;
        in->ended = true;
        return false;
    }
    return true;
}

}  // namespace

ByteSource fileSource(std::FILE* f) {
    return ByteSource{readFile, f};
}

ByteSink fileSink(std::FILE* f) {
    return ByteSink{writeFile, f};
}

ByteSource memorySource(MemoryBytes* bytes) {
    return ByteSource{readMemory, bytes};
}

void textInInit(TextIn* in, ByteSource source) {
    in->source = source;
    in->pos = 0;
    in->len = 0;
    in->ended = false;
    in->failed = false;
}

std::size_t textInReadLine(TextIn* in, char* line, std::size_t limit) {
    const std::size_t room = limit - 1;
    std::size_t n = 0;
    while (n < room && refill(in)) {
        const unsigned char* start = in->buf + in->pos;
        std::size_t avail = in->len - in->pos;
        if (avail > room - n) {
            avail = room - n;
        }
        const std::size_t k = lineDataLength(start, avail);
        std::memcpy(line + n, start, k);
        n += k;
        in->pos += k;
        if (k == avail) {
            continue;  // buffer used up or line limit reached
        }
        const unsigned char c = start[k];
        if (c == kCtrlZ) {
            in->ended = true;  // everything after Ctrl-Z is not input
            in->pos = in->len;
            break;
        }
        ++in->pos;
        // A CR takes a directly following LF along, also across a refill.
        if (c == '\r' && refill(in) && in->buf[in->pos] == '\n') {
            ++in->pos;
        }
        line[n++] = '\n';
        break;
    }
    if (in->failed) {
        n = 0;
    }
    line[n] = '\0';
    return n;
}

void textOutInit(TextOut* out, ByteSink sink) {
    out->sink = sink;
    out->len = 0;
    out->failed = false;
}

namespace {

void drain(TextOut* out) {
    if (out->len > 0 && !out->failed && !out->sink.write(out->sink.handle, out->buf, out->len)) {
        out->failed = true;
    }
    out->len = 0;
}

void append(TextOut* out, const char* s, std::size_t n) {
    while (n > 0) {
        if (out->len == kStreamBufferSize) {
            drain(out);
        }
        std::size_t k = kStreamBufferSize - out->len;
        if (k > n) {
            k = n;
        }
        std::memcpy(out->buf + out->len, s, k);
        out->len += k;
        s += k;
        n -= k;
    }
}

}  // namespace

void textOutWrite(TextOut* out, const char* s, std::size_t n) {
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

bool textOutFlush(TextOut* out) {
    drain(out);
    return !out->failed;
}
