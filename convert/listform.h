// The forms a track list is saved in: Shift-JIS (ANSI), UTF-8 with or without the byte-order
// mark, UTF-16 with its mark in either byte order. A first pass decides from the whole list how
// it is read, and a byte source then gives a Unicode list to the conversion as its code page 932
// bytes, so every track-list rule applies unchanged.
#pragma once

#include "convert/lines.h"

#include <cstddef>
#include <cstdint>

enum class ListForm : unsigned char {
    ShiftJis,  // the bytes as they stand
    Utf8,      // begins with EF BB BF, or is well-formed UTF-8 holding a character of more than
               // one byte (whether or not its bytes also spell code page 932 text)
    Utf16Le,   // begins with FF FE
    Utf16Be,   // begins with FE FF
};

// What keeps a Unicode list from being converted.
enum class ListProblem : unsigned char {
    None,
    NoShiftJisForm,  // a character that code page 932 has no form for
    NotUnicode,      // after the mark, bytes that are no character of the list's form
};

// What the first pass over a whole track list decides.
struct ListScan {
    ListForm form;
    bool failed;              // the source reported a read error; nothing else here holds
    ListProblem problem;      // always None for a list read as Shift-JIS
    std::uint32_t line;       // the line of the first problem, from 1, counted as the line reader
                              // ends lines (at most 0xFFFFFFFF)
    std::uint32_t codePoint;  // the character of NoShiftJisForm
};

// Reads source to its end or its first Ctrl-Z (nothing after it is input) and decides. A list
// without a mark that is not well-formed UTF-8 is known as Shift-JIS at its first such byte, and
// one with a mark as refused at its first problem; reading stops there. Memory does not grow
// with the list.
ListScan scanListForm(ByteSource source);

// Room before a block for the bytes of a character that the block before cut off: at most three.
constexpr std::size_t kCutMax = 4;

// A list read block by block so that each character is decoded whole from one place: the bytes
// of one cut by a block's end are moved before the next block.
struct ListBytes {
    ByteSource source;
    std::size_t pos;  // the next character begins here
    std::size_t len;  // the end of the bytes read
    unsigned char block[kCutMax + kBlockSize];
};

struct UnicodeReader {
    ListBytes bytes;
    ListForm form;
    bool first;   // the first character not yet looked at: a mark there is dropped
    bool ended;   // the end of the data, or a Ctrl-Z given: nothing more is read
    int pending;  // the second byte of a two-byte form that found room for its first only, or -1
};

// A source that gives the code page 932 bytes of the list in form (Utf8, Utf16Le or Utf16Be)
// that source gives, without the mark, and ends after a Ctrl-Z. Bytes that are no character, a
// character cut by the end, or a character without a form (a list changed since it was scanned)
// are a read failure.
ByteSource shiftJisFromUnicode(UnicodeReader* reader, ByteSource source, ListForm form);
