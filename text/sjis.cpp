#include "text/sjis.h"

bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool isTrailByte(unsigned char b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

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
    // CR and LF lie below the trail-byte range, so the walk can never step over one.
    for (char* p = s; *p != '\0'; p = nextChar(p)) {
        if (*p == '\r' || *p == '\n') {
            *p = '\0';
            return;
        }
    }
}

std::size_t looseCharLength(const char* p) {
    if (p[0] == '\0') {
        return 0;
    }
    if (isLeadByte(static_cast<unsigned char>(p[0])) && p[1] != '\0') {
        return 2;
    }
    return 1;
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

void cutToWholeChars(char* s, std::size_t maxBytes) {
    std::size_t at = 0;
    while (s[at] != '\0') {
        const std::size_t width = isLeadByte(static_cast<unsigned char>(s[at])) ? 2 : 1;
        if (at + width > maxBytes) {
            s[at] = '\0';
            return;
        }
        at += looseCharLength(s + at);
    }
}

bool charStartsAt(const char* s, std::size_t pos) {
    std::size_t at = 0;
    while (at < pos && s[at] != '\0') {
        at += looseCharLength(s + at);
    }
    return at == pos;
}
