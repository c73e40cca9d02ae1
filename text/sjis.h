// Shift-JIS (code page 932) byte rules. Every decision in Vandrel that must not cut a
// two-byte character in half goes through these functions; nothing else restates them.
// All strings are NUL-terminated byte strings; bytes are judged as unsigned.
#pragma once

#include <cstddef>

// The full-width colon, U+FF1A, as its two Shift-JIS bytes.
constexpr unsigned char kFullWidthColonLead = 0x81;
constexpr unsigned char kFullWidthColonTrail = 0x46;

// True for 0x81-0x9F and 0xE0-0xFC.
inline bool isLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// True for 0x40-0xFC except 0x7F.
inline bool isTrailByte(unsigned char b) {
    return b >= 0x40 && b <= 0xFC && b != 0x7F;
}

// Position of the character after the one at p: two bytes on for a lead byte followed by a
// trail byte, one byte on otherwise (a lead byte before a non-trail byte or NUL stands alone).
// p must not point at the terminating NUL.
const char* nextChar(const char* p);
char* nextChar(char* p);

// Writes a NUL over the first CR or LF met in a nextChar walk; a string with neither is unchanged.
void cutAtLineEnd(char* s);

// Byte length of the character at p in the loose walk used for counting and cutting: a lead byte
// takes the next byte along without a trail-byte test, unless that byte is the NUL, in which case
// the lead byte stands alone. Gives 0 at the NUL.
inline std::size_t looseCharLength(const char* p) {
    if (p[0] == '\0') {
        return 0;
    }
    return isLeadByte(static_cast<unsigned char>(p[0])) && p[1] != '\0' ? 2 : 1;
}

// Number of characters in the loose walk; a lead byte directly before the NUL is not counted.
std::size_t charCount(const char* s);

// Cuts s in place to at most maxBytes bytes of whole characters of the loose walk. A lead byte
// counts as two bytes wide when judging the fit, so a lead byte at byte maxBytes-1 is dropped even
// when nothing follows it. A string shorter than maxBytes is unchanged. Gives the length kept.
std::size_t cutToWholeChars(char* s, std::size_t maxBytes);

// The length cutToWholeChars keeps of the len bytes at s, read as a string that ends there
// (they hold no NUL). Reads no byte at or after s + len.
std::size_t wholeCharsLength(const char* s, std::size_t len, std::size_t maxBytes);

// True when a character of the loose walk begins at byte pos of s (pos at most strlen(s)); false
// when that byte is the second byte of a two-byte character.
bool charStartsAt(const char* s, std::size_t pos);
