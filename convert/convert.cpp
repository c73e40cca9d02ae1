#include "convert/convert.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/fs.h"
#include "text/sjis.h"

namespace {

struct Header {
    char head[kHeadMax + 1];
    char tail[kTailMax + 1];
    std::size_t headLen;
    std::size_t tailLen;
};

// Copies at most srcLen bytes of src, cut to whole characters within maxBytes, into dst
// (maxBytes + 1 bytes). Gives the length copied.
std::size_t copyCut(char* dst, const char* src, std::size_t srcLen, std::size_t maxBytes) {
    const std::size_t n = srcLen < maxBytes ? srcLen : maxBytes;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
    return cutToWholeChars(dst, maxBytes);
}

void readHeader(char* line, Header* header) {
    char* text = line;
    if (text[0] == '[') {
        ++text;
    }
    std::size_t len = std::strlen(text);
    // A "]" that is the second byte of a two-byte character belongs to that character.
    if (len > 0 && text[len - 1] == ']' && charStartsAt(text, len - 1)) {
        text[--len] = '\0';
    }
    const char* slash = std::strrchr(text, '/');
    const std::size_t headLen = slash != nullptr ? static_cast<std::size_t>(slash - text) : len;
    const char* tail = slash != nullptr ? slash + 1 : text + len;
    header->headLen = copyCut(header->head, text, headLen, kHeadMax);
    header->tailLen =
        copyCut(header->tail, tail, len - static_cast<std::size_t>(tail - text), kTailMax);
}

// The number token read like atoi, wrapping around in 32 bits; only its sign matters.
std::int32_t trackNumber(const char* token) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(token);
    while (*p >= 0x09 && *p <= 0x0D) {
        ++p;
    }
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    std::uint32_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10u + static_cast<std::uint32_t>(*p - '0');
    }
    if (negative) {
        value = 0u - value;
    }
    return static_cast<std::int32_t>(value);
}

// Looks for notes in the tail of the title text: after each full-width colon, skip to the next
// ASCII space and take what follows. The scan pairs only 0x81 with the byte after it, and the
// last note taken wins. Gives the note's length, or -1 when no note was taken.
long findNote(const char* text, std::size_t len, char* note) {
    long found = -1;
    std::size_t i = kNoteStart;
    while (i < len) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b == kFullWidthColonLead &&
            static_cast<unsigned char>(text[i + 1]) == kFullWidthColonTrail) {
            std::size_t j = i + 2;
            while (j < len && text[j] != ' ') {
                ++j;
            }
            if (j + 1 >= len) {
                break;  // no space, or the space is the last byte
            }
            found = static_cast<long>(copyCut(note, text + j + 1, len - j - 1, kNoteMax));
            i = j + 2;
        } else if (b == kFullWidthColonLead && i + 1 < len) {
            i += 2;
        } else {
            i += 1;
        }
    }
    return found;
}

// Gives the title's length after the cut.
std::size_t cutTitle(char* title, std::size_t len) {
    // The padding before the column gap goes; spaces inside a full field stay.
    if (len > kTitleWidth && title[kTitleWidth] == ' ') {
        static const char kEightSpaces[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
        std::size_t k = kTitleWidth;
        // Padding is long and frequent: step over it eight bytes at a time.
        while (k >= 8 && std::memcmp(title + k - 8, kEightSpaces, 8) == 0) {
            k -= 8;
        }
        while (k > 0 && title[k - 1] == ' ') {
            --k;
        }
        title[k] = '\0';
    }
    return cutToWholeChars(title, kTitleWidth);
}

struct Field {
    const char* s;
    std::size_t len;
};

// One row is gathered here and handed to the stream whole.
struct RowBuffer {
    char bytes[512];
    std::size_t len;
};

void put(RowBuffer* row, Field f, TextOut* out) {
    if (f.len > sizeof row->bytes - row->len) {
        textOutWrite(out, row->bytes, row->len);  // only an unusually long separator gets here
        row->len = 0;
        if (f.len > sizeof row->bytes) {
            textOutWrite(out, f.s, f.len);
            return;
        }
    }
    std::memcpy(row->bytes + row->len, f.s, f.len);
    row->len += f.len;
}

void writeRow(TextOut* out, Field title, const Header& header, Field note, Field sep) {
    RowBuffer row;
    row.len = 0;
    put(&row, title, out);
    put(&row, sep, out);
    put(&row, Field{header.tail, header.tailLen}, out);
    put(&row, sep, out);
    put(&row, Field{header.head, header.headLen}, out);
    put(&row, sep, out);
    put(&row, sep, out);
    put(&row, Field{"-none-", 6}, out);
    if (note.s != nullptr) {
        put(&row, sep, out);
        put(&row, note, out);
    }
    put(&row, Field{"\n", 1}, out);
    textOutWrite(out, row.bytes, row.len);
}

void convertTrackLine(char* line, const Header& header, Field sep, TextOut* out) {
    char* space = std::strchr(line, ' ');
    if (space == nullptr || space[1] == '\0') {
        return;
    }
    *space = '\0';
    if (trackNumber(line) <= 0) {
        return;
    }
    char* title = space + 1;
    const std::size_t len = std::strlen(title);
    char note[kNoteMax + 1];
    // The note is taken before the title is cut, since the cut writes into the line.
    const long noteLen = findNote(title, len, note);
    const std::size_t titleLen = cutTitle(title, len);
    const Field noteField =
        noteLen < 0 ? Field{nullptr, 0} : Field{note, static_cast<std::size_t>(noteLen)};
    writeRow(out, Field{title, titleLen}, header, noteField, sep);
}

}  // namespace

int convertTrackList(TextIn* in, TextOut* out, const char* separator) {
    char line[kLineLimit];
    if (textInReadLine(in, line, kLineLimit) == 0) {
        return 1;
    }
    cutAtLineEnd(line);
    Header header;
    readHeader(line, &header);
    const Field sep{separator, std::strlen(separator)};
    // Once the table cannot be written there is no point in reading on.
    while (!out->failed && textInReadLine(in, line, kLineLimit) > 0) {
        cutAtLineEnd(line);
        convertTrackLine(line, header, sep, out);
    }
    return 0;
}

ConvertResult convertStreams(ByteSource source, ByteSink sink, const char* separator) {
    TextIn in;
    TextOut out;
    textInInit(&in, source);
    textOutInit(&out, sink);
    const int converted = convertTrackList(&in, &out, separator);
    const bool written = textOutFlush(&out);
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

bool isRecorded(const WrittenTables& written, const FileId& id) {
    for (std::size_t i = 0; i < written.count; ++i) {
        if (sameFileId(written.ids[i], id)) {
            return true;
        }
    }
    return false;
}

// Whether two open files are one. The file indexes are compared first; only when they agree
// are the volumes asked for. Gives 1 for one file, 0 for two, -1 when it cannot be told.
int sameOpenFile(FsFile a, FsFileInfo* aInfo, FsFile b, FsFileInfo* bInfo) {
    if (aInfo->id.file != bInfo->id.file) {
        return 0;
    }
    if (!fsQueryVolume(a, aInfo) || !fsQueryVolume(b, bInfo)) {
        return -1;
    }
    return sameFileId(aInfo->id, bInfo->id) ? 1 : 0;
}

// Opens the output for the conversion of the open input: once, and emptied only after its
// identity shows it is neither the input nor a table this batch has written. A device has no
// identity and nothing to empty: it is written as it is, and no table is recorded for it.
// Gives Ok with *out open and ready, or the refusal with the output as it was (and gone again
// if this call created it).
ConvertResult openOutput(const char* outputPath,
                         FsFile in,
                         FsFileInfo* input,
                         WrittenTables* written,
                         FsFile* out) {
    bool created = false;
    if (!fsOpenForWriting(outputPath, out, &created)) {
        return ConvertResult::OutputOpenFailed;
    }
    FsFileInfo info;
    ConvertResult refusal = ConvertResult::Ok;
    if (!fsQueryOpenFile(*out, &info) || info.kind == FsKind::Folder) {
        refusal = ConvertResult::OutputOpenFailed;
    } else if (info.kind == FsKind::Device) {
        return ConvertResult::Ok;
    } else if (input->kind == FsKind::File && sameOpenFile(in, input, *out, &info) != 0) {
        refusal = ConvertResult::OutputOpenFailed;  // the input itself, or it cannot be told
    } else if (written != nullptr && !fsQueryVolume(*out, &info)) {
        refusal = ConvertResult::OutputOpenFailed;
    } else if (written != nullptr && isRecorded(*written, info.id)) {
        refusal = ConvertResult::AlreadyWritten;
    } else if (written != nullptr && written->count >= written->capacity) {
        refusal = ConvertResult::OutputOpenFailed;  // a table that could not be recorded
    } else if (!created && !fsEmptyOpenFile(*out)) {
        refusal = ConvertResult::OutputOpenFailed;  // a file created just now is empty already
    }
    if (refusal == ConvertResult::Ok) {
        if (written != nullptr) {
            written->ids[written->count++] = info.id;
        }
        return ConvertResult::Ok;
    }
    fsClose(*out);
    if (created) {
        fsRemoveFile(outputPath);
    }
    return refusal;
}

}  // namespace

ConvertResult convertFile(const char* inputPath,
                          const char* outputPath,
                          const char* separator,
                          WrittenTables* written) {
    FsFile in;
    if (!fsOpenForReading(inputPath, &in)) {
        return ConvertResult::InputOpenFailed;
    }
    // One query tells both whether the input is a folder and what its file index is.
    FsFileInfo input;
    if (!fsQueryOpenFile(in, &input)) {
        fsClose(in);
        return ConvertResult::OutputOpenFailed;
    }
    if (input.kind == FsKind::Folder) {
        fsClose(in);
        return ConvertResult::InputOpenFailed;
    }
    FsFile out;
    ConvertResult result = openOutput(outputPath, in, &input, written, &out);
    if (result != ConvertResult::Ok) {
        fsClose(in);
        return result;
    }
    result =
        convertStreams(ByteSource{readOpenFile, &in}, ByteSink{writeOpenFile, &out}, separator);
    if (!fsClose(out) && result != ConvertResult::ReadFailed) {
        result = ConvertResult::WriteFailed;
    }
    fsClose(in);
    return result;
}
