// The path operations on arbitrary bytes, UTF-8 or not. The input holds a folder text before its
// first NUL (cut to the longest folder text) and a dropped path after it (cut to the longest
// path the file-system seam takes).
// makeFolderChain is left out: it would create folders wherever the input points.
#include "fuzz/fuzz_common.h"
#include "outdir/outdir.h"
#include "text/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// The characters of s, by the walk every path rule takes.
std::vector<PathChar> charsOf(const char* s) {
    std::vector<PathChar> chars;
    for (const char* p = s; *p != '\0'; p += chars.back().length) {
        chars.push_back(pathCharAt(p));
        check(chars.back().length >= 1 && chars.back().length <= 4);
    }
    return chars;
}

void checkStrip(char* folder) {
    const std::string before(folder);
    stripTrailingSeparators(folder);
    const std::string after(folder);
    // Only trailing separators go: all of them, or all but the first after a character whose
    // Shift-JIS form ends in a lead byte.
    check(before.compare(0, after.size(), after) == 0);
    check(std::all_of(before.begin() + static_cast<std::ptrdiff_t>(after.size()), before.end(),
                      isSeparator));
    const std::size_t n = after.size();
    if (n > 0 && isSeparator(after[n - 1])) {
        const std::string head = after.substr(0, n - 1);
        const std::vector<PathChar> chars = charsOf(head.c_str());
        check(!chars.empty() && endsInLeadByte(chars.back().codePoint));
    }
    stripTrailingSeparators(folder);
    check(after == folder);
}

void checkBaseName(const char* path, const char* base) {
    const std::string whole(path);
    // The drive prefix, then the last component, then its last dot.
    std::size_t start = 0;
    if (!whole.empty()) {
        const PathChar first = pathCharAt(path);
        if (shiftJisWidth(first.codePoint) == 1 && whole.size() > first.length &&
            whole[first.length] == ':') {
            start = first.length + 1;
        }
    }
    const std::size_t separator = whole.find_last_of("\\/");
    if (separator != std::string::npos && separator >= start) {
        start = separator + 1;
    }
    const std::string name = whole.substr(start);
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    // The base name is the stem's longest run of whole characters at most kBaseNameMax wide.
    const std::string kept(base);
    check(stem.compare(0, kept.size(), kept) == 0);
    std::size_t width = 0;
    std::size_t at = 0;
    for (const PathChar& c : charsOf(stem.c_str())) {
        if (at == kept.size()) {
            check(width + shiftJisWidth(c.codePoint) > kBaseNameMax);
            break;
        }
        width += shiftJisWidth(c.codePoint);
        at += c.length;
        check(at <= kept.size());
    }
    check(at == kept.size() && width <= kBaseNameMax);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* nul = size > 0 ? std::memchr(bytes, '\0', size) : nullptr;
    const std::size_t split =
        nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes) : size;
    const std::size_t pathStart = nul != nullptr ? split + 1 : size;
    std::unique_ptr<char[]> folder = exactCopy(bytes, std::min(split, kFolderPathSize - 1));
    std::unique_ptr<char[]> path =
        exactCopy(bytes + pathStart, std::min(size - pathStart, kFsPathSize - 1));

    checkStrip(folder.get());

    // Heap buffers of exactly the declared sizes, so the sanitizer sees any write past them.
    std::unique_ptr<char[]> base(new char[kBaseNameSize]);
    baseNameOf(path.get(), *reinterpret_cast<char(*)[kBaseNameSize]>(base.get()));
    checkBaseName(path.get(), base.get());

    std::unique_ptr<char[]> out(new char[kOutputPathSize]);
    outputPathFor(folder.get(), path.get(), *reinterpret_cast<char(*)[kOutputPathSize]>(out.get()));
    const std::string expected = std::string(folder.get()) + "\\" + base.get() + "_csv.csv";
    check(expected.size() < kOutputPathSize);
    check(expected == out.get());
    return 0;
}
