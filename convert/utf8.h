// Track lists saved as UTF-8 (with or without the byte-order mark, as Notepad saves them): a
// first pass decides from the whole list how it is read, and a byte source then gives such a
// list to the conversion as its code page 932 bytes, so every track-list rule applies unchanged.
#pragma once

#include "convert/lines.h"
#include "text/utf8.h"

#include <cstddef>
#include <cstdint>

// What the first pass over a whole track list decides.
struct ListEncoding {
    bool utf8;    // read it as UTF-8: it begins with the mark, or it is well-formed UTF-8, holds
                  // a character of more than one byte and is not valid code page 932
    bool marked;  // it begins with EF BB BF
    bool failed;  // the source reported a read error; nothing else here holds
    bool unrepresentable;     // read as UTF-8, it holds a character with no code page 932 form
    std::uint32_t line;       // the line of the first such character, from 1 (LF, CR LF and a
                              // lone CR each end a line; at most 0xFFFFFFFF)
    std::uint32_t codePoint;  // that character; U+FFFD for bytes after the mark that are not UTF-8
};

// Reads source to its end or its first Ctrl-Z (nothing after it is input) and decides; a list
// that is not well-formed UTF-8 is known as Shift-JIS at its first such byte, and reading stops
// there. Memory does not grow with the list.
ListEncoding scanListEncoding(ByteSource source);

struct Utf8Reader {
    ByteSource source;
    Utf8Decoder decoder;
    std::size_t pos;
    std::size_t len;
    bool first;   // no character given yet: a mark here is dropped
    bool ended;   // the end of the data, or a Ctrl-Z given: nothing more is read
    int pending;  // the second byte of a two-byte form that found room for its first only, or -1
    unsigned char block[kBlockSize];
};

// A source that gives the code page 932 bytes of the UTF-8 that source gives, without the mark,
// and ends after a Ctrl-Z. A byte that is not UTF-8, a sequence cut by the end, or a character
// without a form (a list changed since it was scanned) is a read failure.
ByteSource shiftJisFromUtf8(Utf8Reader* reader, ByteSource source);
