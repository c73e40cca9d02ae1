// Shift-JIS (code page 932) byte rules, written here once. The conversion cuts its fields and
// finds the header's "]" and the note's colon with them, the drop's narrow names are cut with
// them, and text/ builds its code page 932 and UTF-8 width rules on the lead-byte range; the
// character walks (nextChar, cutAtLineEnd, charCount) are used only by the tests and the fuzz
// targets, which hold the conversion's own byte loops against them. Strings are NUL-terminated byte
// strings; bytes are judged as unsigned.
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

// The length of the longest run of whole characters of the loose walk at the start of the len
// bytes at s (they hold no NUL) that is at most maxBytes long. A lead byte counts as two bytes
// wide when judging the fit, so a lead byte at byte maxBytes-1 is dropped even when nothing
// follows it; a lead byte that ends the len bytes and fits stands alone. Reads no byte at or
// after s + len.
std::size_t wholeCharsLength(const char* s, std::size_t len, std::size_t maxBytes);

// True when a character of the loose walk begins at byte pos of s (pos at most strlen(s)); false
// when that byte is the second byte of a two-byte character.
bool charStartsAt(const char* s, std::size_t pos);
