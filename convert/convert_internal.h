// The track-list layout and the row rules' parts that only the tests, the fuzz target and the
// benchmarks look at.
#pragma once

#include "convert/lines.h"

#include <cstddef>

constexpr std::size_t kHeadMax = 128;    // longest header head kept
constexpr std::size_t kTailMax = 64;     // longest header tail kept
constexpr std::size_t kTitleWidth = 48;  // width of the title field; the column gap follows it
constexpr std::size_t kNoteStart = kTitleWidth + 1;  // where the note search begins
constexpr std::size_t kNoteMax = 64;                 // longest note kept

// title, tail, head, "-none-", note, five one-byte separators and CR LF
constexpr std::size_t kRowMax = kTitleWidth + kTailMax + kHeadMax + 6 + kNoteMax + 5 + 2;

// Looks for notes in the len bytes of a title text (no NUL among them): from kNoteStart on,
// after each full-width colon, skip to the next ASCII space and take what follows, cut to whole
// characters within kNoteMax. Only 0x81 pairs with the byte after it, and the last note taken
// wins. Gives the note's length and sets *start to where it begins in text, or gives -1 when no
// note was taken. Reads no byte at or after text + len.
long findNote(const char* text, std::size_t len, std::size_t* start);

// Reads the header line and the track lines from in and writes one row per track to out,
// columns split by separator ("," or a tab; of a longer one only the first byte is used).
// Gives 0 when there was a first line, 1 when not. Read and write failures are left
// in in->failed and out->failed; out is not flushed here.
int convertTrackList(LineReader* in, LineWriter* out, const char* separator);
