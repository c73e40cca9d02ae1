#include "text/sjis.h"

#include <cstring>

const char* nextChar(const char* p) {
    const unsigned char lead = static_cast<unsigned char>(p[0]);
    if (isLeadByte(lead) && isTrailByte(static_cast<unsigned char>(p[1]))) {
        return p + 2;
    }
    return p + 1;
}

char* nextChar(char* p) {
    return const_cast<char*>(nextChar(static_cast<const char*>(p)));
}

void cutAtLineEnd(char* s) {
    // CR and LF lie below the trail-byte range, so a nextChar walk never steps over one: the
    // first CR or LF it meets is the first CR or LF byte of the string, which a byte search finds
    // faster.
    s[std::strcspn(s, "\r\n")] = '\0';
}

std::size_t charCount(const char* s) {
    std::size_t count = 0;
    for (const char* p = s; *p != '\0'; ++count) {
        if (isLeadByte(static_cast<unsigned char>(*p)) && p[1] == '\0') {
            break;  // a lone lead byte at the end is half a character, not one
        }
        p += looseCharLength(p);
    }
    return count;
}

std::size_t wholeCharsLength(const char* s, std::size_t len, std::size_t maxBytes) {
    // Shorter than the limit, even a lead byte in the last place has room for its partner.
    if (len < maxBytes) {
        return len;
    }
    std::size_t at = 0;
    while (at < len) {
        const bool lead = isLeadByte(static_cast<unsigned char>(s[at]));
        if (at + (lead ? 2 : 1) > maxBytes) {
            break;
        }
        // A lead byte in the last place stands alone, as before a NUL.
        at += lead && at + 1 < len ? 2 : 1;
    }
    return at;
}

bool charStartsAt(const char* s, std::size_t pos) {
    std::size_t at = 0;
    while (at < pos && s[at] != '\0') {
        at += looseCharLength(s + at);
    }
    return at == pos;
}
