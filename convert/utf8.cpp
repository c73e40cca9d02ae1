#include "convert/utf8.h"

#include "text/cp932.h"

namespace {

constexpr std::uint32_t kMark = 0xFEFF;
constexpr std::uint32_t kReplacement = 0xFFFD;
constexpr unsigned char kCtrlZ = 0x1A;

// Counts lines as the reader ends them: LF, CR LF and a lone CR each end one.
struct LineCount {
    std::uint32_t line;
    bool afterCr;
};

void countLine(LineCount* l, std::uint32_t cp) {
    const bool ends = cp == '\r' || (cp == '\n' && !l->afterCr);
    if (ends && l->line < 0xFFFFFFFFu) {
        ++l->line;
    }
    l->afterCr = cp == '\r';
}

std::size_t readUtf8(void* handle, unsigned char* dst, std::size_t cap, bool* failed) {
    Utf8Reader* r = static_cast<Utf8Reader*>(handle);
    std::size_t n = 0;
    // Any room, even one byte, takes data: a reader that asks for one byte is given one.
    if (r->pending >= 0 && cap > 0) {
        dst[n++] = static_cast<unsigned char>(r->pending);
        r->pending = -1;
    }
    while (n < cap && !r->ended) {
        if (r->pos == r->len) {
            r->pos = 0;
            r->len = r->source.read(r->source.handle, r->block, kBlockSize, failed);
            if (*failed) {
                return 0;
            }
            if (r->len == 0) {
                r->ended = true;
                if (r->decoder.need != 0) {
                    *failed = true;  // the data ends inside a character
                    return 0;
                }
                break;
            }
        }
        const unsigned char b = r->block[r->pos++];
        // An ASCII byte between characters is its own character and its own code page 932 form.
        if (b < 0x80 && r->decoder.need == 0) {
            r->first = false;
            dst[n++] = b;
            r->ended = b == kCtrlZ;
            continue;
        }
        const int step = utf8Step(&r->decoder, b);
        if (step == 0) {
            continue;
        }
        const std::uint32_t cp = r->decoder.codePoint;
        const bool first = r->first;
        r->first = false;
        if (step < 0) {
            *failed = true;
            return 0;
        }
        if (first && cp == kMark) {
            continue;
        }
        const int form = cp932Form(cp);
        if (form < 0) {
            *failed = true;
            return 0;
        }
        if (form > 0xFF) {
            dst[n++] = static_cast<unsigned char>(form >> 8);
            if (n == cap) {
                r->pending = form & 0xFF;
                break;
            }
        }
        dst[n++] = static_cast<unsigned char>(form);
        if (cp == kCtrlZ) {
            r->ended = true;
        }
    }
    return n;
}

}  // namespace

ListEncoding scanListEncoding(ByteSource source) {
    ListEncoding result = {};
    Utf8Decoder decoder = {};
    Cp932Check cp932 = {0, true};
    LineCount lines = {1, false};
    bool first = true;
    bool multibyte = false;
    bool wellFormed = true;
    bool ended = false;
    unsigned char block[kBlockSize];
    while (!ended) {
        const std::size_t len = source.read(source.handle, block, kBlockSize, &result.failed);
        if (result.failed) {
            return result;
        }
        if (len == 0) {
            break;
        }
        for (std::size_t i = 0; i < len && !ended; ++i) {
            const unsigned char b = block[i];
            // An ASCII byte between characters in both readings is a character in both, and one
            // with a form: only Ctrl-Z and the line ends matter.
            if (b < 0x80 && decoder.need == 0 && cp932.lead == 0) {
                first = false;
                ended = b == kCtrlZ;
                countLine(&lines, b);
                continue;
            }
            cp932CheckByte(&cp932, b);
            const int step = utf8Step(&decoder, b);
            if (step == 0) {
                continue;
            }
            const std::uint32_t cp = step > 0 ? decoder.codePoint : kReplacement;
            if (first && step > 0 && cp == kMark) {
                result.marked = true;
                first = false;
                continue;
            }
            first = false;
            if (step < 0 && !result.marked) {
                wellFormed = false;  // Shift-JIS then, whatever follows
                ended = true;
                break;
            }
            if (cp == kCtrlZ) {
                ended = true;
                break;
            }
            multibyte = multibyte || cp >= 0x80;
            if (!result.unrepresentable && cp932Form(cp) < 0) {
                result.unrepresentable = true;
                result.line = lines.line;
                result.codePoint = cp;
                // After the mark the list is UTF-8 whatever follows: the answer is known.
                ended = result.marked;
            }
            countLine(&lines, cp);
        }
    }
    // A list that ends inside a character is not well-formed; one that ends on a lead byte is
    // not code page 932.
    if (decoder.need != 0 && !result.marked) {
        wellFormed = false;
    }
    if (decoder.need != 0 && result.marked && !result.unrepresentable) {
        result.unrepresentable = true;
        result.line = lines.line;
        result.codePoint = kReplacement;
    }
    result.utf8 = result.marked || (wellFormed && multibyte && !cp932CheckIsText(cp932));
    result.unrepresentable = result.unrepresentable && result.utf8;
    return result;
}

ByteSource shiftJisFromUtf8(Utf8Reader* reader, ByteSource source) {
    reader->source = source;
    reader->decoder = Utf8Decoder{};
    reader->pos = 0;
    reader->len = 0;
    reader->first = true;
    reader->ended = false;
    reader->pending = -1;
    return ByteSource{readUtf8, reader};
}
