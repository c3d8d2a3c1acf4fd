// SPDX-License-Identifier: MIT
// random_boards.h: random boards, and word lists read off them, for the searches' property tests.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "board.h"
#include "words.h"

namespace zorvanta::test {

// A random board over `letters`, each cell empty with probability `empty`.
inline Board randomBoard(std::mt19937& rng, const std::string& letters, double empty)
{
    Board b;
    std::bernoulli_distribution isEmpty(empty);
    for (unsigned char& cell : b.cells)
        cell = isEmpty(rng) ? Star : static_cast<unsigned char>(letters[rng() % letters.size()]);
    return b;
}

// Words read along random chains of the board, the empty cells filled with
// random letters: many of them are found, and many are near misses (two empty
// cells, a cut chain, a forbidden first letter).
inline WordList wordsOfBoard(std::mt19937& rng, const Board& b, const std::string& letters, int count)
{
    WordList out;
    for (int i = 0; i < count; ++i) {
        int cell = static_cast<int>(rng() % 25);
        std::uint32_t used = 0;
        Word w;
        const std::size_t length = 1 + rng() % MaxWordLength;
        while (w.size() < length) {
            used |= 1u << cell;
            const unsigned char c = b.cells[static_cast<std::size_t>(cell)];
            w.push_back(static_cast<char>(c == Star ? letters[rng() % letters.size()] : c));
            int next[4], n = 0;
            const int row = cell / 5, column = cell % 5;
            if (column < 4 && !(used >> (cell + 1) & 1))
                next[n++] = cell + 1;
            if (row < 4 && !(used >> (cell + 5) & 1))
                next[n++] = cell + 5;
            if (column > 0 && !(used >> (cell - 1) & 1))
                next[n++] = cell - 1;
            if (row > 0 && !(used >> (cell - 5) & 1))
                next[n++] = cell - 5;
            if (n == 0)
                break;
            cell = next[rng() % static_cast<unsigned>(n)];
        }
        out.push_back(w);
    }
    return out;
}

// The cells as byte values, rows apart, for a failure message.
inline std::string boardText(const Board& b)
{
    std::string text;
    for (std::size_t i = 0; i < b.cells.size(); ++i) {
        if (i % 5 == 0 && i != 0)
            text += "/ ";
        text += std::to_string(b.cells[i]);
        text += ' ';
    }
    return text;
}

} // namespace zorvanta::test
