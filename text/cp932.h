// Code page 932 as Windows maps it, for text that arrives as Unicode: which code points have a
// Shift-JIS form and what it is, and which bytes and byte pairs are characters. The tables come
// from text/make_cp932.py; the same answers on every platform.
#pragma once

#include <cstdint>

// The form Windows gives code point cp without best fit: a byte (0x00-0xFF, one byte written)
// or lead << 8 | trail (at least 0x8140, two bytes written). -1 when it has none: Windows
// refuses it, or cp is a surrogate or beyond U+10FFFF.
int cp932Form(std::uint32_t cp);

// True when the byte b alone is a code page 932 character, as MultiByteToWideChar with
// MB_ERR_INVALID_CHARS judges it (a lead byte alone never is).
bool isCp932Single(unsigned char b);

// True when lead followed by trail is one code page 932 character.
bool isCp932Pair(unsigned char lead, unsigned char trail);

// Whether a run of bytes is code page 932 text, judged a byte at a time: a lead byte (isLeadByte)
// waits for the byte after it and the two must be a character; every other byte must be one
// alone. Start from Cp932Check{0, true}.
struct Cp932Check {
    unsigned char lead;  // a lead byte waiting for its partner, or 0
    bool valid;          // no byte so far broke the rule
};
void cp932CheckByte(Cp932Check* check, unsigned char b);

// True when every byte fed to check is part of a whole character: the run is text that
// MultiByteToWideChar(932, MB_ERR_INVALID_CHARS) accepts.
inline bool cp932CheckIsText(const Cp932Check& check) {
    return check.valid && check.lead == 0;
}
