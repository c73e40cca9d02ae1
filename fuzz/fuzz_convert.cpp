// Fuzz target: a whole track list through convertTrackList, with the comma and the tab.
// Checks what must hold for any input: every row ends in CR LF, no row is longer than its
// fields allow, there are no more rows than lines read, and memory sources are never overrun.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "convert/convert.h"

namespace {

struct Table {
    std::size_t len;
    std::size_t rows;
    std::size_t longestRow;
    std::size_t rowStart;
    unsigned char last;
};

bool collect(void* handle, const unsigned char* src, std::size_t len) {
    Table* t = static_cast<Table*>(handle);
    for (std::size_t i = 0; i < len; ++i) {
        const unsigned char c = src[i];
        if (c == '\n') {
            // A row's LF always comes as the second byte of CR LF.
            if (t->len == t->rowStart || t->last != '\r') {
                std::abort();
            }
            const std::size_t rowLen = t->len + 1 - t->rowStart;
            if (rowLen > t->longestRow) {
                t->longestRow = rowLen;
            }
            ++t->rows;
            t->rowStart = t->len + 1;
        }
        t->last = c;
        ++t->len;
    }
    return true;
}

Table gTable;
TextIn gIn;
TextOut gOut;

void run(const std::uint8_t* data, std::size_t size, const char* sep) {
    MemoryBytes bytes{data, size, 0};
    gTable = Table{};
    textInInit(&gIn, memorySource(&bytes));
    textOutInit(&gOut, ByteSink{collect, &gTable});
    const int rc = convertTrackList(&gIn, &gOut, sep);
    if (!textOutFlush(&gOut) || gIn.failed || bytes.pos > size) {
        std::abort();
    }
    if (gTable.rowStart != gTable.len) {
        std::abort();  // the table ends with a whole row
    }
    // Each read gives at most one line; the header line gives no row.
    std::size_t lfs = 0;
    for (std::size_t i = 0; i < size; ++i) {
        lfs += data[i] == '\n' || data[i] == '\r';
    }
    const std::size_t maxLines = lfs + size / (kLineLimit - 1) + 1;
    if (rc == 1 ? gTable.len != 0 : gTable.rows + 1 > maxLines) {
        std::abort();
    }
    // title, tail, head, "-none-", note, five separators and CR LF
    const std::size_t maxRow = kTitleWidth + kTailMax + kHeadMax + 6 + kNoteMax + 5 + 2;
    if (gTable.longestRow > maxRow) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    run(data, size, ",");
    run(data, size, "\t");
    return 0;
}
