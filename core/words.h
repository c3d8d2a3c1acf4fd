// SPDX-License-Identifier: MIT
// words.h: the byte-string word and word list every stage works on, and the progress rule.
#pragma once

#include <array>
#include <cassert>
#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bulkmemory.h"

namespace zorvanta {

// Longest word the board can make and the dictionary keeps.
constexpr int MaxWordLength = 10;

// The empty cell, both on the board and inside a candidate.
constexpr unsigned char Star = '*';
constexpr unsigned char LetterA = 0xC0;  // А in Windows-1251
constexpr unsigned char LetterYa = 0xDF; // Я in Windows-1251

// A word is a string of Windows-1251 bytes; the core never converts it.
using Word = std::string;
using WordList = std::vector<Word, BulkAllocator<Word>>;

// A word read off the board: at most MaxWordLength bytes, held in place. The
// solve's long lists hold hundreds of thousands of these, so a list of them is
// one flat array, eleven bytes a word, with nothing allocated per word; and
// since clearing a vector keeps its memory, a list reused for the next solve
// touches no new pages.
class BoardWord {
public:
    BoardWord() = default;
    explicit BoardWord(std::string_view bytes) : length_(static_cast<unsigned char>(bytes.size()))
    {
        assert(bytes.size() <= static_cast<std::size_t>(MaxWordLength));
        bytes.copy(bytes_.data(), bytes.size());
    }

    std::string_view view() const { return {bytes_.data(), length_}; }
    Word str() const { return Word(view()); }
    std::size_t size() const { return length_; }
    bool empty() const { return length_ == 0; }
    char operator[](std::size_t i) const { return bytes_[i]; }
    char& operator[](std::size_t i) { return bytes_[i]; }

    // Byte for byte, as std::string compares: unsigned bytes, a word before
    // every longer word it begins.
    friend bool operator==(const BoardWord& a, const BoardWord& b) { return a.view() == b.view(); }
    friend std::strong_ordering operator<=>(const BoardWord& a, const BoardWord& b) { return a.view() <=> b.view(); }
    friend bool operator==(const BoardWord& a, std::string_view b) { return a.view() == b; }

private:
    std::array<char, MaxWordLength> bytes_{};
    unsigned char length_ = 0;
};

using BoardWordList = std::vector<BoardWord, BulkAllocator<BoardWord>>;

// Called by the long stages after each unit of work with the percentage done, 0..100.
using ProgressCallback = std::function<void(int)>;

// (done / all) * 100, quotient first, in extended precision, halves to even:
// 1 of 8 gives 12, 3 of 8 gives 38, 59 of 200 gives 29.
int Percentage(std::int64_t done, std::int64_t all);

inline bool isCapital(unsigned char c) { return c >= LetterA && c <= LetterYa; }

} // namespace zorvanta
