#include "text/utf16.h"

int utf16Step(Utf16Decoder* d, std::uint16_t u) {
    const bool isHigh = isHighSurrogate(u);
    const bool isLow = isLowSurrogate(u);
    if (d->high) {
        d->high = false;
        if (!isLow) {
            return -1;
        }
        d->codePoint = 0x10000 + ((d->codePoint - 0xD800) << 10) + (u - 0xDC00u);
        return 1;
    }
    d->codePoint = u;
    if (isHigh) {
        d->high = true;
        return 0;
    }
    return isLow ? -1 : 1;
}

std::size_t utf16Units(std::uint32_t cp, std::uint16_t (&units)[2]) {
    if (cp <= 0xFFFF) {
        units[0] = static_cast<std::uint16_t>(cp);
        return 1;
    }
    units[0] = static_cast<std::uint16_t>(0xD800 + ((cp - 0x10000) >> 10));
    units[1] = static_cast<std::uint16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    return 2;
}
