// Fuzz target: a whole track list through convertTrackList, with the comma and the tab.
// The block reader is checked against a plain line reader that takes one byte at a time: both
// must give the same lines, and the tables written from them must be the same bytes, whatever
// the sizes the source hands the data out in (so lines and CR LF pairs fall across block ends).
// The tables are also checked against plain, byte-at-a-time rules for the header and the track
// lines. The reader's line scan (eight bytes at a time) must agree with a plain walk, and the
// note search, in a buffer of the text's exact size, with the plain one.
// Besides, what must hold for any input: every row ends in CR LF, no row is longer than its
// fields allow, there are no more rows than lines read, and memory sources are never overrun.
#include "convert/convert.h"
#include "convert/convert_internal.h"
#include "convert/lines_internal.h"
#include "fuzz/fuzz_common.h"
#include "text/sjis.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The plain reader: fgets in the Windows text manner, one byte at a time. A line gets an LF
// when a line end stopped it; a CR takes a directly following LF along; Ctrl-Z ends the input.
bool plainReadLine(const std::uint8_t* data,
                   std::size_t size,
                   std::size_t* pos,
                   bool* ended,
                   std::string* line) {
    line->clear();
    while (!*ended && line->size() < kPieceMax) {
        if (*pos == size || data[*pos] == 0x1A) {
            *ended = true;
            break;
        }
        const char c = static_cast<char>(data[(*pos)++]);
        if (c == '\n' || c == '\r') {
            if (c == '\r' && *pos < size && data[*pos] == '\n') {
                ++*pos;
            }
            *line += '\n';
            break;
        }
        *line += c;
    }
    return !line->empty();
}

// The plain track-list rules, written the obvious way over NUL-terminated strings, one byte at
// a time: the oracle for the row builder (byte searches, row templates, rows written into the
// block). Only isLeadByte comes from text/.

// What cutting the n bytes at s (a string that ends there) to whole characters within maxBytes
// keeps: a lead byte counts two bytes wide, and takes the next byte along when there is one.
std::size_t plainWholeChars(const std::string& s, std::size_t maxBytes) {
    if (s.size() < maxBytes) {
        return s.size();
    }
    std::size_t at = 0;
    while (at < s.size()) {
        const bool lead = isLeadByte(static_cast<unsigned char>(s[at]));
        if (at + (lead ? 2 : 1) > maxBytes) {
            break;
        }
        at += lead && at + 1 < s.size() ? 2u : 1u;
    }
    return at;
}

std::string plainField(const std::string& s, std::size_t maxBytes) {
    const std::string first = s.substr(0, maxBytes);
    return first.substr(0, plainWholeChars(first, maxBytes));
}

struct PlainHeader {
    std::string head;
    std::string tail;
};

PlainHeader plainHeader(std::string text) {
    if (!text.empty() && text[0] == '[') {
        text.erase(0, 1);
    }
    if (!text.empty() && text.back() == ']') {
        // Unless the "]" is the second byte of a two-byte character of the loose walk.
        std::size_t at = 0;
        while (at < text.size() - 1) {
            at +=
                isLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2u : 1u;
        }
        if (at == text.size() - 1) {
            text.pop_back();
        }
    }
    const std::size_t slash = text.rfind('/');
    if (slash == std::string::npos) {
        return PlainHeader{plainField(text, kHeadMax), std::string()};
    }
    return PlainHeader{plainField(text.substr(0, slash), kHeadMax),
                       plainField(text.substr(slash + 1), kTailMax)};
}

// The number token read as atoi does, wrapping around in 32 bits.
std::int32_t plainNumber(const std::string& token) {
    std::size_t i = 0;
    while (i < token.size() && token[i] >= 0x09 && token[i] <= 0x0D) {
        ++i;
    }
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    std::uint32_t value = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        value = value * 10u + static_cast<std::uint32_t>(token[i] - '0');
    }
    return static_cast<std::int32_t>(negative ? 0u - value : value);
}

// The note of a title text: after each full-width colon from kNoteStart on, the text behind the
// next space; 0x81 takes the byte after it along. False when no note was taken.
bool plainNote(const std::string& title, std::string* note) {
    const std::size_t len = title.size();
    bool hasNote = false;
    std::size_t i = kNoteStart;
    while (i < len) {
        const unsigned char b = static_cast<unsigned char>(title[i]);
        if (b == 0x81 && i + 1 < len && static_cast<unsigned char>(title[i + 1]) == 0x46) {
            std::size_t j = i + 2;
            while (j < len && title[j] != ' ') {
                ++j;
            }
            if (j + 1 >= len) {
                break;
            }
            *note = plainField(title.substr(j + 1), kNoteMax);
            hasNote = true;
            i = j + 2;
        } else if (b == 0x81 && i + 1 < len) {
            i += 2;
        } else {
            i += 1;
        }
    }
    return hasNote;
}

// The row of one track line's text, or nothing when it is no track line.
std::string plainRow(const std::string& line, const PlainHeader& header, const std::string& sep) {
    const std::size_t space = line.find(' ');
    if (space == std::string::npos || space + 1 == line.size() ||
        plainNumber(line.substr(0, space)) <= 0) {
        return std::string();
    }
    std::string title = line.substr(space + 1);
    const std::size_t len = title.size();
    std::string note;
    const bool hasNote = plainNote(title, &note);
    if (len > kTitleWidth && title[kTitleWidth] == ' ') {
        std::size_t k = kTitleWidth;
        while (k > 0 && title[k - 1] == ' ') {
            --k;
        }
        title.resize(k);
    }
    std::string row = plainField(title, kTitleWidth) + sep + header.tail + sep + header.head + sep +
                      sep + "-none-";
    if (hasNote) {
        row += sep + note;
    }
    return row + "\r\n";
}

// The table the plain reader's lines give under the plain rules: each line's text is what
// cutAtLineEnd leaves of it.
std::string plainTable(const std::uint8_t* data, std::size_t size, const char* sep, int* rc) {
    std::string table;
    std::size_t pos = 0;
    bool ended = false;
    std::string line;
    PlainHeader header;
    *rc = 1;
    while (plainReadLine(data, size, &pos, &ended, &line)) {
        std::unique_ptr<char[]> text = exactCopy(line.data(), line.size());
        cutAtLineEnd(text.get());
        if (*rc == 1) {
            header = plainHeader(text.get());
            *rc = 0;
        } else {
            table += plainRow(text.get(), header, sep);
        }
    }
    return table;
}

// The lines the block reader gives, in the plain reader's form.
std::vector<std::string> blockLines(ChoppedSource source) {
    static LineReader in;
    lineReaderInit(&in, ByteSource{readChopped, &source});
    std::vector<std::string> lines;
    Line line;
    while (lineReaderNext(&in, &line)) {
        check(line.length <= kPieceMax && line.textLength <= line.length);
        check(line.length > 0 || line.endedLine);
        const std::string bytes(line.bytes, line.length);
        check(bytes.find('\0') ==
              (line.textLength < line.length ? line.textLength : std::string::npos));
        lines.push_back(bytes + (line.endedLine ? "\n" : ""));
    }
    check(!in.failed && source.pos <= source.size);
    return lines;
}

std::vector<std::string> plainLines(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    bool ended = false;
    std::string line;
    while (plainReadLine(data, size, &pos, &ended, &line)) {
        lines.push_back(line);
    }
    return lines;
}

// Checks what holds for any table: rows that end in CR LF and fit their fields, and no more of
// them than lines read.
void checkTable(const std::string& table, const std::uint8_t* data, std::size_t size, int rc) {
    std::size_t rows = 0;
    std::size_t rowStart = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i] == '\n') {
            // A row's LF always comes as the second byte of CR LF.
            check(i > rowStart && table[i - 1] == '\r');
            check(i + 1 - rowStart <= kRowMax);
            ++rows;
            rowStart = i + 1;
        }
    }
    check(rowStart == table.size());  // the table ends with a whole row
    // Each read gives at most one line; the header line gives no row.
    std::size_t lineEnds = 0;
    for (std::size_t i = 0; i < size; ++i) {
        lineEnds += data[i] == '\n' || data[i] == '\r';
    }
    const std::size_t maxLines = lineEnds + size / kPieceMax + 1;
    check(rc == 1 ? table.empty() : rows + 1 <= maxLines);
}

void run(ChoppedSource source, const char* sep, const std::string& plain, int plainRc) {
    std::string table;
    static LineReader in;
    static LineWriter out;
    lineReaderInit(&in, ByteSource{readChopped, &source});
    lineWriterInit(&out, ByteSink{collect, &table});
    const int rc = convertTrackList(&in, &out, sep);
    check(lineWriterFlush(&out) && !in.failed && source.pos <= source.size);
    checkTable(table, source.data, source.size, rc);
    check(table == plain && rc == plainRc);
}

// Every scan of the reader gives what a plain walk over the bytes gives, from every start.
void checkScans(const std::uint8_t* data, std::size_t size) {
    for (std::size_t start = 0; start < size && start < 64; ++start) {
        const std::size_t n = size - start;
        LineScan plain{n, n};
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t c = data[start + i];
            if (c == '\n' || c == '\r' || c == 0x1A) {
                plain.stop = i;
                break;
            }
            if (c == '\0' && plain.nul == n) {
                plain.nul = i;
            }
        }
        if (plain.nul > plain.stop) {
            plain.nul = plain.stop;
        }
        const LineScan scan = scanLine(data + start, n);
        check(scan.stop == plain.stop && scan.nul == plain.nul);
    }
}

// The note search gives what the plain one gives, for every start of the data as a title text,
// in a buffer of its exact size.
void checkNotes(const std::uint8_t* data, std::size_t size) {
    for (std::size_t start = 0; start < size && start < 64; ++start) {
        const std::size_t n =
            size - start < kNoteStart + 2 * kNoteMax ? size - start : kNoteStart + 2 * kNoteMax;
        const std::unique_ptr<char[]> text(new char[n]);
        std::memcpy(text.get(), data + start, n);
        std::size_t noteStart = 0;
        const long noteLen = findNote(text.get(), n, &noteStart);
        std::string plain;
        if (plainNote(std::string(text.get(), n), &plain)) {
            check(noteLen >= 0 &&
                  std::string(text.get() + noteStart, static_cast<std::size_t>(noteLen)) == plain);
        } else {
            check(noteLen == -1);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    checkScans(data, size);
    checkNotes(data, size);
    const std::vector<std::string> lines = plainLines(data, size);
    for (const char* sep : {",", "\t"}) {
        int plainRc = -1;
        const std::string plain = plainTable(data, size, sep, &plainRc);
        for (const Chop chop : {Chop::WholeBlocks, Chop::ByteByByte, Chop::ByTheData}) {
            const ChoppedSource source{data, size, 0, chop, 0};
            check(blockLines(source) == lines);
            run(source, sep, plain, plainRc);
        }
    }
    return 0;
}
