// Bit scans of the conversion's word and vector searches, for GCC, Clang and MSVC alike.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef _MSC_VER
#include <intrin.h>
#endif

// The index of the lowest set bit of a word that is not zero.
inline std::size_t lowestSetBit(std::uint64_t m) {
#ifdef _MSC_VER
    unsigned long bit = 0;
    if (static_cast<unsigned long>(m) != 0) {
        _BitScanForward(&bit, static_cast<unsigned long>(m));
        return bit;
    }
    _BitScanForward(&bit, static_cast<unsigned long>(m >> 32));
    return bit + 32;
#else
    return static_cast<std::size_t>(__builtin_ctzll(m));
#endif
}

// The index of the highest set bit of a word that is not zero.
inline std::size_t highestSetBit(std::uint64_t m) {
#ifdef _MSC_VER
    unsigned long bit = 0;
    if ((m >> 32) != 0) {
        _BitScanReverse(&bit, static_cast<unsigned long>(m >> 32));
        return bit + 32;
    }
    _BitScanReverse(&bit, static_cast<unsigned long>(m));
    return bit;
#else
    return 63 - static_cast<std::size_t>(__builtin_clzll(m));
#endif
}
