// UTF-16, a form a track list may be saved in ("Unicode" in Notepad): a decoder of well-formed
// UTF-16, a unit at a time. Which byte of a unit comes first is the reader's business.
#pragma once

#include <cstdint>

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
