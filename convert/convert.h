// Conversion of one track list into one tag table.
#pragma once

#include "convert/lines.h"
#include "platform/fs.h"

#include <cstddef>

constexpr std::size_t kHeadMax = 128;     // longest header head kept
constexpr std::size_t kTailMax = 64;      // longest header tail kept
constexpr std::size_t kTitleWidth = 48;   // width of the title field
constexpr std::size_t kNoteStart = 49;    // where the note search begins in the title text
constexpr std::size_t kNoteMax = 64;      // longest note kept
constexpr std::size_t kSeparatorMax = 1;  // "," or a tab

// title, tail, head, "-none-", note, five separators and CR LF
constexpr std::size_t kRowMax =
    kTitleWidth + kTailMax + kHeadMax + 6 + kNoteMax + 5 * kSeparatorMax + 2;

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

// What every row of one track list shares, made from its header line and the separator: the
// separator, and the columns after the title (tail, head, the empty column and "-none-") with
// the separators between them, ready to be copied.
struct RowTemplate {
    char separator[kSeparatorMax];
    std::size_t separatorLen;
    char middle[4 * kSeparatorMax + kTailMax + kHeadMax + 6];
    std::size_t middleLen;
};

// Splits the header line's text (len bytes, no NUL among them, no line end) into its head and
// tail, each cut to whole characters within its limit, and makes the rows' template with the
// separator (of which at most kSeparatorMax bytes are used).
void readHeaderLine(const char* text, std::size_t len, const char* separator, RowTemplate* rows);

// Writes the row of one track line's text (len bytes, no NUL among them, no line end) to out,
// or nothing when it is no track line. Reads no byte at or after text + len.
void convertTrackLine(const char* text, std::size_t len, const RowTemplate& rows, LineWriter* out);

// Looks for notes in the len bytes of a title text (no NUL among them): from kNoteStart on,
// after each full-width colon, skip to the next ASCII space and take what follows, cut to whole
// characters within kNoteMax. Only 0x81 pairs with the byte after it, and the last note taken
// wins. Gives the note's length and sets *start to where it begins in text, or gives -1 when no
// note was taken. Reads no byte at or after text + len.
long findNote(const char* text, std::size_t len, std::size_t* start);

// The same search, one byte search after another: the way every tail is searched where the
// machine has no SSE2, and every long tail everywhere.
long findNoteBySearch(const char* text, std::size_t len, std::size_t* start);

// Reads the header line and the track lines from in and writes one row per track to out,
// columns split by separator ("," or a tab; of a longer one only the first kSeparatorMax bytes
// are used). Gives 0 when there was a first line, 1 when not. Read and write failures are left
// in in->failed and out->failed; out is not flushed here.
int convertTrackList(LineReader* in, LineWriter* out, const char* separator);

// Converts what source gives into what sink takes and judges the outcome: ReadFailed before
// WriteFailed before EmptyInput before Ok. Every buffered byte has been handed to sink on return.
ConvertResult convertStreams(ByteSource source, ByteSink sink, const char* separator);

// Converts the track list at inputPath into a new tag table and moves it over outputPath only
// once it is whole (a table of Ok or EmptyInput); on every other result nothing takes that name
// and an old table there keeps its bytes. The new table is written beside outputPath, so the
// move is one rename: a link at outputPath is replaced, never written through. Never touches
// the input: a name that leads to the input itself gives OutputOpenFailed. Identities are read
// only when outputPath leads to an existing file whose stamp is alike the input's (a name with
// nothing there is no input and no earlier table, and unlike stamps are two files).
ConvertResult convertFile(const char* inputPath,
                          const char* outputPath,
                          const char* separator,
                          TableGuard* guard = nullptr);
