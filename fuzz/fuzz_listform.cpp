// Fuzz target: the reading of track lists saved as UTF-8 or UTF-16. The first pass's decision
// (the form, and the first character without a code page 932 form or the first bytes that are no
// character, with its line) is checked against the rules applied plainly to the whole input; a
// Unicode list must give the table of the plain oracle "decode, encode each character with the
// table, then convert", and a list refused by the first pass must fail to read through the
// Unicode source. Sources hand the data out in pieces of every size, so characters fall across
// the ends of reads. The runs both passes are made of (cp932FromUtf8, cp932FromUtf16) are also
// checked one by one against the same plain decoding, in every form, with the room and the
// stops the data's first bytes choose.
#include "convert/convert.h"
#include "convert/lines_internal.h"
#include "convert/listform.h"
#include "fuzz/fuzz_common.h"
#include "text/cp932.h"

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

// The character of the UTF-16 units at p[0..n) (pairs of bytes, in the given order): the number
// of units it takes, or 0 when they begin none (a surrogate out of its pair, or a unit cut).
std::size_t plainUtf16(const std::uint8_t* p, std::size_t n, bool bigEndian, std::uint32_t* cp) {
    const auto unit = [&](std::size_t k) -> std::uint32_t {
        return bigEndian ? (std::uint32_t{p[2 * k]} << 8 | p[2 * k + 1])
                         : (std::uint32_t{p[2 * k + 1]} << 8 | p[2 * k]);
    };
    if (n < 2) {
        return 0;
    }
    const std::uint32_t u = unit(0);
    if (u < 0xD800 || u > 0xDFFF) {
        *cp = u;
        return 1;
    }
    if (u > 0xDBFF || n < 4 || unit(1) < 0xDC00 || unit(1) > 0xDFFF) {
        return 0;
    }
    *cp = 0x10000 + ((u - 0xD800) << 10) + (unit(1) - 0xDC00);
    return 2;
}

// True when the m bytes of UTF-8 at p (that begin no whole character) are the start of a
// well-formed one: continuation bytes after them complete it.
bool plainUtf8Cut(const std::uint8_t* p, std::size_t m) {
    if (m >= 4) {
        return false;
    }
    const std::uint8_t fills[] = {0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF};
    for (const std::uint8_t fill : fills) {
        std::uint8_t buf[4];
        std::memcpy(buf, p, m);
        std::memset(buf + m, fill, 4 - m);
        std::uint32_t cp = 0;
        if (plainSequence(buf, 4, &cp) > m) {
            return true;
        }
    }
    return false;
}

// What one run must do, worked out a character at a time with the plain decoders; the forms it
// must write are appended to out.
Cp932Run plainRun(int form,
                  const std::uint8_t* p,
                  std::size_t n,
                  std::uint32_t controls,
                  std::size_t room,
                  std::string* out) {
    const bool utf16 = form != 0;
    const bool bigEndian = form == 2;
    std::size_t i = 0;
    std::size_t written = 0;
    for (;;) {
        if (i == n) {
            return Cp932Run{i, written, 0, Cp932Stop::End};
        }
        std::uint32_t cp = 0;
        const std::size_t len =
            utf16 ? 2 * plainUtf16(p + i, n - i, bigEndian, &cp) : plainSequence(p + i, n - i, &cp);
        if (len == 0) {
            bool cut = !utf16 && plainUtf8Cut(p + i, n - i);
            if (utf16) {
                // Half a unit, or a high surrogate whose low one may follow.
                const std::uint32_t u = n - i >= 2
                                            ? (bigEndian ? (std::uint32_t{p[i]} << 8 | p[i + 1])
                                                         : (std::uint32_t{p[i + 1]} << 8 | p[i]))
                                            : 0;
                cut = n - i == 1 || (n - i <= 3 && u >= 0xD800 && u <= 0xDBFF);
            }
            return Cp932Run{i, written, 0, cut ? Cp932Stop::End : Cp932Stop::NotUnicode};
        }
        const int sjis = cp932Form(cp);
        if (sjis < 0) {
            return Cp932Run{i + len, written, cp, Cp932Stop::NoForm};
        }
        const std::size_t width = sjis > 0xFF ? 2 : 1;
        if (room - written < width) {
            return Cp932Run{i, written, 0, Cp932Stop::Room};
        }
        if (width == 2) {
            *out += static_cast<char>(sjis >> 8);
        }
        *out += static_cast<char>(sjis);
        written += width;
        i += len;
        if (cp < 0x20 && (controls >> cp & 1u) != 0) {
            return Cp932Run{i, written, cp, Cp932Stop::Control};
        }
    }
}

// The data after its first two bytes, walked in runs in each form until the end or bytes that
// are no character; each run must be the plain one.
void checkRuns(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return;
    }
    const std::size_t room = data[0] < 0xC0 ? data[0] % 8 : 4096;
    const unsigned char stoppers[] = {'\n', '\r', 0x1A, '\t', 0};
    std::uint32_t controls = 0;
    for (std::size_t b = 0; b < 5; ++b) {
        controls |= (data[1] >> b & 1u) != 0 ? cp932StopAfter(stoppers[b]) : 0;
    }
    const std::size_t n = size - 2;
    const std::unique_ptr<std::uint8_t[]> text(new std::uint8_t[n > 0 ? n : 1]);
    if (n > 0) {
        std::memcpy(text.get(), data + 2, n);
    }
    std::vector<unsigned char> dst(room > 0 ? room : 1);
    for (int form = 0; form < 3; ++form) {
        std::size_t at = 0;
        for (;;) {
            const Cp932Run got =
                form == 0 ? cp932FromUtf8(text.get() + at, n - at, controls, dst.data(), room)
                          : cp932FromUtf16(text.get() + at, n - at, form == 2, controls, dst.data(),
                                           room);
            std::string want;
            const Cp932Run plain = plainRun(form, text.get() + at, n - at, controls, room, &want);
            check(got.read == plain.read && got.written == plain.written);
            check(got.stop == plain.stop);
            check((got.stop != Cp932Stop::Control && got.stop != Cp932Stop::NoForm) ||
                  got.codePoint == plain.codePoint);
            check(want.empty() || std::memcmp(dst.data(), want.data(), want.size()) == 0);
            at += got.read;
            if (got.stop == Cp932Stop::End || got.stop == Cp932Stop::NotUnicode ||
                (got.stop == Cp932Stop::Room && got.read == 0)) {
                break;  // at the end, at bytes that are no text, or with too little room to go on
            }
        }
    }
}

struct PlainDecision {
    ListScan scan;
    std::string shiftJis;  // the encoded text when it is Unicode and nothing was refused
};

PlainDecision plainDecide(const std::uint8_t* data, std::size_t size) {
    PlainDecision d{};
    const bool le = size >= 2 && data[0] == 0xFF && data[1] == 0xFE;
    const bool be = size >= 2 && data[0] == 0xFE && data[1] == 0xFF;
    const bool utf16 = le || be;
    // Nothing after the first Ctrl-Z is input: in UTF-16 the unit 001A, else the byte 1A.
    std::size_t n = size;
    if (utf16) {
        for (std::size_t i = 2; i + 1 < size; i += 2) {
            if ((le ? data[i] : data[i + 1]) == 0x1A && (le ? data[i + 1] : data[i]) == 0) {
                n = i;
                break;
            }
        }
    } else {
        const void* z = std::memchr(data, 0x1A, size);
        n = z ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(z) - data) : size;
    }
    const bool utf8Marked = !utf16 && n >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
    std::size_t i = utf16 ? 2 : utf8Marked ? 3 : 0;
    bool wellFormed = true;
    bool multibyte = false;
    std::uint32_t line = 1;
    std::uint32_t previous = 0;
    ListProblem problem = ListProblem::None;
    std::string encoded;
    while (i < n) {
        std::uint32_t cp = 0;
        const std::size_t units = utf16 ? plainUtf16(data + i, n - i, be, &cp) : 0;
        const std::size_t len = utf16 ? 2 * units : plainSequence(data + i, n - i, &cp);
        if (len == 0) {
            wellFormed = false;
            if (problem == ListProblem::None) {
                problem = ListProblem::NotUnicode;
                d.scan.line = line;
            }
            break;
        }
        multibyte = multibyte || cp >= 0x80;
        const int form = cp932Form(cp);
        if (form < 0 && problem == ListProblem::None) {
            problem = ListProblem::NoShiftJisForm;
            d.scan.line = line;
            d.scan.codePoint = cp;
        }
        if (form > 0xFF) {
            encoded += static_cast<char>(form >> 8);
        }
        encoded += static_cast<char>(form);
        // LF, CR LF and a lone CR each end a line.
        if (cp == '\r' || (cp == '\n' && previous != '\r')) {
            ++line;
        }
        previous = cp;
        i += len;
    }
    d.scan.form = le                                        ? ListForm::Utf16Le
                  : be                                      ? ListForm::Utf16Be
                  : utf8Marked || (wellFormed && multibyte) ? ListForm::Utf8
                                                            : ListForm::ShiftJis;
    d.scan.problem = d.scan.form == ListForm::ShiftJis ? ListProblem::None : problem;
    if (d.scan.problem != ListProblem::NoShiftJisForm) {
        d.scan.codePoint = 0;
    }
    if (d.scan.problem == ListProblem::None) {
        d.scan.line = 0;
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
    checkRuns(copy.get(), size);
    const PlainDecision want = plainDecide(copy.get(), size);
    static UnicodeReader reader;
    for (const Chop chop : {Chop::ByTheData, Chop::ByteByByte}) {
        ChoppedSource first{copy.get(), size, 0, chop, 0};
        const ListScan got = scanListForm(ByteSource{readChopped, &first});
        check(!got.failed);
        check(got.form == want.scan.form);
        check(got.problem == want.scan.problem);
        check(got.line == want.scan.line);
        check(got.codePoint == want.scan.codePoint);
        if (got.form == ListForm::ShiftJis) {
            continue;
        }
        ChoppedSource second{copy.get(), size, 0, chop, 0};
        std::string table;
        const ConvertResult result =
            convertStreams(shiftJisFromUnicode(&reader, ByteSource{readChopped, &second}, got.form),
                           ByteSink{collect, &table}, ",");
        if (got.problem != ListProblem::None) {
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
