// SPDX-License-Identifier: MIT
// board.h: the 5x5 position the user copies from the game, and its target cell.
#pragma once

#include <array>
#include <cassert>

#include "words.h"

namespace zorvanta {

constexpr int BoardSize = 5;

// The 25 cells row by row (row r, column c is entry 5*r + c), each a capital
// А..Я or Star, with the target cell that letter entry writes.
struct Board {
    std::array<unsigned char, BoardSize * BoardSize> cells;
    int CurCol = 0;
    int CurRow = 0;

    Board() { cells.fill(Star); }
};

// Fills the board for a new game: all empty, or "БОЧКА" across the middle row.
// The target cell is left alone; the window resets it.
void ResetBoard(Board& board, bool emptyField);

// Stores `letter` in the target cell; a space empties the cell.
void PutLetter(Board& board, unsigned char letter);

// The number of cells holding a letter, 0..25.
int CountFilledCells(const Board& board);

// The cell at 1-based (row, column), as the path walk numbers them.
inline unsigned char cellAt(const Board& board, int row, int column)
{
    assert(row >= 1 && row <= BoardSize && column >= 1 && column <= BoardSize);
    return board.cells[BoardSize * (row - 1) + (column - 1)];
}

} // namespace zorvanta
