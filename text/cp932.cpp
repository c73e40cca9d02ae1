#include "text/cp932.h"

namespace {

#include "cp932_table.inc"

bool bitSet(const std::uint32_t* words, unsigned char b) {
    return (words[b / 32] >> (b % 32) & 1u) != 0;
}

}  // namespace

int cp932Form(std::uint32_t cp) {
    if (cp == 0) {
        return 0;
    }
    if (cp > 0xFFFF) {
        return -1;  // no code page 932 character lies beyond the Basic Multilingual Plane
    }
    const unsigned page = kCp932PageIndex[cp >> 8];
    if (page == 0) {
        return -1;
    }
    const std::uint16_t form = kCp932Pages[page - 1][cp & 0xFF];
    return form == 0 ? -1 : form;
}

bool isCp932Single(unsigned char b) {
    return bitSet(kCp932Singles, b);
}

bool isCp932Pair(unsigned char lead, unsigned char trail) {
    return bitSet(kCp932Pairs[lead], trail);
}
