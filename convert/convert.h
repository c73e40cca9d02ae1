// Conversion of one track list into one tag table.
#pragma once

#include "convert/lines.h"
#include "platform/fs.h"

#include <cstddef>
#include <cstdint>

enum class ConvertResult : int {
    Ok = 0,
    InputOpenFailed = 1,   // the track list could not be opened for reading (or is a folder)
    OutputOpenFailed = 2,  // the tag table could not be made, or its name leads to the input
                           // itself, a folder, a device or a file whose identity is unknown
    EmptyInput = 3,        // not even a first line; an empty tag table takes the table's name
    ReadFailed = 4,        // reading failed part-way; nothing took the table's name
    WriteFailed = 5,       // writing, closing or moving the new table into place failed;
                           // nothing took the table's name
    AlreadyWritten = 6,    // the name leads to a table this batch has written; neither file
                           // was touched
    IsBatchInput = 7,      // the name leads to another track list of this batch; neither file
                           // was touched
    NotShiftJisText = 8,   // a UTF-8 list holds a character that code page 932 has no form for;
                           // the table's name was not touched
    TableInUse = 12,       // the whole new table could not replace the old one, which another
                           // program holds open; the old table keeps its bytes
    TableReadOnly = 13,    // the old table is marked read-only and keeps its bytes; no new one
                           // takes its name
};

// Where a list refused with NotShiftJisText holds its first such character.
struct TextRefusal {
    std::uint32_t line;       // from 1
    std::uint32_t codePoint;  // U+FFFD for bytes after a UTF-8 mark that are not UTF-8
};

// What a batch of conversions adds to one: convertFile asks checkExisting only when the
// table's name leads to an existing file that is not the input itself, with that file open for
// questions and info holding its kind and stamp (fsQueryId gives its identity where the stamps
// leave it open), and returns its answer unless it is Ok (both files then untouched). When
// placed is not null it receives the stamp of the table convertFile puts in place (results Ok
// and EmptyInput).
struct TableGuard {
    ConvertResult (*checkExisting)(void* context, FsFile existing, FsFileInfo* info);
    void* context;
    FsStamp* placed;
};

// Converts what source gives into what sink takes and judges the outcome: ReadFailed before
// WriteFailed before EmptyInput before Ok. Every buffered byte has been handed to sink on return.
ConvertResult convertStreams(ByteSource source, ByteSink sink, const char* separator);

// Converts the track list at inputPath into a new tag table and moves it over outputPath (both
// UTF-8 paths) only once it is whole (a table of Ok or EmptyInput); on every other result
// nothing takes that name and an old table there keeps its bytes (TableInUse and TableReadOnly:
// a whole table that the old one's state kept out), and no temporary file is left. The new table
// is written beside outputPath, so the move is one rename: a link at outputPath is replaced,
// never written through. Never touches
// the input: a name that leads to the input itself gives OutputOpenFailed. Identities are read
// only when outputPath leads to an existing file whose stamp is alike the input's (a name with
// nothing there is no input and no earlier table, and unlike stamps are two files).
// A list saved as UTF-8 (see convert/utf8.h) is converted as its code page 932 bytes; one
// holding a character without such a form gives NotShiftJisText, with the character and its
// line in *refusal when refusal is given, before the table's name is looked at.
ConvertResult convertFile(const char* inputPath,
                          const char* outputPath,
                          const char* separator,
                          TableGuard* guard = nullptr,
                          TextRefusal* refusal = nullptr);
