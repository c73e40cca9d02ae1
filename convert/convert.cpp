#include "convert/convert.h"

#include "convert/convert_internal.h"
#include "convert/lines_internal.h"
#include "convert/listform.h"
#include "platform/fs.h"
#include "text/sjis.h"
#include "text/utf8.h"

#include <cstdint>
#include <cstring>

namespace {

// What every row of one track list shares, made once from its header line: the separator (one
// byte, or none for an empty one) and the columns after the title (tail, head, the empty column
// and "-none-"), each after a separator.
struct RowTemplate {
    char separator;
    std::size_t separatorLen;
    char middle[4 + kTailMax + kHeadMax + 6];
    std::size_t middleLen;
};

// Every field is cut to its limit, so a row always fits kRowMax bytes.
static_assert(kTitleWidth + sizeof(RowTemplate::middle) + 1 + kNoteMax + 2 <= kRowMax,
              "the longest row must fit kRowMax bytes");
static_assert(kRowMax <= kBlockSize, "a row must fit the writer's block whole");

// The length kept of the len bytes at s for a field of at most maxBytes: whole characters.
std::size_t fieldLength(const char* s, std::size_t len, std::size_t maxBytes) {
    return len < maxBytes ? len : wholeCharsLength(s, maxBytes, maxBytes);
}

char* put(char* at, const char* s, std::size_t len) {
    std::memcpy(at, s, len);
    return at + len;
}

// The index of the first byte b in text[from..len), or len.
std::size_t find(const char* text, std::size_t from, std::size_t len, unsigned char b) {
    const void* hit = from < len ? std::memchr(text + from, b, len - from) : nullptr;
    return hit != nullptr ? static_cast<std::size_t>(static_cast<const char*>(hit) - text) : len;
}

// Splits the header line's text (len bytes, no NUL among them, no line end) into its head and
// tail, each cut to whole characters within its limit, and makes the rows' template.
void readHeaderLine(const char* text, std::size_t len, const char* separator, RowTemplate* rows) {
    if (len > 0 && text[0] == '[') {
        ++text;
        --len;
    }
    // A "]" that is the second byte of a two-byte character belongs to that character.
    if (len > 0 && text[len - 1] == ']' && charStartsAt(text, len - 1)) {
        --len;
    }
    std::size_t slash = len;
    while (slash > 0 && text[slash - 1] != '/') {
        --slash;
    }
    const std::size_t headLen = slash > 0 ? slash - 1 : len;
    const std::size_t tailStart = slash > 0 ? slash : len;
    rows->separator = separator[0];
    rows->separatorLen = separator[0] != '\0' ? 1 : 0;
    const char* sep = &rows->separator;
    char* at = rows->middle;
    at = put(at, sep, rows->separatorLen);
    at = put(at, text + tailStart, fieldLength(text + tailStart, len - tailStart, kTailMax));
    at = put(at, sep, rows->separatorLen);
    at = put(at, text, fieldLength(text, headLen, kHeadMax));
    at = put(at, sep, rows->separatorLen);
    at = put(at, sep, rows->separatorLen);
    at = put(at, "-none-", 6);
    rows->middleLen = static_cast<std::size_t>(at - rows->middle);
}

// The number token at the start of the len bytes at line, read as atoi reads it: leading white
// space (0x09 to 0x0D), a sign, then decimal digits up to the first other byte, wrapping round
// in 32 bits. *stop is where the reading ended.
std::int32_t trackNumber(const char* line, std::size_t len, std::size_t* stop) {
    std::size_t i = 0;
    while (i < len && line[i] >= 0x09 && line[i] <= 0x0D) {
        ++i;
    }
    const bool negative = i < len && line[i] == '-';
    if (i < len && (line[i] == '+' || line[i] == '-')) {
        ++i;
    }
    std::uint32_t value = 0;
    for (; i < len && line[i] >= '0' && line[i] <= '9'; ++i) {
        value = value * 10u + static_cast<std::uint32_t>(line[i] - '0');
    }
    *stop = i;
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

// A field's width of spaces, which its padding is held against.
struct Spaces {
    char bytes[kTitleWidth];
};
constexpr Spaces spaceField() {
    Spaces field{};
    for (char& c : field.bytes) {
        c = ' ';
    }
    return field;
}
constexpr Spaces kSpaces = spaceField();

// The length of the title written of the title text's len bytes.
std::size_t titleLength(const char* title, std::size_t len) {
    if (len > kTitleWidth && title[kTitleWidth] == ' ') {
        // The padding before the column gap goes: the title ends at the first space from which
        // the field holds nothing but spaces. Spaces inside it stay.
        len = find(title, 0, kTitleWidth, ' ');
        while (std::memcmp(title + len, kSpaces.bytes, kTitleWidth - len) != 0) {
            len = find(title, len + 1, kTitleWidth, ' ');
        }
    }
    return fieldLength(title, len, kTitleWidth);
}

// Writes the row of one track line's text (len bytes, no NUL among them, no line end) to out,
// or nothing when it is no track line.
void writeTrackRow(const char* line, std::size_t len, const RowTemplate& rows, LineWriter* out) {
    // The number token ends at the first space, and the title text is everything after it. No
    // byte that the number's reading takes is a space, so the search goes on where it stopped.
    std::size_t space = 0;
    const std::int32_t number = trackNumber(line, len, &space);
    while (space < len && line[space] != ' ') {
        ++space;
    }
    if (space + 1 >= len || number <= 0) {
        return;  // no space, nothing after it, or no track number
    }
    const char* title = line + space + 1;
    const std::size_t titleTextLen = len - space - 1;
    std::size_t noteStart = 0;
    const long noteLen = findNote(title, titleTextLen, &noteStart);
    char* const row = lineWriterRoom(out, kRowMax);
    char* at = put(row, title, titleLength(title, titleTextLen));
    at = put(at, rows.middle, rows.middleLen);
    if (noteLen >= 0) {
        *at = rows.separator;  // past an empty separator, the note's first byte overwrites it
        at += rows.separatorLen;
        at = put(at, title + noteStart, static_cast<std::size_t>(noteLen));
    }
    // No field holds a line end, so the row's own is its only one.
    *at++ = '\r';
    *at++ = '\n';
    lineWriterCommit(out, static_cast<std::size_t>(at - row));
}

}  // namespace

long findNote(const char* text, std::size_t len, std::size_t* start) {
    long found = -1;
    std::size_t i = kNoteStart;
    while (i < len) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b == kFullWidthColonLead && i + 1 < len &&
            static_cast<unsigned char>(text[i + 1]) == kFullWidthColonTrail) {
            std::size_t j = i + 2;
            while (j < len && text[j] != ' ') {
                ++j;
            }
            if (j + 1 >= len) {
                break;  // no space, or the space is the last byte
            }
            *start = j + 1;
            found = static_cast<long>(fieldLength(text + j + 1, len - j - 1, kNoteMax));
            i = j + 2;
        } else {
            i += b == kFullWidthColonLead ? 2 : 1;  // 0x81 pairs with the byte after it
        }
    }
    return found;
}

int convertTrackList(LineReader* in, LineWriter* out, const char* separator) {
    Line line;
    if (!lineReaderNext(in, &line)) {
        return 1;
    }
    // A line's text ends at its first NUL; its line end is not part of it.
    RowTemplate rows;
    readHeaderLine(line.bytes, line.textLength, separator, &rows);
    // Once the table cannot be written there is no point in reading on.
    while (!out->failed && lineReaderNext(in, &line)) {
        writeTrackRow(line.bytes, line.textLength, rows, out);
    }
    return 0;
}

ConvertResult convertStreams(ByteSource source, ByteSink sink, const char* separator) {
    LineReader in;
    LineWriter out;
    lineReaderInit(&in, source);
    lineWriterInit(&out, sink);
    const int converted = convertTrackList(&in, &out, separator);
    const bool written = lineWriterFlush(&out);
    if (in.failed) {
        return ConvertResult::ReadFailed;
    }
    if (!written) {
        return ConvertResult::WriteFailed;
    }
    return converted == 0 ? ConvertResult::Ok : ConvertResult::EmptyInput;
}

namespace {

std::size_t readOpenFile(void* handle, unsigned char* dst, std::size_t cap, bool* failed) {
    return fsRead(*static_cast<FsFile*>(handle), dst, cap, failed);
}

bool writeOpenFile(void* handle, const unsigned char* src, std::size_t len) {
    return fsWrite(*static_cast<FsFile*>(handle), src, len);
}

// The UTF-16 units of the last name of path, as Windows counts a name's length (a character
// beyond the BMP takes two; a byte that is no UTF-8 counts one).
std::size_t nameUnits(const char* path) {
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '\\' || *p == '/') {
            name = p + 1;
        }
    }
    std::size_t units = 0;
    for (const char* p = name; *p != '\0';) {
        const PathChar c = pathCharAt(p);
        units += c.codePoint != kNotUtf8 && c.codePoint > 0xFFFF ? 2 : 1;
        p += c.length;
    }
    return units;
}

// Writes the table of what source gives into temp and its stamp into *stamp; the temporary file
// is removed unless the result is Ok or EmptyInput.
ConvertResult writeTable(ByteSource source, FsTemp* temp, const char* separator, FsStamp* stamp) {
    ConvertResult result = convertStreams(source, ByteSink{writeOpenFile, &temp->file}, separator);
    FsFileInfo written;
    if (result != ConvertResult::ReadFailed) {
        if (fsQueryStamp(temp->file, &written)) {
            *stamp = written.stamp;
        } else {
            result = ConvertResult::WriteFailed;  // a table that could not be recorded
        }
    }
    if (result != ConvertResult::Ok && result != ConvertResult::EmptyInput) {
        fsRemoveTemp(temp);
    }
    return result;
}

// The result of a move of the waiting table.
ConvertResult afterMove(PendingTable* table, FsPlace place) {
    switch (place) {
        case FsPlace::Placed:
            table->placed = true;
            return table->result;
        case FsPlace::InUse:
            return ConvertResult::TableInUse;
        case FsPlace::ReadOnly:
            return ConvertResult::TableReadOnly;
        case FsPlace::NotAllowed:
            return ConvertResult::TableNotAllowed;
        case FsPlace::NameTooLong:
            return ConvertResult::TableNameTooLong;
        case FsPlace::Taken:
        case FsPlace::Failed:
            break;
    }
    return ConvertResult::WriteFailed;
}

// The name a refusal gives the list's form (a list read as Shift-JIS is never refused); both
// byte orders of UTF-16 are one form to the user.
const char* formName(ListForm form) {
    switch (form) {
        case ListForm::ShiftJis:
            return "Shift-JIS";
        case ListForm::Utf8:
            return "UTF-8";
        case ListForm::Utf16Le:
        case ListForm::Utf16Be:
            return "UTF-16";
    }
    return "";  // no other value is a form
}

// Converts the open list in (its path's file) into a table written whole beside outputPath, to
// wait in *table; in stays open.
ConvertResult convertOpenList(FsFile in,
                              const char* outputPath,
                              const char* separator,
                              PendingTable* table,
                              TextRefusal* refusal) {
    FsFileInfo input = {};
    if (!fsQueryStamp(in, &input) || input.kind != FsKind::File) {
        // A device or a pipe may never end, or wait for ever for its first byte.
        return input.kind == FsKind::Device ? ConvertResult::NotAFile
                                            : ConvertResult::InputOpenFailed;
    }
    // How a list is read is decided from all of it before the table's name is looked at.
    ByteSource source{readOpenFile, &in};
    const ListScan scan = scanListForm(source);
    if (scan.failed || !fsRewind(in)) {
        return ConvertResult::ReadFailed;
    }
    if (scan.problem != ListProblem::None) {
        if (refusal != nullptr) {
            *refusal = TextRefusal{scan.line, scan.codePoint, formName(scan.form)};
        }
        return scan.problem == ListProblem::NotUnicode ? ConvertResult::NotUnicodeText
                                                       : ConvertResult::NotShiftJisText;
    }
    UnicodeReader unicode;
    if (scan.form != ListForm::ShiftJis) {
        source = shiftJisFromUnicode(&unicode, source, scan.form);
    }
    // A name no file system takes is refused before anything is written.
    if (nameUnits(outputPath) > kTableNameMax) {
        return ConvertResult::TableNameTooLong;
    }
    if (!fsCreateTempBeside(outputPath, &table->temp)) {
        return ConvertResult::OutputOpenFailed;
    }
    table->list = input;
    return writeTable(source, &table->temp, separator, &table->stamp);
}

// Whether the file placeTableNew found is the list at inputPath itself, or cannot be told apart
// from it. Identities are asked only when the stamps are alike.
bool isTheList(const char* inputPath, PendingTable* table) {
    if (!stampsMayMatch(table->list.stamp, table->found.stamp)) {
        return false;
    }
    FsFileInfo list;
    return !fsQueryIdAt(inputPath, &list) || !fsQueryIdAt(table->path, &table->found) ||
           sameFileId(list.id, table->found.id);
}

}  // namespace

bool writeTableBeside(const char* inputPath,
                      const char* outputPath,
                      const char* separator,
                      PendingTable* table,
                      TextRefusal* refusal) {
    table->path = outputPath;
    table->placed = false;
    FsFile in;
    if (!fsOpenForReading(inputPath, &in)) {
        table->result = ConvertResult::InputOpenFailed;
        return false;
    }
    table->result = convertOpenList(in, outputPath, separator, table, refusal);
    fsClose(in);
    return table->result == ConvertResult::Ok || table->result == ConvertResult::EmptyInput;
}

bool placeTableNew(PendingTable* table) {
    FsPlace place = fsPlaceTempNew(&table->temp);
    if (place == FsPlace::Taken) {
        switch (fsQueryStampAt(table->path, &table->found)) {
            case FsProbe::Found:
                if (table->found.kind == FsKind::File) {
                    return true;
                }
                // A folder or a device is no table.
                table->result = dropTable(table, ConvertResult::OutputOpenFailed);
                return false;
            case FsProbe::Missing:
                // A link to nothing, or a file gone since: nothing there is kept.
                place = fsReplaceWithTemp(&table->temp);
                break;
            case FsProbe::Failed:
                table->result = dropTable(table, ConvertResult::OutputOpenFailed);
                return false;
            case FsProbe::NameTooLong:
                table->result = dropTable(table, ConvertResult::TableNameTooLong);
                return false;
        }
    }
    table->result = afterMove(table, place);
    return false;
}

ConvertResult replaceTable(PendingTable* table) {
    // A table marked read-only is kept as it is, on every system (some would rename over it).
    if (table->found.readOnly) {
        return dropTable(table, ConvertResult::TableReadOnly);
    }
    // An empty list says nothing of the tracks: the table it would replace stays.
    if (table->result == ConvertResult::EmptyInput) {
        return dropTable(table, ConvertResult::EmptyInput);
    }
    return afterMove(table, fsReplaceWithTemp(&table->temp));
}

ConvertResult dropTable(PendingTable* table, ConvertResult why) {
    fsRemoveTemp(&table->temp);
    return why;
}

ConvertResult convertFile(const char* inputPath,
                          const char* outputPath,
                          const char* separator,
                          TextRefusal* refusal) {
    PendingTable table;
    if (!writeTableBeside(inputPath, outputPath, separator, &table, refusal) ||
        !placeTableNew(&table)) {
        return table.result;
    }
    // Alone, a conversion knows one file its table must never replace: its own list.
    return isTheList(inputPath, &table) ? dropTable(&table, ConvertResult::OutputOpenFailed)
                                        : replaceTable(&table);
}
