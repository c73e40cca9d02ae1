// Fuzz target: the reading of track lists saved as UTF-8. The first pass's decision (UTF-8 or
// Shift-JIS, and the first character without a code page 932 form, with its line) is checked
// against the rule applied plainly to the whole input; a list read as UTF-8 must give the table
// of the plain oracle "decode, encode each character with the table, then convert", and a list
// refused by the first pass must fail to read through the UTF-8 source. Sources hand the data
// out in pieces of every size, so characters fall across the ends of reads.
#include "convert/convert.h"
#include "convert/lines_internal.h"
#include "convert/utf8.h"
#include "fuzz/fuzz_common.h"
#include "text/cp932.h"
#include "text/sjis.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
// Table 3-7 of the Unicode Standard, written out: the length of the well-formed sequence at
// p[0..n), or 0 when there is none.
std::size_t plainSequence(const std::uint8_t* p, std::size_t n, std::uint32_t* cp) {
    const auto in = [](std::uint8_t b, std::uint8_t lo, std::uint8_t hi) {
        return b >= lo && b <= hi;
    };
    const std::uint8_t b0 = p[0];
    if (b0 <= 0x7F) {
        *cp = b0;
        return 1;
    }
    std::size_t len = 0;
    std::uint8_t lo = 0x80, hi = 0xBF;
    if (in(b0, 0xC2, 0xDF)) {
        len = 2;
    } else if (b0 == 0xE0) {
        len = 3, lo = 0xA0;
    } else if (in(b0, 0xE1, 0xEC) || in(b0, 0xEE, 0xEF)) {
        len = 3;
    } else if (b0 == 0xED) {
        len = 3, hi = 0x9F;
    } else if (b0 == 0xF0) {
        len = 4, lo = 0x90;
    } else if (in(b0, 0xF1, 0xF3)) {
        len = 4;
    } else if (b0 == 0xF4) {
        len = 4, hi = 0x8F;
    } else {
        return 0;
    }
    if (n < len || !in(p[1], lo, hi)) {
        return 0;
    }
    for (std::size_t i = 2; i < len; ++i) {
        if (!in(p[i], 0x80, 0xBF)) {
            return 0;
        }
    }
    const std::uint32_t lead = len == 2 ? b0 & 0x1Fu : len == 3 ? b0 & 0x0Fu : b0 & 0x07u;
    *cp = lead;
    for (std::size_t i = 1; i < len; ++i) {
        *cp = *cp << 6 | (p[i] & 0x3Fu);
    }
    return len;
}

// Code page 932 text: every lead byte with its partner a character, every other byte one alone.
bool plainIsCp932Text(const std::uint8_t* p, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        if (isLeadByte(p[i])) {
            if (i + 1 == n || !isCp932Pair(p[i], p[i + 1])) {
                return false;
            }
            i += 2;
        } else if (!isCp932Single(p[i])) {
            return false;
        } else {
            ++i;
        }
    }
    return true;
}

struct PlainDecision {
    ListEncoding encoding;
    std::string shiftJis;  // the encoded text when it is UTF-8 and nothing was refused
};

PlainDecision plainDecide(const std::uint8_t* data, std::size_t size) {
    PlainDecision d{};
    // Nothing after the first Ctrl-Z is input.
    const void* z = std::memchr(data, 0x1A, size);
    const std::size_t n =
        z ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(z) - data) : size;
    d.encoding.marked = n >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
    std::size_t i = d.encoding.marked ? 3 : 0;
    bool wellFormed = true;
    bool multibyte = false;
    std::uint32_t line = 1;
    bool refused = false;
    std::string encoded;
    while (i < n) {
        std::uint32_t cp = 0;
        const std::size_t len = plainSequence(data + i, n - i, &cp);
        if (len == 0) {
            wellFormed = false;
            cp = 0xFFFD;
        }
        multibyte = multibyte || cp >= 0x80;
        const int form = cp932Form(cp);
        if (form < 0 && !refused) {
            refused = true;
            d.encoding.line = line;
            d.encoding.codePoint = cp;
        }
        if (len == 0) {
            break;
        }
        if (form > 0xFF) {
            encoded += static_cast<char>(form >> 8);
        }
        encoded += static_cast<char>(form);
        // LF, CR LF and a lone CR each end a line.
        if (cp == '\r' || (cp == '\n' && !(i > 0 && data[i - 1] == '\r'))) {
            ++line;
        }
        i += len;
    }
    d.encoding.utf8 = d.encoding.marked || (wellFormed && multibyte && !plainIsCp932Text(data, n));
    d.encoding.unrepresentable = d.encoding.utf8 && refused;
    if (!d.encoding.unrepresentable) {
        d.encoding.line = 0;
        d.encoding.codePoint = 0;
    }
    if (d.encoding.utf8 && !refused) {
        d.shiftJis = encoded;
    }
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[size + 1]);
    if (size > 0) {
        std::memcpy(copy.get(), data, size);
    }
    const PlainDecision want = plainDecide(copy.get(), size);
    static Utf8Reader reader;
    for (const Chop chop : {Chop::ByTheData, Chop::ByteByByte}) {
        ChoppedSource first{copy.get(), size, 0, chop, 0};
        ListEncoding got = scanListEncoding(ByteSource{readChopped, &first});
        check(!got.failed);
        check(got.utf8 == want.encoding.utf8);
        check(got.marked == want.encoding.marked);
        check(got.unrepresentable == want.encoding.unrepresentable);
        if (got.unrepresentable) {
            check(got.line == want.encoding.line);
            check(got.codePoint == want.encoding.codePoint);
        }
        if (!got.utf8) {
            continue;
        }
        ChoppedSource second{copy.get(), size, 0, chop, 0};
        std::string table;
        const ConvertResult result =
            convertStreams(shiftJisFromUtf8(&reader, ByteSource{readChopped, &second}),
                           ByteSink{collect, &table}, ",");
        if (got.unrepresentable) {
            check(result == ConvertResult::ReadFailed);
            continue;
        }
        MemoryBytes bytes{reinterpret_cast<const unsigned char*>(want.shiftJis.data()),
                          want.shiftJis.size(), 0};
        std::string plainTable;
        const ConvertResult plainResult =
            convertStreams(memorySource(&bytes), ByteSink{collect, &plainTable}, ",");
        check(result == plainResult);
        check(table == plainTable);
    }
    return 0;
}
