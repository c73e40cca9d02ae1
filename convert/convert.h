// Conversion of one track list into one tag table.
#pragma once

#include "convert/lines.h"
#include "platform/fs.h"

#include <cstddef>

enum class ConvertResult : int {
    Ok = 0,
    InputOpenFailed = 1,   // the track list could not be opened for reading (or is a folder)
    OutputOpenFailed = 2,  // the tag table could not be opened, or it is the input itself
    EmptyInput = 3,        // not even a first line; an empty tag table is left behind
    ReadFailed = 4,        // reading failed part-way; the rows written so far stay
    WriteFailed = 5,       // writing, flushing or closing the tag table failed
    AlreadyWritten = 6,    // the output is a table this batch has written already; neither file
                           // was touched
};

// The tables one batch has written. The caller owns ids (capacity entries) and keeps
// count < capacity before each call.
struct WrittenTables {
    FileId* ids;
    std::size_t count;
    std::size_t capacity;
};

// Reads the header line and the track lines from in and writes one row per track to out,
// columns split by separator ("," or a tab; of a longer one only the first byte is used).
// Gives 0 when there was a first line, 1 when not. Read and write failures are left
// in in->failed and out->failed; out is not flushed here.
int convertTrackList(LineReader* in, LineWriter* out, const char* separator);

// Converts what source gives into what sink takes and judges the outcome: ReadFailed before
// WriteFailed before EmptyInput before Ok. Every buffered byte has been handed to sink on return.
ConvertResult convertStreams(ByteSource source, ByteSink sink, const char* separator);

// Converts the track list at inputPath into the tag table at outputPath (created or emptied).
// Never touches the input: the output is opened once, without emptying it, and emptied only when
// its identity is known and differs from the input's; outputPath naming the input file, or an
// identity that cannot be read, gives OutputOpenFailed with both files as they were.
// When written is given, an output whose identity is among the ones recorded gives
// AlreadyWritten and is neither emptied nor written, and the identity of every table that was
// opened for writing (whatever the result after that) is appended; with no room left to record
// it, the output is refused untouched with OutputOpenFailed.
ConvertResult convertFile(const char* inputPath,
                          const char* outputPath,
                          const char* separator,
                          WrittenTables* written = nullptr);
