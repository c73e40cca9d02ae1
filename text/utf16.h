// UTF-16, a form a track list may be saved in ("Unicode" in Notepad) and the form of the
// window's texts: a decoder of well-formed UTF-16 over its bytes in either order, and the one
// rule for the surrogate pairs that spell a character beyond the BMP.
#pragma once

#include <cstddef>
#include <cstdint>

// True for a unit that begins a surrogate pair.
inline bool isHighSurrogate(std::uint32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

// True for a unit that ends a surrogate pair.
inline bool isLowSurrogate(std::uint32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Writes the units of code point cp (a character: not a surrogate, at most U+10FFFF) and gives
// their count: 1, or 2 for a surrogate pair beyond the BMP.
std::size_t utf16Units(std::uint32_t cp, std::uint16_t (&units)[2]);

// Decodes the character of well-formed UTF-16 (every surrogate in a high-low pair) that begins
// the n bytes at p, each unit's two bytes in the order bigEndian tells: gives the bytes it takes,
// 2 or 4, with its code point in *cp; 0 when the n bytes end before it does; -1 when they begin
// none (a low surrogate alone, or a high one before a unit that is no low one). Inline, as
// utf8Char.
inline int utf16Char(const unsigned char* p, std::size_t n, bool bigEndian, std::uint32_t* cp) {
    const std::size_t high = bigEndian ? 0 : 1;  // which byte of a unit holds its high bits
    if (n < 2) {
        return 0;
    }
    const std::uint32_t u = std::uint32_t{p[high]} << 8 | p[1 - high];
    if (!isHighSurrogate(u)) {
        *cp = u;
        return isLowSurrogate(u) ? -1 : 2;
    }
    if (n < 4) {
        return 0;
    }
    const std::uint32_t low = std::uint32_t{p[2 + high]} << 8 | p[3 - high];
    if (!isLowSurrogate(low)) {
        return -1;
    }
    *cp = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
    return 4;
}
