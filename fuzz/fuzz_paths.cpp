// The path operations on arbitrary bytes. The input holds a folder text before its first NUL
// (cut to the longest folder text) and a dropped path after it (cut to the drop's limit).
// makeFolderChain is left out: it would create folders wherever the input points.
#include "fuzz/fuzz_common.h"
#include "outdir/outdir.h"
#include "text/sjis.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

void checkStrip(char* folder) {
    const std::string before(folder);
    stripTrailingSeparators(folder);
    const std::string after(folder);
    // Only trailing separators go, and the walk stops only at a non-separator or after a lead
    // byte.
    check(before.compare(0, after.size(), after) == 0);
    check(std::all_of(before.begin() + static_cast<std::ptrdiff_t>(after.size()), before.end(),
                      isSeparator));
    const std::size_t n = after.size();
    check(n == 0 || !isSeparator(after[n - 1]) ||
          (n >= 2 && isLeadByte(static_cast<unsigned char>(after[n - 2]))));
    stripTrailingSeparators(folder);
    check(after == folder);
}

// True when no character of the loose walk over s begins with a byte that wanted() accepts.
template <typename Wanted>
bool noCharStartsWith(const char* s, Wanted wanted) {
    for (const char* p = s; *p != '\0'; p += looseCharLength(p)) {
        if (wanted(*p)) {
            return false;
        }
    }
    return true;
}

bool isDot(char c) {
    return c == '.';
}

// True when the base name of length bytes found at pos of rest (the path after any drive prefix)
// begins the last component and ends at the path's end, at that component's last dot or at the cut.
bool baseNameFits(const char* rest, std::size_t pos, std::size_t length) {
    const bool startsComponent =
        pos == 0 || (isSeparator(rest[pos - 1]) && charStartsAt(rest, pos - 1));
    if (!startsComponent || !noCharStartsWith(rest + pos, isSeparator)) {
        return false;
    }
    const char after = rest[pos + length];
    if (after == '\0' || length + 1 >= kBaseNameMax) {
        return true;
    }
    return after == '.' && charStartsAt(rest + pos, length) &&
           noCharStartsWith(rest + pos + length + 1, isDot);
}

void checkBaseName(const char* path, const char* base) {
    const std::size_t length = std::strlen(base);
    check(length <= kBaseNameMax);
    check(noCharStartsWith(base, isSeparator));
    const char* rest = path[0] != '\0' && path[1] == ':' ? path + 2 : path;
    const std::string whole(rest);
    bool placed = false;
    for (std::size_t pos = whole.find(base); pos != std::string::npos && !placed;
         pos = whole.find(base, pos + 1)) {
        placed = baseNameFits(rest, pos, length);
    }
    check(placed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* nul = size > 0 ? std::memchr(bytes, '\0', size) : nullptr;
    const std::size_t split =
        nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes) : size;
    const std::size_t pathStart = nul != nullptr ? split + 1 : size;
    std::unique_ptr<char[]> folder = exactCopy(bytes, std::min(split, kFolderTextMax));
    std::unique_ptr<char[]> path =
        exactCopy(bytes + pathStart, std::min(size - pathStart, kDroppedPathMax));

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
