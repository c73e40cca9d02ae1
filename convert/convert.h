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
// through. Never touches the input: a name that leads to the input itself gives OutputOpenFailed.
// Identities are read only when outputPath leads to an existing file whose stamp is alike the
// input's (a name with nothing there is no input, and unlike stamps are two files). A list saved
// as UTF-8 or UTF-16 (see convert/listform.h) is converted as its code page 932 bytes; one
// holding a character without such a form gives NotShiftJisText, and one holding bytes after its
// mark that are no character NotUnicodeText, with the line (and character) in *refusal when
// refusal is given, before the table's name is looked at.
ConvertResult convertFile(const char* inputPath,
                          const char* outputPath,
                          const char* separator,
                          TextRefusal* refusal = nullptr);

// convertFile in the steps a caller that knows more files than the list (a batch) takes, to
// decide itself what a file found at the table's name is to it, before anything is replaced:
// writeTableBeside, then placeTableNew, and where that finds a file, replaceTable or dropTable.
// Between the steps the whole table waits beside its name, as safe from a kill as while written.
// The fields are the steps' own; a caller reads path, found, stamp and placed.
struct PendingTable {
    FsTemp temp;
    const char* path;      // the table's name, the caller's string
    FsFileInfo list;       // the list's kind and stamp
    FsFileInfo found;      // what placeTableNew found at the table's name: a file, and its stamp
    FsStamp stamp;         // the table's own stamp
    ConvertResult result;  // Ok or EmptyInput while the table waits
    bool placed;           // the table took its name
};

// Converts the list at inputPath into a table written whole beside outputPath (which must stay
// as it is until the last step), as convertFile does. True when the table waits in *table for
// placeTableNew (result Ok or EmptyInput); false when nothing was left, table->result then being
// convertFile's result.
bool writeTableBeside(const char* inputPath,
                      const char* outputPath,
                      const char* separator,
                      PendingTable* table,
                      TextRefusal* refusal);

// Moves the waiting table to its name where nothing is there (a link to nothing is nothing).
// True when a file is there instead, of kind and stamp table->found (its identity unasked): the
// table still waits, for replaceTable or dropTable. False when the table took the name
// (table->placed, table->stamp) or was refused and removed; table->result is then the
// conversion's result (a folder or a device at the name is OutputOpenFailed).
bool placeTableNew(PendingTable* table);

// Moves the waiting table over the file placeTableNew found, once the caller knows that file is
// none it must keep (never the list itself: convertFile alone tells it by the list's stamp and
// identity): a read-only one gives TableReadOnly, and the table of an empty list gives way to it
// (EmptyInput); a held one is tried again for a moment.
ConvertResult replaceTable(PendingTable* table);

// Removes the waiting table, leaving the file found as it is, and gives why.
ConvertResult dropTable(PendingTable* table, ConvertResult why);
