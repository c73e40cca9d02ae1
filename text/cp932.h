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
