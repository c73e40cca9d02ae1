// The Windows text conventions of the line reader and writer, and what happens when a source or
// sink fails.
#include "convert/convert.h"
#include "convert/lines.h"
#include "convert/lines_internal.h"
#include "tests/testutil.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A source that hands out at most `chunk` bytes per read and fails once `failAt` bytes are gone.
struct TestSource {
    std::string data;
    std::size_t pos = 0;
    std::size_t chunk = 1u << 20;
    std::size_t failAt = std::string::npos;
};

std::size_t readTest(void* handle, unsigned char* dst, std::size_t cap, bool* failed) {
    TestSource* s = static_cast<TestSource*>(handle);
    if (s->pos >= s->failAt) {
        *failed = true;
        return 0;
    }
    std::size_t n = std::min({cap, s->chunk, s->data.size() - s->pos, s->failAt - s->pos});
    std::memcpy(dst, s->data.data() + s->pos, n);
    s->pos += n;
    return n;
}

// A sink that keeps what it is given and fails every write once `failAfter` writes went well.
struct TestSink {
    std::string data;
    std::size_t writes = 0;
    std::size_t failAfter = std::string::npos;
};

bool writeTest(void* handle, const unsigned char* src, std::size_t len) {
    TestSink* s = static_cast<TestSink*>(handle);
    if (s->writes++ >= s->failAfter) {
        return false;
    }
    s->data.append(reinterpret_cast<const char*>(src), len);
    return true;
}

// Every line the reader gives for data, as fgets would store it: its bytes and, when a line end
// stopped the read, one LF.
std::vector<std::string> lines(const std::string& data, std::size_t chunk = 1u << 20) {
    TestSource source;
    source.data = data;
    source.chunk = chunk;
    static LineReader in;
    lineReaderInit(&in, ByteSource{readTest, &source});
    std::vector<std::string> out;
    Line line;
    while (lineReaderNext(&in, &line)) {
        out.emplace_back(std::string(line.bytes, line.length) + (line.endedLine ? "\n" : ""));
        const std::size_t nul = out.back().find('\0');
        EXPECT_EQ(line.textLength, std::min(nul, line.length)) << showBytes(out.back());
    }
    EXPECT_FALSE(in.failed);
    return out;
}

using Lines = std::vector<std::string>;

TEST(LineReader, LineEndsInTheWindowsManner) {
    struct Case {
        std::string data;
        Lines expected;
    };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a\n", "b\n"}},
        {"a\nb", {"a\n", "b"}},
        {"a\rb\rc", {"a\n", "b\n", "c"}},  // a lone CR ends a line like LF
        {"a\r\rb", {"a\n", "\n", "b"}},
        {"a\r\r\nb", {"a\n", "\n", "b"}},
        {"a\x1A"
         "b\r\nc",
         {"a"}},  // Ctrl-Z ends the input
        {"\x1A"
         "abc",
         {}},
        {"a\r\x1A"
         "b",
         {"a\n"}},
        {std::string("a\0b\n", 4), {std::string("a\0b\n", 4)}},  // NULs are data here
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lines(c.data), c.expected) << showBytes(c.data);
        // Delivered a byte at a time, every CR LF pair straddles two reads of the source.
        EXPECT_EQ(lines(c.data, 1), c.expected) << showBytes(c.data);
    }
}

TEST(LineReader, AtMost1999BytesPerRead) {
    const std::string a(1999, 'a');
    const std::string b(501, 'b');
    EXPECT_EQ(lines(a + b + "\r\n"), (Lines{a, b + "\n"}));
    // A CR LF pair right after the limit arrives as an empty line of its own.
    EXPECT_EQ(lines(a + "\r\nx"), (Lines{a, "\n", "x"}));
    // One byte shorter: the pair is the line's end and straddles nothing.
    const std::string c(1998, 'c');
    EXPECT_EQ(lines(c + "\r\nx"), (Lines{c + "\n", "x"}));
    EXPECT_EQ(lines(c + "\r\nx", 7), (Lines{c + "\n", "x"}));
}

TEST(LineReader, PairsStraddlingTheBlockStayOnePair) {
    // The CR is the last byte of the source's first read, its LF the first of the next.
    std::string data;
    while (data.size() + 100 < kBlockSize) {
        data += std::string(98, 'x') + "\r\n";
    }
    const std::size_t filler = kBlockSize - 1 - data.size();
    data += std::string(filler, 'y') + "\r\nz";
    const Lines got = lines(data, kBlockSize);
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[got.size() - 2], std::string(filler, 'y') + "\n");
    EXPECT_EQ(got.back(), "z");
}

TEST(LineReader, LinesAcrossManyBlocks) {
    // Lines short and long, ended in every way, over several blocks: lines and CR LF pairs fall
    // across the ends of the source's reads, and a line begun late in the block is moved to its
    // front while it is read. A line of L bytes arrives as L / 1999 full pieces and the rest
    // with its line end.
    const std::size_t lengths[] = {0, 1, 7, 98, 1997, 1998, 1999, 2000, 3998, 4500, 61};
    const char* const ends[] = {"\r\n", "\n", "\r"};  // a lone CR is never followed by LF here
    std::string data;
    Lines expected;
    for (std::size_t i = 0; data.size() < 3 * kBlockSize + 5000; ++i) {
        const std::size_t len = lengths[i % 11];
        const std::string text(len, static_cast<char>('a' + i % 26));
        data += text + ends[i % 3];
        for (std::size_t k = 0; k < len / kPieceMax; ++k) {
            expected.push_back(text.substr(k * kPieceMax, kPieceMax));
        }
        expected.push_back(text.substr(len - len % kPieceMax) + "\n");
    }
    for (const std::size_t chunk :
         {std::size_t{1} << 20, kBlockSize, std::size_t{4093}, std::size_t{1}}) {
        EXPECT_EQ(lines(data, chunk), expected) << chunk;
    }
}

// A sink that keeps what it is given and where each write ended.
struct Recorder {
    std::string data;
    std::vector<std::size_t> writeEnds;
};

bool record(void* handle, const unsigned char* src, std::size_t len) {
    Recorder* r = static_cast<Recorder*>(handle);
    r->data.append(reinterpret_cast<const char*>(src), len);
    r->writeEnds.push_back(r->data.size());
    return true;
}

TEST(LineWriter, RowsGoOutInWholeBlocks) {
    // Rows of many sizes, each put straight into the block: every write to the sink is at most
    // one block, no row is split between two writes, and the bytes arrive as they were put.
    Recorder sink;
    static LineWriter out;
    lineWriterInit(&out, ByteSink{record, &sink});
    std::string expected;
    std::vector<std::size_t> rowEnds;
    for (std::size_t i = 0; expected.size() < 3 * kBlockSize; ++i) {
        const std::string row(1 + (i * 37) % 311, static_cast<char>('a' + i % 26));
        std::memcpy(lineWriterRoom(&out, row.size()), row.data(), row.size());
        lineWriterCommit(&out, row.size());
        expected += row;
        rowEnds.push_back(expected.size());
    }
    ASSERT_TRUE(lineWriterFlush(&out));
    EXPECT_EQ(sink.data, expected);
    ASSERT_GE(sink.writeEnds.size(), 3u);
    std::size_t last = 0;
    for (const std::size_t end : sink.writeEnds) {
        EXPECT_LE(end - last, kBlockSize);
        EXPECT_TRUE(std::binary_search(rowEnds.begin(), rowEnds.end(), end)) << end;
        last = end;
    }
}

// The outcome of a conversion whose source or sink fails at a given point, and the rows the
// sink kept. A read that fails is judged before a write that fails, before an empty input.
TEST(StreamFailures, EachFailureIsReportedAndEarlierRowsStay) {
    const std::string three = "[H/T]\r\n1 one\r\n2 two\r\n3 three\r\n";
    const std::string twoRows = "one,T,H,,-none-\r\ntwo,T,H,,-none-\r\n";
    // A table larger than the writer's block, so writes fail both mid-way and at the flush.
    std::string large = "[H/T]\r\n";
    for (int i = 1; large.size() < 3 * kBlockSize; ++i) {
        large += std::to_string(i) + " title\r\n";
    }
    const std::string threeRows = twoRows + "three,T,H,,-none-\r\n";
    const std::string empty;
    const std::size_t never = std::string::npos;
    struct Case {
        const char* what;
        const std::string& data;
        std::size_t readFailsAt;  // the source's byte where reading fails, or never
        std::size_t chunk;        // the most bytes one read gives
        std::size_t writesKept;   // the sink's writes that go well before every later one fails
        ConvertResult result;
        const char* rows;  // what the sink holds at the end, or null where it does not matter
    };
    const std::size_t third = three.find("3 three");
    const Case cases[] = {
        {"read fails before the third line", three, third, 3, never, ConvertResult::ReadFailed,
         twoRows.c_str()},
        {"read fails within the third line", three, third + 3, 3, never, ConvertResult::ReadFailed,
         twoRows.c_str()},
        {"read fails before the first line", three, 0, 1u << 20, never, ConvertResult::ReadFailed,
         ""},
        {"every write fails", large, never, 1u << 20, 0, ConvertResult::WriteFailed, nullptr},
        {"the flush fails", large, never, 1u << 20, 1, ConvertResult::WriteFailed, nullptr},
        {"a read failure outranks a write failure", large, 100, 1u << 20, 0,
         ConvertResult::ReadFailed, nullptr},
        {"nothing fails", three, never, 1u << 20, never, ConvertResult::Ok, threeRows.c_str()},
        {"an empty list", empty, never, 1u << 20, never, ConvertResult::EmptyInput, ""},
    };
    for (const Case& c : cases) {
        TestSource source;
        source.data = c.data;
        source.failAt = c.readFailsAt;
        source.chunk = c.chunk;
        TestSink sink;
        sink.failAfter = c.writesKept;
        EXPECT_EQ(convertStreams(ByteSource{readTest, &source}, ByteSink{writeTest, &sink}, ","),
                  c.result)
            << c.what;
        if (c.rows != nullptr) {
            EXPECT_EQ(sink.data, c.rows) << c.what;
        }
    }
}

}  // namespace
