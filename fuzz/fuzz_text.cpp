// Fuzz target: the Shift-JIS byte rules on arbitrary bytes. Each walk must end at the NUL
// without stepping past it, and each cut must leave a prefix that is no longer than asked, the
// same whether the string ends in a NUL or at a length.
#include "fuzz/fuzz_common.h"
#include "text/sjis.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte chooses a cut limit; the rest is the string.
    const std::size_t limit = data[0];
    std::vector<char> s(data + 1, data + size);
    s.push_back('\0');
    const std::size_t len = std::strlen(s.data());

    std::size_t walked = 0;
    for (const char* p = s.data(); *p != '\0'; p = nextChar(p)) {
        ++walked;
        check(p < s.data() + len);
    }
    check(charCount(s.data()) <= len && walked <= len);

    std::vector<char> cut = s;
    cutAtLineEnd(cut.data());
    const std::size_t cutLen = std::strlen(cut.data());
    check(cutLen <= len && std::memcmp(cut.data(), s.data(), cutLen) == 0);
    for (const char* p = cut.data(); *p != '\0'; p = nextChar(p)) {
        check(*p != '\r' && *p != '\n');
    }

    // The cut over the bytes alone, with no NUL after them to stop the walk.
    std::unique_ptr<char[]> bare(new char[len]);
    std::memcpy(bare.get(), s.data(), len);
    const std::size_t kept = wholeCharsLength(bare.get(), len, limit);
    check(kept <= limit && kept <= len);
    check(charStartsAt(s.data(), kept));
    if (kept < len) {
        // Only a character that did not fit was dropped.
        const std::size_t width = isLeadByte(static_cast<unsigned char>(s[kept])) ? 2 : 1;
        check(kept + width > limit);
    }
    return 0;
}
