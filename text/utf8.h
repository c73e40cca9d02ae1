// UTF-8, the form every path takes inside Vandrel and one a track list may be saved in: a
// decoder of well-formed UTF-8, and the walk the path rules take over a string of it, where
// each character is as wide as the bytes code page 932 gives it.
#pragma once

#include <cstddef>
#include <cstdint>

// Decodes the well-formed UTF-8 character (no overlong form, no surrogate, nothing beyond
// U+10FFFF) that begins the n bytes at p, n at least 1: gives its length, 1 to 4, with its code
// point in *cp; 0 when the n bytes begin one but end before it does; -1 when they begin none.
// Each byte is read only once the bytes before it may still begin a character. Inline: the code
// page 932 runs (text/cp932.h) decode every character of a list with it.
inline int utf8Char(const unsigned char* p, std::size_t n, std::uint32_t* cp) {
    const unsigned char b = p[0];
    if (b < 0x80) {
        *cp = b;
        return 1;
    }
    // The first byte tells the length and, for the ranges that would allow overlong forms,
    // surrogates or code points past U+10FFFF, narrows what the second byte may be.
    std::size_t length;
    std::uint32_t value;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        value = b & 0x1Fu;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        value = b & 0x0Fu;
        low = b == 0xE0 ? 0xA0 : 0x80;
        high = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        value = b & 0x07u;
        low = b == 0xF0 ? 0x90 : 0x80;
        high = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return -1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i == n) {
            return 0;
        }
        const unsigned char c = p[i];
        if (c < low || c > high) {
            return -1;
        }
        value = value << 6 | (c & 0x3Fu);
        low = 0x80;
        high = 0xBF;
    }
    *cp = value;
    return static_cast<int>(length);
}

// The code point given to a byte that begins no well-formed character.
constexpr std::uint32_t kNotUtf8 = 0xFFFFFFFFu;

// One character of a NUL-terminated UTF-8 string.
struct PathChar {
    std::size_t length;  // 1 to 4 bytes; a byte that begins no well-formed character is one alone
    std::uint32_t codePoint;  // kNotUtf8 for such a byte
};

// The character at p, which must not point at the NUL; reads nothing past the NUL.
PathChar pathCharAt(const char* p);

// The bytes code page 932 gives the character: 1 or 2, and 2 for one it has no form for (as
// wide as every character Shift-JIS spells in two bytes).
std::size_t shiftJisWidth(std::uint32_t codePoint);

// True when the character's code page 932 form is two bytes and the second lies in the
// lead-byte range: a byte rule that looks one byte back from what follows takes it for a lead
// byte.
bool endsInLeadByte(std::uint32_t codePoint);

// Number of characters in the string.
std::size_t pathCharCount(const char* s);

// The length in bytes of the longest run of whole characters at the start of the len bytes at s
// (no character of s crosses len) that is at most maxWidth wide.
std::size_t widthLength(const char* s, std::size_t len, std::size_t maxWidth);
