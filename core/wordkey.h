// SPDX-License-Identifier: MIT
// wordkey.h: a word of capitals packed into one number that orders as the word does.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

#include "words.h"

namespace zorvanta {

// A word of one to ten capitals as ten 6-bit symbols, first letter highest:
// 0 past its end, 1 to 32 for А..Я. Shorter words are padded with the lowest
// symbol, so the numbers order as the words do in byte order, a word before
// every longer word it begins. No word has the key 0.
using WordKey = std::uint64_t;
constexpr int SymbolBits = 6;

// The key of the letter А + s (s in 0..31) at the 1-based place `depth`.
constexpr WordKey symbolKey(unsigned s, int depth)
{
    return WordKey{s + 1} << (SymbolBits * (MaxWordLength - depth));
}

// The symbol at the 1-based place `depth`: 1 + the letter's offset from А, 0 past the end.
constexpr unsigned symbolAt(WordKey key, int depth)
{
    return static_cast<unsigned>(key >> (SymbolBits * (MaxWordLength - depth))) & 0x3F;
}

constexpr int keyLength(WordKey key)
{
    return MaxWordLength - std::countr_zero(key) / SymbolBits;
}

// The key of `word`, or 0 when it is empty, longer than ten bytes or holds
// any byte other than А..Я.
inline WordKey packedWord(std::string_view word)
{
    const std::size_t n = word.size();
    if (n == 0 || n > static_cast<std::size_t>(MaxWordLength))
        return 0;
    WordKey key = 0;
    unsigned other = 0; // nonzero once a byte is no capital
    for (const char c : word) {
        const unsigned s = static_cast<unsigned char>(c) - LetterA;
        other |= s >> 5;
        key = (key << SymbolBits) | ((s + 1) & 0x3F);
    }
    if (other != 0)
        return 0;
    return key << (SymbolBits * (MaxWordLength - static_cast<int>(n)));
}

inline void unpackKey(WordKey key, Word& word)
{
    const int n = keyLength(key);
    word.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        word[static_cast<std::size_t>(i)] = static_cast<char>(LetterA - 1 + symbolAt(key, i + 1));
}

} // namespace zorvanta
