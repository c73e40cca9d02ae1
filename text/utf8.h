// UTF-8, the form every path takes inside Vandrel and one a track list may be saved in: a
// decoder of well-formed UTF-8, and the walk the path rules take over a string of it, where
// each character is as wide as the bytes code page 932 gives it.
#pragma once

#include <cstddef>
#include <cstdint>

// A byte-at-a-time decoder of well-formed UTF-8 (no overlong forms, no surrogates, nothing
// beyond U+10FFFF). Zero-initialised it is ready for the first byte.
struct Utf8Decoder {
    std::uint32_t codePoint;  // the character decoded so far
    unsigned char need;       // continuation bytes still to come
    unsigned char low;        // range the next continuation byte must lie in
    unsigned char high;
};

// Feeds byte b: 1 when it completes a character (in d->codePoint), 0 when more bytes are needed,
// -1 when the bytes are not well-formed UTF-8 (the decoder is then ready for a new character).
int utf8Step(Utf8Decoder* d, unsigned char b);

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
