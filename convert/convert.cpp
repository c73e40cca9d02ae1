#include "convert/convert.h"

#include "convert/utf8.h"
#include "platform/fs.h"
#include "text/sjis.h"

#include <cstdint>
#include <cstring>

// The per-line code is small and runs once per line: taken into its caller it costs no call,
// no saved registers and no stack, which on short lines is a good part of the work.
#if defined(_MSC_VER)
#define VANDREL_HOT_INLINE __forceinline
#elif defined(__GNUC__)
#define VANDREL_HOT_INLINE inline __attribute__((always_inline))
#else
#define VANDREL_HOT_INLINE inline
#endif

namespace {

// The length kept of the len bytes at s for a field of at most maxBytes: whole characters.
std::size_t fieldLength(const char* s, std::size_t len, std::size_t maxBytes) {
    return wholeCharsLength(s, len < maxBytes ? len : maxBytes, maxBytes);
}

char* put(char* at, const char* s, std::size_t len) {
    std::memcpy(at, s, len);
    return at + len;
}

// put for the short fields of a row, in moves of fixed size (which overlap where len is no
// multiple of them) rather than a call; reads and writes only the len bytes.
VANDREL_HOT_INLINE char* putShort(char* at, const char* s, std::size_t len) {
    if (len >= 16) {
        for (std::size_t i = 0; i + 16 < len; i += 16) {
            std::memcpy(at + i, s + i, 16);
        }
        std::memcpy(at + len - 16, s + len - 16, 16);
    } else if (len >= 8) {
        std::memcpy(at, s, 8);
        std::memcpy(at + len - 8, s + len - 8, 8);
    } else if (len >= 4) {
        std::memcpy(at, s, 4);
        std::memcpy(at + len - 4, s + len - 4, 4);
    } else if (len > 0) {
        at[0] = s[0];
        at[len / 2] = s[len / 2];
        at[len - 1] = s[len - 1];
    }
    return at + len;
}

}  // namespace

void readHeaderLine(const char* line, std::size_t len, const char* separator, RowTemplate* rows) {
    const char* text = line;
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
    const std::size_t headKept = fieldLength(text, headLen, kHeadMax);
    const std::size_t tailKept = fieldLength(text + tailStart, len - tailStart, kTailMax);

    std::size_t sepLen = 0;
    std::memset(rows->separator, 0, sizeof rows->separator);
    while (sepLen < kSeparatorMax && separator[sepLen] != '\0') {
        rows->separator[sepLen] = separator[sepLen];
        ++sepLen;
    }
    rows->separatorLen = sepLen;
    // tail, head, an empty column and the fixed text, each after a separator; the bytes after
    // them are copied along with a short middle and are set too
    std::memset(rows->middle, 0, sizeof rows->middle);
    char* at = rows->middle;
    at = put(at, rows->separator, sepLen);
    at = put(at, text + tailStart, tailKept);
    at = put(at, rows->separator, sepLen);
    at = put(at, text, headKept);
    at = put(at, rows->separator, sepLen);
    at = put(at, rows->separator, sepLen);
    at = put(at, "-none-", 6);
    rows->middleLen = static_cast<std::size_t>(at - rows->middle);
}

namespace {

#ifdef VANDREL_SCAN_SSE2
// One bit per byte of the sixteen at p that equals b.
inline std::uint64_t byteMask(const char* p, __m128i b) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, b)));
}
#endif

// Reads a run of at most seven decimal digits at p from one eight-byte word, where the word is
// there to read and the machine is little-endian: *count gets the run's length and *value a
// value of the same sign as the digits' (their count keeps it far below any wrap-around).
// False when it cannot tell (no word to read, or eight digits in a row): the caller reads on
// digit by digit.
VANDREL_HOT_INLINE bool leadingDigits(const unsigned char* p,
                                      const unsigned char* end,
                                      std::size_t* count,
                                      std::uint32_t* value) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && defined(__GNUC__)
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x80 * kOnes;
    if (end - p < 8) {
        return false;
    }
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    // Per byte, without carries between bytes: at least 0x30, at least 0x3A, below 0x80.
    const std::uint64_t low = word & ~kHigh;
    const std::uint64_t digitFlags = (low + 0x50 * kOnes) & ~(low + 0x46 * kOnes) & ~word & kHigh;
    const std::uint64_t others = ~digitFlags & kHigh;
    if (others == 0) {
        return false;
    }
    const std::size_t n = static_cast<std::size_t>(__builtin_ctzll(others)) / 8;
    const std::uint64_t run = n == 0 ? 0 : (~std::uint64_t{0} >> (64 - 8 * n));
    *count = n;
    *value = ((word ^ 0x30 * kOnes) & run) != 0 ? 1u : 0u;
    return true;
#else
    (void)p;
    (void)end;
    (void)count;
    (void)value;
    return false;
#endif
}

// The number token at the start of the len bytes at line, read like atoi, wrapping around in
// 32 bits; only its sign matters. *stop is where the reading ended: the first byte after the
// leading white space, the sign and the digits.
VANDREL_HOT_INLINE std::int32_t trackNumber(const char* line, std::size_t len, std::size_t* stop) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line);
    const unsigned char* const end = p + len;
    std::uint32_t value = 0;
    std::size_t digits = 0;
    // Most lines begin with a digit other than 0: no white space or sign to pass, and a value
    // that is not zero, so a run the word reads whole is positive and only its end is wanted.
    if (len > 0 && static_cast<unsigned>(*p - '1') < 9 && leadingDigits(p, end, &digits, &value)) {
        *stop = digits;
        return 1;
    }
    while (p < end && *p >= 0x09 && *p <= 0x0D) {
        ++p;
    }
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (leadingDigits(p, end, &digits, &value)) {
        p += digits;
    } else {
        for (; p < end; ++p) {
            const std::uint32_t digit = static_cast<std::uint32_t>(*p) - '0';
            if (digit > 9) {
                break;
            }
            value = value * 10u + digit;
        }
    }
    if (negative) {
        value = 0u - value;
    }
    *stop = static_cast<std::size_t>(p - reinterpret_cast<const unsigned char*>(line));
    return static_cast<std::int32_t>(value);
}

// The index of the first byte b in text[from..len), or len. The tail of a line is short:
// sixteen bytes at a time with SSE2, then eight in plain integers, are quicker there than a
// search call.
std::size_t findByte(const char* text, std::size_t from, std::size_t len, unsigned char b) {
    std::size_t i = from;
#ifdef VANDREL_SCAN_SSE2
    const __m128i wanted = _mm_set1_epi8(static_cast<char>(b));
    for (; i + 16 <= len; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        const unsigned mask =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
        if (mask != 0) {
            return i + lowestSetBit(mask);
        }
    }
    if (i < len && len >= 16) {
        // The last sixteen bytes of the text, of which those before i were looked at already.
        const std::size_t last = len - 16;
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + last));
        const unsigned mask =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted))) &
            (~0u << (i - last));
        return mask != 0 ? last + lowestSetBit(mask) : len;
    }
#endif
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && defined(__GNUC__)
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    for (; i + 8 <= len; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, 8);
        word ^= b * kOnes;
        // The first zero byte's flag is exact: a borrow only starts at a zero byte.
        const std::uint64_t zeros = (word - kOnes) & ~word & 0x80 * kOnes;
        if (zeros != 0) {
            return i + static_cast<std::size_t>(__builtin_ctzll(zeros)) / 8;
        }
    }
#endif
    while (i < len && static_cast<unsigned char>(text[i]) != b) {
        ++i;
    }
    return i;
}

}  // namespace

long findNoteBySearch(const char* text, std::size_t len, std::size_t* start) {
    long found = -1;
    std::size_t i = kNoteStart;
    while (i < len) {
        // Every byte but 0x81 steps one byte on, so the scan goes straight to the next 0x81.
        i = findByte(text, i, len, kFullWidthColonLead);
        if (i + 1 >= len) {
            break;
        }
        if (static_cast<unsigned char>(text[i + 1]) != kFullWidthColonTrail) {
            i += 2;  // 0x81 pairs with the byte after it
            continue;
        }
        const std::size_t j = findByte(text, i + 2, len, ' ');
        if (j + 1 >= len) {
            break;  // no space, or the space is the last byte
        }
        *start = j + 1;
        found = static_cast<long>(fieldLength(text + j + 1, len - j - 1, kNoteMax));
        i = j + 2;
    }
    return found;
}

#ifdef VANDREL_SCAN_SSE2
namespace {

// findNoteBySearch for a tail of at most 64 bytes after kNoteStart: the tail's 0x81 bytes and
// spaces are found once, as bits of two words, and the search steps from bit to bit.
VANDREL_HOT_INLINE long findNoteInWindow(const char* text, std::size_t len, std::size_t* start) {
    // Two or four vectors that end with the text and begin at or before kNoteStart, and within
    // the text (it is longer than kNoteStart, and longer than 81 bytes for four). A tail of
    // most lines fits two: their count hardly ever changes from line to line, so the branch on
    // it is well predicted.
    const std::size_t size = len - kNoteStart <= 32 ? 32 : 64;
    const std::size_t base = len - size;
    const __m128i colonLeads = _mm_set1_epi8(static_cast<char>(kFullWidthColonLead));
    const __m128i spaces = _mm_set1_epi8(' ');
    std::uint64_t leadBits =
        byteMask(text + base, colonLeads) | byteMask(text + base + 16, colonLeads) << 16;
    std::uint64_t spaceBits = byteMask(text + base, spaces) | byteMask(text + base + 16, spaces)
                                                                  << 16;
    if (size == 64) {
        leadBits |= byteMask(text + base + 32, colonLeads) << 32 |
                    byteMask(text + base + 48, colonLeads) << 48;
        spaceBits |= byteMask(text + base + 32, spaces) << 32 | byteMask(text + base + 48, spaces)
                                                                    << 48;
    }
    // The bits above the single bit of one and above the bit after it: where the search goes on
    // after a two-byte pair that begins there. A pair at the window's top leaves none.
    const auto afterPair = [](std::uint64_t one) { return ~((one << 2) - 1); };
    long found = -1;
    std::uint64_t leads = leadBits & (~std::uint64_t{0} << (kNoteStart - base));
    while (leads != 0) {
        const std::uint64_t lead = leads & (0 - leads);
        const std::size_t i = base + lowestSetBit(lead);
        if (i + 1 >= len) {
            break;
        }
        if (static_cast<unsigned char>(text[i + 1]) != kFullWidthColonTrail) {
            leads &= afterPair(lead);  // 0x81 pairs with the byte after it
            continue;
        }
        const std::uint64_t spacesAfter = spaceBits & afterPair(lead);
        if (spacesAfter == 0) {
            break;
        }
        const std::uint64_t space = spacesAfter & (0 - spacesAfter);
        const std::size_t j = base + lowestSetBit(space);
        if (j + 1 >= len) {
            break;  // the space is the last byte
        }
        *start = j + 1;
        found = static_cast<long>(fieldLength(text + j + 1, len - j - 1, kNoteMax));
        leads &= afterPair(space);
    }
    return found;
}

}  // namespace
#endif

namespace {

// findNote, for the row's code to take in.
VANDREL_HOT_INLINE long findNoteHere(const char* text, std::size_t len, std::size_t* start) {
    if (len <= kNoteStart) {
        return -1;
    }
#ifdef VANDREL_SCAN_SSE2
    if (len - kNoteStart <= 64) {
        return findNoteInWindow(text, len, start);
    }
#endif
    return findNoteBySearch(text, len, start);
}

}  // namespace

long findNote(const char* text, std::size_t len, std::size_t* start) {
    return findNoteHere(text, len, start);
}

namespace {

#ifndef VANDREL_SCAN_SSE2
// How many of the eight bytes at p, not all spaces, are spaces at their end.
std::size_t trailingSpaces(const char* p) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // In a little-endian word the last byte in memory is the highest.
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    return static_cast<std::size_t>(__builtin_clzll(word ^ 0x2020202020202020u)) / 8;
#else
    std::size_t n = 0;
    while (n < 8 && p[7 - n] == ' ') {
        ++n;
    }
    return n;
#endif
}
#endif

// Gives the length of the title that is written of the title text's len bytes.
VANDREL_HOT_INLINE std::size_t titleLength(const char* title, std::size_t len) {
    // The padding before the column gap goes; spaces inside a full field stay.
    if (len > kTitleWidth && title[kTitleWidth] == ' ') {
#ifdef VANDREL_SCAN_SSE2
        static_assert(kTitleWidth == 48, "the field is three vectors wide");
        const __m128i spaces = _mm_set1_epi8(' ');
        const std::uint64_t others =
            ~(byteMask(title, spaces) | byteMask(title + 16, spaces) << 16 |
              byteMask(title + 32, spaces) << 32) &
            0xFFFFFFFFFFFFu;
        if (others == 0) {
            return 0;
        }
        len = highestSetBit(others) + 1;
#else
        static const char kEightSpaces[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
        std::size_t k = kTitleWidth;
        // Padding is long and frequent: step over it eight bytes at a time.
        while (k >= 8 && std::memcmp(title + k - 8, kEightSpaces, 8) == 0) {
            k -= 8;
        }
        if (k >= 8) {
            k -= trailingSpaces(title + k - 8);
        } else {
            while (k > 0 && title[k - 1] == ' ') {
                --k;
            }
        }
        len = k;
#endif
    }
    return wholeCharsLength(title, len, kTitleWidth);
}

// Each field is cut to its limit before it gets here, so a row always fits kRowMax bytes.
static_assert(kRowMax <= kBlockSize, "a row must fit the writer's block whole");
static_assert(kTitleWidth + sizeof(RowTemplate::middle) + kSeparatorMax + kNoteMax + 2 <= kRowMax,
              "the longest row must fit kRowMax bytes");

// The middle columns of most headers are this short.
constexpr std::size_t kShortMiddle = 32;
static_assert(kShortMiddle <= sizeof(RowTemplate::middle), "a short middle is copied whole");
static_assert(kTitleWidth + kShortMiddle <= kRowMax, "the fixed-size copies fit the row's room");

// No field holds an LF (a line ends there), so the row's own end is its only line end and is
// written as CR LF here.
VANDREL_HOT_INLINE void writeRow(LineWriter* out,
                                 const char* title,
                                 std::size_t titleTextLen,
                                 std::size_t titleLen,
                                 const RowTemplate& rows,
                                 const char* note,
                                 long noteLen) {
    char* const row = lineWriterRoom(out, kRowMax);
    // Fixed-size copies are a few moves where a copy of any length is a call: a padded title
    // has all kTitleWidth bytes to read, and the row's room takes the bytes copied beyond the
    // field, which the next field overwrites.
    char* at = row;
    if (titleTextLen >= kTitleWidth) {
        std::memcpy(at, title, kTitleWidth);
        at += titleLen;
    } else {
        at = put(at, title, titleLen);
    }
    if (rows.middleLen <= kShortMiddle) {
        std::memcpy(at, rows.middle, kShortMiddle);
        at += rows.middleLen;
    } else {
        at = put(at, rows.middle, rows.middleLen);
    }
    if (noteLen >= 0) {
        static_assert(kSeparatorMax == 1, "the separator is one byte or none");
        *at = rows.separator[0];
        at += rows.separatorLen;
        at = putShort(at, note, static_cast<std::size_t>(noteLen));
    }
    std::memcpy(at, "\r\n", 2);
    at += 2;
    lineWriterCommit(out, static_cast<std::size_t>(at - row));
}

VANDREL_HOT_INLINE void convertLine(const char* line,
                                    std::size_t len,
                                    const RowTemplate& rows,
                                    LineWriter* out) {
    // The number token ends at the first space. No byte that its reading takes is a space, so
    // the search for that space goes on where the reading stopped.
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
    const long noteLen = findNoteHere(title, titleTextLen, &noteStart);
    writeRow(out, title, titleTextLen, titleLength(title, titleTextLen), rows, title + noteStart,
             noteLen);
}

}  // namespace

void convertTrackLine(const char* line, std::size_t len, const RowTemplate& rows, LineWriter* out) {
    convertLine(line, len, rows, out);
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
        convertLine(line.bytes, line.textLength, rows, out);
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
                          WrittenTables* written,
                          TextRefusal* refusal) {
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
    // How a list is read is decided from all of it before the output is touched. A device has
    // no start to go back to and is read as Shift-JIS.
    ByteSource source{readOpenFile, &in};
    ListEncoding encoding = {};
    if (input.kind == FsKind::File) {
        encoding = scanListEncoding(source);
        if (encoding.failed || !fsRewind(in)) {
            fsClose(in);
            return ConvertResult::ReadFailed;
        }
        if (encoding.unrepresentable) {
            if (refusal != nullptr) {
                *refusal = TextRefusal{encoding.line, encoding.codePoint};
            }
            fsClose(in);
            return ConvertResult::NotShiftJisText;
        }
    }
    FsFile out;
    ConvertResult result = openOutput(outputPath, in, &input, written, &out);
    if (result != ConvertResult::Ok) {
        fsClose(in);
        return result;
    }
    Utf8Reader utf8;
    if (encoding.utf8) {
        source = shiftJisFromUtf8(&utf8, source);
    }
    result = convertStreams(source, ByteSink{writeOpenFile, &out}, separator);
    if (!fsClose(out) && result != ConvertResult::ReadFailed) {
        result = ConvertResult::WriteFailed;
    }
    fsClose(in);
    return result;
}
