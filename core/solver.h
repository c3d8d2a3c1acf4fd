// SPDX-License-Identifier: MIT
// solver.h: the four stages that turn a board into the words the next move can make.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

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

// A run of stage 3's words: one word with the byte at `star` replaced by each
// of `letters` in turn, or, with no letters, the word as it is.
struct ExpandedRun {
    enum class Fill : unsigned char { Itself, FirstLetters, AllLetters };

    BoardWord word;
    unsigned char star = 0;
    Fill fill = Fill::Itself;

    std::string_view letters() const
    {
        return fill == Fill::FirstLetters ? zorvanta::FirstLetters
               : fill == Fill::AllLetters ? zorvanta::AllLetters
                                          : std::string_view();
    }
    std::size_t size() const { return fill == Fill::Itself ? 1 : letters().size(); }
    BoardWord at(std::size_t i) const
    {
        BoardWord w = word;
        if (fill != Fill::Itself)
            w[star] = letters()[i];
        return w;
    }
};

// Stage 3's list. A dense board expands to hundreds of thousands of words that
// come in runs of 28 or 32 differing in one byte, so the list holds each run
// once, as its candidate, and makes a word only when it is read: thirteen
// bytes a candidate rather than a word, and nothing for the stage to write or
// the system to page in. Read in order it is the list of words, repeats and all.
class ExpandedWordList {
public:
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = BoardWord;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = BoardWord;

        const_iterator() = default;
        const_iterator(const ExpandedRun* run, std::size_t index) : run_(run), index_(index) {}
        BoardWord operator*() const { return run_->at(index_); }
        const_iterator& operator++()
        {
            if (++index_ == run_->size()) {
                ++run_;
                index_ = 0;
            }
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

    private:
        const ExpandedRun* run_ = nullptr;
        std::size_t index_ = 0;
    };

    // Emptied, its memory kept for the next solve.
    void clear()
    {
        runs_.clear();
        size_ = 0;
    }
    void reserveRuns(std::size_t runs) { runs_.reserve(runs); }
    void pushRun(const ExpandedRun& run)
    {
        runs_.push_back(run);
        size_ += run.size();
    }
    void push_back(const BoardWord& word) { pushRun({word}); }

    // The number of words, not of runs.
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const std::vector<ExpandedRun, BulkAllocator<ExpandedRun>>& runs() const { return runs_; }
    const_iterator begin() const { return {runs_.data(), 0}; }
    const_iterator end() const { return {runs_.data() + runs_.size(), 0}; }

private:
    std::vector<ExpandedRun, BulkAllocator<ExpandedRun>> runs_;
    std::size_t size_ = 0;
};

// Replaces the "*" of each candidate by each admissible letter, candidate by
// candidate, into `expandedList`; reports the percentage after each candidate.
void ExpandCandidates(const BoardWordList& candidateList, ExpandedWordList& expandedList,
                      const ProgressCallback& progress);

// --- Stage 4 ----------------------------------------------------------------

// Refills `candidateList` with the expanded words the dictionary holds, sorted;
// reports the percentage after each expanded word.
void FilterByDictionary(const Trees& trees, const ExpandedWordList& expandedList, BoardWordList& candidateList,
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
