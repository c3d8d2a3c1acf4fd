// SPDX-License-Identifier: MIT
// board_words.h: test boards and words, and words moved between plain word lists and the stages' flat lists.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "cp1251.h"
#include "solver.h"

namespace zorvanta::test {

// Words written as UTF-8 literals, in Windows-1251.
inline WordList words(std::initializer_list<const char*> utf8)
{
    WordList out;
    for (const char* w : utf8)
        out.push_back(cp(w));
    return out;
}

// Rows of five, "*" for an empty cell; cells not given hold Ф, which no test word has.
inline Board board(std::initializer_list<const char*> rows)
{
    Board b;
    b.cells.fill(0xD4); // Ф
    int r = 0;
    for (const char* row : rows) {
        const std::string bytes = cp(row);
        for (std::size_t c = 0; c < bytes.size(); ++c)
            b.cells[static_cast<std::size_t>(BoardSize * r) + c] = static_cast<unsigned char>(bytes[c]);
        ++r;
    }
    return b;
}

// Rows separated by "/", "." for an empty cell.
inline Board boardOf(std::string_view rows)
{
    std::string cells = cp(rows);
    std::erase(cells, '/');
    std::replace(cells.begin(), cells.end(), '.', '*');
    EXPECT_EQ(cells.size(), 25u);
    Board board;
    std::copy_n(cells.begin(), std::min<std::size_t>(cells.size(), 25), board.cells.begin());
    return board;
}

// Plain strings compare and print readably in test failures.
inline WordList texts(const BoardWordList& list)
{
    WordList out;
    out.reserve(list.size());
    for (const BoardWord& w : list)
        out.push_back(w.str());
    return out;
}

inline WordList texts(const ExpandedWordList& list)
{
    WordList out;
    for (const BoardWord w : list)
        out.push_back(w.str());
    return out;
}

inline BoardWordList boardWords(const WordList& list)
{
    BoardWordList out;
    out.reserve(list.size());
    for (const Word& w : list)
        out.emplace_back(w);
    return out;
}

// Each word as a run of its own, as a list stage 3 never makes.
inline ExpandedWordList expandedWords(const WordList& list)
{
    ExpandedWordList out;
    for (const Word& w : list)
        out.push_back(BoardWord(w));
    return out;
}

} // namespace zorvanta::test
