// UTF-16, a form a track list may be saved in ("Unicode" in Notepad) and the form of the
// window's texts: a decoder of well-formed UTF-16, a unit at a time, and the one rule for the
// surrogate pairs that spell a character beyond the BMP. Which byte of a unit comes first is the
// reader's business.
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

// A unit-at-a-time decoder of well-formed UTF-16 (every surrogate in a high-low pair).
// Zero-initialised it is ready for the first unit.
struct Utf16Decoder {
    std::uint32_t codePoint;  // the character decoded so far
    bool high;                // a high surrogate waits for its low one
};

// Feeds unit u: 1 when it completes a character (in d->codePoint), 0 after a high surrogate,
// -1 for a low surrogate alone or a high one not followed by a low one (the decoder is then
// ready for a new character).
int utf16Step(Utf16Decoder* d, std::uint16_t u);
