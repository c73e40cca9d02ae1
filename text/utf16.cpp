/*
 * Splits a code point into UTF-16 units; U+1F600 less 0x10000 is 0xF600, giving 0xD83D 0xDE00.
 */
#include "text/utf16.h"

std::size_t utf16Units(std::uint32_t cp, std::uint16_t (&units)[2]) {
    if (cp <= 0xFFFF) {
        units[0] = static_cast<std::uint16_t>(cp);
        return 1;
    }
    units[0] = static_cast<std::uint16_t>(0xD800 + ((cp - 0x10000) >> 10));
    units[1] = static_cast<std::uint16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    return 2;
}
