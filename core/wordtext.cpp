// SPDX-License-Identifier: MIT
// wordtext.cpp: trimming and upper-casing of Windows-1251 words.
#include "wordtext.h"

namespace zorvanta {

namespace {
// Both functions work byte by byte without consulting the locale and return a new Word, leaving
// the caller's text unchanged.
constexpr unsigned char SmallYo = 0xB8;   // ё
constexpr unsigned char CapitalYo = 0xA8; // Ё
constexpr unsigned char CapitalYe = 0xC5; // Е
constexpr unsigned char SmallA = 0xE0;    // а; я is 0xFF

// The cast matters where char is signed: Cyrillic bytes from 0xC0 up would be negative there and
// pass as blanks.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }
} // namespace

Word trimmed(std::string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    // In text that is all blanks, first runs up to last, so the second loop stops at once and the
    // result is empty.
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    return Word(text.substr(first, last - first));
}

Word upperCase(std::string_view text)
{
    Word out(text);
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        // No upper bound is needed for the Cyrillic range, since я is the last byte value:
        // 0xE0..0xFF less 0x20 gives 0xC0..0xDF.
        if ((b >= 'a' && b <= 'z') || b >= SmallA)
            c = static_cast<char>(b - 0x20);
        else if (b == SmallYo || b == CapitalYo)
            c = static_cast<char>(CapitalYe);
    }
    return out;
}

} // namespace zorvanta
