// Test texts written in Shift-JIS, as the program has always been judged by, turned into the
// UTF-8 it now also reads and carries, and texts written in UTF-8 turned into the other forms a
// list is saved in, and whether bytes are code page 932 text. Links with the code page 932 table
// (vandrel_text).
#pragma once

#include "text/cp932.h"
#include "text/sjis.h"

#include <cstdint>
#include <string>
#include <vector>

// True when bytes are code page 932 text, as MultiByteToWideChar(932, MB_ERR_INVALID_CHARS)
// judges them: a lead byte (isLeadByte) and the byte after it are one character, and every other
// byte is one alone.
inline bool isCp932Text(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (!isLeadByte(b)) {
            if (!isCp932Single(b)) {
                return false;
            }
        } else if (i + 1 == bytes.size() ||
                   !isCp932Pair(b, static_cast<unsigned char>(bytes[++i]))) {
            return false;
        }
    }
    return true;
}

// The UTF-8 form of one code point.
inline std::string utf8Of(std::uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | cp >> 6);
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | cp >> 12);
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | cp >> 18);
        s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// Shift-JIS text as a UTF-8 editor would save it: each character becomes the code point whose
// code page 932 form it is. Gives "" when a character is the form of none (the test fails then).
inline std::string utf8FromShiftJis(const std::string& sjis) {
    static std::vector<std::uint32_t> codePointOf = [] {
        std::vector<std::uint32_t> of(0x10000, 0xFFFFFFFFu);
        for (std::uint32_t cp = 0x10000; cp-- > 0;) {
            const int form = cp932Form(cp);
            if (form >= 0) {
                of[static_cast<std::size_t>(form)] = cp;
            }
        }
        return of;
    }();
    std::string out;
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        unsigned code = static_cast<unsigned char>(sjis[i]);
        if (isCp932Pair(static_cast<unsigned char>(code),
                        i + 1 < sjis.size() ? static_cast<unsigned char>(sjis[i + 1]) : 0)) {
            code = code << 8 | static_cast<unsigned char>(sjis[++i]);
        }
        if (codePointOf[code] == 0xFFFFFFFFu) {
            return "";
        }
        out += utf8Of(codePointOf[code]);
    }
    return out;
}

// The code points of well-formed UTF-8 text, decoded plainly (the tests write only such text).
inline std::vector<std::uint32_t> codePointsOfUtf8(const std::string& utf8) {
    std::vector<std::uint32_t> cps;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        const std::size_t len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        std::uint32_t cp = len == 1 ? b : len == 2 ? b & 0x1Fu : len == 3 ? b & 0x0Fu : b & 0x07u;
        for (std::size_t k = 1; k < len && i + k < utf8.size(); ++k) {
            cp = cp << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        }
        cps.push_back(cp);
        i += len;
    }
    return cps;
}

// The code page 932 bytes of UTF-8 text; "" when a character has no form (the test fails then).
inline std::string shiftJisFromUtf8(const std::string& utf8) {
    std::string out;
    for (const std::uint32_t cp : codePointsOfUtf8(utf8)) {
        const int form = cp932Form(cp);
        if (form < 0) {
            return "";
        }
        if (form > 0xFF) {
            out += static_cast<char>(form >> 8);
        }
        out += static_cast<char>(form & 0xFF);
    }
    return out;
}

// One UTF-16 unit in the given byte order.
inline std::string utf16Unit(std::uint32_t unit, bool bigEndian) {
    const char high = static_cast<char>(unit >> 8 & 0xFF);
    const char low = static_cast<char>(unit & 0xFF);
    return bigEndian ? std::string{high, low} : std::string{low, high};
}

// UTF-8 text as a UTF-16 editor saves it: the mark, then each character's units, in the given
// byte order.
inline std::string utf16FromUtf8(const std::string& utf8, bool bigEndian) {
    std::string out = utf16Unit(0xFEFF, bigEndian);
    for (const std::uint32_t cp : codePointsOfUtf8(utf8)) {
        if (cp >= 0x10000) {
            out += utf16Unit(0xD800 + ((cp - 0x10000) >> 10), bigEndian);
            out += utf16Unit(0xDC00 + ((cp - 0x10000) & 0x3FF), bigEndian);
        } else {
            out += utf16Unit(cp, bigEndian);
        }
    }
    return out;
}
