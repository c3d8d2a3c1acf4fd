// SPDX-License-Identifier: MIT
// moves.h: where a word goes on the board: the empty cell, its letter and the chain it reads along.
#pragma once

#include <string_view>
#include <vector>

#include "board.h"

namespace zorvanta {

// A cell by 1-based row and column, as the path walk numbers them.
struct Cell {
    int row = 0;
    int column = 0;

    auto operator<=>(const Cell&) const = default;
};

// One way to make a word: write `letter` into the empty cell at (row, column)
// and read the word along `chain`, its cells in reading order.
struct Move {
    int row = 0;
    int column = 0;
    unsigned char letter = 0;
    std::vector<Cell> chain;

    bool operator==(const Move&) const = default;
};

// Every move that makes `word`: each chain of orthogonally adjacent cells, none
// twice, exactly one of them empty, spelling `word` with that empty cell taking
// the word's letter there. Any such chain counts, as in the game itself: the
// solver's stops (no Й, Ъ, Ы or Ь as a first letter, no doubled Ъ, Ы, Ь or Э
// behind the empty cell) only leave out words, so they never hide a move of a
// word it found.
//
// Ordered by cell (row, then column), then by letter code, each (cell, letter)
// once. Its chain is the first one found, searching from the start cells row
// by row, each row left to right, and stepping from each cell right, down,
// left, up, as the solver's walk does.
//
// A word outside 2..MaxWordLength bytes, or with a byte that is no capital
// А..Я, has no move.
std::vector<Move> FindMoves(const Board& board, std::string_view word);

} // namespace zorvanta
