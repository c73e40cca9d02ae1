/*
 * Walks NUL-terminated UTF-8 one character at a time, pathCharAt decoding for both loops, and
 * takes widths from cp932Form.
 */
#include "text/utf8.h"

#include "text/cp932.h"
#include "text/sjis.h"

PathChar pathCharAt(const char* p) {
    // The NUL is never part of a character, so no more than the bytes before it are handed over.
    std::size_t n = 1;
    while (n < 4 && p[n] != '\0') {
        ++n;
    }
    std::uint32_t cp = 0;
    const int length = utf8Char(reinterpret_cast<const unsigned char*>(p), n, &cp);
    // A cut-off or malformed sequence still gets length 1, so the walks below always advance.
    return length > 0 ? PathChar{static_cast<std::size_t>(length), cp} : PathChar{1, kNotUtf8};
}

std::size_t shiftJisWidth(std::uint32_t codePoint) {
    const int form = cp932Form(codePoint);
    // A form of -1 gives 2, and so does kNotUtf8, which lies above 0xFFFF.
    return form >= 0 && form <= 0xFF ? 1 : 2;
}

bool endsInLeadByte(std::uint32_t codePoint) {
    const int form = cp932Form(codePoint);
    return form > 0xFF && isLeadByte(static_cast<unsigned char>(form & 0xFF));
}

std::size_t pathCharCount(const char* s) {
    std::size_t count = 0;
    for (const char* p = s; *p != '\0'; p += pathCharAt(p).length) {
        ++count;
    }
    return count;
}

std::size_t widthLength(const char* s, std::size_t len, std::size_t maxWidth) {
    std::size_t at = 0;
    std::size_t width = 0;
    while (at < len) {
        const PathChar c = pathCharAt(s + at);
        width += shiftJisWidth(c.codePoint);
        // Tested before at moves, so the character that overflows is left out: two 2-wide
        // characters with maxWidth 3 keep one.
        if (width > maxWidth) {
            break;
        }
        at += c.length;
    }
    return at;
}
