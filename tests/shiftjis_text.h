// Test texts written in Shift-JIS, as the program has always been judged by, turned into the
// UTF-8 it now also reads and carries. Links with the code page 932 table (vandrel_text).
#pragma once

#include "text/cp932.h"

#include <cstdint>
#include <string>
#include <vector>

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
