// SPDX-License-Identifier: MIT
// large_word_list.h: a generated word list too large for a small memory limit, for the out-of-memory tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "sanitizers.h"

namespace zorvanta::test {

// AddressSanitizer reserves terabytes of address space for its shadow memory,
// so a program built with it cannot run under a limit on the address space;
// ThreadSanitizer's shadow memory is as large.
#ifdef ZORVANTA_ADDRESS_SANITIZER
inline constexpr bool addressSanitizer = true;
#else
inline constexpr bool addressSanitizer = false;
#endif
#ifdef ZORVANTA_THREAD_SANITIZER
inline constexpr bool threadSanitizer = true;
#else
inline constexpr bool threadSanitizer = false;
#endif

// Writes `count` random ten-letter words of А..Я, one per CR LF line, as the
// bundled dictionary is written. Random words share few prefixes, so however
// they are stored, holding them takes at least their ten bytes each and a tree
// node for most of their letters.
inline void writeLargeWordList(const std::string& path, std::size_t count)
{
    std::string text;
    text.reserve(count * 12);
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    for (std::size_t i = 0; i < count; ++i) {
        for (int k = 0; k < 10; ++k) {
            state = state * 6364136223846793005u + 1442695040888963407u; // the top bits of an LCG are the good ones
            text.push_back(static_cast<char>(0xC0 + (state >> 59)));
        }
        text += "\r\n";
    }
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace zorvanta::test
