// Conversion of one track list into one tag table.
#pragma once

#include "convert/lines.h"
#include "platform/fs.h"

#include <cstddef>
#include <cstdint>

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
    OutputOpenFailed = 2,  // the tag table could not be opened, or it is the input itself
    EmptyInput = 3,        // not even a first line; an empty tag table is left behind
    ReadFailed = 4,        // reading failed part-way; the rows written so far stay
    WriteFailed = 5,       // writing, flushing or closing the tag table failed
    AlreadyWritten = 6,    // the output is a table this batch has written already; neither file
                           // was touched
    NotShiftJisText = 7,   // a UTF-8 list holds a character that code page 932 has no form for;
                           // the output was not touched
};

// Where a list refused with NotShiftJisText holds its first such character.
struct TextRefusal {
    std::uint32_t line;       // from 1
    std::uint32_t codePoint;  // U+FFFD for bytes after a UTF-8 mark that are not UTF-8
};

// The tables one batch has written. The caller owns ids (capacity entries) and keeps
// count < capacity before each call.
struct WrittenTables {
    FileId* ids;
    std::size_t count;
    std::size_t capacity;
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

// Converts the track list at inputPath into the tag table at outputPath (created or emptied).
// A list saved as UTF-8 (see convert/utf8.h) is converted as its code page 932 bytes; one
// holding a character without such a form gives NotShiftJisText, with the character and its
// line in *refusal when refusal is given, before the output is opened.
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
                          WrittenTables* written = nullptr,
                          TextRefusal* refusal = nullptr);
