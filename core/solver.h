// SPDX-License-Identifier: MIT
// solver.h: the four stages that turn a board into the words the next move can make.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "board.h"
#include "uDerevo.h"
#include "words.h"

namespace zorvanta {

// --- Stage 1: chains through exactly one empty cell -------------------------

// One cell of a chain: 1-based row and column, and the cell's byte when taken.
struct PathStep {
    unsigned char row;
    unsigned char column;
    unsigned char letter;
};

// The state of the walk from one start cell. Each call of WalkPath only reads
// the first `length` steps and letters and the cells of its chain, and writes
// step `length` and the cells of the chain one longer, so one buffer shared
// down the recursion behaves exactly like a chain passed by value: what a call
// appends never reaches its caller or the caller's later calls, which
// overwrite it.
struct PathWalk {
    const Board& board;
    BoardWordList& candidateList;
    std::array<PathStep, BoardSize * BoardSize> path{};
    std::array<char, MaxWordLength> word{};
    // Entry n: the cells of the chain's first n steps, bit 5 * (row - 1) +
    // (column - 1) each, so that a cell is found in the chain at one look.
    std::array<std::uint32_t, MaxWordLength + 1> cells{};
};

// Tries to add the cell at 1-based (row, column) to the chain of `length`
// cells holding `stars` empty cells, appending candidates as the chain stops.
void WalkPath(PathWalk& walk, int maxRow, int maxColumn, int row, int column, int length, int stars);

// Appends `word` as it is, repeats included.
void AddCandidate(BoardWordList& candidateList, std::string_view word);

// Walks every chain from each of the 25 start cells, column by column and each
// column top to bottom, and reports 4, 8, ..., 100 after each start cell. The
// board is read afresh for each start cell, so the callback may change it.
void CollectCandidates(const Board& board, BoardWordList& candidateList, const ProgressCallback& progress);

// --- Stage 2 ----------------------------------------------------------------

// Sorts by the Russian alphabet (byte order for "*" and А..Я) and drops repeats.
void SortCandidates(BoardWordList& candidateList);

// --- Stage 3 ----------------------------------------------------------------

// Fills the empty cell of the first word, and of every word that is not.
inline constexpr std::string_view AllLetters =
    "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
    "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF";
// AllLetters without Й, Ъ, Ы and Ь, which begin no word.
inline constexpr std::string_view FirstLetters =
    "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xCA\xCB\xCC\xCD\xCE\xCF"
    "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDD\xDE\xDF";

// Replaces the "*" of each candidate by each admissible letter, candidate by
// candidate, into `expandedList`; reports the percentage after each candidate.
void ExpandCandidates(const BoardWordList& candidateList, BoardWordList& expandedList,
                      const ProgressCallback& progress);

// --- Stage 4 ----------------------------------------------------------------

// Refills `candidateList` with the expanded words the dictionary holds, sorted;
// reports the percentage after each expanded word.
void FilterByDictionary(const Trees& trees, const BoardWordList& expandedList, BoardWordList& candidateList,
                        const ProgressCallback& progress);

// Appends the distinct hits to `matchList`, refills `resultList` with those not
// excluded (exact byte equality) and orders it longest first.
// The result list stays a list of plain words: it is short, and the window and
// the command-line solver show it as it is.
void BuildResultList(const BoardWordList& candidateList, WordList& matchList, const WordList& exclusionList,
                     WordList& resultList);

// Longest first by the game's exchange procedure, which alone decides the
// order among words of equal length.
void OrderByLength(WordList& resultList);

} // namespace zorvanta
