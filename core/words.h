// SPDX-License-Identifier: MIT
// words.h: the byte-string word and word list every stage works on, and the progress rule.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zorvanta {

// Longest word the board can make and the dictionary keeps.
constexpr int MaxWordLength = 10;

// The empty cell, both on the board and inside a candidate.
constexpr unsigned char Star = '*';
constexpr unsigned char LetterA = 0xC0;  // А in Windows-1251
constexpr unsigned char LetterYa = 0xDF; // Я in Windows-1251

// A word is a string of Windows-1251 bytes; the core never converts it.
using Word = std::string;
using WordList = std::vector<Word>;

// Called by the long stages after each unit of work with the percentage done, 0..100.
using ProgressCallback = std::function<void(int)>;

// (done / all) * 100, quotient first, in extended precision, halves to even:
// 1 of 8 gives 12, 3 of 8 gives 38, 59 of 200 gives 29.
int Percentage(std::int64_t done, std::int64_t all);

inline bool isCapital(unsigned char c) { return c >= LetterA && c <= LetterYa; }

} // namespace zorvanta
