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
    EmptyInput = 3,        // not even a first line (nothing before the first Ctrl-Z, or a mark
                           // alone); an empty tag table takes the table's name only where
                           // nothing was there, and an old table keeps its bytes
    ReadFailed = 4,        // reading failed part-way; nothing took the table's name
    WriteFailed = 5,       // writing, closing or moving the new table into place failed;
                           // nothing took the table's name
    AlreadyWritten = 6,    // the name leads to a table this batch has written; neither file
                           // was touched
    IsBatchInput = 7,      // the name leads to another track list of this batch; neither file
                           // was touched
    NotShiftJisText = 8,   // a UTF-8 or UTF-16 list holds a character that code page 932 has
                           // no form for; the table's name was not touched
    NotUnicodeText = 9,    // after its UTF-8 or UTF-16 mark, a list holds bytes that are no
                           // character of that form; the table's name was not touched
    // The input is no file on disk (a device, a pipe, a FIFO, a link to one): not a byte of it
    // was read, nothing was written.
    NotAFile = 10,
    // The table's name is longer than kTableNameMax UTF-16 units (refused before anything is
    // written), or than its file system takes (told when the table is moved there): nothing
    // took the name.
    TableNameTooLong = 11,
    TableInUse = 12,       // the whole new table could not replace the old one, which another
                           // program holds open; the old table keeps its bytes
    TableReadOnly = 13,    // the old table is marked read-only and keeps its bytes; no new one
                           // takes its name
    TableNotAllowed = 14,  // the user may not replace the old table (its permissions deny it,
                           // or it is immutable); it keeps its bytes, no new one takes its name
};

// The longest name a table may have, in UTF-16 units: Windows' limit for one name (NTFS, FAT,
// exFAT), and in bytes that of the Linux file systems.
constexpr std::uint32_t kTableNameMax = 255;

// Where a list refused with NotShiftJisText or NotUnicodeText holds its first such character
// or bytes.
struct TextRefusal {
    std::uint32_t line;       // from 1
    std::uint32_t codePoint;  // NotShiftJisText: the character
    const char* form;         // the list's form: "UTF-8" or "UTF-16"
};

// What a batch of conversions adds to one: convertFile asks checkExisting only when the
// table's name, path, leads to an existing file that is not the input itself, with info holding
// its kind and stamp (fsQueryIdAt gives its identity where the stamps leave it open), and
// returns its answer unless it is Ok (both files then untouched). When placed is not null it
// receives the stamp of the table convertFile puts in place, and tablePlaced tells whether it
// put one there (result Ok, or EmptyInput where no table was).
struct TableGuard {
    ConvertResult (*checkExisting)(void* context, const char* path, FsFileInfo* info);
    void* context;
    FsStamp* placed;
    bool tablePlaced;
};

// Converts what source gives into what sink takes and judges the outcome: ReadFailed before
// WriteFailed before EmptyInput before Ok. Every buffered byte has been handed to sink on return.
ConvertResult convertStreams(ByteSource source, ByteSink sink, const char* separator);

// Converts the track list at inputPath into a new tag table and moves it over outputPath (both
// UTF-8 paths) only once it is whole: the table of Ok always, the empty table of EmptyInput only
// where nothing was at outputPath. On every other result nothing takes that name and an old
// table there keeps its bytes (TableInUse, TableReadOnly and TableNotAllowed: a whole table that
// the old one's state kept out), and no temporary file is left. The new table is written beside
// outputPath, so the move is one rename: one that replaces nothing first, so that what is at
// outputPath is asked about only where something is; a link there is replaced, never written
// through.
// Never touches the input: a name that leads to the input itself gives OutputOpenFailed. Identities
// are read only when outputPath leads to an existing file whose stamp is alike the input's (a name
// with nothing there is no input and no earlier table, and unlike stamps are two files). A list
// saved as UTF-8 or UTF-16 (see convert/listform.h) is converted as its code page 932 bytes; one
// holding a character without such a form gives NotShiftJisText, and one holding bytes after its
// mark that are no character NotUnicodeText, with the line (and character) in *refusal when refusal
// is given, before the table's name is looked at.
ConvertResult convertFile(const char* inputPath,
                          const char* outputPath,
                          const char* separator,
                          TableGuard* guard = nullptr,
                          TextRefusal* refusal = nullptr);
