#include "text/cp932.h"

#include "text/sjis.h"
#include "text/utf16.h"
#include "text/utf8.h"

#include <cstring>

namespace {

#include "cp932_table.inc"

bool bitSet(const std::uint32_t* words, unsigned char b) {
    return (words[b / 32] >> (b % 32) & 1u) != 0;
}

// True for a printable ASCII character (U+0020-U+007F): its own code page 932 byte, and neither a
// line end nor any other control character.
inline bool isPlainAscii(std::uint32_t c) {
    return c - 0x20u < 0x60u;
}

// True when each of the eight bytes at p is printable ASCII. Taking 0x20 from each byte of the
// word at once, the lowest byte below 0x20 wraps round and gets its high bit set (nothing borrows
// into it from the bytes below); a byte of 0x80 or more has it set already. Exact in either byte
// order.
inline bool eightPlainAscii(const unsigned char* p) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return (((word - 0x20 * kOnes) | word) & 0x80 * kOnes) == 0;
}

// True when the eight bytes at p are four UTF-16 units of printable ASCII: the bytes that
// highBytes marks (a unit's high bytes) are 0, and the others printable once those are filled
// with a space.
inline bool fourPlainAsciiUnits(const unsigned char* p, std::uint64_t highBytes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    const std::uint64_t filled = word | (highBytes & 0x20 * kOnes);
    return ((word & highBytes) | (((filled - 0x20 * kOnes) | filled) & 0x80 * kOnes)) == 0;
}

// True when the character at text[i] (of n bytes) is printable ASCII.
template <std::size_t kUnit, std::size_t kHigh>
inline bool plainAsciiAt(const unsigned char* text, std::size_t i, std::size_t n) {
    if (kUnit == 1) {
        return isPlainAscii(text[i]);
    }
    return n - i >= 2 && text[i + kHigh] == 0 && isPlainAscii(text[i + 1 - kHigh]);
}

// cp932FromUtf8 (kUnit 1) and cp932FromUtf16 (kUnit 2, kHigh the index of a unit's high byte).
template <std::size_t kUnit, std::size_t kHigh>
Cp932Run fromUnicode(const unsigned char* text,
                     std::size_t n,
                     std::uint32_t controls,
                     unsigned char* dst,
                     std::size_t room) {
    std::size_t i = 0;
    std::size_t k = 0;
    // The high byte of each of four UTF-16 units in a word, in the word's own byte order.
    unsigned char marks[8] = {};
    for (std::size_t b = kHigh; b < 8; b += 2) {
        marks[b] = 0xFF;
    }
    std::uint64_t highBytes;
    std::memcpy(&highBytes, marks, 8);
    for (;;) {
        if (kUnit == 1) {
            while (n - i >= 8 && room - k >= 8 && eightPlainAscii(text + i)) {
                std::memcpy(dst + k, text + i, 8);
                i += 8;
                k += 8;
            }
        } else {
            while (n - i >= 8 && room - k >= 4 && fourPlainAsciiUnits(text + i, highBytes)) {
                for (std::size_t u = 0; u < 4; ++u) {
                    dst[k + u] = text[i + 2 * u + 1 - kHigh];
                }
                i += 8;
                k += 4;
            }
        }
        while (i < n && k < room && plainAsciiAt<kUnit, kHigh>(text, i, n)) {
            dst[k++] = text[i + kUnit - 1 - kHigh];
            i += kUnit;
        }
        // The other characters, up to the next printable ASCII.
        do {
            std::uint32_t cp = 0;
            const int length = i == n       ? 0
                               : kUnit == 1 ? utf8Char(text + i, n - i, &cp)
                                            : utf16Char(text + i, n - i, kHigh == 0, &cp);
            if (length <= 0) {
                return Cp932Run{i, k, 0, length == 0 ? Cp932Stop::End : Cp932Stop::NotUnicode};
            }
            const int form = cp932Form(cp);
            if (form < 0) {
                return Cp932Run{i + static_cast<std::size_t>(length), k, cp, Cp932Stop::NoForm};
            }
            const std::size_t width = form > 0xFF ? 2 : 1;
            if (room - k < width) {
                return Cp932Run{i, k, 0, Cp932Stop::Room};
            }
            if (width == 2) {
                dst[k++] = static_cast<unsigned char>(form >> 8);
            }
            dst[k++] = static_cast<unsigned char>(form);
            i += static_cast<std::size_t>(length);
            if (cp < 0x20 && (controls >> cp & 1u) != 0) {
                return Cp932Run{i, k, cp, Cp932Stop::Control};
            }
        } while (i < n && !plainAsciiAt<kUnit, kHigh>(text, i, n));
    }
}

}  // namespace

Cp932Run cp932FromUtf8(const unsigned char* text,
                       std::size_t n,
                       std::uint32_t controls,
                       unsigned char* dst,
                       std::size_t room) {
    return fromUnicode<1, 0>(text, n, controls, dst, room);
}

Cp932Run cp932FromUtf16(const unsigned char* text,
                        std::size_t n,
                        bool bigEndian,
                        std::uint32_t controls,
                        unsigned char* dst,
                        std::size_t room) {
    return bigEndian ? fromUnicode<2, 0>(text, n, controls, dst, room)
                     : fromUnicode<2, 1>(text, n, controls, dst, room);
}

int cp932Form(std::uint32_t cp) {
    // Zero means "no form" in the pages, so NUL must be answered before the lookup.
    if (cp == 0) {
        return 0;
    }
    if (cp > 0xFFFF) {
        return -1;  // no code page 932 character lies beyond the Basic Multilingual Plane
    }
    const unsigned page = kCp932PageIndex[cp >> 8];
    if (page == 0) {
        return -1;
    }
    const std::uint16_t form = kCp932Pages[page - 1][cp & 0xFF];
    return form == 0 ? -1 : form;
}

bool isCp932Single(unsigned char b) {
    return bitSet(kCp932Singles, b);
}

bool isCp932Pair(unsigned char lead, unsigned char trail) {
    return bitSet(kCp932Pairs[lead], trail);
}
