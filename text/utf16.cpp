#include "text/utf16.h"

int utf16Step(Utf16Decoder* d, std::uint16_t u) {
    const bool isHigh = u >= 0xD800 && u <= 0xDBFF;
    const bool isLow = u >= 0xDC00 && u <= 0xDFFF;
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
