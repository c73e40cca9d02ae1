// Code page 932's table against Windows itself: every code point's form against
// WideCharToMultiByte without best fit, and the text rule against MultiByteToWideChar with
// MB_ERR_INVALID_CHARS for every byte and every byte pair.
#include "tests/shiftjis_text.h"
#include "tests/testutil.h"
#include "text/cp932.h"

#include <windows.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

// Windows' form of cp (a byte, or lead << 8 | trail), or -1 when it has none.
int windowsForm(std::uint32_t cp) {
    wchar_t units[2];
    int count = 1;
    if (cp < 0x10000) {
        units[0] = static_cast<wchar_t>(cp);
    } else {
        units[0] = static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10));
        units[1] = static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        count = 2;
    }
    char bytes[8];
    BOOL defaultUsed = FALSE;
    const int n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, units, count, bytes, sizeof bytes,
                                      nullptr, &defaultUsed);
    if (n <= 0 || defaultUsed) {
        return -1;
    }
    if (n == 1) {
        return static_cast<unsigned char>(bytes[0]);
    }
    if (n == 2) {
        return static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]);
    }
    return -2;  // a form of more than two bytes: no table entry can match it
}

bool windowsDecodes(const char* bytes, int n) {
    wchar_t units[4];
    return MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes, n, units, 4) > 0;
}

TEST(Cp932Table, EveryCodePointHasWindowsForm) {
    std::uint32_t forms = 0;
    std::uint32_t mismatches = 0;
    // U+0000 ends a string for WideCharToMultiByte's callers but is converted like any other.
    for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        const int want = windowsForm(cp);
        const int got = cp932Form(cp);
        forms += want >= 0 ? 1 : 0;
        if (got != want && ++mismatches <= 20) {
            ADD_FAILURE() << std::hex << "U+" << cp << ": table " << got << ", Windows " << want;
        }
    }
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(forms, 9402u);  // U+0000 and the 9,401 others
}

TEST(Cp932Table, EveryByteAndPairIsTextExactlyWhenWindowsDecodesIt) {
    std::uint32_t mismatches = 0;
    for (unsigned a = 0; a < 256; ++a) {
        const char one[1] = {static_cast<char>(a)};
        if (isCp932Text(std::string(one, 1)) != windowsDecodes(one, 1) && ++mismatches <= 20) {
            ADD_FAILURE() << std::hex << "byte " << a;
        }
        for (unsigned b = 0; b < 256; ++b) {
            const char two[2] = {static_cast<char>(a), static_cast<char>(b)};
            if (isCp932Text(std::string(two, 2)) != windowsDecodes(two, 2) && ++mismatches <= 20) {
                ADD_FAILURE() << std::hex << "bytes " << a << " " << b;
            }
        }
    }
    EXPECT_EQ(mismatches, 0u);
}

}  // namespace
