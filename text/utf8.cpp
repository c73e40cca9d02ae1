/*
 * Decodes UTF-8 one byte at a time and builds the path walk on that decoder. pathCharAt runs a
 * fresh decoder for each character, and the counting and cutting functions step by the length it
 * gives, with widths taken from cp932Form.
 */
#include "text/utf8.h"

#include "text/cp932.h"
#include "text/sjis.h"

int utf8Step(Utf8Decoder* d, unsigned char b) {
    if (d->need != 0) {
        // The byte that breaks a character is used up here, not tried as the start of another.
        if (b < d->low || b > d->high) {
            d->need = 0;
            return -1;
        }
        // E3 81 82 builds 0x3, 0xC1, then 0x3042.
        d->codePoint = d->codePoint << 6 | (b & 0x3Fu);
        // Only the second byte has a narrowed range; later ones take the full one.
        d->low = 0x80;
        d->high = 0xBF;
        return --d->need == 0 ? 1 : 0;
    }
    // The first byte tells the length and, for the ranges that would allow overlong forms,
    // surrogates or code points past U+10FFFF, narrows what the second byte may be.
    d->low = 0x80;
    d->high = 0xBF;
    if (b < 0x80) {
        d->codePoint = b;
        return 1;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        d->codePoint = b & 0x1Fu;
        d->need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        d->codePoint = b & 0x0Fu;
        d->need = 2;
        if (b == 0xE0) {
            d->low = 0xA0;
        } else if (b == 0xED) {
            d->high = 0x9F;
        }
    } else if (b >= 0xF0 && b <= 0xF4) {
        d->codePoint = b & 0x07u;
        d->need = 3;
        if (b == 0xF0) {
            d->low = 0x90;
        } else if (b == 0xF4) {
            d->high = 0x8F;
        }
    } else {
        return -1;
    }
    return 0;
}

PathChar pathCharAt(const char* p) {
    Utf8Decoder d = {};
    for (std::size_t i = 0;; ++i) {
        // The NUL is never a continuation byte, so the decoder stops at it.
        const int step = utf8Step(&d, static_cast<unsigned char>(p[i]));
        if (step > 0) {
            return PathChar{i + 1, d.codePoint};
        }
        if (step < 0) {
            // One byte only, so the walk resumes at the very next byte: E3 81 before an "a" gives
            // two such characters, then the "a".
            return PathChar{1, kNotUtf8};
        }
    }
}

std::size_t shiftJisWidth(std::uint32_t codePoint) {
    const int form = cp932Form(codePoint);
    // kNotUtf8 has no form either, so a stray byte is 2 wide.
    return form >= 0 && form <= 0xFF ? 1 : 2;
}

bool endsInLeadByte(std::uint32_t codePoint) {
    const int form = cp932Form(codePoint);
    // U+4F5C is 8D EC, and EC is also a lead byte.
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
        // Tested before at moves: two kanji with maxWidth 3 keep only the first, 3 bytes long.
        if (width > maxWidth) {
            break;
        }
        at += c.length;
    }
    return at;
}
