// Code page 932 as Windows maps it, for text that arrives as Unicode: which code points have a
// Shift-JIS form and what it is, UTF-8 and UTF-16 text written in those forms, and which bytes
// and byte pairs are characters. The tables come from text/make_cp932.py; the same answers on
// every platform.
#pragma once

#include <cstddef>
#include <cstdint>

// The form Windows gives code point cp without best fit: a byte (0x00-0xFF, one byte written)
// or lead << 8 | trail (at least 0x8140, two bytes written). -1 when it has none: Windows
// refuses it, or cp is a surrogate or beyond U+10FFFF.
int cp932Form(std::uint32_t cp);

// Where the writing of Unicode text in its code page 932 forms stopped.
enum class Cp932Stop : unsigned char {
    End,         // at the end of the text, or at a character it holds only the start of
    Room,        // before a character whose form the output has no room for
    Control,     // after one of the control characters asked for (in codePoint), written
    NoForm,      // after a character that has no form (in codePoint), not written
    NotUnicode,  // at bytes that begin no character of the text's form
};

struct Cp932Run {
    std::size_t read;         // bytes of the text taken
    std::size_t written;      // code page 932 bytes written
    std::uint32_t codePoint;  // the character of Control and NoForm
    Cp932Stop stop;
};

// The bit of controls that stops a run after the control character c (below U+0020).
constexpr std::uint32_t cp932StopAfter(unsigned char c) {
    return std::uint32_t{1} << c;
}

// Writes the code page 932 form of each character of the n bytes of UTF-8 at text (each decoded
// whole, as utf8Char does) into dst, at most room bytes, up to a stop: after each control
// character whose cp932StopAfter bit is in controls, and where Cp932Stop tells. A run of
// printable ASCII is copied as it stands. Reads no byte at or after text + n.
Cp932Run cp932FromUtf8(const unsigned char* text,
                       std::size_t n,
                       std::uint32_t controls,
                       unsigned char* dst,
                       std::size_t room);

// The same for UTF-16 (as utf16Char decodes it), each unit's bytes in the order bigEndian tells.
Cp932Run cp932FromUtf16(const unsigned char* text,
                        std::size_t n,
                        bool bigEndian,
                        std::uint32_t controls,
                        unsigned char* dst,
                        std::size_t room);

// True when the byte b alone is a code page 932 character, as MultiByteToWideChar with
// MB_ERR_INVALID_CHARS judges it (a lead byte alone never is).
bool isCp932Single(unsigned char b);

// True when lead followed by trail is one code page 932 character.
bool isCp932Pair(unsigned char lead, unsigned char trail);
