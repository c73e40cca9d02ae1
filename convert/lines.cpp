#include "convert/lines.h"

#include "convert/lines_internal.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr unsigned char kCtrlZ = 0x1A;

// The bytes that end a read: a line end, or the end of the input. All lie below 0x20.
bool endsRead(unsigned char c) {
    return isLineEnd(c) || c == kCtrlZ;
}

// True when one of the eight bytes at p is below 0x20. Taking 0x20 from each byte of the word
// at once, the lowest byte below 0x20 wraps round and gets the high bit it had clear; nothing
// borrows into it from the bytes below, and a byte of 0x20 or more ends with its high bit set
// only when it had it set already. Exact in either byte order.
bool holdsControlByte(const unsigned char* p) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return ((word - 0x20 * kOnes) & ~word & 0x80 * kOnes) != 0;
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

// Reads on until a whole piece and the byte after it wait in the block, so that a line and the
// LF after its CR lie there together, or until nothing more is read.
void fill(LineReader* in) {
    while (!in->ended && in->len - in->pos <= kPieceMax) {
        if (in->pos > kBlockSize) {
            // Behind a line that begins here there may be too little room for a whole piece.
            const std::size_t waiting = in->len - in->pos;
            std::memmove(in->block, in->block + in->pos, waiting);
            in->pos = 0;
            in->len = waiting;
        }
        const std::size_t got = in->source.read(in->source.handle, in->block + in->len,
                                                sizeof in->block - in->len, &in->failed);
        if (got == 0 || in->failed) {
            in->ended = true;
        } else {
            in->len += got;
        }
    }
}

}  // namespace

LineScan scanLine(const unsigned char* p, std::size_t n) {
    LineScan scan{n, n};
    std::size_t i = 0;
    while (i < n) {
        // Words without a byte below 0x20 hold nothing the scan looks for.
        while (n - i >= 8 && !holdsControlByte(p + i)) {
            i += 8;
        }
        while (i < n && p[i] >= 0x20) {
            ++i;
        }
        if (i == n) {
            break;
        }
        if (endsRead(p[i])) {
            scan.stop = i;
            break;
        }
        if (p[i] == '\0' && scan.nul == n) {
            scan.nul = i;
        }
        ++i;
    }
    if (scan.nul > scan.stop) {
        scan.nul = scan.stop;
    }
    return scan;
}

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

bool lineReaderNext(LineReader* in, Line* line) {
    fill(in);
    const unsigned char* start = in->block + in->pos;
    const std::size_t waiting = in->len - in->pos;
    const std::size_t n = waiting < kPieceMax ? waiting : kPieceMax;
    const LineScan scan = scanLine(start, n);
    line->bytes = reinterpret_cast<const char*>(start);
    line->length = scan.stop;
    line->textLength = scan.nul;
    line->endedLine = false;
    if (scan.stop == n) {
        // The limit, the end of the data, or a read error that cut this line off.
        const bool whole = n == kPieceMax || (n > 0 && !in->failed);
        in->pos += whole ? n : waiting;
        return whole;
    }
    in->pos += scan.stop + 1;
    if (start[scan.stop] == kCtrlZ) {
        in->ended = true;  // nothing after it is input
        in->pos = in->len;
        return scan.stop > 0;
    }
    // A CR takes a directly following LF along; fill has put that LF in the block if there is one.
    if (in->pos < in->len && joinsLineEnd(start[scan.stop], in->block[in->pos])) {
        ++in->pos;
    }
    line->endedLine = true;
    return true;
}

void lineWriterInit(LineWriter* out, ByteSink sink) {
    out->sink = sink;
    out->len = 0;
    out->failed = false;
}

void lineWriterDrain(LineWriter* out) {
    if (out->len > 0 && !out->failed && !out->sink.write(out->sink.handle, out->block, out->len)) {
        out->failed = true;
    }
    out->len = 0;
}

bool lineWriterFlush(LineWriter* out) {
    lineWriterDrain(out);
    return !out->failed;
}
